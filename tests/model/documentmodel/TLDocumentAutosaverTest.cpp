// The periodic autosaver on a virtual clock: arming, the retries and their idle test, what holds
// an autosave back, period changes, manual saves and closing.

#include "model/documentmodel/TLDocumentAutosaver.h"
#include "engine/gpu/TavProcessingManager.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"

namespace doctest {
namespace {

// Runs the autosaver on a clock that moves only when a test advances it, so periods of minutes
// pass at once and each tick can be placed exactly. The fixture's storage shows the saves, and
// stateChanges shows each start and stop of the retries.
class TLDocumentAutosaverTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Installed before the document is made, so that its timers run on the virtual clock.
        TavTimerService::install(clock);
        // The setting is in minutes: 5 gives the 300 s that the tests advance by.
        TLSettings::setIntegerForKey(5, TLSettingDocumentAutosavingPeriod);
        document = addDocument();
        controller()->setActiveDocument(document);
    }
    void TearDown() override
    {
        // The processing manager is shared by the process; a gesture left running would hold back
        // autosaves in later tests.
        TavProcessingManager::sharedInstance().resetAllGestures();
        document.reset();
        DocumentFixture::TearDown();
        // Comes last, so the documents are let go while the virtual clock is still installed.
        TavTimerService::install(nullptr);
    }
    TLDocumentAutosaver& autosaver() { return document->documentAutosaver(); }
    // A change of the picture: counts as input, arms the period.
    void change() { document->markForAutosaving(); }
    // Moves only the time of the last input. Unlike change() it leaves the document unmarked and
    // arms nothing.
    void input() { TavProcessingManager::sharedInstance().updateLastInputEvent(); }
    // Counts writes that succeeded; failed ones are in storage->attempts.
    int saves() const { return int(storage->writes.size()); }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TLDocument> document;
    NotificationRecorder stateChanges{{TLDocumentAutosaver::TLDocumentAutosaveStateChangedNotification}};
};

// The period runs from the first unsaved change: 200 + 99.5 s is still armed, and the last half
// second makes 300.
TEST_F(TLDocumentAutosaverTest, FirstChangeArmsThePeriodLaterChangesDoNotMoveIt)
{
    EXPECT_FALSE(autosaver().periodicAutosavingTimer());
    change();
    EXPECT_TRUE(autosaver().isPeriodArmed());
    clock->advance(200);
    change();
    clock->advance(99.5);
    EXPECT_TRUE(autosaver().isPeriodArmed());
    EXPECT_FALSE(autosaver().isRetryAutosavingScheduled());
    // 300 s after the first change the period fires although the last change was 100 s ago.
    clock->advance(0.5);
    EXPECT_FALSE(autosaver().isPeriodArmed());
    EXPECT_TRUE(autosaver().periodicAutosavingTimer()) << "a fired period timer stays referenced until the next reset";
    EXPECT_TRUE(autosaver().isRetryAutosavingScheduled());
    // The single announcement is the start of the retries.
    EXPECT_EQ(stateChanges.names.size(), 1);
    // A change while Due does not arm anew.
    change();
    EXPECT_FALSE(autosaver().isPeriodArmed());
}

TEST_F(TLDocumentAutosaverTest, AutosavesOnTheFirstTickWithMoreThanTwoSecondsWithoutInput)
{
    change();
    clock->advance(300);
    ASSERT_TRUE(autosaver().isRetryAutosavingScheduled());
    input();  // the user paints as the period ends
    // Ticks 1 s and 2 s after the input: exactly 2.0 s is not yet idle.
    clock->advance(1);
    EXPECT_EQ(saves(), 0);
    clock->advance(1);
    EXPECT_EQ(saves(), 0);
    clock->advance(1);
    EXPECT_EQ(saves(), 1);
    EXPECT_FALSE(autosaver().isRetryAutosavingScheduled());
    EXPECT_FALSE(autosaver().periodicAutosavingTimer());
    EXPECT_FALSE(document->hasUnautosavedChanges());
    EXPECT_EQ(stateChanges.names.size(), 2) << "started, then stopped by the save";
    // Neither the period timer nor the retry timer may outlive the save.
    EXPECT_EQ(clock->pendingTimerCount(), 0);
}

