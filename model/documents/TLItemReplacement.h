#pragma once
// Puts a newly written item (a package folder) in place of an existing one as one step. The two
// are exchanged atomically where the file system can (renameat2 with RENAME_EXCHANGE); elsewhere
// the old item is renamed to a backup beside it, the new one renamed into place and the backup
// deleted. A journal names every destination (and the complete new item) while its backup
// exists, so that a replacement interrupted between the two renames is completed at the next
// start: the path then always holds either the complete new item or, when that is gone, the
// complete old one. The folder is flushed after the rename, so that a replacement reported done
// survives a power loss.

#include "platform/TavError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TLItemReplacement {
public:
    // The journal file: "Pending Replacements" in the application's data folder.
    static QString defaultJournalPath();
    explicit TLItemReplacement(QString journalPath = defaultJournalPath()) : m_journalPath(std::move(journalPath)) {}

    // Whether the atomic exchange is tried first (on by default). Off, the two renames run.
    void setUsesExchange(bool uses) { m_usesExchange = uses; }

    // Keeping the replaced item: once the new item is in place, the keeper gets the path the old
    // item then lies at, and the destination it was replaced at, and may move the old item away.
    // Whatever it leaves there is deleted as without one.
    using ReplacedItemKeeper = std::function<void(const QString& replacedItem, const QString& destination)>;
    void setReplacedItemKeeper(ReplacedItemKeeper keeper) { m_replacedItemKeeper = std::move(keeper); }

    // Moves the new item to the destination. After an exchange the old item is at the new item's
    // former path, for the caller to delete; after two renames it is gone. Either way the keeper,
    // if any, was given it first. On failure the destination is what it was.
    std::optional<TavError> replaceItemAtPathWithItemAtPath(const QString& destination, const QString& newItem) const;

    // Finishes every replacement the journal names: a destination left empty gets the new item
    // the journal names, else its backup back; a backup beside an item at its destination is
    // deleted. Then the journal is emptied.
    void recoverInterruptedReplacements() const;

    // Gives the new item the permissions of the item it is to replace: its mode, and its group
    // where the owner may set it. Without an item there, what a newly made one gets: 0666 (0777
    // for a folder) less the umask. A failure leaves the new item as it was.
    static void adoptPermissionsOfItemAtPath(const QString& newItem, const QString& replaced);

    // Flushes the folder holding the item, so that a rename into it survives a power loss.
    static void syncFolderOfItemAtPath(const QString& item);

    // "<folder>/.<name>.replaced" beside the destination.
    static QString backupPathForItemAtPath(const QString& destination);
    // The destinations the journal names.
    QStringList journalEntries() const;
    // Records the destination and the new item about to take its place (none: the backup is
    // what recovery puts back).
    bool addJournalEntry(const QString& destination, const QString& newItem = QString()) const;
    void removeJournalEntry(const QString& destination) const;

private:
    struct Entry {
        QString destination;
        QString newItem;
    };
    std::optional<TavError> replaceByTwoRenames(const QString& destination, const QString& newItem) const;
    QList<Entry> readJournal() const;
    bool writeJournal(const QList<Entry>& entries) const;

    QString m_journalPath;
    bool m_usesExchange = true;
    ReplacedItemKeeper m_replacedItemKeeper;
};
