/*
 * Runs file operations on pool threads and brings their results back to the main thread. Most
 * public methods come down to coordinated(), which takes the lock, runs the work, lets the lock go
 * and hands the error to deliver(), which queues the completion. Renaming works out a destination
 * path and then moves. Trashing and duplicating chain several steps, each started from the
 * completion of the one before, so the lock is not held between them. An error without a value
 * means success throughout.
 */
#include "util/TLCoordinatedFileManager.h"

#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavStringAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

TavError filesystemError(const std::filesystem::filesystem_error& e)
{
    return TavError(tlerror::kPOSIXDomain, e.code().value(), QString::fromLocal8Bit(e.what()));
}

// One lock serves all paths, so a write to one file also holds up operations on unrelated files.
// It is not recursive: work that runs under it must call the helpers below directly and never wait
// for another coordinated operation.
QReadWriteLock& coordinator()
{
    static QReadWriteLock lock;
    return lock;
}

// lstat looks at a link itself, so a symbolic link whose target is gone still counts as an item
// that can be copied, deleted or in the way.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Uses the same encoded bytes that exists() gives to lstat, so both name the same file.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Calls fn on the main thread on a later turn of its event loop.
void onMainThread(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void deliver(const TLCoordinatedFileManager::ErrorCompletion& completion, const std::optional<TavError>& error)
{
    // The completion and the error are copied into the queued call, which runs after this function
    // has returned.
    if (completion) onMainThread([completion, error] { completion(error); });
}

// Runs the work on the thread pool under the coordinator (shared for reading) and reports its error.
void coordinated(bool writing, std::function<std::optional<TavError>()> work, TLCoordinatedFileManager::ErrorCompletion completion)
{
    // The task outlives this call, so it owns the work and the completion; whatever those two need
    // must be captured by value.
    QThreadPool::globalInstance()->start([writing, work = std::move(work), completion = std::move(completion)] {
        std::optional<TavError> error;
        if (writing) {
            QWriteLocker lock(&coordinator());
            error = work();
        } else {
            QReadLocker lock(&coordinator());
            error = work();
        }
        // The lock is free again at this point. A completion may therefore start further
        // operations, but it does not itself run under the lock.
        deliver(completion, error);
    });
}

std::optional<TavError> copyItem(const QString& source, const QString& destination)
{
    if (!exists(source)) return tlerror::posixError(ENOENT, QStringLiteral("Nothing to copy at ") + source);
    // std::filesystem::copy would merge a folder into an existing one and put a file inside an
    // existing folder, so anything at the destination is refused first.
    if (exists(destination)) return tlerror::posixError(EEXIST, QStringLiteral("Something is already at ") + destination);
    try {
        // With copy_symlinks a link is copied as a link; without it the contents of its target
        // would be copied instead.
        std::filesystem::copy(fsPath(source), fsPath(destination),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    } catch (const std::filesystem::filesystem_error& e) {
        return filesystemError(e);
    }
    return std::nullopt;
}

std::optional<TavError> removeItem(const QString& path)
{
    // remove_all treats a missing path as nothing removed and not as an error, so the missing item
    // has to be detected here.
    if (!exists(path)) return tlerror::posixError(ENOENT, QStringLiteral("Nothing to delete at ") + path);
    std::error_code code;
    std::filesystem::remove_all(fsPath(path), code);
    if (code) return tlerror::posixError(code.value(), QStringLiteral("Could not delete ") + path);
    return std::nullopt;
}

// Runs inside a single exclusive coordinated call, so no other coordinated operation sees the
// state between the copy and the removal.
std::optional<TavError> moveItem(const QString& source, const QString& destination)
{
    if (overwrite::renameItemWithoutReplacing(source, destination)) return std::nullopt;
    // errno has to be read straight after the failed rename, before another call can change it.
    // Only EXDEV leads on to copying; any other error ends the move.
    if (errno != EXDEV) return tlerror::posixError(errno, QStringLiteral("Could not move ") + source);
    // Another file system: copy, then remove the original.
    if (auto error = copyItem(source, destination)) return error;
    // Reached only when the copy succeeded, so a failed copy leaves the source where it was.
    return removeItem(source);
}

// QFileInfo takes what follows the last slash as the name: for "/a/b/" the name is empty and the
// folder is "/a/b", while for "/a/b" they are "b" and "/a". The root "/" stays as it is.
QString withoutTrailingSlash(const QString& path)
{
    return path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

}  // namespace

TLCoordinatedFileManager& TLCoordinatedFileManager::defaultManager()
{
    // Lives until the program ends, which is what lets the completions below capture this.
    static TLCoordinatedFileManager manager;
    return manager;
}

void TLCoordinatedFileManager::readFileAtURLOptionsCompletion(const QString& path, int, URLCompletion completion)
{
    // There is no work to do under the shared lock; taking it makes the completion wait until a
    // running write, move or deletion has finished. The wrapper passed on is never empty, so the
    // caller's completion is tested inside it.
    coordinated(false, [] { return std::optional<TavError>(); }, [path, completion](const std::optional<TavError>& error) {
        if (completion) completion(error ? QString() : path, error);
    });
}

void TLCoordinatedFileManager::readFileAtURLCompletion(const QString& path, URLCompletion completion)
{
    readFileAtURLOptionsCompletion(path, ReadingWithoutChanges, std::move(completion));
}

void TLCoordinatedFileManager::readMetadataOfFileAtURLCompletion(const QString& path, URLCompletion completion)
{
    readFileAtURLOptionsCompletion(path, ReadingImmediatelyAvailableMetadataOnly, std::move(completion));
}

void TLCoordinatedFileManager::writeFileAtURLOptionsCompletion(const QString& path, int, URLCompletion completion)
{
    // The same scheme with the exclusive lock, so this waits for running reads and copies as well.
    coordinated(true, [] { return std::optional<TavError>(); }, [path, completion](const std::optional<TavError>& error) {
        if (completion) completion(error ? QString() : path, error);
    });
}

void TLCoordinatedFileManager::writeFileAtURLCompletion(const QString& path, URLCompletion completion)
{
    writeFileAtURLOptionsCompletion(path, WritingNone, std::move(completion));
}

void TLCoordinatedFileManager::writeMetadataOfFileAtURLCompletion(const QString& path, URLCompletion completion)
{
    writeFileAtURLOptionsCompletion(path, WritingContentIndependentMetadataOnly, std::move(completion));
}

void TLCoordinatedFileManager::copyFileAtURLToDestinationURLCompletion(const QString& source, const QString& destination,
                                                                       ErrorCompletion completion)
{
    // Takes the lock shared: copies run alongside reads and each other, but not beside moves or
    // deletions.
    coordinated(false, [source, destination] { return copyItem(source, destination); }, std::move(completion));
}

void TLCoordinatedFileManager::createDirectoryAtURLCompletion(const QString& path, ErrorCompletion completion)
{
    coordinated(true, [path] {
        // mkpath also makes missing parent folders and succeeds when the folder is there already.
        return QDir().mkpath(path) ? std::nullopt : std::optional<TavError>(tlerror::posixError(errno, QStringLiteral("Could not create ") + path));
    }, std::move(completion));
}

void TLCoordinatedFileManager::moveItemAtURLToDestinationURLCompletion(const QString& source, const QString& destination,
                                                                       ErrorCompletion completion)
{
    coordinated(true, [source, destination] { return moveItem(source, destination); }, std::move(completion));
}

void TLCoordinatedFileManager::moveFileAtURLToDestinationURLCompletion(const QString& source, const QString& destination,
                                                                       ErrorCompletion completion)
{
    moveItemAtURLToDestinationURLCompletion(source, destination, std::move(completion));
}

void TLCoordinatedFileManager::moveDirectoryAtURLToDestinationURLCompletion(const QString& source, const QString& destination,
                                                                            ErrorCompletion completion)
{
    moveItemAtURLToDestinationURLCompletion(source, destination, std::move(completion));
}

bool TLCoordinatedFileManager::isValidNewItemName(const QString& newName)
{
    return !newName.isEmpty() && !replace::filenameHasForbiddenCharacters(newName);
}

// Joins the item's parent folder, newName and, where it applies, the old extension, and leaves the
// rest to the move. newName is expected without the extension: "/a/old.txt" renamed to "new" gives
// "/a/new.txt", while "new.txt" would give "/a/new.txt.txt".
void TLCoordinatedFileManager::renameItemAtURLWithNewItemNameIsDirectoryCompletion(const QString& path, const QString& newName,
                                                                                   bool isDirectory, ErrorCompletion completion)
{
    if (!isValidNewItemName(newName)) {
        // Reported like every other outcome: on a later turn of the main loop.
        deliver(completion, tlerror::posixError(EINVAL, QStringLiteral("Not a valid name: \"%1\"").arg(newName)));
        return;
    }
    const QFileInfo source(withoutTrailingSlash(path));
    QString destination = source.absolutePath() + QLatin1Char('/') + newName;
    // suffix() is only what follows the last full stop: "a.tar.gz" renamed to "b" becomes "b.gz".
    const QString extension = source.suffix();
    // A full stop in a plain folder's name starts no extension: "v1.2" renamed to "v2" becomes
    // "v2" and not "v2.2". A package keeps its extension even when isDirectory is set.
    if ((!isDirectory || urlexport::isPackage(QUrl::fromLocalFile(source.absoluteFilePath()))) && !extension.isEmpty())
        destination += QLatin1Char('.') + extension;
    moveItemAtURLToDestinationURLCompletion(source.absoluteFilePath(), destination, std::move(completion));
}

void TLCoordinatedFileManager::renameItemAtURLWithNewItemNameCompletion(const QString& path, const QString& newName,
                                                                        ErrorCompletion completion)
{
    // The disk is not consulted, so a folder has to be passed with its trailing slash to be
    // treated as one.
    renameItemAtURLWithNewItemNameIsDirectoryCompletion(path, newName, path.endsWith(QLatin1Char('/')), std::move(completion));
}

void TLCoordinatedFileManager::renameFileAtURLWithNewFilenameCompletion(const QString& path, const QString& newName,
                                                                        ErrorCompletion completion)
{
    renameItemAtURLWithNewItemNameIsDirectoryCompletion(path, newName, false, std::move(completion));
}

void TLCoordinatedFileManager::renameDirectoryAtURLWithNewDirectoryNameCompletion(const QString& path, const QString& newName,
                                                                                  ErrorCompletion completion)
{
    renameItemAtURLWithNewItemNameIsDirectoryCompletion(path, newName, true, std::move(completion));
}

void TLCoordinatedFileManager::deleteItemAtURLCompletion(const QString& path, ErrorCompletion completion)
{
    // A folder goes with everything in it. The file and directory variants below end up here too
    // and do not check which kind the item is.
    coordinated(true, [path] { return removeItem(path); }, std::move(completion));
}

void TLCoordinatedFileManager::deleteFileAtURLCompletion(const QString& path, ErrorCompletion completion)
{
    deleteItemAtURLCompletion(path, std::move(completion));
}

void TLCoordinatedFileManager::deleteDirectoryAtURLCompletion(const QString& path, ErrorCompletion completion)
{
    deleteItemAtURLCompletion(path, std::move(completion));
}

void TLCoordinatedFileManager::trashItemAtURLForceCompletion(const QString& path, bool force, ErrorCompletion completion)
{
    readMetadataOfFileAtURLCompletion(path, [this, force, completion](const QString& coordinated, const std::optional<TavError>& error) {
        // The read does no work that could fail, so the path is empty here only when the caller
        // passed an empty one.
        if (coordinated.isEmpty()) {
            if (completion) completion(tlerror::attachUnderlyingError(tlerror::unsupportedFileError(260), error));
            return;
        }
        TavError trashError;
        if (overwrite::trashItemAtURLError(coordinated, &trashError)) {
            if (completion) completion(std::nullopt);
        } else if (force) {
            // Goes back to the pool and takes the exclusive lock. The completion then reports how
            // the deletion went, and trashError is dropped.
            deleteItemAtURLCompletion(coordinated, completion);
        } else if (completion) {
            completion(trashError);
        }
    });
}

void TLCoordinatedFileManager::trashFileAtURLForceCompletion(const QString& path, bool force, ErrorCompletion completion)
{
    trashItemAtURLForceCompletion(path, force, std::move(completion));
}

void TLCoordinatedFileManager::duplicateFileAtURLToDestinationURLUseLocalCompletion(const QString& source, const QString& destination,
                                                                                    bool useLocal, ErrorCompletion completion)
{
    if (useLocal) {
        copyFileAtURLToDestinationURLCompletion(source, destination, std::move(completion));
        return;
    }
    const QString scratch = TavDirectoryUtility::uniqueTemporarySubdirectory();
    if (scratch.isEmpty()) {
        deliver(completion, tlerror::unsupportedFileError(260));
        return;
    }
    // The copy keeps the source's name. With the slash left on, "/x/a/" would give an empty name
    // and so the scratch folder itself, which copyItem refuses because it exists.
    const QString localCopy = scratch + QLatin1Char('/') + QFileInfo(withoutTrailingSlash(source)).fileName();
    // The paths are captured by value because both steps run after this method has returned. The
    // move starts only from a successful copy.
    copyFileAtURLToDestinationURLCompletion(source, localCopy, [this, scratch, localCopy, destination, completion](const std::optional<TavError>& error) {
        if (error) {
            if (completion) completion(error);
            QDir(scratch).removeRecursively();
            return;
        }
        // The scratch folder has to stay until the move has ended, since localCopy lies in it;
        // after that it goes whatever the result.
        moveItemAtURLToDestinationURLCompletion(localCopy, destination, [scratch, completion](const std::optional<TavError>& moveError) {
            QDir(scratch).removeRecursively();
            if (completion) completion(moveError);
        });
    });
}
