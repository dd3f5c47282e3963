/*
 * Writes ZIP archives entry by entry and unpacks them in two passes over the same archive. Writing
 * goes through one open minizip handle: a walk over a tree, in memory or on disk, gives each file
 * its own open, write and close of one entry, and closing the archive finishes it. Unpacking first
 * reads the whole directory and collects names and kinds, then checks the room on disk, and only
 * then walks the archive again, matching entries to the collected ones by position. Writing
 * reports plain booleans, unpacking an optional error whose code tells the kind of failure.
 */
#include "model/documents/TLZipArchive.h"

#include "util/TavFileWrapper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Minizip takes at most this many bytes per write.
constexpr qsizetype kChunk = 1 << 24;
// Bit 11 of an entry's general-purpose flags marks its name as UTF-8, which is what openEntry
// passes.
constexpr uLong kUTF8NamesFlag = 1 << 11;
constexpr uLong kUnixHost = 3;
// Entries from this size on need the 64-bit fields.
constexpr quint64 kZip64Threshold = 0xFFFFFFFFull;

enum ExtractionErrorCode { kCannotOpen = 1, kBadEntry = 2, kTooLarge = 3, kCannotWrite = 4, kDamaged = 5 };

TavError extractionError(int code, const QString& message) { return TavError{TLZipArchive::kErrorDomain, code, message}; }

zip_fileinfo entryInfoNow()
{
    zip_fileinfo info {};
    // The clock is read once, so date and time belong together even when midnight falls between
    // the lines below.
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    // Minizip counts months from 0 where Qt counts from 1: March goes in as 2.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    return info;
}

// On true an entry is open in the archive, and the caller must close it before opening the next.
// The size only picks the 64-bit fields, so it has to be known before the first byte is written.
bool openEntry(zipFile zip, const QString& name, int level, quint64 size)
{
    const zip_fileinfo info = entryInfoNow();
    // The negative window size asks zlib for a raw deflate stream without its own header, as the
    // ZIP format stores it.
    return zipOpenNewFileInZip4_64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 0, -MAX_WBITS,
                                   DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUTF8NamesFlag, size >= kZip64Threshold ? 1 : 0) == ZIP_OK;
}

bool writeChunked(zipFile zip, const char* data, qsizetype size)
{
    // 40 MiB go out as 16, 16 and 8 MiB. Empty data skips the loop and counts as written, leaving
    // an entry of zero bytes.
    for (qsizetype done = 0; done < size; done += kChunk) {
        if (zipWriteInFileInZip(zip, data + done, unsigned(std::min(kChunk, size - done))) != ZIP_OK) return false;
    }
    return true;
}

QString joined(const QString& prefix, const QString& name) { return prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name; }

// The entry's name when it can only name something inside the folder it is extracted into.
std::optional<QString> checkedEntryName(const char* raw, uLong declaredLength)
{
    if (std::strlen(raw) != declaredLength) return std::nullopt;  // a NUL inside the name
    const QString name = QString::fromUtf8(raw);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return std::nullopt;
    // The single trailing slash of a folder entry is dropped before the split, or its empty last
    // part would be refused. "a/b/" gives "a" and "b" and passes, while "a//b" still yields an
    // empty part and fails.
    const QString path = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
    for (const QString& component : path.split(QLatin1Char('/'))) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")) return std::nullopt;
    }
    return name;
}

// The kind of file a Unix-made entry declares (0 when it declares none).
mode_t declaredFileType(const unz_file_info64& info)
{
    // The high byte of the version field tells which system made the entry. Only for Unix do the
    // upper 16 bits of the external attributes hold a file mode, so for other systems they are not
    // read.
    return (info.version >> 8) == kUnixHost ? mode_t((info.external_fa >> 16) & S_IFMT) : 0;
}

struct Entry {
    QString name;
    bool folder = false;
};

