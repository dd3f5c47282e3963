#pragma once
// Where new documents go: the synced documents folder when one is set, else the user's
// Documents folder; and unique document names there.

#include <QString>

class TLDirectoryCoordinator {
public:
    static TLDirectoryCoordinator& sharedCoordinator();

    bool isiCloudAvailable() const;
    // The synced folder when set, else the Documents folder, created when missing; empty when it
    // cannot be created.
    QString currentDocumentsDirectory() const;
    // A free document path for the name with the type's extension in the folder (the current
    // documents folder when empty); empty for a name that is not one plain path component.
    QString uniqueDocumentURLWithFileType(const QString& name, const QString& type) const;
    QString uniqueDocumentURLParentDirectoryWithFileType(const QString& name, const QString& parentDirectory, const QString& type) const;
};
