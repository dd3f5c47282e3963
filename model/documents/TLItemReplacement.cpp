/*
 * Replaces one item on disk with another and keeps a small text journal, so that a replacement cut
 * short can be finished later. A missing destination takes a plain move and an existing one an
 * atomic exchange; where the file system refuses that, two renames run with a backup between them.
 * Only the two-rename path writes the journal, before its first rename, and recovery reads it back
 * and settles each entry by which of the paths still exist. Journal edits share one process-wide
 * mutex.
 */
#include "model/documents/TLItemReplacement.h"

#include "platform/TavBreadcrumbs.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWriteError = 512;

// The three values go in with a single arg call, so a path that itself contains "%3" is not
// substituted again.
TavError replacementError(const QString& what, const QString& path, int errorNumber)
{
    return TavError{TavError::kCocoaDomain, kWriteError, QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber)))};
}

// Uses lstat, so a link counts as an item even when its target is gone.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A rename silently replaces an existing file, so callers look at the target first.
bool renamePath(const QString& from, const QString& to) { return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0; }

// A journal line: the destination, then a tab and the new item when both can be told apart.
constexpr char kJournalSeparator = '\t';

// The process's file-creation mask, read without changing it (umask() would change it for every
// thread for a moment).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The field is octal text after the six characters of "Umask:", so "0022" gives 022
            // and a new file gets 0666 & ~022 = 0644.
            if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// Documents are saved on the main thread and on workers at once: every change of the journal
// reads and rewrites it whole, one at a time.
std::mutex& journalMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void TLItemReplacement::syncFolderOfItemAtPath(const QString& item)
{
    overwrite::flushFolder(QFileInfo(item).absolutePath());
}

void TLItemReplacement::adoptPermissionsOfItemAtPath(const QString& newItem, const QString& replaced)
{
    const QByteArray item = QFile::encodeName(newItem);
    struct stat made {};
    // chmod follows links, so going on with a link would change the mode of its target.
    if (::lstat(item.constData(), &made) != 0 || S_ISLNK(made.st_mode)) return;
    struct stat old {};
    // The old mode is taken over only between two folders or two non-folders; a file that replaces
    // a folder gets the default mode instead of the folder's search bits.
    if (::lstat(QFile::encodeName(replaced).constData(), &old) == 0 && S_ISDIR(old.st_mode) == S_ISDIR(made.st_mode)) {
        // Not being in the group refuses the change; the mode is kept all the same.
        if (old.st_gid != made.st_gid) (void)::lchown(item.constData(), uid_t(-1), old.st_gid);
        ::chmod(item.constData(), old.st_mode & 07777);
        return;
    }
    ::chmod(item.constData(), (S_ISDIR(made.st_mode) ? 0777 : 0666) & ~currentUmask());
}

QString TLItemReplacement::defaultJournalPath()
{
    return TavDirectoryUtility::applicationSupportDirectory() + QStringLiteral("/Pending Replacements");
}

QString TLItemReplacement::backupPathForItemAtPath(const QString& destination)
{
    // "/a/Pic" gives "/a/.Pic.replaced". Staying in the same folder keeps both renames within one
    // directory.
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".replaced");
}

std::optional<TavError> TLItemReplacement::replaceItemAtPathWithItemAtPath(const QString& destination, const QString& newItem) const
{
    const QByteArray from = QFile::encodeName(newItem), to = QFile::encodeName(destination);
    if (!exists(destination)) {
        // The move refuses to overwrite, so an item that appears after the check above is not
        // lost. The plain rename runs only when errno says that the refusing form is unsupported.
        const bool moved = overwrite::renameItemWithoutReplacing(newItem, destination)
                           || ((errno == EINVAL || errno == ENOSYS) && renamePath(newItem, destination));
        if (!moved) return replacementError(QStringLiteral("Cannot move into place"), destination, errno);
        syncFolderOfItemAtPath(destination);
        return std::nullopt;
    }
    if (m_usesExchange) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
            syncFolderOfItemAtPath(destination);
            // After the exchange the old item lies at newItem, so that is the path the keeper
            // gets.
            if (m_replacedItemKeeper) m_replacedItemKeeper(newItem, destination);
            return std::nullopt;
        }
        // Only a file system without the exchange goes on to the two renames.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return replacementError(QStringLiteral("Cannot exchange"), destination, errno);
        TavBreadcrumbs::leave(QStringLiteral("No atomic exchange at %1: replacing by two renames").arg(destination));
    }
    return replaceByTwoRenames(destination, newItem);
}

