/*
 * Creates, copies, moves, trashes and deletes items on the local disk. Overwriting builds the copy
 * in a scratch folder and exchanges it with the old item; moving tries a rename first and copies
 * and deletes only across file systems. Both paths rest on small helpers that stop at the first
 * failure. Errors come back as an optional, through a pointer that may be null, or as errno, which
 * must be read right after the call.
 */
#include "util/TavFileManagerAdditions.h"

#include "util/TavErrorAdditions.h"
#include "platform/TLRecordError.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace overwrite {

namespace {

void setError(TavError* out, const TavError& error)
{
    if (out) *out = error;
}

bool exists(const QString& path)
{
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Copies a file, a folder (recursively) or a symbolic link (as a link), never following links.
bool copyItem(const QString& source, const QString& destination, TavError* error)
{
    const QFileInfo info(source);
    // Must come before the folder test: isDir looks through a link, and a link to a folder would
    // be copied as that folder's contents.
    if (info.isSymLink()) {
        if (QFile::link(info.symLinkTarget(), destination)) return true;
        setError(error, tlerror::posixError(EIO, QStringLiteral("Could not copy the link ") + source));
        return false;
    }
    if (info.isDir()) {
        // mkdir fails when the folder exists, so two trees are not merged; QFile::copy below
        // likewise refuses an existing file.
        if (!QDir().mkdir(destination)) {
            setError(error, tlerror::posixError(EEXIST, QStringLiteral("Could not create ") + destination));
            return false;
        }
        const QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            if (!copyItem(source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name, error)) return false;
        return true;
    }
    QFile file(source);
    if (file.copy(destination)) return true;
    setError(error, TavError{tlerror::kPOSIXDomain, EIO, file.errorString()});
    return false;
}

// Puts replacement in the place of destination in one step (both on one file system); what was
// at destination ends up at replacement's old place.
bool replaceItem(const QString& destination, const QString& replacement, TavError* error)
{
    const QByteArray from = QFile::encodeName(replacement);
    const QByteArray to = QFile::encodeName(destination);
    // After the exchange the old item sits in the scratch folder and goes when the caller removes
    // that folder.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) return true;
    // File systems without exchange: a file or an empty folder is replaced by a plain rename.
    if (::rename(from.constData(), to.constData()) == 0) return true;
    // The errno is that of the plain rename, which fails, for example, when the destination is a
    // folder with contents.
    setError(error, tlerror::posixError(errno, QStringLiteral("Could not replace ") + destination));
    return false;
}

// The home trash is used for items on the home volume; Qt would move them to a relative path
// when it cannot make that trash, so it must exist before the move.
bool homeTrashUsableFor(const QString& path)
{
    struct stat item {}, home {};
    if (::lstat(QFile::encodeName(path).constData(), &item) != 0) return true;  // the move reports the error
    // A different st_dev means another volume: the home trash is not prepared for it, and the move
    // itself succeeds or fails.
    if (::stat(QFile::encodeName(QDir::homePath()).constData(), &home) != 0 || item.st_dev != home.st_dev) return true;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return false;
    const QString trash = data + QStringLiteral("/Trash");
    // The freedesktop trash needs both folders: "files" holds the items, "info" a record of where
    // each came from.
    return QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info"));
}

// Copies the folder's tree or the file, every file and folder flushed to disk; false at the
// first item that is neither, or that fails.
bool copyTreeFlushed(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isSymLink()) return false;
    // The copy answers an error or nothing, hence the negation.
    if (info.isFile()) return !TLRegularFileCopy::copyRegularFile(from, to);
    if (!info.isDir() || !QDir().mkdir(to)) return false;
    const QDir folder(from);
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!copyTreeFlushed(folder.filePath(name), to + QLatin1Char('/') + name)) return false;
    }
    // Comes after the children, so that the names just created in this folder reach the disk;
    // subfolders have flushed theirs by then.
    return flushFolder(to);
}

TavError moveError(const QString& message) { return TavError{TavError::kCocoaDomain, tlerror::kFileWriteError, message}; }

// The item is complete and on disk at the destination before anything is deleted at the source.
std::optional<TavError> copyThenDelete(const QString& item, const QString& destination)
{
    const QFileInfo target(destination);
    // Staging beside the destination keeps the final rename within one file system. For /b/art.png
    // the folder is /b/.art.png.moving- and six random characters. QTemporaryDir deletes it, with
    // whatever is still inside, on every return.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".moving-XXXXXX"));
    if (!staging.isValid()) return moveError(QStringLiteral("Cannot copy %1 to %2").arg(item, destination));
    const QString copy = staging.filePath(target.fileName());
    // The order matters: the copy is complete and flushed before it gets its real name, and the
    // name is flushed before the source may go. The rename refuses a destination that has appeared
    // meanwhile.
    if (!copyTreeFlushed(item, copy) || !renameItemWithoutReplacing(copy, destination) || !flushFolder(target.absolutePath()))
        return moveError(QStringLiteral("Cannot copy %1 to %2").arg(item, destination));
    // On failure here the complete copy stays at the destination, and the source may be partly
    // deleted.
    if (!removeItemWithoutFollowingLinks(item)) return moveError(QStringLiteral("%1 was copied to %2 but cannot be deleted").arg(item, destination));
    return std::nullopt;
}

}  // namespace