// Makes every folder of the relative path inside the root, refusing anything that is there and
// is no folder (a symbolic link included).
bool makeFolders(const QString& root, const QStringList& components)
{
    // Components are checked from the top down, so each mkdir has a parent already known to be a
    // real folder. The root itself is not examined, and an empty list succeeds at once, as for a
    // file directly in the root.
    QString path = root;
    for (const QString& component : components) {
        path += QLatin1Char('/') + component;
        struct stat st {};
        const QByteArray encoded = QFile::encodeName(path);
        if (::lstat(encoded.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (::mkdir(encoded.constData(), 0755) != 0) {
            return false;
        }
    }
    return true;
}

// Expects the archive positioned on the entry and the target's parent folders already made by
// makeFolders, since O_NOFOLLOW guards only the last part of the path. An existing file is
// truncated first, and a failure later on leaves what was written so far.
std::optional<TavError> extractCurrentFile(unzFile unzip, const QString& path, quint64 declaredSize)
{
    if (unzOpenCurrentFile(unzip) != UNZ_OK) return extractionError(kDamaged, QStringLiteral("Cannot read the entry for ") + path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        unzCloseCurrentFile(unzip);
        return extractionError(kCannotWrite, QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    std::optional<TavError> error;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    quint64 total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(unzip, buffer.data(), unsigned(buffer.size()));
        if (got == 0) break;
        if (got < 0) {
            error = extractionError(kDamaged, QStringLiteral("The entry for %1 is damaged").arg(path));
            break;
        }
        total += quint64(got);
        // Tested before the write, so the file on disk never grows past the declared size that the
        // room check counted.
        if (total > declaredSize) {
            error = extractionError(kTooLarge, QStringLiteral("The entry for %1 is longer than it declares").arg(path));
            break;
        }
        // A write may take only part of the buffer, so the loop goes on from where it stopped.
        for (int done = 0; done < got;) {
            const ssize_t written = ::write(fd, buffer.constData() + done, size_t(got - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error = extractionError(kCannotWrite, QStringLiteral("Cannot write ") + path);
                break;
            }
            done += int(written);
        }
        // The break above leaves only the inner loop; this one stops the reading.
        if (error) break;
    }
    ::close(fd);
    // The library checks the checksum only once every declared byte was read: an entry that ends
    // early would otherwise pass as whole.
    if (!error && total != declaredSize) error = extractionError(kDamaged, QStringLiteral("The entry for %1 ends early").arg(path));
    // Closing is what reports a checksum mismatch, so its result counts, but an earlier error is
    // kept because it is more precise.
    const int closed = unzCloseCurrentFile(unzip);
    if (!error && closed != UNZ_OK) error = extractionError(kDamaged, QStringLiteral("The entry for %1 fails its checksum").arg(path));
    return error;
}

// What the destination's file system can still take, less a margin kept for everything else;
// the limit itself when it cannot be asked.
quint64 roomAtDestination(const QString& destination, quint64 limit)
{
    constexpr quint64 kMargin = 256ull << 20;
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(destination).constData(), &fs) != 0) return limit;
    const quint64 available = quint64(fs.f_bavail) * quint64(fs.f_frsize);
    // Comparing before subtracting keeps the unsigned difference from wrapping. With 1 GiB
    // available the result is 768 MiB; with 200 MiB it is 0, and then only contents of zero bytes
    // fit.
    return std::min(limit, available > kMargin ? available - kMargin : 0);
}

// Deflate cannot expand a byte to more than this many: a deflated entry declaring more than
// this multiple of its compressed size lies about its size.
constexpr quint64 kMaxDeflateRatio = 1032;

}  // namespace

std::shared_ptr<TLZipArchive> TLZipArchive::createWithPath(const QString& path)
{
    return std::shared_ptr<TLZipArchive>(new TLZipArchive(path));
}

TLZipArchive::~TLZipArchive()
{
    // Reached with an open handle only when close() was not called; the result of finishing the
    // archive is then lost.
    if (m_zip) zipClose(m_zip, nullptr);
}

bool TLZipArchive::open()
{
    // A second open() leaves the archive in progress untouched.
    if (m_zip) return false;
    m_zip = zipOpen64(QFile::encodeName(m_path).constData(), APPEND_STATUS_CREATE);
    return m_zip != nullptr;
}

bool TLZipArchive::close()
{
    if (!m_zip) return false;
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    // The handle is gone even when finishing failed. Clearing it keeps the destructor from closing
    // it twice and lets open() start again, which truncates the file at the path.
    m_zip = nullptr;
    return closed;
}

bool TLZipArchive::writeFileWrapperFilenameWithCompressionLevel(const TavFileWrapper& wrapper, const QString& name, int level)
{
    if (!m_zip) return false;
    switch (wrapper.kind()) {
    case TavFileWrapper::Kind::SymbolicLink:
        return false;
    case TavFileWrapper::Kind::RegularFile: {
        const QByteArray& contents = wrapper.regularFileContents();
        if (!openEntry(m_zip, name, level, quint64(contents.size()))) return false;
        const bool written = writeChunked(m_zip, contents.constData(), contents.size());
        // The entry is closed first, whatever the write returned, so that the archive is not left
        // with an open entry.
        return zipCloseFileInZip(m_zip) == ZIP_OK && written;
    }
    case TavFileWrapper::Kind::Directory:
        break;
    }
    for (const auto& [childName, child] : wrapper.fileWrappers()) {
        // Links inside a folder are passed over here, because the recursive call would return
        // false for them and end the whole walk.
        if (child->isSymbolicLink()) continue;
        if (!writeFileWrapperFilenameWithCompressionLevel(*child, joined(name, childName), level)) return false;
    }
    return true;
}

bool TLZipArchive::writeFileAtPathWithFilenameCompressionLevel(const QString& path, const QString& name, int level)
{
    if (!m_zip) return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The checks run left to right, so the entry is opened only for a regular file. From here on,
    // true also means that there is an open entry to close.
    bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && openEntry(m_zip, name, level, quint64(st.st_size));
    if (written) {
        QByteArray buffer(kChunk, Qt::Uninitialized);
        // The buffer is as large as the biggest permitted write, so each read goes out in one
        // call. Zero ends the file, and an interrupted read is tried again.
        for (ssize_t got = 0; (got = ::read(fd, buffer.data(), size_t(buffer.size()))) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 || zipWriteInFileInZip(m_zip, buffer.constData(), unsigned(got)) != ZIP_OK) {
                written = false;
                break;
            }
        }
        written = zipCloseFileInZip(m_zip) == ZIP_OK && written;
    }
    ::close(fd);
    return written;
}

