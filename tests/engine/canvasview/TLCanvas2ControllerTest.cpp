#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// Records the commits and answers the smoothing of the active tool; each commit notes how many
// frames had been drawn by then.
class RecordingStrokeHost : public TLCanvasStrokeHost {
public:
    // The controller is kept as a raw pointer and read at each commit, so it has to exist for as
    // long as commits can arrive.
    explicit RecordingStrokeHost(const TLCanvas2Controller* controller) : m_controller(controller) {}
    // Notes two things at the moment of the commit: the frame count, which shows whether the
    // stroke was displayed first, and the drawable active right then, which shows whose content
    // was committed. Without an active image a null drawable is recorded, so both lists keep the
    // same length.
    void activeDrawableDoBlit() override
    {
        commitsAfterFrames.append(m_controller->displayCount());
        const auto image = TavDocumentControllerInterface::currentActiveImage();
        committedInto.append(image ? image->sessions().activeDrawable() : nullptr);
    }
    int activeToolSmoothingMode() const override { return smoothingMode; }
    double activeToolSmoothingValue() const override { return smoothingValue; }

    QList<int> commitsAfterFrames;
    QList<std::shared_ptr<TavDrawable3>> committedInto;
    // With mode 1 or a value of 0 a stroke asks only for a dirty refresh; a test that wants a full
    // one has to set both fields.
    int smoothingMode = 1;
    double smoothingValue = 0;

private:
    const TLCanvas2Controller* m_controller;
};

// A stroke drawable that only shows its layer.
class PlainDrawable : public TavDrawable3 {
public:
    // Handed over as a function pointer where a layer creates its drawable, hence static and
    // returning the base type.
    static std::shared_ptr<TavDrawable3> newDrawable() { return std::shared_ptr<TavDrawable3>(new PlainDrawable); }
    Ptr makeEmpty() const override { return newDrawable(); }
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavPassthroughOperation>; }
    bool isStrokeDrawable() const override { return true; }
};

// A processing pass that can be made to run for as long as a test needs.
class SwitchableProcessing : public TavProcessingManager {
public:
    // A manager made here starts with a graph processor of its own, so it can run real passes as
    // well as pretend to run one.
    SwitchableProcessing() { setGraphProcessor(TavGraphProcessor::create()); }
    bool busy = false;
    // The switch adds to the real state and does not replace it: with busy off, a pass that is
    // truly running still counts.
    bool isProcessing() const override { return busy || TavProcessingManager::isProcessing(); }
};

// Paints its tile green and notes the "amount" it drew with, once a tile.
class AmountRecordingOperation : public TavOperation2 {
public:
    // The operations are created by a factory, so a test never holds one; a static list is how it
    // sees their work. The list is shared by all instances and keeps its entries between tests, so
    // it must be cleared before counting.
    static inline QList<int> drawn;
    void process() override
    {
        // Read while the tile is being drawn, so an entry is the value that reached the picture,
        // not the one last set on the filter.
        drawn.append(parameters().value(QStringLiteral("amount")).toInt());
        outputStorage()->fillWithColor(TavColor(0, 1, 0, 1));
    }

protected:
    // The constructor is protected and the object is built by the base's createAsBase, which needs
    // this friendship.
    friend class TavOperation2;
    AmountRecordingOperation() = default;
};

