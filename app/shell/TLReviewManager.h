#pragma once
// Asks the user now and then to write a review, measured by the length of the strokes drawn
// ("TLSettingDrawDistance1Key") and the exports made ("TLSettingsExportCount"), both counted since
// the last visit to the review page. After a Cancel it asks again at the earliest 14 days later,
// after a visit 4 months later. Its state lives in the settings only. Main thread only.

#include <QDateTime>
#include <QString>

#include <optional>

class TLReviewManager {
public:
    static constexpr float kDrawDistanceThreshold = 50000;
    static constexpr int kExportCountThreshold = 11;
    static constexpr double kFeetPerDrawDistance = 1667;

    static TLReviewManager& sharedManager();

    // Shows the prompt when it is due (the name says "should", but it decides and shows).
    void shouldDisplayReview();
    // The prompt: "Write Now" opens the review page and starts counting afresh, "Cancel" waits.
    void showReviewAlert();
    // Records a visit to the review page made from the menu.
    void saveDateReview();
    // The prompt's informative text for a draw distance and the whole years of use.
    static QString reviewTextWithDistanceYears(float drawDistance, int years);

    // Whole years since the first visit to the review page; 0 before it.
    int yearAppUsage() const;
    // Whole calendar days and months from the first instant to the second.
    static int diffDayBetweenDateDate(const QDateTime& first, const QDateTime& second);
    static int diffMonthBetweenDateDate(const QDateTime& first, const QDateTime& second);
    // A date written "yyyy-MM-dd"; nothing for any other text.
    static std::optional<QDateTime> dateFromString(const QString& text);

private:
    TLReviewManager() = default;
};
