#pragma once
// Follows the download of one item of the synced folder: its progress and, once it is current,
// one completion.

#include <QString>

#include <functional>

class TLCloudDocumentDownloadTracker {
public:
    using Progress = std::function<void(double percentDownloaded)>;
    using Completion = std::function<void(const QString& url)>;

    void startTracking(const QString& url, Progress progress, Completion completion);
    void stopTracking();
    bool isTracking() const { return !m_trackingURL.isEmpty(); }
    const QString& trackingURL() const { return m_trackingURL; }

    // Reports the percentage; once completed, hands the tracked URL to the completion and stops.
    void updateTrackerCompleted(double percentDownloaded, bool completed);

private:
    QString m_trackingURL;
    Progress m_progress;
    Completion m_completion;
};