// A fast filter, previewed at once, of one "amount".
class AmountRecordingFilter : public TavFilterable {
public:
    static Ptr newEmpty() { return Ptr(new AmountRecordingFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Amount..."); }
    QString controllerName() const override { return {}; }
    bool isFast() const override { return true; }
    // Carries the "amount" property over to the operation under the same name that process()
    // reads. The name has to match in three places: the property built below, this copy and the
    // operation.
    void updateOperationsParameters() override
    {
        TavFilterable::updateOperationsParameters();
        filterOperation()->setParameterForName(int(properties()->integerForKey(QStringLiteral("amount"))), QStringLiteral("amount"));
    }

protected:
    AmountRecordingFilter() = default;
    // The base initialises first, then the one node of this filter is added to it.
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override
    {
        TavFilterable::initWithImageMerger(image, merger);
        addFilterNode(createNodeWithNameOperation(QStringLiteral("Amount Node"), &TavOperation2::createAsBase<AmountRecordingOperation>));
    }
    void buildProperties() override
    {
        TavFilterable::buildProperties();
        addParameter(QStringLiteral("amount"), "Amount", 0, 100, 1, 1);
    }
};

// Each threshold belongs to the finer level: 0.64 is still level 1 and 0.6399 is level 2, and the
// same holds at 0.32 and 0.16. Each is half the one before. At the ends the level stays put: zoom
// 2 gives 1, and 0.01 gives 4.
TEST(CanvasMipmapLevel, LevelFollowsTheZoom)
{
    struct Case {
        float zoom;
        int level;
    };
    for (const Case& c : {Case{2, 1}, Case{0.64f, 1}, Case{0.6399f, 2}, Case{0.32f, 2}, Case{0.3199f, 3}, Case{0.16f, 3}, Case{0.1599f, 4},
                          Case{0.01f, 4}})
        EXPECT_EQ(TLCanvas2Controller::mipmapLevelForZoom(c.zoom), c.level) << c.zoom;
}

// The black dash starts at the index and is four dots long at scale 1, in a period of eight.
// Numbers wrap at the period: index 6 gives 6, 7, 0, 1. At scale 2 the period doubles to 16 and
// the black dash to eight dots, 3 to 10 for index 3.
TEST(CanvasMarchingAnts, GroupsDrawnInBlackAndWhite)
{
    struct Case {
        int index;
        float scale;
        QList<int> black, white;
        int period;
    };
    for (const Case& c : {Case{0, 1, {0, 1, 2, 3}, {4, 5, 6, 7}, 8}, Case{6, 1, {6, 7, 0, 1}, {2, 3, 4, 5}, 8},
                          Case{3, 2, {3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 0}, 16}}) {
        const auto groups = TLCanvas2Controller::marchingAntsGroupsForIndexScale(c.index, c.scale);
        EXPECT_EQ(groups.black, c.black) << c.index << " " << c.scale;
        EXPECT_EQ(groups.white, c.white) << c.index << " " << c.scale;
        EXPECT_EQ(groups.period, c.period);
    }
}

class CanvasControllerTest : public CanvasDisplayFixture {
protected:
    // Shows a document with one opaque white layer and draws it once, so a test starts from a
    // settled state. The host is made after showDocument because it needs the controller, and a
    // new one is made on each call, so its lists start empty.
    void showWhiteDocument(bool tickSource = true)
    {
        showDocument({1000, 800}, tickSource);
        addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
        host = std::make_shared<RecordingStrokeHost>(controller.get());
        controller->setStrokeHost(host);
        refreshFully();
    }
    // Posts on the document's own centre. The tool change in the tests below goes to the default
    // centre instead.
    void post(const QString& name, const QVariantMap& object) { document->center->postNotificationNameObject(name, object); }
    void post(const QString& name) { document->center->postNotificationName(name); }

    std::shared_ptr<RecordingStrokeHost> host;
};

TEST_F(CanvasControllerTest, RefreshRequestsRaiseTheStateAndTheTickProcessesBeforeItDisplays)
{
    showWhiteDocument();
    // While disabled, the controller takes requests but does not act on them, so the state can be
    // read as the requests left it.
    controller->setEnabled(false);
    post(TavCanvasRequests::TavCanvasRefreshRequest, {{"full", true}});
    EXPECT_EQ(controller->refresh(), 2);
    EXPECT_TRUE(controller->process());
    // A dirty request does not lower a pending full refresh: the next frame still starts cleared.
    post(TavCanvasRequests::TavCanvasRefreshRequest, {});
    EXPECT_EQ(controller->refresh(), 2);

    const int frames = controller->displayCount();
    controller->displayLinkCallback();
    EXPECT_EQ(controller->displayCount(), frames) << "a disabled controller draws nothing";
    controller->setEnabled(true);
    // Starting a pass takes up the whole tick: the process flag drops, but the frame has to wait
    // for the pass to end.
    controller->displayLinkCallback();
    EXPECT_FALSE(controller->process()) << "the first tick starts processing";
    EXPECT_EQ(controller->displayCount(), frames) << "and displays nothing";
    while (TavProcessingManager::sharedInstance().isProcessing()) QCoreApplication::processEvents();
    // With the pass over, this tick draws the frame and lowers the refresh state from 2 to 0.
    controller->displayLinkCallback();
    EXPECT_EQ(controller->displayCount(), frames + 1);
    EXPECT_EQ(controller->refresh(), 0);
}

// A fast filter previews each change at once, but while its slider is dragged a change only asks
// for a pass: the pass runs tile by tile between input events, and a newer value cancels it, so
// a burst of values ends with the newest one shown and none of those between drawn.
TEST_F(CanvasControllerTest, DraggedFastFilterDrawsTheNewestValueAndDropsThoseBetween)
{
    showDocument({1000, 800});
    const auto layer = addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    refreshFully();
    const auto filter = TavFilterable::createWithImageMerger<AmountRecordingFilter>(document->image, layer);
    layer->startFilteringWithFilter(filter);
    document->image->updateGraphIfNecessary();
    const auto setAmount = [&](int amount) { filter->properties()->setIntegerForKey(amount, QStringLiteral("amount")); };
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // Runs ticks and events in turn until no pass is running and none is asked for. Both are
    // checked because a cancelled pass can leave a request that only the next tick starts. The
    // limit of 200 turns makes a pass that never ends fail the test, not hang it, and the last
    // advance gives the finished pass a tick to be shown.
    const auto settle = [&] {
        for (int turn = 0; turn < 200 && (manager.isProcessing() || controller->process()); ++turn) {
            clock->advance(0.02);
            QCoreApplication::processEvents();
        }
        clock->advance(0.02);
    };
    QList<int>& drawn = AmountRecordingOperation::drawn;

    drawn.clear();
    setAmount(2);
    ASSERT_FALSE(drawn.isEmpty()) << "outside a drag the change is drawn at once";
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](int amount) { return amount == 2; }));
    // The number of tiles in one complete pass, kept as the measure for the pass at the end of the
    // drag.
    const qsizetype tiles = drawn.size();

    drawn.clear();
    // From here to controlGestureEnded() the changes count as a drag, which turns the immediate
    // preview into a request for a pass.
    manager.controlGestureStartedOrContinued();
    setAmount(3);
    EXPECT_TRUE(drawn.isEmpty()) << "a change during the drag leaves at once";
    // The tick starts the pass, and its first tile is drawn: the pass is in flight.
    clock->advance(0.02);
    while (drawn.isEmpty() && manager.isProcessing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A single entry shows that control came back to the event loop after one tile. The values set
    // next therefore meet a pass that is only partly done.
    ASSERT_EQ(drawn, QList<int>{3});
    // No events are pumped in this loop, so a tile drawn here would have to come from the setter
    // itself.
    for (int amount = 4; amount <= 40; ++amount) {
        setAmount(amount);
        EXPECT_EQ(drawn.size(), 1) << "nothing drawn at " << amount;
    }
    manager.controlGestureEnded();
    settle();
    const int frames = controller->displayCount();
    // The last pass draws the full number of tiles again, including the one that had already been
    // drawn at 3: a cancelled pass passes nothing on to the next.
    EXPECT_EQ(drawn.count(40), tiles) << "every tile at the newest value";
    // The counts of 3 and 40 add up to the whole list, so no entry holds a value from 4 to 39.
    EXPECT_EQ(drawn.count(3) + drawn.count(40), drawn.size()) << "no value between drawn";
    EXPECT_EQ(drawn.last(), 40);
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {0, 255, 0}, 2)) << "the newest preview is shown";
    layer->endFiltering();
}

