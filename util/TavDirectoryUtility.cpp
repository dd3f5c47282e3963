/*
 * Works out the application's folders and hands out temporary space inside a locked folder per
 * process. Temporary paths are built in layers: privateRoot picks the root, instance claims and
 * locks a sub-folder of it, and the application, Outbox and TemporaryItems folders lie inside
 * that. Each layer is settled at first use and kept in a function-local static, so the environment
 * variable and the application name must be set before the first call that needs them.
 * isLiveInstanceDirectory reads the same lock files from the other side, to tell a running
 * instance's folder from a leftover.
 */
#include "util/TavDirectoryUtility.h"

#include "platform/TLRecordError.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavFileManagerAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of the user's own presets; the preset libraries tell built-in groups from the user's
// by this component of a group's path.
const QString kUserResourcesFolderName = QStringLiteral("User Resources");

// A folder is private when it is a real directory (not a link) owned by us with no access for others.
bool makePrivateDirectory(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    // An existing item is accepted at this point and judged by the checks below. mkdir makes one
    // level, so the parent must already exist.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the item itself; stat would follow a link and report on its target.
    if (::lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // A folder of ours that is too open is narrowed, not refused: 0755 & 0077 leaves 0055, so it
    // is set to 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}

QString privateRoot()
{
    static const QString root = [] {
        QString wanted = qEnvironmentVariable("TAVLORA_TMPDIR");
        if (wanted.isEmpty()) {
            const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            QDir().mkpath(cache);
            wanted = cache + QStringLiteral("/tavlora");
        }
        wanted = QDir::cleanPath(wanted);
        if (makePrivateDirectory(wanted)) return wanted;
        // The configured place is not safe to use (a link, another owner): fall back to a fresh
        // private folder that lives as long as this process.
        TavBreadcrumbs::leave(QStringLiteral("temporary root not private, using a fresh one: ") + wanted);
        // Static, because a local QTemporaryDir would delete its folder as soon as the lambda
        // returned.
        static QTemporaryDir fallback(QDir::tempPath() + QStringLiteral("/tavlora-XXXXXX"));
        return fallback.path();
    }();
    return root;
}

// A process's temporary folder and the lock held in it. The lock has to live as long as the folder
// is in use, since QLockFile releases it on destruction; it is null when path is the root itself.
struct Instance {
    QString path;
    std::unique_ptr<QLockFile> lock;
};

const Instance& instance()
{
    // Allocated once and not deleted, so the lock is not released while static objects are being
    // destroyed at exit.
    static const Instance* inst = [] {
        auto* i = new Instance;
        const QString root = privateRoot();
        for (int attempt = 0; attempt < 100 && i->path.isEmpty(); ++attempt) {
            const QString candidate =
                root + QStringLiteral("/instance-%1-%2").arg(::getpid()).arg(attempt);
            // A folder left by an earlier process with the same process id is passed over, not
            // reused: if instance-4321-0 exists, instance-4321-1 is tried next.
            if (QFileInfo::exists(candidate)) continue;
            if (!makePrivateDirectory(candidate)) continue;
            auto lock = std::make_unique<QLockFile>(candidate + '/' + TavDirectoryUtility::instanceLockName());
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0)) continue;
            i->path = candidate;
            i->lock = std::move(lock);
        }
        if (i->path.isEmpty()) i->path = root;
        return i;
    }();
    return *inst;
}

// A folder remembered once it is known; while creation fails it is asked again on every call.
class RememberedFolder {
public:
    template<class Make>
    QString get(Make make)
    {
        // Held while make runs, so that threads arriving together create the folder once. make may
        // ask other remembered folders, which have their own mutexes, but asking this one again
        // would deadlock.
        std::lock_guard lock(m_mutex);
        if (m_path.isEmpty()) m_path = make();
        return m_path;
    }

private:
    std::mutex m_mutex;
    QString m_path;
};

QString createdOrEmpty(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path)) return {};
    return path;
}

// Compares device numbers, since a rename works only within one file system. A path that cannot be
// examined counts as being on a different one.
bool sameFileSystem(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev;
}

// The path itself when it exists, else its nearest existing ancestor.
QString nearestExisting(const QString& path)
{
    // Made absolute first, so that climbing ends at the root folder. With only /a/b existing,
    // /a/b/c/new gives /a/b.
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(p) && p != QDir::rootPath()) p = QFileInfo(p).absolutePath();
    return p;
}

}  // namespace

QString TavDirectoryUtility::localDocumentsDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); });
}

QString TavDirectoryUtility::userResourcesDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return userResourcesDirectoryIn(applicationSupportDirectory(), localDocumentsDirectory()); });
}

QString TavDirectoryUtility::userResourcesDirectoryIn(const QString& dataFolder, const QString& documentsFolder)
{
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder)) return {};
    const QString resources = dataFolder + QLatin1Char('/') + kUserResourcesFolderName;
    const QString earlier = documentsFolder.isEmpty() ? QString() : documentsFolder + QLatin1Char('/') + kUserResourcesFolderName;
    // This has to come before the resources folder is created: once it exists, even empty, the
    // earlier folder is no longer moved.
    if (!earlier.isEmpty() && !QFileInfo::exists(resources) && QFileInfo(earlier).isDir()) {
        // An error value means that the move failed. The target is then checked again: if it has
        // appeared in the meantime it is used, otherwise the earlier folder is returned.
        if (const auto error = overwrite::moveItemWithoutReplacing(earlier, resources)) {
            TavBreadcrumbs::leave(QStringLiteral("The user resources were not moved: ") + error->message);
            // Nothing is lost: they are used where they are until a later start moves them.
            if (!QFileInfo::exists(resources)) return earlier;
        } else {
            TavBreadcrumbs::leave(QStringLiteral("The user resources moved from %1 to %2").arg(earlier, resources));
        }
    }
    return createdOrEmpty(resources);
}

