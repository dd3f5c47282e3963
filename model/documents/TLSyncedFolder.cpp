#include "model/documents/TLSyncedFolder.h"

#include "model/documents/TLContainedPath.h"
#include "platform/TLSettings.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cerrno>
#include <cstring>

namespace syncedfolder {

namespace {

constexpr int kFileNoSuchFileError = 4;
constexpr int kFileWriteError = 512;

TavError moveError(int code, const QString& message) { return TavError{TavError::kCocoaDomain, code, message}; }

// Copies the folder's tree or the file, every file and folder flushed to disk; false at the
// first item that is neither, or that fails.
bool copyTreeFlushed(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isSymLink()) return false;
    if (info.isFile()) return !TLRegularFileCopy::copyRegularFile(from, to);
    if (!info.isDir() || !QDir().mkdir(to)) return false;
    const QDir folder(from);
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!copyTreeFlushed(folder.filePath(name), to + QLatin1Char('/') + name)) return false;
    }
    return overwrite::flushFolder(to);
}

// The item is complete and on disk at the destination before anything is deleted at the source.
std::optional<TavError> copyThenDelete(const QString& item, const QString& destination)
{
    const QFileInfo target(destination);
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".moving-XXXXXX"));
    if (!staging.isValid()) return moveError(kFileWriteError, QStringLiteral("Cannot copy %1 to %2").arg(item, destination));
    const QString copy = staging.filePath(target.fileName());
    if (!copyTreeFlushed(item, copy) || !overwrite::renameItemWithoutReplacing(copy, destination) || !overwrite::flushFolder(target.absolutePath()))
        return moveError(kFileWriteError, QStringLiteral("Cannot copy %1 to %2").arg(item, destination));
    if (!overwrite::removeItemWithoutFollowingLinks(item))
        return moveError(kFileWriteError, QStringLiteral("%1 was copied to %2 but cannot be deleted").arg(item, destination));
    return std::nullopt;
}

}  // namespace

QString syncedDocumentsFolder()
{
    const QString setting = TLSettings::objectForKey(TLSettingSyncedDocumentsFolderKey).toString();
    if (setting.isEmpty() || !QDir::isAbsolutePath(setting) || !QFileInfo(setting).isDir()) return {};
    return urlexport::standardisedPath(setting);
}

bool isSyncedFolderAvailable() { return !syncedDocumentsFolder().isEmpty(); }

bool isUbiquitousItemAtURL(const QString& path)
{
    const QString folder = syncedDocumentsFolder();
    return !folder.isEmpty() && containedpath::isPathInsideFolder(path, folder);
}

namespace {

// The folder a move goes to, read on the calling thread (the settings belong to the main thread).
QString moveFolder(bool ubiquitous) { return ubiquitous ? syncedDocumentsFolder() : TavDirectoryUtility::localDocumentsDirectory(); }

std::optional<TavError> moveItemIntoFolder(const QString& folder, const QString& item, const QString& destination)
{
    if (folder.isEmpty()) return moveError(kFileWriteError, QStringLiteral("No synced documents folder is set"));
    if (!QDir().mkpath(folder)) return moveError(kFileWriteError, QStringLiteral("Cannot create %1").arg(folder));
    const QFileInfo target(destination);
    if (!urlexport::isSinglePathComponent(target.fileName()) || !containedpath::isPathInsideFolder(destination, folder))
        return moveError(kFileWriteError, QStringLiteral("%1 is not inside %2").arg(destination, folder));
    const QString resolved = urlexport::standardisedPath(destination);
    if (!QFileInfo(item).exists() && !QFileInfo(item).isSymLink()) return moveError(kFileNoSuchFileError, QStringLiteral("No item at %1").arg(item));
    if (overwrite::renameItemWithoutReplacing(item, resolved)) return std::nullopt;
    if (errno != EXDEV) return moveError(kFileWriteError, QStringLiteral("Cannot move %1 to %2: %3").arg(item, resolved, QString::fromLocal8Bit(std::strerror(errno))));
    return copyThenDelete(item, resolved);
}

}  // namespace

std::optional<TavError> setUbiquitousItemAtURLDestinationURL(bool ubiquitous, const QString& item, const QString& destination)
{
    return moveItemIntoFolder(moveFolder(ubiquitous), item, destination);
}

void makeUbiquitousItemAtURLUbiquitousURLCompletion(bool ubiquitous, const QString& item, const QString& destination, MoveCompletion completion)
{
    QThreadPool::globalInstance()->start([folder = moveFolder(ubiquitous), item, destination, completion = std::move(completion)]() mutable {
        std::optional<TavError> error = moveItemIntoFolder(folder, item, destination);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [error = std::move(error), completion = std::move(completion)] { completion(error); },
                                  Qt::QueuedConnection);
    });
}

void makeItemUbiquitousAtURLUbiquitousURLCompletion(const QString& item, const QString& destination, MoveCompletion completion)
{
    makeUbiquitousItemAtURLUbiquitousURLCompletion(true, item, destination, std::move(completion));
}

void makeItemLocalAtURLLocalURLCompletion(const QString& item, const QString& destination, MoveCompletion completion)
{
    makeUbiquitousItemAtURLUbiquitousURLCompletion(false, item, destination, std::move(completion));
}

bool checkiCloudPlaceholderIsReachable(const QString& path)
{
    const QFileInfo info(path);
    return QFileInfo::exists(info.absolutePath() + QStringLiteral("/.%1.icloud").arg(info.fileName()));
}

void checkDownloadingStatusCompletion(const QString& path, const std::function<void(bool, std::optional<TavError>)>& completion)
{
    if (!QFileInfo::exists(path)) {
        completion(false, moveError(kFileNoSuchFileError, QStringLiteral("No item at %1").arg(path)));
        return;
    }
    completion(true, std::nullopt);
}

}  // namespace syncedfolder
