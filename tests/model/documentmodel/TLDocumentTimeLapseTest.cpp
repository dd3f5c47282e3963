// Time-lapse capture on a virtual clock with small real pictures: when frames are taken, their
// sizes, segments ending on a new size, saves that wait for the running segment, the purge
// question, and a recorded document saved and opened again.

#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/model/documents/PackageFiles.h"
#include "tests/model/timelapse/MovieProbe.h"

#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoManager.h"
#include "model/timelapse/TavMovieExporter.h"
#include "util/TavRequests.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavVirtualTimerService.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

// A picture of the size, one layer of the colour over all of it.
std::shared_ptr<TavImage3> picture(TavSize size, const TavColor& color)
{
    // The layer is attached at the index one past the last merger, so it lies over whatever a new
    // image starts with and its colour is what gets recorded.
    auto image = TavImage3::createWithSize(size);
    auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, size.width, size.height), color, 5);
    image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
    return image;
}

// Runs the event loop until the flag is set; NO after 20 s.
bool waitFor(const bool& flag)
{
    // The flag is captured by reference and read again on each pass, so a completion that runs
    // inside the event loop ends the wait. A timeout returns false, which callers turn into a
    // failure with ASSERT_TRUE.
    return QTest::qWaitFor([&] { return flag; }, 20000);
}

// Two kinds of time meet in these tests. Frame timers run on the virtual clock and fire when a
// test calls advance, while the movie writer reports through the real event loop, which needs
// qWaitFor. Waiting for the wrong one leaves the expected step undone.
class TLDocumentTimeLapseTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The clock goes in before open() creates a document, so the timers that document starts
        // land on it.
        TavTimerService::install(clock);
        // The runner is shared by the whole process; taking its presentations here drops those an
        // earlier test left, so counts start from zero.
        TLModalRunner::shared().takePresentations();
    }
    void TearDown() override
    {
        // Gesture state lives in a singleton. A test that stops at a failed assertion in
        // mid-gesture would otherwise leave the next test busy, with its frames deferred.
        TavProcessingManager::sharedInstance().resetAllGestures();
        // The pointer is null when a test has already closed and released its document, as the
        // save and open test does.
        if (document) document->close();
        document.reset();
        DocumentFixture::TearDown();
        // The clock is taken out last, after the document and the base fixture are gone, so
        // closing still runs on virtual time.
        TavTimerService::install(nullptr);
    }
    // A recording document in the controller's list holding a picture of the size.
    void open(TavSize size, std::shared_ptr<TLDocumentStorage> withStorage = nullptr)
    {
        // The fixture's own storage counts writes; a test passes package storage when it needs a
        // real package on disk.
        document = TLDocument::create(withStorage ? withStorage : storage);
        document->setImage(picture(size, TavColor(1, 0, 0, 1)));
        // The recording flag belongs to the image, not the document, so it is set after setImage
        // and has to be set again whenever a test replaces the picture.
        document->image()->setVideoRecording(true);
        controller()->addDocument(document);
    }
    // A completed edit: one undo step.
    void edit()
    {
        // The handler restores nothing. Closing an undo group is what leads the document to take a
        // frame, so the picture itself can stay the same.
        const auto target = std::make_shared<int>(0);
        document->undoManager()->beginUndoGrouping();
        document->undoManager()->registerUndoWithTargetHandler(target, [](const std::shared_ptr<int>&) {});
        document->undoManager()->endUndoGrouping();
    }
    // The count is that of the running segment: it reads 0 when no manager exists and starts again
    // from 1 with the next segment.
    int frames() const { return document->videoManager() ? document->videoManager()->frameCounter() : 0; }
    QString recorded() const { return TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(document->runtimeIdentifier()); }
    // Finishes the segment as a save does and waits for the writer to report back.
    void finishSegment()
    {
        // The completion arrives through the event loop, so the flag is waited for and not read
        // straight after the call.
        bool done = false;
        document->finishVideoWithCompletion([&] { done = true; });
        ASSERT_TRUE(waitFor(done));
    }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TLDocument> document;
};

