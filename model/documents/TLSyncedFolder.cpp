/*
 * Finds the synced folder from the settings and moves documents into it or back to the local
 * Documents folder. Both the direct move and the background one end in moveItemIntoFolder, which
 * checks the folder, the destination and the item before it moves anything. The target folder is
 * read before work passes to a pool thread, and the result comes back as an event on the
 * application object's thread. The setting is read afresh on each call.
 */
#include "model/documents/TLSyncedFolder.h"

#include "model/documents/TLContainedPath.h"
#include "platform/TLSettings.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace syncedfolder {

namespace {

constexpr int kFileNoSuchFileError = 4;
constexpr int kFileWriteError = 512;

TavError moveError(int code, const QString& message) { return TavError{TavError::kCocoaDomain, code, message}; }

}  // namespace

QString syncedDocumentsFolder()
{
    const QString setting = TLSettings::objectForKey(TLSettingSyncedDocumentsFolderKey).toString();
    // A relative path would depend on the working directory, and a folder that has been deleted or
    // unmounted counts as not set.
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
    // An empty folder comes from moveFolder when no synced folder is available; it stops here,
    // before any path is made from it.
    if (folder.isEmpty()) return moveError(kFileWriteError, QStringLiteral("No synced documents folder is set"));
    if (!QDir().mkpath(folder)) return moveError(kFileWriteError, QStringLiteral("Cannot create %1").arg(folder));
    const QFileInfo target(destination);
    if (!urlexport::isSinglePathComponent(target.fileName()) || !containedpath::isPathInsideFolder(destination, folder))
        return moveError(kFileWriteError, QStringLiteral("%1 is not inside %2").arg(destination, folder));
    const QString resolved = urlexport::standardisedPath(destination);
    // exists() follows links and is false for a dangling one, so isSymLink() lets such a link pass
    // as an item of its own.
    if (!QFileInfo(item).exists() && !QFileInfo(item).isSymLink()) return moveError(kFileNoSuchFileError, QStringLiteral("No item at %1").arg(item));
    return overwrite::moveItemWithoutReplacing(item, resolved);
}

}  // namespace

std::optional<TavError> setUbiquitousItemAtURLDestinationURL(bool ubiquitous, const QString& item, const QString& destination)
{
    return moveItemIntoFolder(moveFolder(ubiquitous), item, destination);
}

void makeUbiquitousItemAtURLUbiquitousURLCompletion(bool ubiquitous, const QString& item, const QString& destination, MoveCompletion completion)
{
    // The capture runs moveFolder on the caller's thread; only the move runs in the pool. The
    // lambda is mutable because the completion is moved on out of it. The completion must be
    // callable, since it is called without a test.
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
    // For /docs/Sketch.tavlora this looks for /docs/.Sketch.tavlora.icloud; whether the item
    // itself exists plays no part.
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
