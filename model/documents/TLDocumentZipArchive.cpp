/*
 * Converts a document between its package folder and a ZIP file with stored entries. Writing to a
 * destination fills a temporary file beside it and renames that over it, while the other
 * conversions work in a fresh temporary folder. Reading goes through two helpers: unpack extracts
 * the archive and locates the package, and readAndRemove loads the result and deletes the folder.
 * Functions that return a path leave the temporary folder to the caller; those that return a
 * wrapper clean it up themselves.
 */
#include "model/documents/TLDocumentZipArchive.h"

#include "model/documents/TLDocumentZipArchiveDelegate.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLItemReplacement.h"
#include "model/documents/TLSaveLeftovers.h"
#include "model/documents/TLTypeIdentifiers.h"
#include "model/documents/TLZipArchive.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"
#include "util/TavStringAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries are stored: layer files are LZ4 frames and previews PNG already.
constexpr int kStoredLevel = 0;

// Puts the write error on top of whatever the caller's error already holds, so an earlier failure
// stays readable as the cause. A null pointer means the caller wants no details.
void reportWriteFailure(std::optional<TavError>* error)
{
    if (error) *error = tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed), *error);
}

// The last path component without its (last) extension.
QString baseName(const QString& path) { return replace::stringByDeletingPathExtension(QFileInfo(path).fileName()); }

bool flushFile(const QString& path)
{
    // A descriptor opened for reading is enough for fsync. O_NOFOLLOW makes the open fail if the
    // last path component is a symbolic link, so no other file is flushed in its place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The unpacked package's own folder, and the temporary folder that holds it.
struct Unpacked {
    // Empty when unpacking failed. Otherwise it is the extraction folder or an item directly
    // inside it.
    QString package;
    // The folder to delete afterwards. Deleting only the package would leave its parent behind.
    QString temporaryFolder;
};

Unpacked unpack(const QString& archive, const QString& filename, std::optional<TavError>* error)
{
    const QString folder = TavDirectoryUtility::uniqueTemporarySubdirectory();
    if (folder.isEmpty()) {
        if (error) *error = tlerror::attachUnderlyingError(TavError{TLZipArchive::kErrorDomain, 4, QStringLiteral("No temporary folder")}, *error);
        return {};
    }
    // For "Cat.tavlora.zip" the base name is "Cat.tavlora", which gives
    // "Cat.tavlora-Temporary-Unzipped.tavlora" inside the temporary folder.
    const QString destination = folder + QLatin1Char('/') + baseName(archive) + QStringLiteral("-Temporary-Unzipped.tavlora");
    // Both callbacks share this delegate: the one called after an entry sets its flag, and the one
    // called before the next entry reads it. With an empty filename the flag stays unset and
    // everything is extracted.
    const std::shared_ptr<TLDocumentZipArchiveDelegate> delegate = TLDocumentZipArchiveDelegate::createWithFilename(filename);
    const std::optional<TavError> failure = TLZipArchive::unzipFileAtPathToDestination(
        archive, destination,
        [&](qint64 index, qint64 total, const QString& path) { return delegate->zipArchiveShouldUnzipFileAtIndexTotalFilesArchivePath(index, total, path); },
        [&](qint64 index, qint64 total, const QString& path, const QString& unzipped) {
            delegate->zipArchiveDidUnzipFileAtIndexTotalFilesArchivePathUnzippedFilePath(index, total, path, unzipped);
        });
    if (failure) {
        if (error) *error = tlerror::attachUnderlyingError(failure, *error);
        // Entries may already have been written when the extraction fails. The caller gets no path
        // on failure, so the folder has to be removed here.
        QDir(folder).removeRecursively();
        return {};
    }
    return {TLDocumentZipArchive::extractDocumentFromParentDirectory(archive, destination), folder};
}

std::shared_ptr<TavFileWrapper> readAndRemove(const Unpacked& unpacked, std::optional<TavError>* error)
{
    // An empty path means unpack has already reported the error and left no folder, so there is
    // nothing to clean up.
    if (unpacked.package.isEmpty()) return nullptr;
    const TavFileWrapper::ReadResult read = TavFileWrapper::createWithPath(unpacked.package);
    // The folder goes whether or not reading worked, but only after the read, which needs the
    // files.
    QDir(unpacked.temporaryFolder).removeRecursively();
    if (!read.wrapper && error) *error = tlerror::attachUnderlyingError(read.error, *error);
    return read.wrapper;
}

}  // namespace

bool TLDocumentZipArchive::zipTavloraFileWithContentsOfFolderOutError(const QString& destination, const QString& package, std::optional<TavError>* error)
{
    // The temporary file lies beside the destination because rename cannot cross file systems.
    QTemporaryFile temporary(TLSaveLeftovers::temporaryTemplateBesideItemAtPath(destination));
    if (!temporary.open()) {
        reportWriteFailure(error);
        return false;
    }
    // Only the reserved name is needed: the archive writer opens the file by its path. Closing
    // does not delete it; that happens when the object is destroyed.
    temporary.close();
    const QString path = temporary.fileName();
    // The data is flushed before the rename. Otherwise a crash could leave the destination's name
    // on a file whose contents never reached the disk.
    const bool zipped = TLZipArchive::createZipFileAtPathWithContentsOfDirectoryKeepParentDirectoryCompressionLevel(path, package, false, kStoredLevel) && flushFile(path);
    // This has to come before the rename, which replaces the item whose permissions are being
    // taken over.
    if (zipped) TLItemReplacement::adoptPermissionsOfItemAtPath(path, destination);
    const bool written = zipped && std::rename(QFile::encodeName(path).constData(), QFile::encodeName(destination).constData()) == 0;
    // Auto-remove is still on here, so returning deletes the temporary file while the destination
    // keeps its old contents.
    if (!written) {
        reportWriteFailure(error);
        return false;
    }
    // After the rename the temporary name is no longer ours, so the destructor must not try to
    // delete whatever has that name by then.
    temporary.setAutoRemove(false);
    // The rename is a change to the folder, so the folder is synced too for the new entry to
    // survive a crash.
    TLItemReplacement::syncFolderOfItemAtPath(destination);
    return true;
}