bool TLZipArchive::writeFolderAtPathWithFilename(const QString& name)
{
    if (!m_zip || !openEntry(m_zip, name + QLatin1Char('/'), 0, 0)) return false;
    return zipCloseFileInZip(m_zip) == ZIP_OK;
}

bool TLZipArchive::writeDirectoryContents(const QString& folder, const QString& prefix, int level)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // An empty folder gets an entry of its own, since no file path would bring it back. The top
    // folder without a prefix has no name to write, so an empty one gives an archive without
    // entries. A folder holding nothing but links is not empty here and gets no entry.
    if (names.isEmpty() && !prefix.isEmpty()) return writeFolderAtPathWithFilename(prefix);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        // lstat looks at the link itself, so a link to a folder is neither entered nor able to
        // send the walk round in circles.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
        if (S_ISDIR(st.st_mode)) {
            if (!writeDirectoryContents(path, joined(prefix, name), level)) return false;
        } else if (S_ISREG(st.st_mode)) {
            if (!writeFileAtPathWithFilenameCompressionLevel(path, joined(prefix, name), level)) return false;
        }
    }
    return true;
}

bool TLZipArchive::createZipFileAtPathWithContentsOfFileWrapper(const QString& path, const TavFileWrapper& wrapper)
{
    return createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectory(path, wrapper, false);
}

bool TLZipArchive::createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectory(const QString& path, const TavFileWrapper& wrapper, bool keepParent)
{
    return createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(path, wrapper, keepParent, kDefaultCompressionLevel);
}

bool TLZipArchive::createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(const QString& path, const TavFileWrapper& wrapper, bool keepParent, int level)
{
    const std::shared_ptr<TLZipArchive> archive = createWithPath(path);
    if (!archive->open()) return false;
    // Given a folder "Docs" with "a.txt", keeping the parent yields "Docs/a.txt", otherwise
    // "a.txt". A lone file uses its preferred name in both cases, as an entry needs one.
    const QString root = wrapper.isDirectory() && !keepParent ? QString() : wrapper.preferredFilename();
    const bool written = archive->writeFileWrapperFilenameWithCompressionLevel(wrapper, root, level);
    // close() stands first so that it also runs after a failed write. False therefore does not
    // mean that there is no file at the path.
    return archive->close() && written;
}

bool TLZipArchive::createZipFileAtPathWithContentsOfDirectoryKeepParentDirectoryCompressionLevel(const QString& path, const QString& folder, bool keepParent, int level)
{
    const std::shared_ptr<TLZipArchive> archive = createWithPath(path);
    if (!archive->open()) return false;
    const bool written = archive->writeDirectoryContents(folder, keepParent ? QDir(folder).dirName() : QString(), level);
    return archive->close() && written;
}

