#pragma once
// Earlier versions of saved documents. When a save replaces a package that holds a state the user
// saved (the document tells which), that package is kept in a folder of the document, named after
// the time it was replaced: "<UTC yyyyMMdd-HHmmss>.tavlora". On the store's own file system the
// package is moved there, which costs nothing since layer files are never rewritten in place;
// elsewhere it is zipped there (".tavlora.zip"). Only the newest few are kept.
//
// A document's folder is named by its identifier ("DocumentIdentifier" in the package's "Data"),
// but a saved-as copy keeps that identifier, so the name alone cannot tell the two documents
// apart. Each folder therefore records the document it belongs to (".document": its path and the
// device and inode of its package), and a second document with the same identifier gets a folder
// of its own ("<identifier>.2", ...). A document finds its folder by its path, else by its
// package's inode (a rename), else takes over a folder whose document is gone from its path (a
// move to another file system).

#include "model/documents/TLItemReplacement.h"
#include "platform/TavError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TLDocumentVersionStore {
public:
    // AppDataLocation/"Versions".
    static QString defaultFolder();
    // "TLSettingDocumentVersionsKeptKey"; never below 0.
    static int keptCountSetting();

    explicit TLDocumentVersionStore(QString folder = defaultFolder(), int keptCount = keptCountSetting());

    // Moves (or zips) the package that a save replaced at the document's path into the store
    // and drops the document's versions beyond the kept count. Only moving the package out of the
    // save's way is done before this returns; the rest follows on a worker (a failure there is
    // left as a breadcrumb). A package without a usable identifier is not kept (no error: there
    // is nothing to list it under); a failure leaves the package where it was.
    std::optional<TavError> keepReplacedPackage(const QString& package, const QString& document) const;
    // Waits until every version handed to keepReplacedPackage is in the store.
    static void waitForKeeping();
    // The keeper an item replacement takes to keep what a save replaces. The save is done by
    // then: a version that cannot be kept is reported as a breadcrumb, never as a failed save.
    TLItemReplacement::ReplacedItemKeeper replacedItemKeeper() const;

    struct Version {
        QString path;
        QDateTime modificationDate;
        bool isCurrent = false;
    };
    // The item itself (when it exists) and its stored versions, newest first, once the versions
    // being kept are in the store.
    QList<Version> versionsOfItemAtPath(const QString& path) const;
    // The stored versions of the document at the path, newest first, as versionsOfItemAtPath.
    QList<Version> storedVersionsOfDocumentAtPath(const QString& document) const;
    // Lists the versions on a worker, after the versions being kept, and hands them to the
    // completion on the main thread (an empty path: an empty list at once).
    void getVersionsOfItemAtURLCompletionHandler(const QString& path, std::function<void(QList<Version>)> completion) const;

    // Whether the path lies inside the store.
    bool isInVersionStore(const QString& path) const;

    // The identifier read from the package's "Data/DocumentIdentifier"; empty when missing or
    // when it is not a plain identifier (letters, digits, '-' and '_'), since it names a folder.
    static QString documentIdentifierOfPackage(const QString& package);

    const QString& folder() const { return m_folder; }

private:
    // Moves the package into a new leftover-named folder beside the item; its new path, or empty
    // with the reason in error.
    static QString stagePackageBesideItemAtPath(const QString& package, const QString& item, int& error);
    // Puts a staged package into the document's folder (zipped when it lies on another file
    // system) and drops the versions beyond the kept count.
    std::optional<TavError> storeStagedPackage(const QString& staged, const QString& document, const QString& identifier,
                                               const QDateTime& saved, bool zipping) const;
    QList<Version> listVersionsOfItemAtPath(const QString& path) const;
    QList<Version> listStoredVersionsOfDocumentAtPath(const QString& document) const;
    // The folders holding versions of documents with the identifier, in the order they were made.
    QStringList versionFoldersOfIdentifier(const QString& identifier) const;
    // The folder of the document's versions; empty when it has none yet.
    QString versionFolderOfDocument(const QString& document, const QString& identifier) const;
    // The folder of the document's versions, made (and recorded as the document's) when needed;
    // empty on failure.
    QString versionFolderForKeeping(const QString& document, const QString& identifier) const;
    static QList<Version> storedVersionsInFolder(const QString& versionFolder);
    // A name for a version saved at the time that no stored version has yet.
    static QString freeVersionPath(const QString& versionFolder, const QDateTime& saved, const QString& extension);
    void dropVersionsBeyondKeptCount(const QString& versionFolder) const;

    QString m_folder;
    int m_keptCount;
};