// A value dragged on a control is processed from the moment it is set, and its frame is drawn as
// soon as the pass is done: no tick of the canvas comes between (the test's clock stands still).
TEST_F(CanvasControllerTest, DraggedValueIsDrawnWhenItsPassEndsWithoutWaitingForATick)
{
    showDocument({1000, 800});
    const auto layer = addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    refreshFully();
    const auto filter = TavFilterable::createWithImageMerger<AmountRecordingFilter>(document->image, layer);
    layer->startFilteringWithFilter(filter);
    document->image->updateGraphIfNecessary();
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // Taken before the value is set, as the loop below waits for the count to leave this number.
    const int frames = controller->displayCount();
    manager.controlGestureStartedOrContinued();
    filter->properties()->setIntegerForKey(7, QStringLiteral("amount"));
    EXPECT_TRUE(manager.isProcessing()) << "the pass starts with the value";
    // Only events are pumped and the clock is never advanced, so a frame that appears here was
    // caused by the end of the pass. The limit of 200 turns ends the wait if none comes.
    for (int turn = 0; turn < 200 && controller->displayCount() == frames; ++turn) QCoreApplication::processEvents();
    manager.controlGestureEnded();
    EXPECT_EQ(controller->displayCount(), frames + 1);
    EXPECT_FALSE(manager.isProcessing());
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {0, 255, 0}, 2)) << "the frame shows the new value";
    layer->endFiltering();
}

