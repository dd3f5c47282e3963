#pragma once
// Asks the user now and then for a review, measured by the strokes drawn and the exports made
// ("TLSettingsExportCount"). This least form only records that an exporter asked
// (shouldDisplayReview); the prompt and its thresholds come with the review prompt itself.
// One per process; main thread only.

class TLReviewManager {
public:
    static TLReviewManager& sharedManager();

    // Decides whether to show the review prompt: recorded only, nothing is shown yet.
    void shouldDisplayReview() { ++m_displayRequestCount; }
    // How often shouldDisplayReview was asked.
    int displayRequestCount() const { return m_displayRequestCount; }

private:
    TLReviewManager() = default;

    int m_displayRequestCount = 0;
};