TEST_F(TLDocumentTimeLapseTest, EditsWhileIdleAddOneFrameEachAndNothingRecordsWhenSwitchedOff)
{
    open(TavSize(100, 100));
    // open() switches recording on; with it off an edit must create neither a manager nor a retry
    // timer.
    document->image()->setVideoRecording(false);
    edit();
    EXPECT_FALSE(document->videoManager());
    EXPECT_FALSE(document->hasMovieFrameTimer());

    document->image()->setVideoRecording(true);
    edit();
    ASSERT_TRUE(document->videoManager());
    // The clock has not been advanced, so an idle document takes the frame within the edit itself.
    EXPECT_EQ(frames(), 1);
    edit();
    EXPECT_EQ(frames(), 2);
    EXPECT_FALSE(document->hasMovieFrameTimer());
    // A small picture is rendered at exactly the frame size, covering it.
    EXPECT_EQ(document->videoManager()->videoSize(), TavSize(160, 160));
    // The 100 x 100 picture is scaled up to 160 x 160; red at two opposite corners shows that no
    // border is left around it.
    const QImage frame = document->createVideoImageWithMaxSize();
    EXPECT_EQ(frame.size(), QSize(160, 160));
    EXPECT_TRUE(movieprobe::near(frame.pixel(0, 0), Qt::red));
    EXPECT_TRUE(movieprobe::near(frame.pixel(159, 159), Qt::red));
}

TEST_F(TLDocumentTimeLapseTest, ABusyOrInactiveApplicationDefersTheFrameWithOneRetryTimer)
{
    open(TavSize(100, 100));
    TavProcessingManager& processing = TavProcessingManager::sharedInstance();
    processing.controlGestureStartedOrContinued();
    edit();
    // The slider is dragged for 3 s: the check repeats every 0.1 s, one timer at a time.
    for (int tick = 0; tick < 30; ++tick) {
        EXPECT_TRUE(document->hasMovieFrameTimer());
        // A retry that fires must be replaced by exactly one other. If old timers stayed alive,
        // the pending count would grow with each of the 30 ticks.
        const int pending = clock->pendingTimerCount();
        clock->advance(0.1);
        EXPECT_EQ(clock->pendingTimerCount(), pending);
    }
    EXPECT_FALSE(document->videoManager());
    processing.controlGestureEnded();
    // One more retry interval after the gesture ends is enough for the deferred frame.
    clock->advance(0.1);
    EXPECT_EQ(frames(), 1);
    EXPECT_FALSE(document->hasMovieFrameTimer());
    // Ten further intervals add nothing: one edit gives one frame, however many retries it took.
    clock->advance(1);
    EXPECT_EQ(frames(), 1);

    // In the background nothing is taken; the retries go on until the application is active.
    controller()->setApplicationInactive(true);
    edit();
    // A second covers ten retries, each of which finds the application inactive and leaves a timer
    // behind.
    clock->advance(1);
    EXPECT_EQ(frames(), 1);
    EXPECT_TRUE(document->hasMovieFrameTimer());
    controller()->setApplicationInactive(false);
    clock->advance(0.1);
    EXPECT_EQ(frames(), 2);

    // Cleaning up stops the retries.
    processing.toolGestureStarted();
    edit();
    EXPECT_TRUE(document->hasMovieFrameTimer());
    document->cleanupVideo();
    EXPECT_FALSE(document->hasMovieFrameTimer());
    // With the gestures cleared nothing defers a frame any more, so a retry that had survived the
    // cleanup would raise the count to 3 within the next second.
    processing.resetAllGestures();
    clock->advance(1);
    EXPECT_EQ(frames(), 2);
}

TEST_F(TLDocumentTimeLapseTest, ANewPictureSizeEndsTheSegmentAndStartsAnotherLater)
{
    open(TavSize(100, 100));
    edit();
    edit();
    ASSERT_EQ(frames(), 2);
    // Cropped: the frame that shows the new size ends the segment and is not written.
    document->setImage(picture(TavSize(100, 300), TavColor(0, 0, 1, 1)));
    // The replacement picture is a new image, so recording is switched on for it before the frame
    // is asked for.
    document->image()->setVideoRecording(true);
    document->createMovieFrame();
    // The segment is finished asynchronously. Until that ends the document reports processing, and
    // afterwards it has no manager until the clock moves on.
    EXPECT_TRUE(document->videoProcessingInProgress());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->videoProcessingInProgress(); }, 20000));
    EXPECT_FALSE(document->videoManager());
    // The next segment starts from a timer, so advancing the clock both creates the manager and
    // takes its first frame, without another edit.
    clock->advance(0.2);
    ASSERT_TRUE(document->videoManager());
    // Each side is raised to at least 160 by itself: the width of 100 becomes 160, while the
    // height of 300 stays.
    EXPECT_EQ(document->videoManager()->videoSize(), TavSize(160, 300));
    EXPECT_EQ(frames(), 1);
    finishSegment();

    // The list runs from the oldest segment to the newest, so index 0 is the one recorded before
    // the crop.
    const QStringList segments = TLVideoManager::videosFromURL(recorded());
    ASSERT_EQ(segments.size(), 2);
    const movieprobe::Movie first = movieprobe::decode(segments[0]);
    const movieprobe::Movie second = movieprobe::decode(segments[1]);
    EXPECT_EQ(first.info.size, QSize(160, 160));
    EXPECT_EQ(first.frames.size(), 2);
    EXPECT_EQ(second.info.size, QSize(160, 300));
    ASSERT_EQ(second.frames.size(), 1);
    // Pixel (80, 150) is the middle of the 160 x 300 frame; blue proves that it shows the new
    // picture.
    EXPECT_TRUE(movieprobe::near(second.frames[0].image.pixel(80, 150), Qt::blue));
}

