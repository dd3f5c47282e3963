/*
 * Sends each breadcrumb to the logging category, then to a file, then to an observer. One mutex
 * guards both the file and the observer slot. A log that has grown past 1 MiB is moved to a ".1"
 * file, which replaces the previous one.
 */
#include "platform/TavBreadcrumbs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <mutex>

Q_LOGGING_CATEGORY(lcBreadcrumbs, "tavlora.breadcrumbs")

namespace {
constexpr qint64 kMaxLogBytes = 1 << 20;

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> o;
    return o;
}

void appendToFile(const QString& line)
{
    const QString path = TavBreadcrumbs::logPath();
    if (path.isEmpty()) return;
    QFile file(path);
    if (file.size() > kMaxLogBytes) {
        // QFile::rename does not overwrite, so the older file has to go first.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    file.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8());
    file.write(" ");
    file.write(line.toUtf8());
    file.write("\n");
}
}  // namespace

QString TavBreadcrumbs::logPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // An empty path tells appendToFile to skip the file; the observer still gets the line.
    if (dir.isEmpty() || !QDir().mkpath(dir)) return {};
    return dir + QStringLiteral("/breadcrumbs.log");
}

void TavBreadcrumbs::leave(const QString& line)
{
    qCInfo(lcBreadcrumbs).noquote() << line;
    std::function<void(const QString&)> current;
    {
        std::lock_guard lock(logMutex());
        appendToFile(line);
        // Copied under the lock but called after its release, so an observer may call setObserver
        // without deadlocking on the non-recursive mutex.
        current = observer();
    }
    if (current) current(line);
}

void TavBreadcrumbs::setObserver(std::function<void(const QString&)> o)
{
    std::lock_guard lock(logMutex());
    observer() = std::move(o);
}