std::optional<TavError> moveItemWithoutReplacing(const QString& item, const QString& destination)
{
    if (renameItemWithoutReplacing(item, destination)) return std::nullopt;
    // Only EXDEV leads to a copy. With EEXIST, for example, the move ends here and both items stay
    // untouched.
    if (errno != EXDEV) return moveError(QStringLiteral("Cannot move %1 to %2: %3").arg(item, destination, QString::fromLocal8Bit(std::strerror(errno))));
    return copyThenDelete(item, destination);
}

QString createDirectoryAtPath(const QString& path)
{
    if (QDir().mkpath(path)) return path;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    TavBreadcrumbs::leave(QStringLiteral("Failed to create the directory at path: %1/n Error: %2").arg(path, reason));
    TLRecordError(-1005, {{QStringLiteral("NSError"), reason}});
    return {};
}

QUrl createDirectoryAtURL(const QUrl& url)
{
    // A URL that is not a local file fails without touching the disk, and errno would mean nothing
    // for it; the reason below is then a fixed text.
    if (url.isLocalFile() && QDir().mkpath(url.toLocalFile())) return url;
    const QString reason = url.isLocalFile() ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a local file");
    TavBreadcrumbs::leave(QStringLiteral("Failed to create the directory at URL: %1/n Error: %2").arg(url.toString(), reason));
    TLRecordError(-1005, {{QStringLiteral("NSError"), reason}});
    return {};
}

bool copyAndOverwriteItemAtURLToURLError(const QString& source, const QString& destination, TavError* error)
{
    // With nothing to replace, the copy goes straight to its place without a scratch folder.
    if (!exists(destination)) return copyItem(source, destination, error);
    const QString scratch = TavDirectoryUtility::uniqueTemporarySubdirectory(destination);
    if (scratch.isEmpty()) {
        setError(error, tlerror::posixError(EACCES, QStringLiteral("No scratch folder beside ") + destination));
        return false;
    }
    const QString copy = scratch + QLatin1Char('/') + QFileInfo(source).fileName();
    // The destination is touched only once the whole copy has succeeded.
    const bool replaced = copyItem(source, copy, error) && replaceItem(destination, copy, error);
    // Runs on success and failure alike: it removes either the old item that the exchange put here
    // or an unfinished copy.
    QDir(scratch).removeRecursively();
    return replaced;
}

bool trashItemAtURLError(const QString& path, TavError* error, QString* pathInTrash)
{
    if (!homeTrashUsableFor(path)) {
        setError(error, tlerror::posixError(ENOTSUP, QStringLiteral("No trash for ") + path));
        return false;
    }
    QString trashed;
    // A relative path means that Qt found no proper trash folder, so it counts as a failure even
    // though the move reported success.
    if (!QFile::moveToTrash(path, &trashed) || QFileInfo(trashed).isRelative()) {
        setError(error, tlerror::posixError(exists(path) ? EPERM : ENOENT, QStringLiteral("Could not move to the trash: ") + path));
        return false;
    }
    if (pathInTrash) *pathInTrash = trashed;
    return true;
}

bool renameItemWithoutReplacing(const QString& source, const QString& destination)
{
    // The kernel checks and renames in one step, so no other process can create the destination in
    // between, as it could after a separate existence test.
    return ::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(destination).constData(), RENAME_NOREPLACE) == 0;
}

bool removeItemWithoutFollowingLinks(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder goes to QFile::remove, which deletes the link and leaves the folder it
    // points to alone.
    return info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
}

bool flushFolder(const QString& folder)
{
    // Opening a folder for reading is enough for fsync; O_DIRECTORY makes the call fail on
    // anything else.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when the flush failed.
    return ::close(fd) == 0 && flushed;
}

void trashLocalFileAtURLForceCompletion(const QString& path, bool force, const std::function<void(const std::optional<TavError>&)>& completion)
{
    TavError trashError;
    std::optional<TavError> result;
    if (!trashItemAtURLError(path, &trashError)) {
        result = trashError;
        if (force) {
            // Once deletion is tried, its outcome replaces the trash error: nothing on success,
            // EPERM on failure.
            result = removeItemWithoutFollowingLinks(path) ? std::nullopt : std::optional<TavError>(tlerror::posixError(EPERM, QStringLiteral("Could not delete ") + path));
        }
    }
    if (completion) completion(result);
}

}  // namespace overwrite
