#pragma once
// Earlier versions of saved documents. When a save the user asked for replaces a package, the
// package it replaces is kept in a folder of the document's identifier ("DocumentIdentifier" in
// the package's "Data", so the versions follow the document through a rename), named after the
// time it was replaced: "<UTC yyyyMMdd-HHmmss>.tavlora". On the store's own file system the package
// is moved there, which costs nothing since layer files are never rewritten in place; elsewhere it
// is zipped there (".tavlora.zip"). Only the newest few are kept.

#include "app/documents/TLItemReplacement.h"
#include "platform/TavError.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TLDocumentVersionStore {
public:
    // AppDataLocation/"Versions".
    static QString defaultFolder();
    // "TLSettingDocumentVersionsKeptKey"; never below 0.
    static int keptCountSetting();

    explicit TLDocumentVersionStore(QString folder = defaultFolder(), int keptCount = keptCountSetting());

    // Moves (or zips) the replaced package into the store and drops the versions beyond the kept
    // count. A package without a usable identifier is not kept (no error: there is nothing to
    // list it under); a failure leaves the package where it was.
    std::optional<TavError> keepReplacedPackage(const QString& package) const;
    // The keeper an item replacement takes to keep what a save replaces. The save is done by
    // then: a version that cannot be kept is reported as a breadcrumb, never as a failed save.
    TLItemReplacement::ReplacedItemKeeper replacedItemKeeper() const;

    struct Version {
        QString path;
        QDateTime modificationDate;
        bool isCurrent = false;
    };
    // The item itself (when it exists) and its stored versions, newest first.
    QList<Version> versionsOfItemAtPath(const QString& path) const;
    // The stored versions of one document, newest first.
    QList<Version> storedVersionsOfDocumentIdentifier(const QString& identifier) const;
    // Lists the versions on a worker and hands them to the completion on the main thread (an
    // empty path: an empty list at once).
    void getVersionsOfItemAtURLCompletionHandler(const QString& path, std::function<void(QList<Version>)> completion) const;

    // Whether the path lies inside the store.
    bool isInVersionStore(const QString& path) const;

    // The identifier read from the package's "Data/DocumentIdentifier"; empty when missing or
    // when it is not a plain identifier (letters, digits, '-' and '_'), since it names a folder.
    static QString documentIdentifierOfPackage(const QString& package);

    const QString& folder() const { return m_folder; }

private:
    QString versionFolderOfIdentifier(const QString& identifier) const { return m_folder + QLatin1Char('/') + identifier; }
    // A name for a version saved at the time that no stored version has yet.
    static QString freeVersionPath(const QString& versionFolder, const QDateTime& saved, const QString& extension);
    void dropVersionsBeyondKeptCount(const QString& identifier) const;

    QString m_folder;
    int m_keptCount;
};
