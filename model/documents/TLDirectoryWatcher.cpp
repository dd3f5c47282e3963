/*
 * Wraps a Qt watcher and turns its signals into queued, merged reports to a weakly held delegate.
 * Each start makes a new m_alive token, of which a queued report holds a weak reference;
 * invalidate() drops the token, so a report from before it stays dropped even if watching starts
 * again.
 */
#include "model/documents/TLDirectoryWatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

std::unique_ptr<TLDirectoryWatcher> TLDirectoryWatcher::watchDirectoryWithURL(const QString& path,
                                                                              const std::shared_ptr<TLDirectoryWatcherDelegate>& delegate)
{
    if (path.isEmpty() || !delegate) return nullptr;
    auto watcher = std::make_unique<TLDirectoryWatcher>();
    watcher->m_delegate = delegate;
    if (!watcher->startMonitoringURL(path)) return nullptr;
    return watcher;
}

TLDirectoryWatcher::TLDirectoryWatcher() = default;

TLDirectoryWatcher::~TLDirectoryWatcher() { invalidate(); }

bool TLDirectoryWatcher::startMonitoringURL(const QString& path)
{
    if (m_watcher || !QFileInfo(path).isDir()) return false;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    if (!m_watcher->addPath(path)) {
        invalidate();
        return false;
    }
    m_path = path;
    m_alive = std::make_shared<const bool>(true);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), [this] { directoryChanged(); });
    return true;
}

void TLDirectoryWatcher::invalidate()
{
    m_watcher.reset();
    m_alive.reset();
    // Reset because the dropped report will not do it; otherwise a later start could never queue
    // one.
    m_reportQueued = false;
    m_path.clear();
}

void TLDirectoryWatcher::directoryChanged()
{
    if (m_reportQueued) return;
    m_reportQueued = true;
    // Told from the event loop, outside the Qt watcher's signal: the delegate may invalidate or
    // delete this watcher while it is told.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, alive = std::weak_ptr<const bool>(m_alive)] {
        // Tested before any member is read, since this object may be gone by now.
        if (alive.expired()) return;
        // Cleared before the delegate is told: a change during the call queues a new report, and
        // no member is used after a call that may delete this watcher.
        m_reportQueued = false;
        if (const std::shared_ptr<TLDirectoryWatcherDelegate> delegate = m_delegate.lock()) delegate->directoryDidChange(*this);
    }, Qt::QueuedConnection);
}