// The document's "mirrorView" switch reaches the canvas as a request on the document's centre.
TEST_F(CanvasControllerTest, MirrorRequestsMirrorTheCanvas)
{
    showWhiteDocument();
    // False comes second so that there is a mirrored canvas to turn back.
    for (const bool mirrored : {true, false}) {
        post(TavCanvasRequests::TavCanvasMirrorRequest, {{"mirror", mirrored}});
        EXPECT_EQ(document->canvas->mirror(), mirrored);
    }
}

// The document's zoom commands (and the refit after a whole-document step) reach the canvas as requests.
TEST_F(CanvasControllerTest, ZoomRequestsFitAndFillTheView)
{
    showWhiteDocument();
    auto& canvas = *document->canvas;
    // The direct calls supply the two reference scales that the requests must reproduce.
    canvas.scaleToFill();
    const double filled = canvas.imageScaleInCanvasSpace().width;
    canvas.scaleToFit();
    const double fitted = canvas.imageScaleInCanvasSpace().width;
    // If filling and fitting gave the same scale, the checks below could not tell one request from
    // the other.
    ASSERT_NE(filled, fitted);
    // Moves the canvas away from both scales, so the first request has something to change.
    canvas.scaleTo(3);
    post(TavCanvasRequests::TavCanvasScaleToFitRequest);
    EXPECT_DOUBLE_EQ(canvas.imageScaleInCanvasSpace().width, fitted);
    post(TavCanvasRequests::TavCanvasScaleToFillRequest);
    EXPECT_DOUBLE_EQ(canvas.imageScaleInCanvasSpace().width, filled);
}

TEST_F(CanvasControllerTest, ProcessingWaitsUntilThePanHasEnded)
{
    showWhiteDocument();
    post(TavCanvas::TavCanvasTransformDidStartChanging);
    EXPECT_TRUE(controller->fastLoQualityDisplay());
    const int frames = controller->displayCount();
    // Raises the process flag in the middle of the pan; it must survive the ticks that follow.
    controller->asyncDirtyRefresh();
    // Three ticks bring a single frame: once the fast display has drawn what there is, the later
    // ticks have nothing to add.
    for (int i = 0; i < 3; ++i) controller->displayLinkCallback();
    EXPECT_TRUE(controller->process()) << "no processing during the pan";
    // The fast display shows what is there, coarsest level first.
    EXPECT_EQ(controller->displayCount(), frames + 1);
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {255, 255, 255}, 1));

    // The end of the pan switches the fast display off at once, but the canvas move itself is
    // ended later, by the frame that follows the pass. transformEndsAfterRefresh() holds that debt
    // until then.
    post(TavCanvas::TavCanvasTransformDidEndChanging);
    EXPECT_FALSE(controller->fastLoQualityDisplay());
    EXPECT_TRUE(controller->transformEndsAfterRefresh());
    controller->displayLinkCallback();
    EXPECT_FALSE(controller->process()) << "the first tick after the pan processes";
    while (TavProcessingManager::sharedInstance().isProcessing()) QCoreApplication::processEvents();
    controller->displayLinkCallback();
    EXPECT_FALSE(controller->transformEndsAfterRefresh());
    // Checked on the shared manager, since a move left open there would hold up more than this
    // canvas.
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isCanvasMoving());
}

