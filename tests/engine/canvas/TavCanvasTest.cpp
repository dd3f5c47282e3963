/*
 * Checks a canvas model against hand-computed geometry, against the commands it passes to a touch
 * controller and against the notifications it posts. The geometry tests place a picture with a
 * known pivot, scale and angle, then compare the conversions between document, view and OpenGL
 * space. The canvas finds its image and notification centre through the shared document
 * controller, a process-wide slot that a test fills by installing a document and the fixture
 * empties again. Deferred refreshes run on the main loop, so their test turns that loop itself and
 * follows progress by breadcrumbs.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavCanvasTouchControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "platform/TavBreadcrumbs.h"
#include "tests/engine/canvas/CanvasTestDocument.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Radians in one degree, since rotateRadians() and canvasAngle() both work in radians.
constexpr double kDegree = std::numbers::pi / 180;

// The transforms the touch controller computes: document point p goes to P + s R(angle) (p - C)
// in OpenGL space, and to (X, H - Y) of that in view space.
void placePicture(TavCanvas& canvas, TavPoint pivot, TavPoint screenPivot, double scale, double angle, double viewHeight)
{
    // QTransform puts each new operation in front of the earlier ones, so a point meets these
    // calls from the last to the first: pivot to the origin, scale, rotate, then out to the screen
    // pivot. In another order the pivot would no longer land on screenPivot.
    QTransform gl;
    gl.translate(screenPivot.x, screenPivot.y);
    gl.rotateRadians(angle);
    gl.scale(scale, scale);
    gl.translate(-pivot.x, -pivot.y);
    // Qt multiplies row vectors, so the left factor acts first and the flip y' = viewHeight - y
    // acts on the finished OpenGL point. With a height of 600, OpenGL y 372 becomes view y 228.
    canvas.setCanvasTransformDOC(gl * QTransform(1, 0, 0, -1, 0, viewHeight));
    // Setting this transform posts a change notification while setting the other posts nothing, so
    // with this order an observer finds both transforms in place.
    canvas.setCanvasTransform(gl);
}

// Stands in for the touch controller and logs what the canvas asks of it. The constructor flag
// fixes what the bool commands return, and with that whether the canvas has to use its own
// fallback.
class RecordingTouchController : public TavCanvasTouchControllerInterface {
public:
    explicit RecordingTouchController(bool answers) : m_answers(answers) {}
    QStringList calls;
    QList<float> zooms;

    // There is no result to give back here, so the call is logged the same way in both modes and
    // without the "asked" prefix.
    void scaleTo(float zoom) override
    {
        calls << "scaleTo";
        zooms << zoom;
    }
    bool scaleToFit() override { return record("scaleToFit"); }
    bool scaleToFill() override { return record("scaleToFill"); }
    bool zoomIn() override { return record("zoomIn"); }
    bool switchToOrFromZoom100() override { return record("switchToOrFromZoom100"); }
    bool switchToOrFromZoomFit() override { return record("switchToOrFromZoomFit"); }
    bool switchToOrFromZoomFill() override { return record("switchToOrFromZoomFill"); }
    bool mirror() override { return record("mirror"); }
    // The argument goes into the logged text, so that a test can tell allowing from forbidding.
    bool allowSmallZoom(bool allow) override { return record(allow ? "allowSmallZoom YES" : "allowSmallZoom NO"); }

private:
    // A controller that does not answer a command never runs it: it only shows it was asked.
    bool record(const char* call)
    {
        // The prefix keeps a declined command apart from a handled one in the same list, which
        // lets a single comparison check both the request and the fallback that follows it.
        calls << (m_answers ? QString(call) : QStringLiteral("asked ") + call);
        return m_answers;
    }
    bool m_answers;
};

// Reports work in progress without end, so that a deferred refresh never finds its moment and has
// to use up its retries.
class NeverEndingProcessing : public TavProcessingManager {
public:
    bool isProcessing() const override { return true; }
};

// Runs main-loop turns until the predicate holds (at most the given number).
template<class Predicate>
void runMainLoopUntil(Predicate done, int maxTurns)
{
    // The predicate is tested before each turn, so no events run if it already holds. Running out
    // of turns is not reported: the caller must check the outcome itself.
    for (int turn = 0; turn < maxTurns && !done(); ++turn) QCoreApplication::processEvents();
}

// Resets the process-wide state the tests touch, so that neither a document nor a breadcrumb
// observer carries over into the next test.
class CanvasTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        // An observer may capture locals of the test body by reference, and must not be called
        // once they are gone.
        TavBreadcrumbs::setObserver({});
    }
};

// Compares each axis on its own with a non-fatal check, so a failure shows both coordinates and
// the test goes on.
void expectPointNear(const TavPoint& actual, const TavPoint& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(CanvasTest, TransformsPlaceThePictureInViewAndOpenGLSpace)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    placePicture(canvas, {500, 400}, {400, 300}, 0.72, 0, 600);

    // Document y grows down, view y grows up, OpenGL y grows down again.
    expectPointNear(canvas.convertPointFromDocumentSpace({500, 400}), {400, 300});
    // 100 document points at scale 0.72 are 72 view points, subtracted because the view's y axis
    // points up.
    expectPointNear(canvas.convertPointFromDocumentSpace({500, 500}), {400, 300 - 72});
    expectPointNear(canvas.convertPointFromDocumentSpaceToOpenGL({500, 500}), {400, 300 + 72});
    // Document (0, 0) lies 500 left of and 400 above the pivot: 500 * 0.72 = 360 and 400 * 0.72 =
    // 288, giving view point (40, 588).
    expectPointNear(canvas.imageOriginInCanvasSpace(), {400 - 360, 300 + 288});
    // Document y 923 is below the 800-high picture, so the round trip also shows that conversions
    // do not clamp to the image.
    expectPointNear(canvas.convertPointToDocumentSpace(canvas.convertPointFromDocumentSpace({17, 923})), {17, 923}, 1e-9);
    // Vectors take the scale and the flip but not the translation; otherwise the screen pivot
    // would leak into the result.
    expectPointNear(canvas.convertVectorFromDocumentSpace({100, 100}), {72, -72});
    expectPointNear(canvas.convertVectorToDocumentSpace({72, -72}), {100, 100}, 1e-9);
    expectPointNear(canvas.convertVectorFromDocumentSpaceToOpenGL({100, 100}), {72, 72});
    EXPECT_FLOAT_EQ(canvas.convertDistanceFromDocumentSpace(100), 72.0f);
    // Sizes stay positive in spite of the flipped y axis: 72 / 0.72 = 100 and 144 / 0.72 = 200.
    const TavSize size = canvas.convertSizeToDocumentSpace({72, 144});
    EXPECT_NEAR(size.width, 100, 1e-9);
    EXPECT_NEAR(size.height, 200, 1e-9);
    const QList<TavPoint> points = canvas.convertRectPointsFromDocumentSpaceToOpenGL({{500, 400}, {600, 400}});
    ASSERT_EQ(points.size(), 2);
    expectPointNear(points[1], {472, 300});
    // The list form must agree exactly with the single-point form, so this is compared without a
    // tolerance.
    EXPECT_EQ(canvas.convertRectPointsFromDocumentSpace({{500, 400}}).value(0), canvas.convertPointFromDocumentSpace({500, 400}));

    // The flip between Qt's widget space and view space is its own inverse.
    EXPECT_EQ(TavCanvas::viewPointFromWidgetPoint({10, 20}, 600), TavPoint(10, 580));
    EXPECT_EQ(TavCanvas::viewPointFromWidgetPoint(TavCanvas::viewPointFromWidgetPoint({10, 20}, 600), 600), TavPoint(10, 20));
}

TEST_F(CanvasTest, MirrorFlipsThePictureInsideTheActiveImageWidth)
{
    const auto document = CanvasTestDocument::install(TavSize(1000, 800));
    TavCanvas& canvas = *document->canvas;
    placePicture(canvas, {500, 400}, {400, 300}, 0.5, 20 * kDegree, 600);
    // Both edges are taken before mirroring, because they serve as the expected places of the
    // opposite edges afterwards.
    const TavPoint unmirroredRightEdge = canvas.convertPointFromDocumentSpace({1000, 123});
    const TavPoint unmirroredLeftEdgeGL = canvas.convertPointFromDocumentSpaceToOpenGL({0, 123});

    canvas.setMirror(true);
    // Mirroring sends document x to 1000 - x before the canvas transform, so x 0 lands where x
    // 1000 was. The 20 degree turn shows that the flip happens in the picture's own axes and not
    // in those of the screen.
    expectPointNear(canvas.convertPointFromDocumentSpace({0, 123}), unmirroredRightEdge);
    expectPointNear(canvas.convertPointFromDocumentSpaceToOpenGL({1000, 123}), unmirroredLeftEdgeGL);
    // The inverse has to undo the mirror as well, or this point would come back as x 1000.
    expectPointNear(canvas.convertPointToDocumentSpace(unmirroredRightEdge), {0, 123}, 1e-9);
    EXPECT_EQ(canvas.documentSpaceToScreenSpaceTransform(), canvas.mirroredCanvasTransformDOC());
    // The angle is that of the stored transform; the zoom is the same either way.
    EXPECT_FLOAT_EQ(canvas.canvasAngle(), float(20 * kDegree));
    EXPECT_FLOAT_EQ(canvas.canvasZoom(), 0.5f * float(canvas.scaleFactor()));

    // Without an active image there is no width to flip in.
    document->image = nullptr;
    // The flag survives the loss of the image and only its effect goes: x 1000 is back on the
    // unmirrored right edge.
    EXPECT_TRUE(canvas.mirror());
    expectPointNear(canvas.convertPointFromDocumentSpace({1000, 123}), unmirroredRightEdge);
}

TEST_F(CanvasTest, RotationGrowsBoundingBoxesAndNotTheImageScale)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    placePicture(canvas, {0, 0}, {400, 300}, 2, 45 * kDegree, 600);

    // Each component is the zoom times the cosine of the angle, 2 * 0.7071 = 1.414, and not the
    // zoom of 2. Use canvasZoom() where the turn must not matter.
    const TavSize scale = canvas.imageScaleInCanvasSpace();
    EXPECT_NEAR(scale.width, 2 * 0.70710678, 1e-6);
    EXPECT_NEAR(scale.height, 2 * 0.70710678, 1e-6);
    // The square of 100 becomes one with sides of 200, and standing on its corner it needs a box
    // as wide as its diagonal, 282.84.
    const TavRect box = canvas.convertRectFromDocumentSpace({0, 0, 100, 100});
    EXPECT_NEAR(box.size.width, 200 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(box.size.height, 200 * std::sqrt(2.0), 1e-6);
    // Back again: the box of the box.
    const TavRect back = canvas.convertRectToDocumentSpace(box);
    // The box of 282.84 shrinks to 141.42 and is boxed once more after turning: 141.42 * 1.4142 =
    // 200, twice the original side. Rectangles therefore do not survive a round trip under
    // rotation.
    EXPECT_NEAR(back.size.width, 200, 1e-6);
    // A null rectangle has to stay null and not turn into an empty one at some converted position.
    EXPECT_TRUE(canvas.convertRectFromDocumentSpace(TavRect::null()).isNull());
}

TEST_F(CanvasTest, ZoomCountsDevicePixelsAndAngleIgnoresTheMirror)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    struct Case {
        double scaleFactor;
        double pointsPerPixel;
    };
    // Zoom is view points per document point times the scale factor: 1 * 1 and 0.5 * 2 both give
    // 1, one picture pixel on one device pixel.
    for (const Case c : {Case{1, 1}, Case{2, 0.5}}) {
        canvas.setScaleFactor(c.scaleFactor);
        placePicture(canvas, {0, 0}, {0, 0}, c.pointsPerPixel, 30 * kDegree, 600);
        EXPECT_FLOAT_EQ(canvas.canvasZoom(), 1.0f) << c.scaleFactor;
    }
    canvas.setMirror(true);
    EXPECT_FLOAT_EQ(canvas.canvasAngle(), float(30 * kDegree));
    // The mirror negates the first matrix row, so reading the angle from the mirrored matrix gives
    // 30 - 180 = -150 degrees. canvasAngle() must use the stored transform to avoid this.
    EXPECT_NEAR(std::atan2(canvas.mirroredCanvasTransform().m12(), canvas.mirroredCanvasTransform().m11()), -150 * kDegree, 1e-9);
}

TEST_F(CanvasTest, ScreenCentreAndSnappedPointsRoundHalvesAwayFromZero)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    // The screen centre is half of this size, here (50, 50); no view is attached in this test.
    canvas.setOpenGLSize({100, 100});
    // The view centre (50, 50) shows document (-0.5, 0.5).
    canvas.setCanvasTransformDOC(QTransform::fromTranslate(50.5, 49.5));
    EXPECT_EQ(canvas.screenCenterInDocumentSpace(), TavPoint(-1, 1));
    // Halves go outward on both sides of zero; rounding with floor(x + 0.5) would turn -2.5 into
    // -2.
    EXPECT_EQ(TavCanvas::snapPoint({2.5, -2.5}), TavPoint(3, -3));
    EXPECT_EQ(TavCanvas::snapPoint({2.49, -0.2}), TavPoint(2, -0));
}

TEST_F(CanvasTest, CanvasRectsFollowTheDisplayViewSize)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    // With no view attached the size is zero.
    EXPECT_EQ(canvas.canvasSize(), TavSize::zero());
    QWidget view;
    view.resize(800, 600);
    canvas.setCanvasView(&view);
    placePicture(canvas, {500, 400}, {400, 300}, 2, 0, 600);
    EXPECT_EQ(canvas.canvasSize(), TavSize(800, 600));
    // At scale 2 the 800 x 600 view covers 400 x 300 document points around (500, 400), so it
    // starts at (500 - 200, 400 - 150).
    EXPECT_EQ(canvas.canvasRectInDocumentSpace(), TavRect(300, 250, 400, 300));
    // The bigger rectangle adds one whole visible rectangle on each side, which triples both
    // dimensions. It is not cut to the picture, hence the negative origin.
    EXPECT_EQ(canvas.biggerCanvasRectInDocumentSpace(), TavRect(-100, -50, 1200, 900));
}

TEST_F(CanvasTest, ScreenResolutionFallsBackTo72PointsPerInch)
{
    struct Case {
        double pixelsWide;
        double millimetres;
        double scaleFactor;
        double expected;
    };
    // The result is device pixels per inch: width * scale factor / millimetres * 25.4, about 96
    // for the first row. If the physical width or the density is unusable, it falls back to 72
    // times the scale factor, hence 144 in the fourth row.
    const Case cases[] = {
        {1280, 338.7, 1, 1280 / 338.7 * 25.4},
        {1280, 338.7, 2, 2560 / 338.7 * 25.4},
        {1280, 0, 1, 72},         // no physical size
        {1280, 1, 2, 144},        // not above 1 mm
        {100000, 20, 1, 72},      // implausibly dense
        {10, 338.7, 1, 72},       // implausibly sparse
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TavCanvas::screenResolutionForScreen(c.pixelsWide, c.millimetres, c.scaleFactor), c.expected, 1e-9)
            << c.pixelsWide << " px, " << c.millimetres << " mm";
    }
    // The virtual X server reports 96 dots per inch, rounded to whole millimetres.
    EXPECT_NEAR(TavCanvas::create()->screenResolution(), 95.9, 0.15);
}

TEST_F(CanvasTest, PrintSizeAsksForTheScreenOverImageResolution)
{
    const auto document = CanvasTestDocument::install();
    const auto controller = std::make_shared<RecordingTouchController>(true);
    document->canvas->setCanvasTouchController(controller);
    document->canvas->scaleToPrintSize();
    ASSERT_EQ(controller->zooms.size(), 1);
    // The installed image has a resolution of 72, so a 96 dpi screen asks for a zoom of about
    // 1.33.
    EXPECT_FLOAT_EQ(controller->zooms[0], float(document->canvas->screenResolution() / 72));

    // Without an image there is no resolution to divide by, so the controller must not be asked at
    // all.
    document->image = nullptr;
    controller->zooms.clear();
    document->canvas->scaleToPrintSize();
    EXPECT_TRUE(controller->zooms.isEmpty());
}

TEST_F(CanvasTest, ViewCommandsFallBackWhenTheControllerDoesNotAnswer)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    // Without a controller every command is harmless.
    canvas.switchToOrFromZoom100();
    canvas.zoomIn();

    const auto silent = std::make_shared<RecordingTouchController>(false);
    canvas.setCanvasTouchController(silent);
    canvas.scaleTo100Percent();
    canvas.switchToOrFromZoom100();
    canvas.switchToOrFromZoomFit();
    canvas.switchToOrFromZoomFill();
    canvas.setMirror(true);
    // Each declined toggle is followed by its plain command: 100 percent by scaleTo, fit by
    // scaleToFit, fill by scaleToFill. The first scaleTo comes from the direct call and has no
    // request before it.
    EXPECT_EQ(silent->calls, QStringList({"scaleTo", "asked switchToOrFromZoom100", "scaleTo", "asked switchToOrFromZoomFit",
                                          "asked scaleToFit", "asked switchToOrFromZoomFill", "asked scaleToFill", "asked mirror"}));
    EXPECT_EQ(silent->zooms, QList<float>({1.0f, 1.0f}));
    // The mirror flag is the canvas's own state and changes even if the controller declines the
    // command.
    EXPECT_TRUE(canvas.mirror());

    const auto answering = std::make_shared<RecordingTouchController>(true);
    canvas.setCanvasTouchController(answering);
    canvas.switchToOrFromZoom100();
    canvas.switchToOrFromZoomFit();
    canvas.scaleToFill();
    canvas.zoomIn();
    canvas.allowSmallZoom(true);
    canvas.setMirror(false);
    // An answered command must not run its fallback too, or the view would be moved twice; the
    // list therefore holds one entry per call.
    EXPECT_EQ(answering->calls, QStringList({"switchToOrFromZoom100", "switchToOrFromZoomFit", "scaleToFill", "zoomIn",
                                             "allowSmallZoom YES", "mirror"}));
    EXPECT_FALSE(canvas.mirror());
}

TEST_F(CanvasTest, EachRequestPostsItsNotificationOnItsCentre)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    const QString doc = QStringLiteral("document");
    // Builds the expected refresh request. Both flags are part of the dictionary, so a full
    // request cannot pass for a partial one.
    const auto refresh = [&](bool full, bool sync) {
        return PostedNotification{doc, "TavCanvasRefreshRequest", {{"full", full}, {"synchronously", sync}}, true};
    };
    // Notifications without a dictionary are told apart from those with an empty one by hasObject.
    const auto plain = [&](const char* name) { return PostedNotification{doc, name, {}, false}; };
    struct Case {
        const char* operation;
        std::function<void()> run;
        QList<PostedNotification> expected;
    };
    // The transform change is the one row expected on the application centre. Updating the content
    // also asks for new thumbnails, while its synchronous form does not.
    const Case cases[] = {
        {"setCanvasTransform", [&] { canvas.setCanvasTransform(QTransform::fromScale(2, 2)); },
         {{"application", "TavCanvasTransformDidChange", {}, false}}},
        {"setCanvasTransformDOC", [&] { canvas.setCanvasTransformDOC(QTransform::fromScale(2, 2)); }, {}},
        {"startCanvasTransform", [&] { canvas.startCanvasTransform(); }, {plain("TavCanvasTransformDidStartChanging")}},
        {"finishCanvasTransform", [&] { canvas.finishCanvasTransform(); }, {plain("TavCanvasTransformDidEndChanging")}},
        {"startLayerModification", [&] { canvas.startLayerModification(); }, {plain("TavLayerDidStartModifying")}},
        {"layerModified", [&] { canvas.layerModified(); }, {plain("TavLayerDidModify")}},
        {"finishLayerModification", [&] { canvas.finishLayerModification(); }, {plain("TavLayerDidEndModifying")}},
        {"updateCanvasFrame", [&] { canvas.updateCanvasFrame(); },
         {plain("TavCanvasFrameDidChange"), plain("TavCanvasTransformDidStartChanging"), plain("TavCanvasTransformDidEndChanging")}},
        {"updateLayerThumbnails", [&] { canvas.updateLayerThumbnails(); }, {plain("TavLayerThumbnailRefresh")}},
        {"updateCanvasContent", [&] { canvas.updateCanvasContent(); },
         {{doc, "TavCanvasContentDidChange", {{"synchronously", false}}, true}, plain("TavLayerThumbnailRefresh")}},
        {"updateCanvasContentSynchronously", [&] { canvas.updateCanvasContentSynchronously(); },
         {{doc, "TavCanvasContentDidChange", {{"synchronously", true}}, true}}},
        {"refresh", [&] { canvas.refresh(); }, {refresh(false, false)}},
        {"refreshSynchronously", [&] { canvas.refreshSynchronously(); }, {refresh(false, true)}},
        {"fullRefresh", [&] { canvas.fullRefresh(); }, {refresh(true, false)}},
        {"fullRefreshSynchronously", [&] { canvas.fullRefreshSynchronously(); }, {refresh(true, true)}},
    };
    for (const Case& c : cases) {
        // A new recorder for each row keeps earlier posts out of the list.
        NotificationRecorder recorder(document->center);
        c.run();
        // Whole lists are compared, so an extra post or a changed order fails as well.
        EXPECT_EQ(recorder.posted, c.expected) << c.operation;
    }

    // Requests go to the active document, whichever canvas makes them; with none, nowhere.
    const auto other = TavCanvas::create();
    NotificationRecorder recorder(document->center);
    other->refresh();
    EXPECT_EQ(recorder.posted, QList<PostedNotification>({refresh(false, false)}));
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    other->refresh();
    // The count stays at the one request posted before the document was removed.
    EXPECT_EQ(recorder.posted.size(), 1);
}

TEST_F(CanvasTest, DeferredFullRefreshIsQueuedOnceAndGivesUpAfter1000Retries)
{
    const auto document = CanvasTestDocument::install();
    TavCanvas& canvas = *document->canvas;
    QStringList crumbs;
    // Other breadcrumbs are dropped, because the tests below compare the complete list.
    TavBreadcrumbs::setObserver([&](const QString& line) {
        if (line.startsWith("fullRefreshSynchronously")) crumbs << line;
    });
    // Counts the requests that are both full and synchronous, so other posts do not disturb the
    // result.
    const auto fullSyncRefreshes = [](const NotificationRecorder& recorder) {
        return std::count_if(recorder.posted.begin(), recorder.posted.end(), [](const PostedNotification& n) {
            return n.name == "TavCanvasRefreshRequest" && n.object == QVariantMap{{"full", true}, {"synchronously", true}};
        });
    };

    {
        NotificationRecorder recorder(document->center);
        canvas.fullRefreshSynchronouslyAsyncA();
        // The second call finds one already waiting and adds nothing, not even a breadcrumb.
        canvas.fullRefreshSynchronouslyAsyncA();
        EXPECT_EQ(fullSyncRefreshes(recorder), 0);
        runMainLoopUntil([&] { return !canvas.fullRefreshSynchronouslyAsyncWaiting(); }, 100);
        // One more turn gives a second refresh, had it been queued, the chance to show up before
        // the count.
        QCoreApplication::processEvents();
        EXPECT_EQ(fullSyncRefreshes(recorder), 1);
        EXPECT_EQ(crumbs, QStringList({"fullRefreshSynchronouslyAsync2A", "fullRefreshSynchronouslyAsync2 DO"}));
    }
    {
        crumbs.clear();
        NotificationRecorder recorder(document->center);
        canvas.fullRefreshSynchronouslyAsyncB();
        canvas.fullRefreshSynchronouslyAsyncB();
        runMainLoopUntil([&] { return !canvas.fullRefreshSynchronouslyAsyncWaiting(); }, 100);
        EXPECT_EQ(fullSyncRefreshes(recorder), 1);
        // "ok" is the first call and "return" the second, which finds a refresh waiting. "async"
        // follows both, so the first call did no more than queue itself, and the remaining lines
        // come from the main loop.
        EXPECT_EQ(crumbs, QStringList({"fullRefreshSynchronouslyAsyncB ok", "fullRefreshSynchronouslyAsyncB return",
                                       "fullRefreshSynchronouslyAsyncB async", "fullRefreshSynchronouslyAsync2B",
                                       "fullRefreshSynchronouslyAsync2 DO"}));
    }
    {
        crumbs.clear();
        NotificationRecorder recorder(document->center);
        // The canvas now sees processing that never finishes, so each attempt ends in a retry.
        canvas.setProcessingManager(std::make_shared<NeverEndingProcessing>());
        canvas.fullRefreshSynchronouslyAsyncA();
        // The limit of 5000 turns leaves room for 1000 retries but still ends the test if the
        // canvas never gives up.
        runMainLoopUntil([&] { return crumbs.contains("fullRefreshSynchronouslyAsync2 should never happen"); }, 5000);
        EXPECT_EQ(crumbs.count("fullRefreshSynchronouslyAsync2 RETRY 1"), 1000);
        EXPECT_EQ(crumbs.count("fullRefreshSynchronouslyAsync2 RETRY 2"), 1000);
        EXPECT_EQ(crumbs.last(), "fullRefreshSynchronouslyAsync2 should never happen");
        // Giving up resets the counter, so a later request starts with its full number of retries.
        EXPECT_EQ(canvas.fullRefreshSynchronouslyAsyncRetryCount(), 0);
        // After the last retry the refresh is dropped, not forced through during processing.
        EXPECT_EQ(fullSyncRefreshes(recorder), 0);
        // Nothing further is queued.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        EXPECT_EQ(crumbs.last(), "fullRefreshSynchronouslyAsync2 should never happen");
    }
}

}  // namespace
