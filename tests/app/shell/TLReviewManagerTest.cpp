/*
 * Checks when the review prompt appears, what it says and what each answer leaves behind in the
 * settings. The tests write export counts, drawn distance and dates into the settings, queue a
 * button press with the modal runner, call the shared review manager, and then read the recorded
 * presentations and the settings back. Opened pages are caught by a handler for https links, so no
 * browser starts. The answer has to be queued before the manager is called, because the prompt
 * consumes it while it is being presented. The last test checks the date arithmetic without any of
 * this.
 */
#include "app/shell/TLLinks.h"
#include "app/shell/TLReviewManager.h"
#include "model/documentmodel/TLModalRunner.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// The pages the prompt opens.
class ReviewPages : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class ReviewPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TLModalRunner::shared().takePresentations();
        // QDesktopServices calls the receiver's slot by name, which is why the receiver is a
        // Q_OBJECT with a slot called open and the file includes its moc output.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    }
    void TearDown() override
    {
        // Removed while the receiver still exists; QDesktopServices keeps a bare pointer to it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    // Answers the next prompt by clicking the button of that title.
    static void answerWith(const QString& title)
    {
        // The title is captured by value because the answer runs later, inside the prompt. If no
        // button has that title, nothing is clicked.
        TLModalRunner::shared().scriptAnswer([title](QDialog& dialog) {
            for (QAbstractButton* button : static_cast<QMessageBox&>(dialog).buttons())
                if (button->text() == title) button->click();
        });
    }
    // The extra minute puts the date just past the full number of days: daysAgo(14) lies 14 days
    // and 60 seconds back, which counts as 14.
    static QDateTime daysAgo(int days) { return QDateTime::currentDateTime().addDays(-days).addSecs(-60); }
    static QDateTime monthsAgo(int months) { return QDateTime::currentDateTime().addMonths(-months).addSecs(-60); }

    TemporarySettings settings;
    ReviewPages opened;
    TLReviewManager& reviews = TLReviewManager::sharedManager();
};

}  // namespace

TEST_F(ReviewPromptTest, ShowsOnceAThresholdIsPassedAndTheLastAnswerIsOldEnough)
{
    struct Case {
        const char* what;
        int exports;
        float distance;
        std::optional<QDateTime> cancelDate, actionDate;
        bool shown;
    };
    // Pairs of rows sit on both sides of each limit. Twelve exports are enough and 11 are not; the
    // distance must exceed 50000; a cancel silences the prompt until 14 days have passed, a visit
    // until 4 months have.
    const std::vector<Case> cases{
        {"12 exports, no dates", 12, 0, {}, {}, true},
        {"11 exports and 50000 drawn", 11, 50000, {}, {}, false},
        {"past the distance", 0, 50001, {}, {}, true},
        {"cancelled 13 days ago", 12, 0, daysAgo(13), {}, false},
        {"cancelled 14 days ago", 12, 0, daysAgo(14), {}, true},
        {"visited 3 months ago", 12, 0, {}, monthsAgo(3), false},
        {"visited 4 months ago", 12, 0, {}, monthsAgo(4), true},
    };
    for (const Case& c : cases) {
        TLSettings::setIntegerForKey(c.exports, TLSettingsExportCount);
        TLSettings::setFloatForKey(c.distance, TLSettingDrawDistance1Key);
        // An invalid QVariant stands for no date. All four values are written for each case, so a
        // date stored by an earlier prompt's answer cannot leak into the next case.
        TLSettings::setObjectForKey(c.cancelDate ? QVariant(*c.cancelDate) : QVariant(), TLSettingQVRateCancelDateKey);
        TLSettings::setObjectForKey(c.actionDate ? QVariant(*c.actionDate) : QVariant(), TLSettingQVRateActionDateKey);
        // Queued only where a prompt is expected, so no unused answer waits for a later case.
        if (c.shown) answerWith(QStringLiteral("Cancel"));
        reviews.shouldDisplayReview();
        const auto shown = TLModalRunner::shared().takePresentations();
        EXPECT_EQ(shown.size(), c.shown ? 1 : 0) << c.what;
    }
}