// A canvas closed in the middle of a pan, or before the frame that ends it, leaves no canvas move
// behind to refuse the next gesture.
TEST_F(CanvasControllerTest, CleanupEndsTheCanvasMoveItStarted)
{
    // The first round closes the canvas with the pan still going on, the second after its end but
    // before the closing frame. The move is still open in both, as the ASSERT below confirms, so
    // cleanup() has to end it itself.
    for (const bool panEnded : {false, true}) {
        showWhiteDocument();
        post(TavCanvas::TavCanvasTransformDidStartChanging);
        if (panEnded) post(TavCanvas::TavCanvasTransformDidEndChanging);
        ASSERT_TRUE(TavProcessingManager::sharedInstance().isCanvasMoving());
        controller->cleanup();
        EXPECT_FALSE(TavProcessingManager::sharedInstance().isCanvasMoving()) << panEnded;
        EXPECT_TRUE(TavProcessingManager::sharedInstance().canStartNewGesture()) << panEnded;
    }
}

TEST_F(CanvasControllerTest, TransformChangesSetTheLevelAndABurstEndsAfterItsLastChange)
{
    // No tick runs while the clock advances, so the state stays as the timers leave it.
    showWhiteDocument(false);
    // Draws once so that the state left by showing the document is not taken for the result of the
    // zoom.
    controller->syncFullRefresh();
    ASSERT_FALSE(controller->transformEndsAfterRefresh());
    // A change without start and end notifications, as a wheel zoom makes them.
    const auto zoomTo = [this](double zoom) {
        const QTransform t = QTransform::fromScale(zoom, zoom);
        document->canvas->setCanvasTransformDOC(t);
        document->canvas->setCanvasTransform(t);
    };
    // 0.4 lies between 0.32 and 0.64, hence level 2; 0.1 is below 0.16, hence level 4. The level
    // changes at once and does not wait for the end of the burst.
    zoomTo(0.4);
    EXPECT_EQ(document->image->mipmapLevel(), 2);
    clock->advance(0.15);
    zoomTo(0.1);
    EXPECT_EQ(document->image->mipmapLevel(), 4);
    // Now 0.30 s after the first change but 0.15 s after the second. A timer that was not
    // restarted would have fired already. The next 0.06 s bring it to 0.21 s after the last
    // change.
    clock->advance(0.15);
    EXPECT_FALSE(controller->transformEndsAfterRefresh()) << "0.2 s after the last change, not the first";
    clock->advance(0.06);
    EXPECT_TRUE(controller->transformEndsAfterRefresh());
    // The end of the burst asks for a full refresh, which stays pending here for want of a tick.
    EXPECT_EQ(controller->refresh(), 2);
}

TEST_F(CanvasControllerTest, StrokeIsShownThenCommittedInTheSameTurn)
{
    showWhiteDocument();
    const int frames = controller->displayCount();
    // No tick and no event processing follow: the frame is drawn inside the post.
    post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", false}});
    EXPECT_EQ(controller->displayCount(), frames + 1) << "shown at once";
    EXPECT_TRUE(host->commitsAfterFrames.isEmpty());
    post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", true}});
    // The count noted by the host already includes the frame of this second dab, so the display
    // came before the commit. The other order would have recorded frames + 1.
    EXPECT_EQ(host->commitsAfterFrames, QList<int>{frames + 2}) << "committed right after its display";
    EXPECT_FALSE(controller->blitAfterRefresh());
}

