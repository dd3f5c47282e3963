#include "util/TavDirectoryUtility.h"

#include "platform/TavBreadcrumbs.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder is private when it is a real directory (not a link) owned by us with no access for others.
bool makePrivateDirectory(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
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
        static QTemporaryDir fallback(QDir::tempPath() + QStringLiteral("/tavlora-XXXXXX"));
        return fallback.path();
    }();
    return root;
}

struct Instance {
    QString path;
    std::unique_ptr<QLockFile> lock;
};

const Instance& instance()
{
    static const Instance* inst = [] {
        auto* i = new Instance;
        const QString root = privateRoot();
        for (int attempt = 0; attempt < 100 && i->path.isEmpty(); ++attempt) {
            const QString candidate =
                root + QStringLiteral("/instance-%1-%2").arg(::getpid()).arg(attempt);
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

}  // namespace

QString TavDirectoryUtility::instanceLockName() { return QStringLiteral("instance.lock"); }

QString TavDirectoryUtility::temporaryDirectory() { return instance().path; }

QString TavDirectoryUtility::temporaryItemsDirectory()
{
    static const QString path = [] {
        const QString p = temporaryDirectory() + QStringLiteral("/TemporaryItems");
        makePrivateDirectory(p);
        return p;
    }();
    return path;
}

QString TavDirectoryUtility::temporaryDirectoryToPurgeAtStart() { return privateRoot(); }

bool TavDirectoryUtility::isLiveInstanceDirectory(const QString& path)
{
    if (QDir::cleanPath(path) == instance().path) return true;
    const QString lockPath = path + '/' + instanceLockName();
    if (!QFileInfo::exists(lockPath)) return false;
    QLockFile probe(lockPath);
    probe.setStaleLockTime(0);   // age alone never makes a running instance's lock stale
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}
