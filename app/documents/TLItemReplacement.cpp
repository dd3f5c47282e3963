/*
 * Puts a new item at a destination path by a plain rename, an atomic exchange or two renames
 * backed by a journal file. The choice depends on whether the destination exists, on
 * m_usesExchange and on the errno of the failed call. Journal and backup are state on disk shared
 * by replaceByTwoRenames and recoverInterruptedReplacements, so their order matters: the entry is
 * written before the backup appears and removed after the backup is gone. Recovery starts from the
 * journal alone and does not search folders for backups.
 */
#include "app/documents/TLItemReplacement.h"

#include "platform/TavBreadcrumbs.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kWriteError = 512;

TavError replacementError(const QString& what, const QString& path, int errorNumber)
{
    return TavError{TavError::kCocoaDomain, kWriteError, QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber)))};
}

bool exists(const QString& path)
{
    // lstat looks at the link itself, so a symbolic link with a missing target still counts as an
    // item in the way.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool renamePath(const QString& from, const QString& to) { return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0; }

// Deletes a file or a folder with everything in it, never following a symbolic link.
void removeItem(const QString& path)
{
    // isDir follows symbolic links, so a link to a folder needs the second test; it is then
    // removed as a link and its target stays.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) QDir(path).removeRecursively();
    else QFile::remove(path);
}

}  // namespace

QString TLItemReplacement::defaultJournalPath()
{
    return TavDirectoryUtility::applicationSupportDirectory() + QStringLiteral("/Pending Replacements");
}

QString TLItemReplacement::backupPathForItemAtPath(const QString& destination)
{
    // The name is derived from the destination and stored nowhere, so recovery can compute it
    // again: "/a/b.tavlora" gives "/a/.b.tavlora.replaced".
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".replaced");
}

std::optional<TavError> TLItemReplacement::replaceItemAtPathWithItemAtPath(const QString& destination, const QString& newItem) const
{
    const QByteArray from = QFile::encodeName(newItem), to = QFile::encodeName(destination);
    if (!exists(destination)) {
        // RENAME_NOREPLACE makes the call fail if an item has appeared at the destination since
        // the check above, where a plain rename could replace it.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return std::nullopt;
        if (errno != EINVAL && errno != ENOSYS) return replacementError(QStringLiteral("Cannot move into place"), destination, errno);
        if (renamePath(newItem, destination)) return std::nullopt;
        return replacementError(QStringLiteral("Cannot move into place"), destination, errno);
    }
    if (m_usesExchange) {
        // On success the old item now sits at newItem's path and is not deleted here.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) return std::nullopt;
        // Only a file system without the exchange goes on to the two renames.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return replacementError(QStringLiteral("Cannot exchange"), destination, errno);
        TavBreadcrumbs::leave(QStringLiteral("No atomic exchange at %1: replacing by two renames").arg(destination));
    }
    return replaceByTwoRenames(destination, newItem);
}

std::optional<TavError> TLItemReplacement::replaceByTwoRenames(const QString& destination, const QString& newItem) const
{
    const QString backup = backupPathForItemAtPath(destination);
    // A leftover backup may be the only complete copy of the old item, so it is never renamed
    // over.
    if (exists(backup)) return replacementError(QStringLiteral("A previous replacement is not finished at"), destination, EEXIST);
    // The entry has to be on disk before the destination moves; a stop right after the first
    // rename would otherwise leave a backup that recovery does not know of.
    if (!addJournalEntry(destination)) return replacementError(QStringLiteral("Cannot record the replacement of"), destination, EIO);
    if (!renamePath(destination, backup)) {
        // errno is saved first because the file calls in removeJournalEntry can change it.
        const int error = errno;
        removeJournalEntry(destination);
        return replacementError(QStringLiteral("Cannot move aside"), destination, error);
    }
    if (!renamePath(newItem, destination)) {
        const int error = errno;
        // The entry goes only if the old item is back in place; otherwise it stays, so that
        // recovery can try the rename again.
        if (renamePath(backup, destination)) removeJournalEntry(destination);
        return replacementError(QStringLiteral("Cannot move into place"), destination, error);
    }
    // Backup first, entry second: after a stop in between, recovery still finds the backup by its
    // entry and deletes what is left.
    removeItem(backup);
    removeJournalEntry(destination);
    return std::nullopt;
}

void TLItemReplacement::recoverInterruptedReplacements() const
{
    for (const QString& destination : journalEntries()) {
        const QString backup = backupPathForItemAtPath(destination);
        // Without a backup, either the first rename never ran or just the entry was left to
        // remove; the destination needs nothing.
        if (!exists(backup)) continue;
        if (exists(destination)) {
            removeItem(backup);
        } else if (renamePath(backup, destination)) {
            TavBreadcrumbs::leave(QStringLiteral("Recovered %1 from an interrupted replacement").arg(destination));
        }
    }
    writeJournal({});
}

QStringList TLItemReplacement::journalEntries() const
{
    QFile journal(m_journalPath);
    if (!journal.open(QIODevice::ReadOnly)) return {};
    QStringList entries;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        // The line break after the last entry leaves an empty piece in the split: "a\nb\n" gives
        // "a", "b" and "".
        if (!line.isEmpty()) entries.append(QString::fromUtf8(line));
    }
    return entries;
}

bool TLItemReplacement::addJournalEntry(const QString& destination) const
{
    // One destination a line: a name with a line break cannot be recorded.
    if (destination.contains(QLatin1Char('\n'))) return false;
    QStringList entries = journalEntries();
    if (!entries.contains(destination)) entries.append(destination);
    return writeJournal(entries);
}

void TLItemReplacement::removeJournalEntry(const QString& destination) const
{
    QStringList entries = journalEntries();
    entries.removeAll(destination);
    writeJournal(entries);
}

bool TLItemReplacement::writeJournal(const QStringList& entries) const
{
    // An empty journal is stored as no file at all, and a file already absent counts as success.
    if (entries.isEmpty()) return !QFileInfo::exists(m_journalPath) || QFile::remove(m_journalPath);
    // QSaveFile replaces the journal only at commit, so an interrupted write leaves the former
    // entries readable; a failed write makes commit return false.
    QSaveFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly)) return false;
    for (const QString& entry : entries) journal.write(entry.toUtf8() + '\n');
    return journal.commit();
}