TEST_F(CanvasControllerTest, SmoothedStrokesRefreshFully)
{
    showWhiteDocument();
    struct Case {
        int mode;
        double value;
        int refresh;
    };
    // Shown by a disabled controller, whose state stays as the request left it.
    controller->setEnabled(false);
    // Of these modes, 2 and 3 ask for a full refresh, and only with a value other than 0. Mode 2
    // with 0 falls back to a dirty refresh, state 1, as modes 1 and 6 do.
    for (const Case& c : {Case{1, 0.5, 1}, Case{2, 0.5, 2}, Case{3, 0.5, 2}, Case{2, 0, 1}, Case{6, 0.5, 1}}) {
        host->smoothingMode = c.mode;
        host->smoothingValue = c.value;
        // Enabled for one tick, the controller draws off what the previous case asked for, so each
        // case starts from state 0.
        controller->setEnabled(true);
        controller->displayLinkCallback();
        controller->setEnabled(false);
        ASSERT_EQ(controller->refresh(), 0);
        post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", false}});
        EXPECT_EQ(controller->refresh(), c.refresh) << c.mode << " " << c.value;
    }
}

TEST_F(CanvasControllerTest, StrokeThatCannotBeShownIsStillCommittedByTheEndOfTheTick)
{
    showWhiteDocument();
    const int frames = controller->displayCount();
    // Keeps the controller from drawing while the stroke arrives. It has to be paired with
    // startRefreshing(), or later frames would be held back too.
    TavProcessingManager::sharedInstance().stopRefreshing();
    post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", true}});
    TavProcessingManager::sharedInstance().startRefreshing();
    EXPECT_EQ(controller->displayCount(), frames);
    // The commit is recorded with the unchanged frame count: it went ahead without a display, so
    // the stroke is not lost.
    EXPECT_EQ(host->commitsAfterFrames, QList<int>{frames});
}

// Two layers, the lower active with a drawable; a smoothed stroke ends while a processing pass
// runs, so its commit is left pending.
class PendingCommitTest : public CanvasControllerTest {
protected:
    // The base set-up is followed by a document shown with this fixture's own manager, so that its
    // busy switch decides what the controller takes for a running pass. busy goes up last, after
    // the first full refresh and the drawable are in place; a stroke posted from then on cannot be
    // finished.
    void SetUp() override
    {
        CanvasControllerTest::SetUp();
        showDocument({1000, 800}, true, manager);
        lower = addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
        upper = addLayer({0, 0, 1000, 800}, {0, 0, 0, 0});
        host = std::make_shared<RecordingStrokeHost>(controller.get());
        // Mode 2 with a value above 0 makes the stroke ask for a full refresh.
        host->smoothingMode = 2;
        host->smoothingValue = 0.5;
        controller->setStrokeHost(host);
        refreshFully();
        // The lower layer has to be the active one, or the session would not report its drawable
        // as the active drawable.
        document->image->layers().activateMerger(lower);
        lower->addDrawableWithModeAndClass(2, &PlainDrawable::newDrawable);
        drawable = document->image->sessions().activeDrawable();
        ASSERT_TRUE(drawable);
        manager->busy = true;
        post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", true}});
        ASSERT_TRUE(controller->blitAfterRefresh()) << "pending while the pass runs";
    }
    void TearDown() override
    {
        // Ends the pretended pass before the base takes the document down.
        manager->busy = false;
        CanvasControllerTest::TearDown();
    }

    // Created with the fixture object, so it exists when SetUp() passes it on.
    std::shared_ptr<SwitchableProcessing> manager = std::make_shared<SwitchableProcessing>();
    std::shared_ptr<TavLayer3> lower, upper;
    std::shared_ptr<TavDrawable3> drawable;
};