// Takes each obstacle in turn on the same document: while it lasts the retries go on without
// saving, and once it is gone the next tick saves.
TEST_F(TLDocumentAutosaverTest, NothingInProgressMayHoldTheAutosaveBack)
{
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    TavProcessingManager& processing = TavProcessingManager::sharedInstance();
    // Each set function switches its obstacle on and off again; the last one is inverted, since
    // its flag permits saving. An obstacle that is not switched off would spoil the cases after
    // it.
    const Case cases[] = {
        {"modal window", [this](bool on) { host->modal = on; }},
        {"open menu or modal loop", [this](bool on) { host->menuOpen = on; }},
        {"tool gesture", [&processing](bool on) { on ? processing.toolGestureStarted() : processing.resetAllGestures(); }},
        {"control gesture", [&processing](bool on) { on ? processing.controlGestureStartedOrContinued() : processing.controlGestureEnded(); }},
        {"effect", [this](bool on) { host->editing = on; }},
        {"video processing", [this](bool on) { document->setVideoProcessingInProgress(on); }},
        {"tool refusing to save", [this](bool on) { host->toolAllowsSaving = !on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from zero, so that saves() counts this case alone.
        storage->writes.clear();
        change();
        c.set(true);
        // The period ends at 300 s, and the 10 s after it give the retries time to be refused
        // again and again.
        clock->advance(300 + 10);
        EXPECT_EQ(saves(), 0);
        EXPECT_TRUE(autosaver().isRetryAutosavingScheduled());
        c.set(false);
        // The change is more than 300 s old by now, so the idle test is already met and a single
        // tick is enough.
        clock->advance(1);
        EXPECT_EQ(saves(), 1);
        EXPECT_FALSE(autosaver().isRetryAutosavingScheduled());
    }
}

TEST_F(TLDocumentAutosaverTest, PeriodSettingChanges)
{
    // Period 0 arms nothing.
    TLSettings::setIntegerForKey(0, TLSettingDocumentAutosavingPeriod);
    change();
    EXPECT_FALSE(autosaver().periodicAutosavingTimer());
    EXPECT_EQ(clock->pendingTimerCount(), 0);

    // Changing the period while armed restarts it from the change.
    TLSettings::setIntegerForKey(5, TLSettingDocumentAutosavingPeriod);
    change();
    clock->advance(100);
    // The edit is already 100 s old, more than the new period of 60 s, yet nothing fires at once:
    // the full 60 s count from the update below.
    TLSettings::setIntegerForKey(1, TLSettingDocumentAutosavingPeriod);
    // The document is told of the new setting by hand here, after the setting has been written.
    document->updatePeriodicAutosavingProperties();
    clock->advance(59.5);
    EXPECT_TRUE(autosaver().isPeriodArmed());
    clock->advance(0.5);
    EXPECT_TRUE(autosaver().isRetryAutosavingScheduled());

    // Changing it while Due stops the retries; the next change arms the new period.
    stateChanges.clear();
    // The retries are running at this point, but the clock has not moved since they began, so no
    // save has taken place.
    TLSettings::setIntegerForKey(2, TLSettingDocumentAutosavingPeriod);
    document->updatePeriodicAutosavingProperties();
    EXPECT_FALSE(autosaver().isRetryAutosavingScheduled());
    EXPECT_EQ(stateChanges.names.size(), 1);
    change();
    // One second short of the new period of 120 s.
    clock->advance(119);
    EXPECT_TRUE(autosaver().isPeriodArmed());

    // Changing it to 0 while armed stops the timer.
    TLSettings::setIntegerForKey(0, TLSettingDocumentAutosavingPeriod);
    document->updatePeriodicAutosavingProperties();
    EXPECT_FALSE(autosaver().periodicAutosavingTimer());
    EXPECT_EQ(clock->pendingTimerCount(), 0);
    EXPECT_EQ(saves(), 0);
}

// The manual save does the autosaver's work, so the retries must end with one announcement and
// without a second write.
TEST_F(TLDocumentAutosaverTest, ManualSaveWhileRetryingStopsTheRetriesAndAnnouncesItOnce)
{
    host->savePanelAnswer = dataHome.filePath(QStringLiteral("Saved.tavlora"));
    change();
    host->modal = true;  // keeps the autosave waiting
    // The period ends at 300 s; the 5 s after it are spent in retries that the modal window holds
    // back.
    clock->advance(305);
    ASSERT_TRUE(autosaver().isRetryAutosavingScheduled());
    host->modal = false;
    // Drops the announcement of the start, so the comparison below sees only the stop.
    stateChanges.clear();
    input();
    // The clock does not move from here on, so the one write counted below comes from this call
    // and not from a retry.
    document->saveDocumentWithCompletion(nullptr);
    EXPECT_FALSE(autosaver().isRetryAutosavingScheduled());
    EXPECT_EQ(stateChanges.names, QStringList{TLDocumentAutosaver::TLDocumentAutosaveStateChangedNotification});
    EXPECT_EQ(clock->pendingTimerCount(), 0);
    EXPECT_EQ(saves(), 1);
}

TEST_F(TLDocumentAutosaverTest, FailedAutosaveIsPresentedOnceAndTriedAgainEachPeriod)
{
    // Gives the document a file of its own; the test later expects a successful autosave to clear
    // its edited mark.
    document->setFileURL(dataHome.filePath(QStringLiteral("A.tavlora")));
    document->setFileType(QStringLiteral("com.quorvane.tavlora"));
    storage->failWrites = true;
    change();
    clock->advance(300);
    // The first retry tick, at 301 s. The last input is the change at 0 s, so the autosave is
    // tried at once and fails.
    clock->advance(1);
    EXPECT_EQ(storage->attempts, 1);
    EXPECT_EQ(host->alerts.size(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_TRUE(autosaver().isPeriodArmed()) << "retried on the next period without a new edit";

    // The period armed by the failure at 301 s ends at 601 s, and its first tick at 602 s makes
    // the second attempt.
    clock->advance(301);
    EXPECT_EQ(storage->attempts, 2);
    EXPECT_EQ(host->alerts.size(), 1) << "the repeat is not presented";

    storage->failWrites = false;
    // Again 300 s and one tick, this time with a storage that accepts the write.
    clock->advance(301);
    EXPECT_EQ(saves(), 1);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(clock->pendingTimerCount(), 0);

    // After a success, the next failure is news again.
    storage->failWrites = true;
    change();
    clock->advance(301);
    EXPECT_EQ(host->alerts.size(), 2);
}

// The fixture still holds the document after close(), so it is the closing that must stop the
// timers, not the document's destruction.
TEST_F(TLDocumentAutosaverTest, ClosingTheDocumentStopsBothTimers)
{
    change();
    clock->advance(300);
    ASSERT_TRUE(autosaver().isRetryAutosavingScheduled());
    document->close();
    EXPECT_EQ(clock->pendingTimerCount(), 0);
    // Time enough for several ticks, any of which would save the pending change if the retries
    // were still running.
    clock->advance(10);
    EXPECT_EQ(saves(), 0);
}

}  // namespace
}  // namespace doctest