std::optional<TavError> TLItemReplacement::replaceByTwoRenames(const QString& destination, const QString& newItem) const
{
    const QString backup = backupPathForItemAtPath(destination);
    // A leftover backup may be the only complete copy of an earlier item, so it is never
    // overwritten here.
    if (exists(backup)) return replacementError(QStringLiteral("A previous replacement is not finished at"), destination, EEXIST);
    // Recorded before anything moves, so that no backup exists without an entry leading recovery
    // to it.
    if (!addJournalEntry(destination, newItem)) return replacementError(QStringLiteral("Cannot record the replacement of"), destination, EIO);
    if (!renamePath(destination, backup)) {
        // Saved at once, because the journal's file operations below can change errno.
        const int error = errno;
        removeJournalEntry(destination);
        return replacementError(QStringLiteral("Cannot move aside"), destination, error);
    }
    if (!renamePath(newItem, destination)) {
        const int error = errno;
        // The entry goes only if the old item is back in place; otherwise it stays, so that
        // recovery can still find the backup.
        if (renamePath(backup, destination)) removeJournalEntry(destination);
        return replacementError(QStringLiteral("Cannot move into place"), destination, error);
    }
    // Flushed before the backup is deleted, so that a power loss cannot leave the folder with
    // neither item.
    syncFolderOfItemAtPath(destination);
    // The journal still names the backup: an interruption while it is kept only deletes it.
    if (m_replacedItemKeeper) m_replacedItemKeeper(backup, destination);
    overwrite::removeItemWithoutFollowingLinks(backup);
    // Last, because a backup that outlived its entry would be unknown to recovery and would block
    // the next replacement of this destination.
    removeJournalEntry(destination);
    return std::nullopt;
}

void TLItemReplacement::recoverInterruptedReplacements() const
{
    for (const Entry& entry : readJournal()) {
        const QString backup = backupPathForItemAtPath(entry.destination);
        // No backup means that the first rename never happened or that the replacement was already
        // cleaned up.
        if (!exists(backup)) continue;
        // With both present the second rename was done, so the backup is only the old item.
        if (exists(entry.destination)) {
            overwrite::removeItemWithoutFollowingLinks(backup);
        } else if (!entry.newItem.isEmpty() && exists(entry.newItem) && renamePath(entry.newItem, entry.destination)) {
            // The new item was complete before the first rename: the save is finished.
            syncFolderOfItemAtPath(entry.destination);
            overwrite::removeItemWithoutFollowingLinks(backup);
            TavBreadcrumbs::leave(QStringLiteral("Completed the interrupted replacement of %1").arg(entry.destination));
        } else if (renamePath(backup, entry.destination)) {
            syncFolderOfItemAtPath(entry.destination);
            TavBreadcrumbs::leave(QStringLiteral("Recovered %1 from an interrupted replacement").arg(entry.destination));
        }
    }
    // An empty list deletes the journal file.
    writeJournal({});
}

QStringList TLItemReplacement::journalEntries() const
{
    QStringList destinations;
    for (const Entry& entry : readJournal()) destinations.append(entry.destination);
    return destinations;
}

bool TLItemReplacement::addJournalEntry(const QString& destination, const QString& newItem) const
{
    // One destination a line: a name with a line break cannot be recorded.
    if (destination.contains(QLatin1Char('\n')) || newItem.contains(QLatin1Char('\n'))) return false;
    // Held over both the read and the write, or two threads could each drop the other's entry.
    // readJournal and writeJournal take no lock themselves.
    const std::lock_guard lock(journalMutex());
    QList<Entry> entries = readJournal();
    // Keeps one entry for each destination; a repeated one replaces the older.
    entries.removeIf([&](const Entry& entry) { return entry.destination == destination; });
    // A tab in either path would make the line ambiguous: the backup is then what recovery uses.
    const bool separable = !destination.contains(QLatin1Char(kJournalSeparator)) && !newItem.contains(QLatin1Char(kJournalSeparator));
    entries.append({destination, separable ? newItem : QString()});
    return writeJournal(entries);
}

void TLItemReplacement::removeJournalEntry(const QString& destination) const
{
    const std::lock_guard lock(journalMutex());
    QList<Entry> entries = readJournal();
    entries.removeIf([&](const Entry& entry) { return entry.destination == destination; });
    writeJournal(entries);
}

QList<TLItemReplacement::Entry> TLItemReplacement::readJournal() const
{
    QFile journal(m_journalPath);
    // A journal that is missing or cannot be opened counts as having no entries.
    if (!journal.open(QIODevice::ReadOnly)) return {};
    QList<Entry> entries;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        // The line break after the last entry leaves an empty piece when split.
        if (line.isEmpty()) continue;
        // Journals of earlier versions name the destination alone.
        const qsizetype separator = line.indexOf(kJournalSeparator);
        // "/a/Pic", a tab and "/a/New" give both paths; "/a/Pic" alone leaves newItem empty, and
        // recovery then uses the backup.
        entries.append(separator < 0 ? Entry{QString::fromUtf8(line), {}}
                                     : Entry{QString::fromUtf8(line.left(separator)), QString::fromUtf8(line.mid(separator + 1))});
    }
    return entries;
}

bool TLItemReplacement::writeJournal(const QList<Entry>& entries) const
{
    if (entries.isEmpty()) return !QFileInfo::exists(m_journalPath) || QFile::remove(m_journalPath);
    // QSaveFile writes to a temporary file and swaps it in on commit, so an interruption leaves
    // the previous journal whole. A failed write makes commit return false.
    QSaveFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly)) return false;
    for (const Entry& entry : entries) {
        journal.write(entry.destination.toUtf8());
        if (!entry.newItem.isEmpty()) journal.write(kJournalSeparator + entry.newItem.toUtf8());
        journal.write("\n");
    }
    return journal.commit();
}