QString TavDirectoryUtility::libraryDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); });
}

QString TavDirectoryUtility::applicationSupportDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return createdOrEmpty(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); });
}

QString TavDirectoryUtility::cachesDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return createdOrEmpty(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)); });
}

QString TavDirectoryUtility::rootTemporaryDirectory() { return instance().path; }

QString TavDirectoryUtility::temporaryTavloraDirectory()
{
    static RememberedFolder folder;
    return folder.get([] {
        const QString name = appName();
        // The name has to be a single visible path component. An empty name, one such as "a/b" or
        // one such as ".." would point to another level, so the instance folder itself is used.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) return rootTemporaryDirectory();
        const QString path = rootTemporaryDirectory() + QLatin1Char('/') + name;
        return makePrivateDirectory(path) ? path : rootTemporaryDirectory();
    });
}

QString TavDirectoryUtility::temporaryDirectory() { return temporaryTavloraDirectory(); }

QString TavDirectoryUtility::outboxDirectory()
{
    static const QString path = [] {
        const QString p = temporaryTavloraDirectory() + QStringLiteral("/Outbox");
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

QString TavDirectoryUtility::downloadsDirectory()
{
    static RememberedFolder folder;
    return folder.get([] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); });
}

QString TavDirectoryUtility::appName() { return QCoreApplication::applicationName(); }

QString TavDirectoryUtility::bundleIdentifier() { return QStringLiteral("com.quorvane.tavlora"); }

QString TavDirectoryUtility::uniqueTemporarySubdirectory() { return uniqueTemporarySubdirectory(rootTemporaryDirectory()); }

QString TavDirectoryUtility::uniqueTemporarySubdirectory(const QString& volumePath)
{
    // The path may name an item that is still to be written, so the file system is judged by the
    // nearest ancestor that exists.
    const QString existing = nearestExisting(volumePath);
    const QString items = temporaryItemsDirectory();
    // For a file /mnt/disk/a.doc on another file system the folder becomes
    // /mnt/disk/.tavlora-replacement- plus six characters that QTemporaryDir puts in place of the
    // X's.
    const QString pattern = sameFileSystem(existing, items)
                                ? items + QStringLiteral("/Replacement-XXXXXX")
                                : QFileInfo(existing).absolutePath() + QStringLiteral("/.tavlora-replacement-XXXXXX");
    QTemporaryDir folder(pattern);
    if (!folder.isValid()) {
        TavBreadcrumbs::leave(QStringLiteral("Error creating a temporary subdirectory: %1\n for volumeURL: %2").arg(folder.errorString(), volumePath));
        TLRecordError(-1005, {{QStringLiteral("NSError"), folder.errorString()}});
        return {};
    }
    // Without this the folder would be deleted on return. From here on it belongs to the caller,
    // who has to remove it.
    folder.setAutoRemove(false);
    return folder.path();
}

quint64 TavDirectoryUtility::directoryCalculatedSize(const QString& path)
{
    quint64 total = 0;
    // Hidden brings in dot files, and System brings in broken links and special files, which QDir
    // leaves out by default. The folder at path itself is not counted.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(it.next()).constData(), &st) == 0) total += quint64(st.st_size);
    }
    return total;
}

quint64 TavDirectoryUtility::documentFolderSize() { return directoryCalculatedSize(localDocumentsDirectory()); }

quint64 TavDirectoryUtility::cachesFolderSize()
{
    // This is the cache location shared by the user's applications, not just cachesDirectory.
    // Unless TAVLORA_TMPDIR moves it, the temporary root lies in here too, so adding
    // tempFolderSize would count those files twice.
    return directoryCalculatedSize(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

quint64 TavDirectoryUtility::tempFolderSize() { return directoryCalculatedSize(rootTemporaryDirectory()); }

QString TavDirectoryUtility::instanceLockName() { return QStringLiteral("instance.lock"); }

QString TavDirectoryUtility::temporaryItemsDirectory()
{
    static const QString path = [] {
        // temporaryDirectory comes first because it creates the parent that makePrivateDirectory
        // relies on.
        const QString p = temporaryDirectory() + QStringLiteral("/TemporaryItems");
        makePrivateDirectory(p);
        return p;
    }();
    return path;
}

QString TavDirectoryUtility::temporaryDirectoryToPurgeAtStart() { return privateRoot(); }

bool TavDirectoryUtility::isLiveInstanceDirectory(const QString& path)
{
    // This process's own folder is recognised by its path, without probing a lock that it holds
    // itself.
    if (QDir::cleanPath(path) == instance().path) return true;
    const QString lockPath = path + '/' + instanceLockName();
    if (!QFileInfo::exists(lockPath)) return false;
    QLockFile probe(lockPath);
    probe.setStaleLockTime(0);   // age alone never makes a running instance's lock stale
    // Getting the lock shows that no running process holds it; QLockFile clears a lock file whose
    // owner has died. unlock then deletes the file, so a later call for this folder ends at the
    // existence check above.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // LockFailedError means that someone else holds the lock. Other errors, such as missing
    // permission, give false.
    return probe.error() == QLockFile::LockFailedError;
}
