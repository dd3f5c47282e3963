/*
 * Chooses the folder for new documents, synced before local, and has the URL helpers find a free
 * name in it. The folder is looked up at each call and not kept here, so a changed setting counts
 * from the next call. An empty string means failure at each stage and is passed on to the caller.
 */
#include "model/documents/TLDirectoryCoordinator.h"

#include "model/documents/TLFileFormat.h"
#include "model/documents/TLSyncedFolder.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavURLAdditions.h"

#include <QDir>
#include <QUrl>

TLDirectoryCoordinator& TLDirectoryCoordinator::sharedCoordinator()
{
    static TLDirectoryCoordinator coordinator;
    return coordinator;
}

bool TLDirectoryCoordinator::isiCloudAvailable() const { return syncedfolder::isSyncedFolderAvailable(); }

QString TLDirectoryCoordinator::currentDocumentsDirectory() const
{
    const QString synced = syncedfolder::syncedDocumentsFolder();
    if (!synced.isEmpty()) return synced;
    const QString documents = TavDirectoryUtility::localDocumentsDirectory();
    // mkpath() also succeeds for a folder that exists already, so only a folder that cannot be
    // made gives the empty result.
    return !documents.isEmpty() && QDir().mkpath(documents) ? documents : QString();
}

QString TLDirectoryCoordinator::uniqueDocumentURLWithFileType(const QString& name, const QString& type) const
{
    return uniqueDocumentURLParentDirectoryWithFileType(name, QString(), type);
}

QString TLDirectoryCoordinator::uniqueDocumentURLParentDirectoryWithFileType(const QString& name, const QString& parentDirectory, const QString& type) const
{
    const QString parent = parentDirectory.isEmpty() ? currentDocumentsDirectory() : parentDirectory;
    if (parent.isEmpty()) return {};
    const QUrl url = urlexport::uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(
        name, TLFileFormat::extensionForUTType(type), QUrl::fromLocalFile(parent), TLFileFormat::isFilePackage(type), isiCloudAvailable());
    // cleanPath() drops a trailing slash, so that a package folder's path ends in its name.
    return url.isEmpty() ? QString() : QDir::cleanPath(url.toLocalFile());
}