TEST_F(PendingCommitTest, CommitRunsInItsDrawableBeforeTheImageLetsItGo)
{
    // Each entry is one way for the image to part from the drawable, named for the failure
    // message. The pending commit has to run inside each call, as the pass never ends here and no
    // tick comes to help.
    const std::vector<std::pair<const char*, std::function<void()>>> departures = {
        {"another active layer", [this] { document->image->layers().activateMerger(upper); }},
        {"drawable detached", [this] { document->image->sessions().detachDrawable(); }},
        {"drawable deleted", [this] { document->image->deleteDrawableIfExists(); }},
        {"tool changed", [] { TavNotificationCenter::defaultCenter()->postNotificationName(TLCanvas2Controller::TavActiveToolDidChange); }},
        {"document saved or closed", [this] { document->image->commitPendingStroke(); }},
    };
    for (const auto& [what, depart] : departures) {
        SCOPED_TRACE(what);
        // An earlier departure may have left another layer active or no drawable at all. This puts
        // the lower layer back with a new drawable before the next one is tried.
        if (document->image->sessions().activeDrawable() != drawable) {
            document->image->layers().activateMerger(lower);
            document->image->sessions().cleanupDetachedDrawable();
            lower->addDrawableWithModeAndClass(2, &PlainDrawable::newDrawable);
            drawable = document->image->sessions().activeDrawable();
        }
        // The previous commit lowered the flag. With the manager still busy, a new stroke leaves
        // its commit pending again.
        if (!controller->blitAfterRefresh()) post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", true}});
        host->committedInto.clear();
        depart();
        // The host notes the drawable that is active when it is called. One entry equal to the
        // stroke's drawable therefore proves both that the commit ran once and that it ran before
        // the image let go.
        EXPECT_EQ(host->committedInto, QList<std::shared_ptr<TavDrawable3>>{drawable});
        EXPECT_FALSE(controller->blitAfterRefresh());
    }
}

TEST_F(PendingCommitTest, LaterDabsKeepThePendingCommitAndTheTickRunsIt)
{
    // A dab without "blit" must not lower the flag that the earlier one raised.
    post(TLCanvas2Controller::TavStrokeDidDraw, {{"blit", false}});
    EXPECT_TRUE(controller->blitAfterRefresh());
    manager->busy = false;
    // A tick that only starts processing still commits.
    controller->asyncDirtyRefresh();
    clock->advance(0.02);
    // The commit reaches the drawable although that tick was spent on starting a pass.
    EXPECT_EQ(host->committedInto, QList<std::shared_ptr<TavDrawable3>>{drawable});
}

TEST_F(PendingCommitTest, NeverCommitsIntoAnotherDrawable)
{
    // Swapped behind the image's back: the stroke's drawable is gone.
    lower->deleteDrawable();
    lower->addDrawableWithModeAndClass(2, &PlainDrawable::newDrawable);
    ASSERT_NE(document->image->sessions().activeDrawable(), drawable);
    manager->busy = false;
    controller->displayLinkCallback();
    // The tick finds another drawable in place and drops the commit: the flag goes down and the
    // host is not called.
    EXPECT_TRUE(host->committedInto.isEmpty());
    EXPECT_FALSE(controller->blitAfterRefresh());
}

TEST_F(CanvasControllerTest, AntsStartOverWithoutASelectionAndHideWhileALayerIsModified)
{
    showWhiteDocument();
    const int frames = controller->displayCount();
    // Long enough for three steps of the ants at 0.1 s each, so an index of 0 means that they are
    // held at the start.
    clock->advance(0.35);
    EXPECT_EQ(controller->marchingAntsIndex(), 0);
    EXPECT_EQ(controller->displayCount(), frames) << "no selection: the ants ask for no frames";
    post(TavCanvas::TavLayerDidStartModifying);
    EXPECT_TRUE(controller->hideMarchingAnts());
    post(TavCanvas::TavLayerDidEndModifying);
    EXPECT_FALSE(controller->hideMarchingAnts());
}