TEST_F(ReviewPromptTest, ThePromptsTextAndAnswers)
{
    // 60 * 1667 is 100020, which the text gives as 60 feet. With 0 years it leaves out the time of
    // use; the alert below has 2 years and names them.
    EXPECT_EQ(TLReviewManager::reviewTextWithDistanceYears(60 * 1667, 0),
              QStringLiteral("You've drawn over 60 feet (20 meters) of lines using Tavlora. Could you write a review on the App Store?"));
    TLSettings::setObjectForKey(QDateTime::currentDateTime().addYears(-2).addMonths(-1), TLSettingFirstDateReviewKey);
    EXPECT_EQ(reviews.yearAppUsage(), 2);

    TLSettings::setIntegerForKey(12, TLSettingsExportCount);
    TLSettings::setFloatForKey(60 * 1667, TLSettingDrawDistance1Key);
    answerWith(QStringLiteral("Write Now"));
    reviews.showReviewAlert();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Write A Review"));
    EXPECT_EQ(shown[0].informativeText, QStringLiteral("You\u2019ve been using Tavlora for 2 years and you've drawn over 60 feet (20 meters) of lines"));
    EXPECT_EQ(shown[0].buttons, (QStringList{QStringLiteral("Write Now"), QStringLiteral("Cancel")}));
    EXPECT_EQ(opened.urls, QList<QUrl>{links::urlNamed(links::kReviewPage)});
    // The comparison above would also hold if both addresses were empty, so this is checked
    // separately.
    EXPECT_FALSE(opened.urls.first().isEmpty());
    // Going to the page starts the counting again and stores the action date, with no cancel date
    // beside it.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsExportCount), 0);
    EXPECT_EQ(TLSettings::floatForKey(TLSettingDrawDistance1Key), 0);
    EXPECT_TRUE(TLSettings::objectForKey(TLSettingQVRateActionDateKey).toDateTime().isValid());
    EXPECT_FALSE(TLSettings::objectForKey(TLSettingQVRateCancelDateKey).isValid());

    TLSettings::setIntegerForKey(12, TLSettingsExportCount);
    answerWith(QStringLiteral("Cancel"));
    reviews.showReviewAlert();
    TLModalRunner::shared().takePresentations();
    EXPECT_TRUE(TLSettings::objectForKey(TLSettingQVRateCancelDateKey).toDateTime().isValid());
    // Cancel keeps the count. Only the stored date holds the next prompt back, so it can return
    // once that is old enough.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsExportCount), 12);
}

TEST_F(ReviewPromptTest, AVisitFromTheMenuIsRecordedOnceAsTheFirst)
{
    const QDateTime first = daysAgo(400);
    reviews.saveDateReview();
    EXPECT_TRUE(TLSettings::objectForKey(TLSettingFirstDateReviewKey).toDateTime().isValid());
    // An old date replaces the one just stored, so the second call would visibly overwrite it if
    // it did not keep the first. 400 days make one whole year.
    TLSettings::setObjectForKey(first, TLSettingFirstDateReviewKey);
    reviews.saveDateReview();
    // Compared in whole seconds, so milliseconds lost in storing make no difference.
    EXPECT_EQ(TLSettings::objectForKey(TLSettingFirstDateReviewKey).toDateTime().toSecsSinceEpoch(), first.toSecsSinceEpoch());
    EXPECT_EQ(TLSettings::integerForKey(TLSettingQVStarsKey), 5);
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingWriteReviewKey));
    EXPECT_EQ(reviews.yearAppUsage(), 1);
}

TEST(ReviewDates, WholeCalendarUnits)
{
    // Units count only when complete. One second short of 14 days is 13, and from 31 January to 30
    // May is 3 months, becoming 4 on the 31st.
    const QDateTime start(QDate(2026, 1, 31), QTime(12, 0));
    EXPECT_EQ(TLReviewManager::diffDayBetweenDateDate(start, start.addDays(14).addSecs(-1)), 13);
    EXPECT_EQ(TLReviewManager::diffDayBetweenDateDate(start, start.addDays(14)), 14);
    EXPECT_EQ(TLReviewManager::diffMonthBetweenDateDate(start, QDateTime(QDate(2026, 5, 30), QTime(12, 0))), 3);
    EXPECT_EQ(TLReviewManager::diffMonthBetweenDateDate(start, QDateTime(QDate(2026, 5, 31), QTime(12, 0))), 4);
    EXPECT_EQ(TLReviewManager::dateFromString(QStringLiteral("2026-02-03"))->date(), QDate(2026, 2, 3));
    // A date in another order gives an empty result rather than a guess at day and month.
    EXPECT_FALSE(TLReviewManager::dateFromString(QStringLiteral("03/02/2026")));
}

#include "TLReviewManagerTest.moc"
