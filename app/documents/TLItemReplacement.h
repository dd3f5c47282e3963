#pragma once
// Puts a newly written item (a package folder) in place of an existing one as one step. The two
// are exchanged atomically where the file system can (renameat2 with RENAME_EXCHANGE); elsewhere
// the old item is renamed to a backup beside it, the new one renamed into place and the backup
// deleted. A journal names every destination while its backup exists, so that a replacement
// interrupted between the two renames is completed at the next start: the path then always
// holds either the complete old item or the complete new one.

#include "platform/TavError.h"

#include <QString>
#include <QStringList>

#include <optional>

class TLItemReplacement {
public:
    // The journal file: "Pending Replacements" in the application's data folder.
    static QString defaultJournalPath();
    explicit TLItemReplacement(QString journalPath = defaultJournalPath()) : m_journalPath(std::move(journalPath)) {}

    // Whether the atomic exchange is tried first (on by default). Off, the two renames run.
    void setUsesExchange(bool uses) { m_usesExchange = uses; }

    // Moves the new item to the destination. After an exchange the old item is at the new item's
    // former path, for the caller to delete; after two renames it is gone. On failure the
    // destination is what it was.
    std::optional<TavError> replaceItemAtPathWithItemAtPath(const QString& destination, const QString& newItem) const;

    // Finishes every replacement the journal names: a backup with no item at its destination is
    // renamed back; a backup beside a complete new item is deleted. Then the journal is emptied.
    void recoverInterruptedReplacements() const;

    // "<folder>/.<name>.replaced" beside the destination.
    static QString backupPathForItemAtPath(const QString& destination);
    // The destinations the journal names.
    QStringList journalEntries() const;
    bool addJournalEntry(const QString& destination) const;
    void removeJournalEntry(const QString& destination) const;

private:
    std::optional<TavError> replaceByTwoRenames(const QString& destination, const QString& newItem) const;
    bool writeJournal(const QStringList& entries) const;

    QString m_journalPath;
    bool m_usesExchange = true;
};
