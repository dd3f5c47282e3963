#pragma once
// Reports writes into one directory (an item added, removed or renamed there) to its delegate,
// on the thread that made the watcher, which must run an event loop (the main thread). A burst of
// changes is one report: changes that come while a report waits to be delivered join it.

#include <QString>

#include <memory>

class QFileSystemWatcher;
class TLDirectoryWatcher;

class TLDirectoryWatcherDelegate {
public:
    virtual ~TLDirectoryWatcherDelegate() = default;
    virtual void directoryDidChange(TLDirectoryWatcher& watcher) = 0;
};

class TLDirectoryWatcher {
public:
    // Nothing for an empty path, no delegate, or when watching cannot start (a path that is not
    // an existing directory). The delegate is held weakly: once it is gone, nothing is reported.
    static std::unique_ptr<TLDirectoryWatcher> watchDirectoryWithURL(const QString& path, const std::shared_ptr<TLDirectoryWatcherDelegate>& delegate);

    TLDirectoryWatcher();
    ~TLDirectoryWatcher();
    TLDirectoryWatcher(const TLDirectoryWatcher&) = delete;
    TLDirectoryWatcher& operator=(const TLDirectoryWatcher&) = delete;

    // Starts watching the directory; only a watcher that watches nothing yet starts. False when
    // the directory cannot be watched, and the watcher is then closed again.
    bool startMonitoringURL(const QString& path);
    // Stops watching; nothing more is reported.
    void invalidate();

    bool isMonitoring() const { return m_watcher != nullptr; }
    const QString& path() const { return m_path; }

private:
    void directoryChanged();

    std::weak_ptr<TLDirectoryWatcherDelegate> m_delegate;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QString m_path;
    // Reports already queued are dropped once this is gone.
    std::shared_ptr<const bool> m_alive;
    bool m_reportQueued = false;
};