QString TLDocumentZipArchive::zipTavloraFileAtURLOutError(const QString& package, std::optional<TavError>* error)
{
    const QString folder = TavDirectoryUtility::uniqueTemporarySubdirectory();
    const QString archive = folder + QLatin1Char('/') + QStringLiteral("%1-%2").arg(baseName(package), QStringLiteral("Temporary-Zipped.tavlora"));
    // The folder is tested first: without one, the archive path built above would start at the
    // file system's root.
    if (!folder.isEmpty() && TLZipArchive::createZipFileAtPathWithContentsOfDirectoryKeepParentDirectoryCompressionLevel(archive, package, false, kStoredLevel)) return archive;
    reportWriteFailure(error);
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
    return {};
}

std::shared_ptr<TavFileWrapper> TLDocumentZipArchive::zipTavloraFileOutError(const QString& package, std::optional<TavError>* error)
{
    const QString archive = zipTavloraFileAtURLOutError(package, error);
    if (archive.isEmpty()) return nullptr;
    // The archive file stands in for the package here, so the result is a wrapper of the ZIP file
    // itself, and its folder is deleted after reading.
    return readAndRemove({archive, QFileInfo(archive).absolutePath()}, error);
}

QString TLDocumentZipArchive::unzipTavloraFileAtURLOutError(const QString& archive, std::optional<TavError>* error)
{
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(archive);
    return unzipTavloraFileAtURLUntilFileOutError(archive, QString(), error);
}

QString TLDocumentZipArchive::unzipTavloraFileAtURLUntilFileOutError(const QString& archive, const QString& filename, std::optional<TavError>* error)
{
    // The temporary folder's own path is not returned. The caller finds it as the parent of the
    // "-Temporary-Unzipped.tavlora" folder, which is one level further up when the package was
    // nested.
    return unpack(archive, filename, error).package;
}

std::shared_ptr<TavFileWrapper> TLDocumentZipArchive::unzipTavloraFileOutError(const QString& archive, std::optional<TavError>* error)
{
    return readAndRemove(unpack(archive, QString(), error), error);
}

std::shared_ptr<TavFileWrapper> TLDocumentZipArchive::unzipTavloraFileWrapperOriginalContentsURLOutError(const TavFileWrapper& archive, const QString& path, std::optional<TavError>* error)
{
    if (!path.isEmpty()) return unzipTavloraFileOutError(path, error);
    const QString folder = TavDirectoryUtility::uniqueTemporarySubdirectory();
    if (folder.isEmpty()) return nullptr;
    // The copy of "Cat.tavlora.zip" is called "Cat.tavlora.zip-Temporary-Zipped.tavlora". Its last
    // extension is "tavlora", which is what the search for a nested package then looks for.
    const QString copy = folder + QLatin1Char('/') + QStringLiteral("%1-%2").arg(archive.preferredFilename(), QStringLiteral("Temporary-Zipped.tavlora"));
    std::shared_ptr<TavFileWrapper> unpacked;
    if (std::optional<TavError> written = archive.writeToPath(copy)) {
        if (error) *error = written;
    } else {
        unpacked = unzipTavloraFileOutError(copy, error);
    }
    // Unpacking uses a temporary folder of its own, so this removes only the copy, also when
    // writing it failed.
    QDir(folder).removeRecursively();
    return unpacked;
}

bool TLDocumentZipArchive::isDocumentInZipFormat(const QString& path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link to an archive is not accepted, and neither
    // is a package folder.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return TLTypeIdentifiers::typeIdentifierForURL(QUrl::fromLocalFile(path)) == TLFileFormatTavloraFileZipUTI;
}

bool TLDocumentZipArchive::doesDocumentPreserveParentDirectory(const QString& archive, const QString& folder)
{
    return extractDocumentFromParentDirectory(archive, folder) != folder;
}

QString TLDocumentZipArchive::extractDocumentFromParentDirectory(const QString& archive, const QString& folder)
{
    const QString name = QFileInfo(archive).fileName();
    QString extension = replace::pathExtension(name).toLower();
    // "<name>.tavlora.zip" holds a "<name>.tavlora" folder.
    const QString inner = replace::pathExtension(replace::stringByDeletingPathExtension(name)).toLower();
    // "Cat.tavlora.zip" makes the search look for "tavlora". "Cat.zip" has no inner extension and
    // keeps "zip".
    if (extension == TLFileFormatTavloraZIPFileExtension && !inner.isEmpty()) extension = inner;
    if (extension.isEmpty()) return folder;
    // Sorting by name makes the choice repeatable when several items match. Files count as well as
    // folders.
    for (const QString& item : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (replace::pathExtension(item).toLower() == extension) return folder + QLatin1Char('/') + item;
    }
    return folder;
}