TEST_F(TLDocumentTimeLapseTest, SwitchingOnTakesAFirstFrameOnlyWithoutVideo)
{
    open(TavSize(200, 160));
    document->createFirstMovieFrameIfPossible();
    ASSERT_TRUE(document->videoManager());
    EXPECT_EQ(frames(), 1);
    // A picture of at least 160 on both sides is read from its display level.
    EXPECT_EQ(document->videoManager()->videoSize(), TLVideoManager::videoSizeForSize(TavSize(200, 160)));
    finishSegment();

    // The finished segment already counts as video, so this call takes nothing. An edit is still
    // recorded and opens a new segment, whose count begins at 1.
    document->createFirstMovieFrameIfPossible();
    EXPECT_FALSE(document->videoManager());
    edit();
    EXPECT_EQ(frames(), 1);
}

TEST_F(TLDocumentTimeLapseTest, SavesWaitForTheRunningSegmentOnlyWhenOneRuns)
{
    open(TavSize(100, 100));
    const QString path = QDir(dataHome.path()).filePath(QStringLiteral("Pic.tavlora"));
    bool saved = false;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(path, kPackageType, TLSaveOperation::SaveTo, [&](const std::optional<TavError>&) { saved = true; });
    EXPECT_TRUE(saved) << "no segment: the save proceeds at once";

    edit();
    saved = false;
    // The flag is set by hand to imitate a finish or merge in progress while a manager with one
    // frame still exists. Waiting here would mean finishing a segment that other work already
    // holds.
    document->setVideoProcessingInProgress(true);
    document->saveToURLOfTypeForSaveOperationCompletionHandler(path, kPackageType, TLSaveOperation::SaveTo, [&](const std::optional<TavError>&) { saved = true; });
    EXPECT_TRUE(saved) << "a finish or merge under way: the save proceeds at once";
    EXPECT_TRUE(document->videoManager()) << "and leaves the running work alone";
    document->setVideoProcessingInProgress(false);

    saved = false;
    // The number of writes is noted before the save, so that the test can tell a save that is held
    // back from one that has written but not yet reported.
    const int writes = int(storage->writes.size());
    document->saveToURLOfTypeForSaveOperationCompletionHandler(path, kPackageType, TLSaveOperation::SaveTo, [&](const std::optional<TavError>&) { saved = true; });
    // The call returns with nothing written: the segment must be finished first, which happens
    // while the event loop runs. Exactly one write follows.
    EXPECT_FALSE(saved);
    EXPECT_EQ(int(storage->writes.size()), writes);
    ASSERT_TRUE(waitFor(saved));
    EXPECT_EQ(int(storage->writes.size()), writes + 1);
    EXPECT_FALSE(document->videoManager());
    EXPECT_FALSE(document->videoProcessingInProgress());
    // The save has closed the segment into the recording folder, with the single frame of the one
    // edit above.
    const QStringList segments = TLVideoManager::videosFromURL(recorded());
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(movieprobe::decode(segments[0]).frames.size(), 1);
}

TEST_F(TLDocumentTimeLapseTest, ThePurgeQuestionIsAskedOnlyWithVideoAndPurgeDeletesIt)
{
    open(TavSize(100, 100));
    TLModalRunner& runner = TLModalRunner::shared();
    // Without recorded video the call returns with no dialog, so no answer needs to be scripted.
    document->showCleanAlertController();
    EXPECT_TRUE(runner.takePresentations().isEmpty());

    edit();
    finishSegment();
    // The button is found by its visible text and clicked. The cast relies on the question being a
    // QMessageBox, the only kind of dialog this answer is scripted for.
    const auto answer = [](const char* button) {
        return [button](QDialog& dialog) {
            for (QAbstractButton* candidate : static_cast<QMessageBox&>(dialog).buttons())
                if (candidate->text() == QLatin1String(button)) candidate->click();
        };
    };
    // The answer is queued before the question is asked, because the dialog runs inside the call.
    runner.scriptAnswer(answer("Don't Purge"));
    document->showCleanAlertController();
    const auto shown = runner.takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Purge Video?"));
    EXPECT_EQ(shown[0].informativeText, QStringLiteral("Do you want to delete existing recorded video?\nThis cannot be undone."));
    EXPECT_EQ(shown[0].buttons, (QStringList{QStringLiteral("Purge"), QStringLiteral("Don't Purge")}));
    EXPECT_TRUE(TLVideoManager::videoRecordedWithDocId(document->runtimeIdentifier()));

    runner.scriptAnswer(answer("Purge"));
    document->showCleanAlertController();
    runner.takePresentations();
    EXPECT_FALSE(TLVideoManager::videoRecordedWithDocId(document->runtimeIdentifier()));
}

