/*
 * Reads an item from disk into a tree of wrappers and writes such a tree back as a new item. Both
 * directions recurse folder by folder and stop at the first error. A child is found and written
 * under its key in the parent's map, which is taken from its preferred name when it is added.
 * Children are held by shared pointers, so a wrapper put into two folders is one object, and a
 * change to it shows in both.
 */
#include "util/TavFileWrapper.h"

#include "platform/TavException.h"
#include "util/TavErrorAdditions.h"
#include "util/TLRegularFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<TavError> writeRegularFile(const QString& path, const QByteArray& contents)
{
    // O_EXCL makes an existing file an error instead of overwriting it, and a link at the path is
    // refused too. The process umask can narrow the 0644.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return tlerror::fileError(tlerror::kFileWriteError, QStringLiteral("Cannot create"), path, errno);
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        // write may take fewer bytes than asked: of 10000 bytes it may take 4096, and the loop
        // goes on with the remaining 5904.
        const ssize_t written = ::write(fd, data, size_t(left));
        // A signal arrived before anything was written; the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return tlerror::fileError(tlerror::kFileWriteError, QStringLiteral("Cannot write"), path, error);
        }
        data += written;
        left -= written;
    }
    // Write errors that the system has put off can surface here or in close, so both results are
    // checked.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return tlerror::fileError(tlerror::kFileWriteError, QStringLiteral("Cannot flush"), path, error);
    }
    if (::close(fd) != 0) return tlerror::fileError(tlerror::kFileWriteError, QStringLiteral("Cannot close"), path, errno);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<TavFileWrapper> TavFileWrapper::createDirectoryWithFileWrappers(const Children& children)
{
    std::shared_ptr<TavFileWrapper> folder(new TavFileWrapper(Kind::Directory));
    for (const auto& [name, child] : children) {
        // The map key wins over the name the child had, and the child object itself is renamed.
        child->setPreferredFilename(name);
        folder->m_children[name] = child;
    }
    return folder;
}

std::shared_ptr<TavFileWrapper> TavFileWrapper::createRegularFileWithContents(QByteArray contents)
{
    std::shared_ptr<TavFileWrapper> file(new TavFileWrapper(Kind::RegularFile));
    file->m_contents = std::move(contents);
    return file;
}

std::shared_ptr<TavFileWrapper> TavFileWrapper::createSymbolicLinkWithDestination(QString destination)
{
    std::shared_ptr<TavFileWrapper> link(new TavFileWrapper(Kind::SymbolicLink));
    link->m_linkDestination = std::move(destination);
    return link;
}

TavFileWrapper::ReadResult TavFileWrapper::createWithPath(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        const int error = errno;
        // A missing item gets 260, so callers can tell it from other read failures, which get 256.
        return {nullptr, tlerror::fileError(error == ENOENT ? 260 : tlerror::kFileReadError, QStringLiteral("Cannot read"), path, error)};
    }
    std::shared_ptr<TavFileWrapper> wrapper;
    if (S_ISLNK(st.st_mode)) {
        wrapper = createSymbolicLinkWithDestination(QFile::symLinkTarget(path));
    } else if (S_ISREG(st.st_mode)) {
        // The largest qint64 means no size limit; the whole file is held in memory.
        TLRegularFileCopy::ReadResult read = TLRegularFileCopy::readRegularFile(path, std::numeric_limits<qint64>::max());
        if (!read.bytes) return {nullptr, read.error};
        wrapper = createRegularFileWithContents(std::move(*read.bytes));
    } else if (S_ISDIR(st.st_mode)) {
        wrapper = createDirectoryWithFileWrappers();
        // QDir::System also lists dangling links and special files. A pipe in the folder thus
        // fails the read below instead of being left out silently.
        const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            ReadResult child = createWithPath(path + QLatin1Char('/') + name);
            // The child's error, with its own path, becomes the answer for the whole read, and the
            // part built so far is dropped.
            if (!child.wrapper) return child;
            wrapper->addFileWrapper(child.wrapper);
        }
    } else {
        return {nullptr, TavError{TavError::kCocoaDomain, tlerror::kFileReadError, QStringLiteral("Not a file or folder: ") + path}};
    }
    // The parent call uses this name as the key when it adds the wrapper, so it must be set before
    // returning. A path ending in "/" gives an empty name.
    wrapper->setPreferredFilename(QFileInfo(path).fileName());
    return {wrapper, std::nullopt};
}

std::shared_ptr<TavFileWrapper> TavFileWrapper::fileWrapperNamed(const QString& name) const
{
    const auto found = m_children.find(name);
    return found == m_children.end() ? nullptr : found->second;
}

QString TavFileWrapper::addFileWrapper(const std::shared_ptr<TavFileWrapper>& child)
{
    if (!isDirectory()) throw TavException("NSInvalidArgumentException", "addFileWrapper: not a folder wrapper");
    // The key is fixed now: calling setPreferredFilename on the child later does not move it in
    // the map. To rename a child, remove it, set the name and add it again.
    m_children[child->preferredFilename()] = child;
    return child->preferredFilename();
}

QString TavFileWrapper::addRegularFileWithContentsPreferredFilename(QByteArray contents, const QString& name)
{
    std::shared_ptr<TavFileWrapper> file = createRegularFileWithContents(std::move(contents));
    file->setPreferredFilename(name);
    return addFileWrapper(file);
}

void TavFileWrapper::removeFileWrapper(const std::shared_ptr<TavFileWrapper>& child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        // Compares the object, not its name or contents. Only the first match goes, and the loop
        // must end there because erase invalidates the iterator.
        if (it->second == child) {
            m_children.erase(it);
            return;
        }
    }
}

// A name that is not there is ignored.
void TavFileWrapper::removeFileWrapperNamed(const QString& name) { m_children.erase(name); }

bool TavFileWrapper::isValidChildName(const QString& name)
{
    // A name such as "../x" would otherwise put the item outside its folder when joined to the
    // path.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<TavError> TavFileWrapper::writeToPath(const QString& path) const
{
    switch (m_kind) {
    case Kind::SymbolicLink:
        return std::nullopt;
    case Kind::RegularFile:
        return writeRegularFile(path, m_contents);
    case Kind::Directory:
        break;
    }
    // An existing folder is an error, so a tree is not merged into one.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0) return tlerror::fileError(tlerror::kFileWriteError, QStringLiteral("Cannot create folder"), path, errno);
    for (const auto& [name, child] : m_children) {
        // Checked here because adding accepts names of any form; children earlier in name order
        // are already written by then.
        if (!isValidChildName(name)) return TavError{TavError::kCocoaDomain, tlerror::kFileWriteError, QStringLiteral("Invalid item name in ") + path};
        if (std::optional<TavError> error = child->writeToPath(path + QLatin1Char('/') + name)) return error;
    }
    return std::nullopt;
}