std::optional<TavError> TLZipArchive::unzipFileAtPathToDestination(const QString& path, const QString& destination, const ShouldUnzip& shouldUnzip,
                                                                   const DidUnzip& didUnzip, const TLZipExtractionLimits& limits)
{
    unzFile unzip = unzOpen64(QFile::encodeName(path).constData());
    if (!unzip) return extractionError(kCannotOpen, QStringLiteral("Cannot open the archive ") + path);
    // Early exits after the opening go through here, so the handle is closed on each of them.
    const auto fail = [&](const TavError& error) {
        unzClose(unzip);
        return std::optional<TavError>(error);
    };

    // Every entry is checked before anything is made.
    QList<Entry> entries;
    quint64 totalBytes = 0;
    // ZIP stores name lengths in 16 bits, so the longest name, 65535 bytes, still leaves room for
    // the terminating NUL that checkedEntryName relies on.
    char rawName[65536];
    for (int status = unzGoToFirstFile(unzip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(unzip)) {
        if (status != UNZ_OK) return fail(extractionError(kDamaged, QStringLiteral("The archive's directory is damaged")));
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(unzip, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail(extractionError(kDamaged, QStringLiteral("The archive's directory is damaged")));
        if (qint64(entries.size()) >= limits.maxEntries) return fail(extractionError(kTooLarge, QStringLiteral("The archive holds too many entries")));
        const std::optional<QString> name = checkedEntryName(rawName, info.size_filename);
        if (!name) return fail(extractionError(kBadEntry, QStringLiteral("The archive holds an entry named outside its folder")));
        const mode_t type = declaredFileType(info);
        // Type 0 passes, and such an entry is then judged by its trailing slash alone.
        if (type != 0 && type != S_IFREG && type != S_IFDIR) return fail(extractionError(kBadEntry, QStringLiteral("The archive holds a link or special file: ") + *name));
        if (info.flag & 1) return fail(extractionError(kBadEntry, QStringLiteral("The archive holds an encrypted entry: ") + *name));
        // Dividing the declared size avoids the overflow that multiplying the compressed size
        // could cause. For 10 compressed bytes, 10320 declared bytes give 10 and pass, while 11352
        // give 11 and are refused.
        if (info.compression_method == Z_DEFLATED && info.uncompressed_size / kMaxDeflateRatio > info.compressed_size)
            return fail(extractionError(kDamaged, QStringLiteral("The archive declares an impossible size for ") + *name));
        totalBytes += info.uncompressed_size;
        // The entry's own size is tested too, because one huge value could wrap the sum round to a
        // small number.
        if (info.uncompressed_size > limits.maxTotalBytes || totalBytes > limits.maxTotalBytes)
            return fail(extractionError(kTooLarge, QStringLiteral("The archive's contents are too large")));
        entries.append({*name, name->endsWith(QLatin1Char('/')) || type == S_IFDIR});
    }

    // The folder must exist before its file system can be asked for room, so it may already have
    // been made when the next check refuses the archive.
    if (!QDir().mkpath(destination)) return fail(extractionError(kCannotWrite, QStringLiteral("Cannot create ") + destination));
    if (totalBytes > roomAtDestination(destination, limits.maxTotalBytes))
        return fail(extractionError(kTooLarge, QStringLiteral("There is not enough room for the archive's contents in ") + destination));
    const qint64 total = entries.size();
    qint64 index = 0;
    // The count ends this loop, not the status: after the last entry the status is end-of-list,
    // which the check below would take for damage. Both passes must visit the entries in the same
    // order for the index to fit.
    for (int status = unzGoToFirstFile(unzip); index < total; status = unzGoToNextFile(unzip), ++index) {
        if (status != UNZ_OK) return fail(extractionError(kDamaged, QStringLiteral("The archive's directory is damaged")));
        const Entry& entry = entries[index];
        // Stopping here is a success: what was extracted before stays, and didUnzip is not called
        // for this entry.
        if (shouldUnzip && !shouldUnzip(index, total, path)) break;
        QStringList components = entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString target = destination + QLatin1Char('/') + components.join(QLatin1Char('/'));
        if (entry.folder) {
            if (!makeFolders(destination, components)) return fail(extractionError(kCannotWrite, QStringLiteral("Cannot create ") + target));
        } else {
            // Without the file's own name the rest are its folders, made here because an archive
            // need not list them. If an earlier entry made a file where a folder is now needed,
            // makeFolders refuses and the extraction ends.
            components.removeLast();
            if (!makeFolders(destination, components)) return fail(extractionError(kCannotWrite, QStringLiteral("Cannot create the folder of ") + target));
            unz_file_info64 info {};
            // The collected entry holds only name and kind, so the declared size is read again for
            // the current position.
            unzGetCurrentFileInfo64(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
            if (std::optional<TavError> error = extractCurrentFile(unzip, target, info.uncompressed_size)) return fail(*error);
        }
        if (didUnzip) didUnzip(index, total, path, target);
    }
    unzClose(unzip);
    return std::nullopt;
}
