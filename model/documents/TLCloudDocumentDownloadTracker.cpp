/*
 * Holds one tracked URL with its two callbacks: each report passes the percentage on, and a
 * completed one clears the tracker before it calls the completion. Starting again replaces the
 * tracked item without calling the earlier completion.
 */
#include "model/documents/TLCloudDocumentDownloadTracker.h"

void TLCloudDocumentDownloadTracker::startTracking(const QString& url, Progress progress, Completion completion)
{
    m_trackingURL = url;
    m_progress = std::move(progress);
    m_completion = std::move(completion);
}

void TLCloudDocumentDownloadTracker::stopTracking()
{
    m_trackingURL.clear();
    m_progress = nullptr;
    m_completion = nullptr;
}

void TLCloudDocumentDownloadTracker::updateTrackerCompleted(double percentDownloaded, bool completed)
{
    if (m_progress) m_progress(percentDownloaded);
    if (!completed) return;
    // The completion may start tracking another item: this one is let go first.
    const QString url = m_trackingURL;
    const Completion completion = std::move(m_completion);
    stopTracking();
    if (completion) completion(url);
}