TEST_F(TLDocumentTimeLapseTest, ARecordedDocumentCarriesItsMovieThroughSaveAndOpen)
{
    // Package storage makes the save write real files, which a second document can then read.
    open(TavSize(200, 160), TLDocumentStorage::createPackageStorage());
    for (int k = 0; k < 5; ++k) edit();
    ASSERT_EQ(frames(), 5);
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Pic.tavlora"));
    bool saved = false;
    std::optional<TavError> error;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(package, kPackageType, TLSaveOperation::SaveAs, [&](const std::optional<TavError>& e) {
        saved = true;
        error = e;
    });
    // A segment is running, so this save completes through the event loop and not within the call.
    ASSERT_TRUE(waitFor(saved));
    ASSERT_FALSE(error) << error->message.toStdString();
    EXPECT_TRUE(host->alerts.isEmpty());
    EXPECT_EQ(packagefiles::listing(package + QStringLiteral("/Videos")), QStringList{QStringLiteral("video.mov")});
    // After a save to its own package the movie is held there and the recording folder is empty.
    EXPECT_TRUE(packagefiles::listing(recorded()).isEmpty());
    // The first document is gone before the package is read, so what follows can come from the
    // file alone. TearDown then finds a null pointer.
    document->close();
    document.reset();

    const auto reopened = TLDocument::create(TLDocumentStorage::createPackageStorage());
    // The call returns an optional error, so an empty result means that the package was read.
    ASSERT_FALSE(reopened->readFromURLOfTypeError(package, kPackageType));
    // Movies read from a package go to a folder for old videos under the reopened document's own
    // identifier, apart from new recordings.
    const QStringList segments = TLVideoManager::videosFromURL(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(reopened->runtimeIdentifier()));
    ASSERT_EQ(segments.size(), 1);
    const movieprobe::Movie movie = movieprobe::decode(segments[0]);
    const TavSize frameSize = TLVideoManager::videoSizeForSize(TavSize(200, 160));
    EXPECT_EQ(movie.info.size, QSize(int(frameSize.width), int(frameSize.height)));
    ASSERT_EQ(movie.frames.size(), 5);
    const QImage& last = movie.frames.last().image;
    EXPECT_TRUE(movieprobe::near(last.pixel(last.width() / 2, last.height() / 2), Qt::red));
    // TearDown knows only the fixture's document, so this one is closed here.
    reopened->close();
}