// A rectangle selection shows black and white dashes along its border at 100 %; each tick of the
// ants timer moves the dashes on by one pixel.
TEST_F(CanvasControllerTest, SelectionBorderShowsMarchingDashes)
{
    showWhiteDocument();
    document->canvas->scaleTo(1);
    document->image->selectable()->selectRectangleBlurCorners(TavRect(420, 350, 160, 100), 0, 0);
    refreshFully();
    // Reads the red channel along the upper border, which is enough to tell black from white. The
    // span from x 430 to 570 stays 10 clear of the corners at 420 and 580, so the side borders do
    // not get into the row.
    const auto borderRow = [&] {
        const QImage frame = grab();
        const TavPoint left = viewPointOf(TavPoint(430, 350));
        const TavPoint right = viewPointOf(TavPoint(570, 350));
        // The dots sit on the pixel edge: the row they land in is the one with black in it.
        std::vector<int> best;
        for (const int y : {int(std::round(left.y)) - 1, int(std::round(left.y))}) {
            std::vector<int> row;
            for (int x = int(left.x); x < int(right.x); ++x) row.push_back(pixelAt(frame, x, y).r);
            if (std::count(row.begin(), row.end(), 0) > std::count(best.begin(), best.end(), 0)) best = row;
        }
        return best;
    };
    const std::vector<int> before = borderRow();
    const int black = int(std::count(before.begin(), before.end(), 0));
    const int white = int(std::count(before.begin(), before.end(), 255));
    // Each pixel is pure black or pure white, with no grey between them.
    EXPECT_EQ(black + white, int(before.size()));
    // The row need not hold whole periods. About 140 pixels make 17 periods of eight and a part of
    // one, so the two counts may differ a little.
    EXPECT_NEAR(black, white, 8);

    const int index = controller->marchingAntsIndex();
    // One step of the ants timer. The refresh after it draws the new index, so that the next grab
    // shows it.
    clock->advance(0.1);
    controller->syncFullRefresh();
    ASSERT_EQ(controller->marchingAntsIndex(), index + 1);
    const std::vector<int> after = borderRow();
    int shifted = 0;
    // A step moves the pattern right by one, so each pixel must equal its left neighbour from
    // before. The first pixel has no such neighbour, which is why the count starts at 1 and size -
    // 1 matches are expected.
    for (size_t x = 1; x < after.size(); ++x) shifted += after[x] == before[x - 1];
    EXPECT_EQ(shifted, int(after.size()) - 1);
    // Rules out a row of one colour, which would pass the shift check as well.
    EXPECT_NE(after, before);
}

TEST_F(CanvasControllerTest, WithoutATickSourceSynchronousRefreshesStillDraw)
{
    showWhiteDocument(false);
    EXPECT_FALSE(controller->hasTickSource());
    const int frames = controller->displayCount();
    // Draws within the call, whereas fullRefresh() below only leaves a request for a tick, and
    // none comes in the second that follows.
    controller->syncDirtyRefresh();
    EXPECT_EQ(controller->displayCount(), frames + 1);
    controller->fullRefresh();
    clock->advance(1);
    EXPECT_EQ(controller->displayCount(), frames + 1) << "no tick runs";
}

TEST_F(CanvasControllerTest, FirstFrameHandlerRunsOnceAfterTheFirstFrame)
{
    showWhiteDocument(false);
    // A second dock of the same document, shown but not yet enabled: no frame so far.
    const auto second = TLCanvas2Controller::createWithDocumentCenter(document->center, nullptr, false);
    int calls = 0;
    // The handler writes to a local by reference, so it may not be run after this test returns.
    second->setFirstFrameHandler([&calls] { ++calls; });
    second->view()->resize(400, 300);
    second->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second->view()));
    clock->advance(0.25);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "nothing drawn yet";
    // Being enabled does not draw by itself; the frame, and with it the handler, comes from the
    // synchronous refresh.
    second->setEnabled(true);
    second->syncFullRefresh();
    ASSERT_EQ(second->displayCount(), 1);
    EXPECT_EQ(calls, 1);
    second->syncFullRefresh();
    EXPECT_EQ(calls, 1) << "once only";
    int lateCalls = 0;
    // Set after the first frame, the handler is called inside the setter, so a late caller does
    // not wait for an event that has passed.
    second->setFirstFrameHandler([&lateCalls] { ++lateCalls; });
    EXPECT_EQ(lateCalls, 1) << "a frame was drawn already: at once";
    // This controller was made here and shares the document's centre with the fixture's own, so
    // the test ends it itself.
    second->cleanup();
}

}  // namespace
