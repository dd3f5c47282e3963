/*
 * Decides from stored counts and dates whether a review prompt is due, shows it, and writes the
 * outcome back to the settings. shouldDisplayReview tests usage first and the dates second, then
 * calls showReviewAlert, whose two outcomes set the dates that the next check reads. The object
 * has no fields, so its methods pass state to one another through the settings keys alone.
 */
#include "app/shell/TLReviewManager.h"

#include "app/shell/TLLinks.h"
#include "model/documentmodel/TLModalRunner.h"
#include "platform/TLSettings.h"

#include <QMessageBox>
#include <QPushButton>

#include <cmath>

namespace {

// A missing entry and one that does not convert to a valid date both give nothing, so callers
// treat a damaged date as one never set.
std::optional<QDateTime> dateForKey(const QString& key)
{
    const QVariant value = TLSettings::objectForKey(key);
    QDateTime date = value.toDateTime();
    if (!value.isValid() || !date.isValid()) return std::nullopt;
    return date;
}

void setNowForKey(const QString& key) { TLSettings::setObjectForKey(QDateTime::currentDateTime(), key); }

// Whole months from the first date to the second, counted as the calendar does: a month is only
// complete once the day and the time of day of the first have come round again.
int wholeMonthsBetween(const QDateTime& first, const QDateTime& second)
{
    // Swapping and negating makes the count round towards zero in both directions.
    if (second < first) return -wholeMonthsBetween(second, first);
    int months = (second.date().year() - first.date().year()) * 12 + second.date().month() - first.date().month();
    // From 15 January 10:00 to 15 April 09:00 the calendar difference is 3, but adding 3 months
    // gives 10:00 on the last day, past the second date, so the result is 2.
    if (months > 0 && first.addMonths(months) > second) --months;
    return months;
}

}  // namespace

TLReviewManager& TLReviewManager::sharedManager()
{
    static TLReviewManager manager;
    return manager;
}

void TLReviewManager::shouldDisplayReview()
{
    const float distance = TLSettings::floatForKey(TLSettingDrawDistance1Key);
    const int exports = TLSettings::integerForKey(TLSettingsExportCount);
    // Either measure is enough, and both comparisons are strict: 11 exports do not suffice, the
    // twelfth does.
    if (!(distance > kDrawDistanceThreshold || exports > kExportCountThreshold)) return;
    const QDateTime now = QDateTime::currentDateTime();
    // A cancel date takes precedence over a visit date, so the month rule applies only while no
    // cancel date is stored. With neither date the prompt appears at once.
    if (const auto cancelled = dateForKey(TLSettingQVRateCancelDateKey)) {
        if (diffDayBetweenDateDate(*cancelled, now) > 13) showReviewAlert();
    } else if (const auto visited = dateForKey(TLSettingQVRateActionDateKey)) {
        if (diffMonthBetweenDateDate(*visited, now) > 3) showReviewAlert();
    } else {
        showReviewAlert();
    }
}

QString TLReviewManager::reviewTextWithDistanceYears(float drawDistance, int years)
{
    // Feet are rounded to the nearest whole number, metres are cut off: a distance of 50000 gives
    // 29.99, so 30 feet and 10 meters.
    const long feet = std::lround(double(drawDistance) / kFeetPerDrawDistance);
    const long meters = feet / 3;
    if (years >= 1)
        return QStringLiteral("You\u2019ve been using Tavlora for %1 years and you've drawn over %2 feet (%3 meters) of lines").arg(years).arg(feet).arg(meters);
    return QStringLiteral("You've drawn over %1 feet (%2 meters) of lines using Tavlora. Could you write a review on the App Store?").arg(feet).arg(meters);
}

void TLReviewManager::showReviewAlert()
{
    QMessageBox alert(QMessageBox::Information, QStringLiteral("Tavlora"), QStringLiteral("Write A Review"));
    alert.setInformativeText(reviewTextWithDistanceYears(TLSettings::floatForKey(TLSettingDrawDistance1Key), yearAppUsage()));
    QPushButton* writeNow = alert.addButton(QStringLiteral("Write Now"), QMessageBox::AcceptRole);
    alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(writeNow);
    TLModalRunner::shared().runModal(alert);
    if (alert.clickedButton() == writeNow) {
        links::openPageNamed(links::kReviewPage);
        // Both counters go back to zero, so usage has to pass a threshold again as well as the
        // months. The cancel date is removed because shouldDisplayReview would otherwise look at
        // it before the new visit date.
        TLSettings::setFloatForKey(0, TLSettingDrawDistance1Key);
        TLSettings::setIntegerForKey(0, TLSettingsExportCount);
        setNowForKey(TLSettingQVRateActionDateKey);
        TLSettings::removeObjectForKey(TLSettingQVRateCancelDateKey);
    } else {
        // Closing the box without pressing a button also lands here. The counters are kept, so
        // once the days are over the prompt is due at the next check.
        setNowForKey(TLSettingQVRateCancelDateKey);
    }
}

void TLReviewManager::saveDateReview()
{
    // Written once and then left alone, since yearAppUsage counts from it.
    if (!dateForKey(TLSettingFirstDateReviewKey)) setNowForKey(TLSettingFirstDateReviewKey);
    TLSettings::setIntegerForKey(5, TLSettingQVStarsKey);
    TLSettings::setBoolForKey(true, TLSettingWriteReviewKey);
    setNowForKey(TLSettingQVRateActionDateKey);
}

int TLReviewManager::yearAppUsage() const
{
    const auto first = dateForKey(TLSettingFirstDateReviewKey);
    // Integer division drops the started year: 23 whole months count as 1.
    return first ? wholeMonthsBetween(*first, QDateTime::currentDateTime()) / 12 : 0;
}

int TLReviewManager::diffDayBetweenDateDate(const QDateTime& first, const QDateTime& second)
{
    // Whole days: a day is complete once the time of day of the first has come round again.
    qint64 days = first.date().daysTo(second.date());
    // From 20:00 to 08:00 the next morning daysTo gives 1, but a full day after the start lies
    // past the end, so the result is 0. The next line mirrors this for a second date that lies
    // earlier.
    if (days > 0 && first.addDays(days) > second) --days;
    if (days < 0 && first.addDays(days) < second) ++days;
    return int(days);
}

int TLReviewManager::diffMonthBetweenDateDate(const QDateTime& first, const QDateTime& second) { return wholeMonthsBetween(first, second); }

std::optional<QDateTime> TLReviewManager::dateFromString(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    // The first moment of that day in local time, which need not be 00:00 where the clocks change
    // at midnight.
    return date.startOfDay();
}