TEST_F(TLDocumentTimeLapseTest, PlayMergesTheRecordingWithCreditsAndOpensTheMovie)
{
    open(TavSize(400, 300), TLDocumentStorage::createPackageStorage());
    for (int k = 0; k < 10; ++k) edit();
    ASSERT_EQ(frames(), 10);
    // The finished picture differs from what was recorded: a blue layer over all of it.
    auto blue = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image(), TavRect(0, 0, 400, 300), TavColor(0, 0, 1, 1), 5);
    document->image()->rootLayers()->attachMergerAtIndex(blue, document->image()->rootLayers()->numberOfMergers());
    // The layer was attached without an undo step, so no frame records it. The graph is rebuilt
    // with the new layer before the display buffer is refreshed over the whole picture.
    document->image()->renders().rebuildGraph();
    document->image()->renders().cleanDisplayBufferInArea(TavRect(0, 0, 400, 300));
    QList<float> posted;
    // The document serves as the observer's key, by which it is removed below. The handler writes
    // to a local list, so it must be gone before the test returns.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(document), [&posted](const TavNotification& n) { posted.append(n.objectValue().toFloat()); }, TLProgressUpdate);

    document->playVideoWithSpeed(1);
    // The merge needs both kinds of time: qWaitFor runs the event loop, and each check moves the
    // virtual clock on by 0.1 s.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        clock->advance(0.1);
        return !host->openedFiles.isEmpty();
    }, 120000));
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(document));
    EXPECT_EQ(host->progressBars, QStringList{QStringLiteral("|Preparing Video...")});
    // Each sheet, with or without a bar, must be hidden exactly once.
    EXPECT_EQ(host->hideCount, host->progress.size() + host->progressBars.size());
    EXPECT_FALSE(document->videoProcessingInProgress());
    EXPECT_TRUE(document->isIdle());
    EXPECT_FALSE(document->hasExportProgressBarTimer());
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_FLOAT_EQ(posted.last(), 1.0f);

    // 2 s of the first recorded frame, the ten frames, the finished picture for 3 s and 1 s of credits.
    const QString movie = host->openedFiles.first();
    EXPECT_EQ(TLVideoManager::videosFromURL(TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(document->runtimeIdentifier())), QStringList{movie});
    const movieprobe::Movie merged = movieprobe::decode(movie);
    // The sum is 2 + 0.333 + 3 + 1 = 6.333 s, with ten frames at 30 a second; one frame of
    // rounding is allowed.
    EXPECT_NEAR(merged.info.duration, 2 + 10 / 30.0 + 4, 1 / 30.0 + 1e-6);
    ASSERT_GT(merged.frames.size(), 120);
    EXPECT_EQ(merged.info.size, QSize(400, 300));
    // The opening shows the finished picture over the first frame until it fades from 1.4 s.
    EXPECT_TRUE(movieprobe::near(merged.frames[15].image.pixel(200, 150), Qt::blue));
    // At 30 frames a second, frame 61 is at about 2.03 s, among the ten recorded frames, and frame
    // 100 at about 3.33 s, in the closing still.
    EXPECT_TRUE(movieprobe::near(merged.frames[61].image.pixel(200, 150), Qt::red));
    EXPECT_TRUE(movieprobe::near(merged.frames[100].image.pixel(200, 150), Qt::blue));
    const QImage& last = merged.frames.last().image;
    EXPECT_TRUE(movieprobe::near(last.pixel(2, 2), Qt::black));
    // The card is black at its corner, so bright pixels stand for its lettering; more than 20 of
    // the 120000 are enough to show that something is drawn.
    int white = 0;
    for (int y = 0; y < last.height(); ++y) {
        for (int x = 0; x < last.width(); ++x) white += qGreen(last.pixel(x, y)) > 160;
    }
    EXPECT_GT(white, 20) << "the title card";
}

TEST_F(TLDocumentTimeLapseTest, ExportHandsOnTheMovieAndLeavesTheDocumentIdleWithOrWithoutOne)
{
    open(TavSize(160, 160), TLDocumentStorage::createPackageStorage());
    // Nothing recorded: no movie, nothing handed on, and the document is idle again.
    // Every sheet shown, the save's and the merge's, is down again once the export has ended.
    const auto exportEnded = [&](int exports) {
        // The host's lists grow over the whole test, so the argument is the total number of
        // exports so far. The bar count is checked too, because before a bar appears the shown and
        // hidden sheets may already balance.
        return QTest::qWaitFor([&] {
            clock->advance(0.1);
            return host->progressBars.size() == exports && host->hideCount == host->progress.size() + host->progressBars.size();
        }, 120000);
    };
    document->exportVideoWithSpeedIncludeEndCredits(2, false);
    ASSERT_TRUE(exportEnded(1));
    EXPECT_TRUE(host->exportedVideos.isEmpty());
    EXPECT_FALSE(document->videoProcessingInProgress());
    EXPECT_TRUE(document->isIdle());

    // A merge that fails is repaired once; the second merge's movie is handed on.
    for (int k = 0; k < 3; ++k) edit();
    // The failure applies to one export, so the repeated merge can succeed.
    TavMovieExporter::failNextExportForTesting();
    document->exportVideoWithSpeedIncludeEndCredits(2, false);
    ASSERT_TRUE(exportEnded(2));
    // One movie after two merges: the failed one handed nothing on.
    ASSERT_EQ(host->exportedVideos.size(), 1);
    EXPECT_FALSE(document->videoProcessingInProgress());
    EXPECT_TRUE(document->isIdle());
    const movieprobe::Movie merged = movieprobe::decode(host->exportedVideos.first());
    // The stills keep 2 s, the three frames and the closing still are sped up twice.
    EXPECT_NEAR(merged.info.duration, 2 + 0.05 + 1.5, 1 / 30.0 + 1e-6);
    EXPECT_TRUE(QFileInfo(host->exportedVideos.first()).fileName().startsWith(QStringLiteral("Tavlora_")));
}

}  // namespace
