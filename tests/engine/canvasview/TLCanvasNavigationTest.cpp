/*
 * Drives canvas navigation through zoom, pan, rotation, mirroring, pivots and resizing, and checks
 * what the canvas then shows. The fixture joins a shown 800 x 600 view, a test document and a
 * touch controller. Tests act through navigation commands, hand-made TavEvents or Qt events sent
 * to the view, then read the result back from the canvas's transform, zoom and angle. The scale
 * and angle held by the navigation can differ from those shown, because snapping changes what the
 * canvas displays. Most expected numbers follow from the view size and the document size, so
 * changing either in the fixture means recalculating them.
 */
#include "engine/canvasview/TLCanvasNavigation.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavEvent.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "tests/engine/canvas/CanvasTestDocument.h"
#include "tests/support/TemporarySettings.h"

#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QStyleHints>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace {

// The navigation takes and returns angles in radians while the cases are written in degrees;
// multiplying by this converts one way and dividing converts back.
constexpr float kRadiansPerDegree = float(std::numbers::pi / 180);

// A canvas view of 800 x 600 points inside a shown window, its navigation, and an active
// document of the given size.
class NavigationTest : public ::testing::Test {
protected:
    // Defaults are registered before the view exists, so the view and controller start from known
    // settings. If the window is never exposed, the assertion leaves SetUp before open() and the
    // test body is skipped, so no test runs with a null document.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        window.resize(800, 600);
        view = new TLCanvasView(&window);
        view->setGeometry(0, 0, 800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        open(TavSize(1000, 800));
    }
    // The shared document controller is static and would outlive the fixture, so it is reset here
    // to keep one test's document from reaching the next.
    void TearDown() override { TavDocumentControllerInterface::setSharedDocumentController(nullptr); }

    // May be called again in the middle of a test. It replaces both document and controller, so
    // the navigation state starts afresh, while the window and view stay the same. The view has to
    // be rewired to the new controller at the end, or its events would still go to the previous
    // one.
    void open(TavSize size)
    {
        document = CanvasTestDocument::install(size);
        document->canvas->setCanvasView(view);
        controller = TLCanvasTouchController::create();
        controller->setCanvasView(view);
        document->canvas->setCanvasTouchController(controller);
        view->setTouchDelegate(controller);
    }
    // Fetched anew at each use because open() replaces the controller; a reference kept across
    // open() would belong to the old one.
    TLCanvasNavigation& navigation() { return controller->navigation(); }
    // The zoom the canvas displays, after snapping. navigation().canvasScale() gives the scale
    // before it: after a pinch to 0.98 that is 0.98 while this is 1.
    float zoom() const { return document->canvas->canvasZoom(); }
    // Maps the image's rectangle through the canvas transform into view points. For a rotated
    // picture mapRect gives the upright bounding box, so the edges are those of the box and not of
    // the picture itself.
    TavRect pictureOnScreen() const
    {
        const TavSize size = document->image->size();
        return TavRect::fromQRectF(document->canvas->canvasTransform().mapRect(QRectF(0, 0, size.width, size.height)));
    }
    // Both positions share y = 300, so x minus prevX is the whole movement of the sample; equal
    // values make a sample without movement, as used to begin a gesture.
    std::shared_ptr<TavEvent> gestureSample(unsigned phase, double x, double prevX)
    {
        auto sample = TavEvent::create();
        sample->setPhase(phase);
        sample->setScreenLocation({x, 300});
        sample->setPrevScreenLocation({prevX, 300});
        return sample;
    }

    // The document point shown at a point of the canvas view.
    TavPoint documentPointAt(const QPointF& viewPoint) const
    {
        return TavPoint::fromQPointF(document->canvas->canvasTransform().inverted().map(viewPoint));
    }

    // Members are built in this order and destroyed in reverse: the settings are in place before
    // the window is created, and the fixture lets go of controller and document before the window
    // goes.
    TemporarySettings settings;
    QWidget window;
    // Created with the window as its parent, which deletes it; the fixture must not.
    TLCanvasView* view = nullptr;
    std::shared_ptr<CanvasTestDocument> document;
    std::shared_ptr<TLCanvasTouchController> controller;
};

TEST_F(NavigationTest, ZoomWithinFivePercentOf100ShowsExactly100ButFitAndFillDoNotSnap)
{
    navigation().scaleTo100();
    navigation().magnifyWithTavEvent(gestureSample(TavInputEvent::kPhaseBegan, 400, 400));
    // One point to the left takes the scale from 1 to 0.98. The navigation keeps that value
    // although the canvas shows 1, so a slow pinch can still leave the snapping range.
    navigation().magnifyWithTavEvent(gestureSample(TavInputEvent::kPhaseChanged, 399, 400));
    EXPECT_FLOAT_EQ(navigation().canvasScale(), 0.98f);
    EXPECT_FLOAT_EQ(zoom(), 1.0f) << "a pinch to 98 % shows 100 %";

    // 720 / 750 = 0.96: fit of a wide picture and fill of a square one both take the width.
    open(TavSize(750, 100));
    navigation().scaleToFit();
    EXPECT_NEAR(zoom(), 0.96f, 1e-6);
    open(TavSize(750, 750));
    navigation().scaleToFill();
    EXPECT_NEAR(zoom(), 0.96f, 1e-6);
    open(TavSize(750, 100));
    navigation().scaleToFit();
    // Panning leaves the scale at 0.96, but the view is now updated by a command that snaps, and
    // 0.96 lies within 5 % of 1.
    navigation().offsetBy({10, 0});
    EXPECT_FLOAT_EQ(zoom(), 1.0f) << "a later pan of the same scale snaps";
}

TEST_F(NavigationTest, AnglesWithinThreeDegreesOfUprightShowUpright)
{
    navigation().scaleToFit();
    struct Case {
        float degrees;
        float shown;
    };
    // 362 degrees counts as 2, so whole turns are removed before the comparison. Exactly 3 degrees
    // stays 3: the limit itself is outside the snapping range.
    for (const Case c : {Case{2, 0}, Case{362, 0}, Case{-2.5f, 0}, Case{3, 3}, Case{20, 20}}) {
        navigation().rotateAroundScreenCenterTo(c.degrees * kRadiansPerDegree);
        EXPECT_NEAR(document->canvas->canvasAngle(), c.shown * kRadiansPerDegree, 1e-5) << c.degrees;
    }
}

TEST_F(NavigationTest, ZoomStepsStopAtTheEndsOfTheTable)
{
    open(TavSize(10000, 10000));
    struct Case {
        float from;
        bool in;
        bool smallZoom;
        float to;
    };
    // From 0.03 a step out reaches 0.02, the lowest step without small zooms, and another step out
    // stays there. With small zooms allowed the table goes on below it, so 0.005 steps in to 0.01.
    for (const Case c : {Case{0.03f, false, false, 0.02f}, Case{0.02f, false, false, 0.02f}, Case{0.005f, true, true, 0.01f},
                         Case{0.5f, true, false, 0.66f}, Case{1, false, false, 0.75f}}) {
        // Set for each case before scaling, since the navigation keeps the setting from one case
        // to the next.
        navigation().setAllowSmallZoom(c.smallZoom);
        navigation().scaleTo(c.from);
        // A step is meaningful only from the intended start, so a scale that was limited or
        // snapped on the way ends the test here.
        ASSERT_FLOAT_EQ(zoom(), c.from);
        c.in ? navigation().zoomIn() : navigation().zoomOut();
        EXPECT_FLOAT_EQ(zoom(), c.to) << c.from << (c.in ? " in" : " out");
    }
    // The lookups stop at the table's ends: 640 has no higher step and returns itself, 1000 lies
    // above the table and comes back as 640, and 0.001 rises to 0.02.
    EXPECT_EQ(TLCanvasNavigation::nextSnappedScaleForScale(640), 640);
    EXPECT_EQ(TLCanvasNavigation::nextSnappedScaleForScale(1000), 640);
    EXPECT_EQ(TLCanvasNavigation::previousSnappedScaleForScale(0.001f), 0.02f);
    // Every result is held within the limits: one pixel at most a quarter of the shorter side.
    navigation().scaleTo(640);
    // The shorter side of the view is 600 points, and a quarter of that is 150, so the table's top
    // step of 640 cannot be reached in this view.
    EXPECT_FLOAT_EQ(navigation().canvasScale(), 150);
}

TEST_F(NavigationTest, ZoomStepsGoToTheNextStepFromTheZoomShown)
{
    // Each case holds a function that sets up the starting view, the zoom this view should show,
    // and the zoom expected after one step in or out.
    struct Case {
        std::function<void()> view;
        float shown;
        float in;
        float out;
    };
    const Case cases[] = {
        // 720 / 750: fit shows 96 %, unsnapped.
        {[&] {
             open(TavSize(750, 100));
             navigation().scaleToFit();
         }, 0.96f, 1, 0.75f},
        // A zoom within 5 % of 100 % shows 100 %: the steps leave 100 %, not 97 %.
        {[&] { navigation().scaleTo(0.97f); }, 1, 2, 0.75f},
        {[&] { navigation().scaleTo(1.37f); }, 1.37f, 2, 1},
        {[&] { navigation().scaleTo(0.3f); }, 0.3f, 0.33f, 0.25f},
    };
    for (const Case& c : cases) {
        for (const bool in : {true, false}) {
            // Runs again for each direction, because the step taken before it has already changed
            // the zoom.
            c.view();
            ASSERT_NEAR(zoom(), c.shown, 1e-5);
            in ? navigation().zoomIn() : navigation().zoomOut();
            EXPECT_FLOAT_EQ(zoom(), in ? c.in : c.out) << c.shown << (in ? " in" : " out");
        }
    }
}

TEST_F(NavigationTest, RotationStepsGoToTheNextMultipleOf15Degrees)
{
    navigation().scaleToFit();
    struct Case {
        float from;
        bool right;
        float to;
    };
    // Starting between two multiples moves to the nearest one in the direction of the turn, not by
    // a full 15 degrees: -10 goes right to 0, and 20 goes left to 15. Starting on a multiple moves
    // a whole step.
    for (const Case c : {Case{0, true, 15}, Case{10, true, 15}, Case{-10, true, 0}, Case{0, false, -15}, Case{20, false, 15}}) {
        navigation().rotateAroundScreenCenterTo(c.from * kRadiansPerDegree);
        c.right ? navigation().rotateRight() : navigation().rotateLeft();
        EXPECT_NEAR(navigation().canvasAngle() / kRadiansPerDegree, c.to, 1e-3) << c.from << (c.right ? " right" : " left");
    }
}

// Checks the turn by its visible effect: the document point under the pointer at the start must
// end up on the same circle, moved by the angle of the drag.
TEST_F(NavigationTest, RotateToolTurnsTheViewWithThePointerAroundTheViewCentre)
{
    const auto tool = TavPresetItem::create<TavRotateTool>();
    // Angles on screen, clockwise from the right of the view's centre; the samples count y upwards.
    const QPointF centre(400, 300);
    // View y grows downwards, so rising angles run clockwise: 0 is right of the centre at (600,
    // 300) and 90 is below it at (400, 500).
    const auto onCircle = [&centre](double degrees) {
        const double radians = degrees * kRadiansPerDegree;
        return centre + 200 * QPointF(std::cos(radians), std::sin(radians));
    };
    const auto drag = [&](std::initializer_list<double> angles) {
        std::optional<QPointF> previous;
        for (const double angle : angles) {
            const QPointF at = onCircle(angle);
            auto sample = TavEvent::create();
            // 600 is the view's height; subtracting from it turns a view position into the upward
            // y of the samples, so (400, 500) becomes (400, 100).
            sample->setScreenLocation({at.x(), 600 - at.y()});
            // The first sample has no predecessor and uses its own position, so beginning the drag
            // carries no movement.
            const QPointF from = previous.value_or(at);
            sample->setPrevScreenLocation({from.x(), 600 - from.y()});
            previous ? tool->moveWithEvent(sample) : tool->beginWithEvent(sample);
            previous = at;
        }
    };
    struct Case {
        std::initializer_list<double> angles;
        double turn;
    };
    // A quarter-turn drag in steps, one back the other way, and one across the left of the centre.
    for (const Case& c : {Case{{0, 15, 30, 45}, 45}, Case{{90, 60, 30}, -60}, Case{{170, 180, -170}, 20}}) {
        navigation().scaleToFit();
        const TavPoint underPointer = documentPointAt(onCircle(*c.angles.begin()));
        drag(c.angles);
        const QPointF shown = document->canvas->canvasTransform().map(underPointer.toQPointF());
        const QPointF expected = onCircle(*c.angles.begin() + c.turn);
        EXPECT_NEAR(shown.x(), expected.x(), 1e-3) << c.turn;
        EXPECT_NEAR(shown.y(), expected.y(), 1e-3) << c.turn;
    }
}

TEST_F(NavigationTest, FitPicksTheSideThatLimitsThePicture)
{
    // Fit leaves 80 points free in each direction, giving 720 x 520. For 4000 x 2000 the
    // candidates are 720 / 4000 = 0.18 and 520 / 2000 = 0.26, and the smaller wins. At 4000 x 3000
    // the height gives 0.173 and becomes the limit.
    open(TavSize(4000, 2000));
    EXPECT_FLOAT_EQ(navigation().canvasScaleForScaleToFit(), 0.18f);
    open(TavSize(4000, 3000));
    EXPECT_FLOAT_EQ(navigation().canvasScaleForScaleToFit(), 520.0f / 3000);
    navigation().scaleToFit();
    const TavRect shown = pictureOnScreen();
    EXPECT_NEAR(shown.midX(), 400, 1e-6);
    EXPECT_NEAR(shown.midY(), 300, 1e-6);
}

TEST_F(NavigationTest, PanningKeepsPartOfThePictureInView)
{
    navigation().scaleToFit();
    // The pan is far larger than the view so that the limit decides the result. The fitted picture
    // is 650 x 520 points; its right edge stops at 320 and, in the next step, its top edge at 360.
    navigation().offsetBy({-10000, 0});
    EXPECT_NEAR(pictureOnScreen().maxX(), 0.4 * 800, 1e-3) << "the right edge stops at 40 % of the width";
    navigation().offsetBy({0, 10000});
    EXPECT_NEAR(pictureOnScreen().minY(), 0.6 * 600, 1e-3) << "the top edge stops at 60 % of the height";

    navigation().scaleToFit();
    const QTransform before = document->canvas->canvasTransform();
    navigation().offsetTo({0.1, 0.1});
    EXPECT_EQ(document->canvas->canvasTransform(), before) << "a scroller position while all is visible changes nothing";
    navigation().scaleTo(4);
    // The position is a fraction of the picture that comes to the view's centre: 0.25 of 1000 is
    // 250 and 0.5 of 800 is 400. At scale 4 the picture is larger than the view, so here the call
    // takes effect.
    navigation().offsetTo({0.25, 0.5});
    const TavPoint centre = TavPoint::fromQPointF(document->canvas->canvasTransform().inverted().map(QPointF(400, 300)));
    EXPECT_NEAR(centre.x, 250, 1e-6);
    EXPECT_NEAR(centre.y, 400, 1e-6);
}

TEST_F(NavigationTest, MirrorKeepsTheAngleOnlyOfAPictureFullyVisibleAcross)
{
    navigation().scaleToFit();
    // The fitted 650 x 520 picture turned by 5 degrees needs about 693 x 575 points, so it is
    // still fully visible and mirroring leaves its angle alone.
    navigation().rotateAroundScreenCenterTo(5 * kRadiansPerDegree);
    document->canvas->setMirror(true);
    EXPECT_NEAR(navigation().canvasAngle() / kRadiansPerDegree, 5, 1e-3);

    navigation().scaleTo(4);
    // At scale 4 the picture reaches beyond the view, and there a change of mirroring reverses the
    // sign of the angle, in this case when it is switched off.
    navigation().rotateAroundScreenCenterTo(20 * kRadiansPerDegree);
    document->canvas->setMirror(false);
    EXPECT_NEAR(navigation().canvasAngle() / kRadiansPerDegree, -20, 1e-3);
}

TEST_F(NavigationTest, LockedZoomStopsGestureZoomAndTheSnapOfMenuZooms)
{
    TLSettings::setBoolForKey(true, TLSettingViewLockZoomKey);
    navigation().scaleTo(0.98f);
    EXPECT_FLOAT_EQ(zoom(), 0.98f) << "menu zooms do not snap to 100 %";

    navigation().magnifyWithTavEvent(gestureSample(TavInputEvent::kPhaseBegan, 400, 400));
    navigation().magnifyWithTavEvent(gestureSample(TavInputEvent::kPhaseChanged, 450, 400));
    EXPECT_FLOAT_EQ(zoom(), 0.98f) << "a pinch does not zoom";

    // The wheel event carries Qt's Alt modifier as well, so both sources of modifier state agree.
    // The flags are static and are set back to 0 right after the event, before any check.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    QWheelEvent wheel(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::AltModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_FLOAT_EQ(zoom(), 0.98f) << "Alt + wheel does not zoom";
}

TEST_F(NavigationTest, HundredPercentTogglesOfThePanAndZoomCommands)
{
    navigation().scaleTo(0.5f);
    navigation().switchToOrFromZoom100();
    EXPECT_FLOAT_EQ(zoom(), 1);
    navigation().switchToOrFromZoom100();
    EXPECT_FLOAT_EQ(zoom(), 0.5f) << "the second toggle returns to the zoom it had";
    // Scaling to 1 twice must stay at 1: going back to the earlier zoom belongs to the switch
    // command and not to scaleTo.
    navigation().scaleTo(1);
    navigation().scaleTo(1);
    EXPECT_FLOAT_EQ(zoom(), 1);
}

TEST_F(NavigationTest, WheelAndPinchMoveAndZoomThePicture)
{
    navigation().scaleToFit();
    const TavRect before = pictureOnScreen();
    // A wheel turned away from the user moves the picture down, by the desktop's scroll lines of
    // 20 points per notch: two notches of the usual three lines pan 120 points.
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
    }
    // Uses the desktop's own line count, so the check also holds where that setting is not three.
    EXPECT_NEAR(pictureOnScreen().minY() - before.minY(), 2 * 20 * lines, 1e-9);
    navigation().scaleToFit();
    // Carries both a pixel delta of -7 and an angle delta of -120. The picture must move by
    // exactly 7 points, which shows that the pixel delta takes precedence when there is one.
    QWheelEvent precise(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(-7, 0), QPoint(-120, 0), Qt::NoButton,
                        Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(view, &precise);
    EXPECT_NEAR(pictureOnScreen().minX() - before.minX(), -7, 1e-9);

    // A pinch of magnification 1 doubles the zoom around the gesture's position.
    const float fit = zoom();
    const QPointingDevice* touchpad = QPointingDevice::primaryPointingDevice();
    // The begin and end events have value 0 and merely frame the gesture; the single zoom event of
    // 1.0 takes the fitted 0.65 to 1.3.
    for (const auto& [type, value] : {std::pair{Qt::BeginNativeGesture, 0.0}, std::pair{Qt::ZoomNativeGesture, 1.0}, std::pair{Qt::EndNativeGesture, 0.0}}) {
        QNativeGestureEvent gesture(type, touchpad, 1, QPointF(400, 300), QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), value,
                                    QPointF());
        QCoreApplication::sendEvent(view, &gesture);
    }
    EXPECT_NEAR(zoom(), 2 * fit, 1e-5);
}

TEST_F(NavigationTest, FrameChangesAnnounceOnceAndRecentreAFullyVisiblePicture)
{
    navigation().scaleToFit();
    // Created after the fit so that it records just what the resize posts.
    NotificationRecorder recorder(document->center);
    window.resize(1000, 600);
    view->resize(1000, 600);
    const auto frameChanges = std::count_if(recorder.posted.begin(), recorder.posted.end(),
                                            [](const PostedNotification& n) { return n.name == TavCanvas::TavCanvasFrameDidChange; });
    EXPECT_EQ(frameChanges, 1);
    // The view is now 1000 points wide, so its centre moves from 400 to 500 while the vertical
    // centre stays at 300.
    EXPECT_NEAR(pictureOnScreen().midX(), 500, 1e-6);
    EXPECT_NEAR(pictureOnScreen().midY(), 300, 1e-6);
}

}  // namespace

namespace {

TEST_F(NavigationTest, PinchAndAltWheelKeepTheDocumentPointUnderThePointer)
{
    // Away from the view's centre on purpose: zooming around the centre would shift the document
    // point found here, and the test would notice.
    const QPointF pointer(600, 150);
    // Two lambdas have different types even with equal signatures. Storing both as std::function
    // gives the pairs in the loop below one common type.
    const std::function<void()> pinch = [&] {
        const QPointingDevice* touchpad = QPointingDevice::primaryPointingDevice();
        for (const auto& [type, value] : {std::pair{Qt::BeginNativeGesture, 0.0}, std::pair{Qt::ZoomNativeGesture, 0.5},
                                          std::pair{Qt::ZoomNativeGesture, 0.5}, std::pair{Qt::EndNativeGesture, 0.0}}) {
            QNativeGestureEvent gesture(type, touchpad, 1, pointer, pointer, view->mapToGlobal(pointer), value, QPointF());
            QCoreApplication::sendEvent(view, &gesture);
        }
    };
    const std::function<void()> altWheel = [&] {
        // A mouse wheel has no gesture phases: every notch zooms around the pointer by itself.
        TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
        for (int notch = 0; notch < 2; ++notch) {
            QWheelEvent wheel(pointer, view->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(view, &wheel);
        }
        TavModifierFlags::setCurrentFlags(0);
    };
    for (const auto& [name, zoomAtPointer] : {std::pair{"pinch", pinch}, std::pair{"alt wheel", altWheel}}) {
        navigation().scaleTo(2);
        // Pan first, so that the last pivot lies elsewhere.
        navigation().offsetBy({-150, 40});
        const TavPoint underPointer = documentPointAt(pointer);
        const float before = zoom();
        zoomAtPointer();
        // Makes sure a zoom took place, since the point under the pointer would also stay put if
        // the events were ignored.
        EXPECT_GT(zoom(), before * 1.05f) << name;
        const TavPoint after = documentPointAt(pointer);
        EXPECT_NEAR(after.x, underPointer.x, 1e-3) << name;
        EXPECT_NEAR(after.y, underPointer.y, 1e-3) << name;
    }
}

TEST_F(NavigationTest, RepeatedCommandsKeepTheirPivotUntilTheViewMoves)
{
    navigation().scaleTo(4);
    navigation().offsetBy({-120, 80});
    navigation().zoomIn();
    // Read after the first step, because the pan before it makes that step choose a new pivot. The
    // commands that follow must keep this one, both in the document and on screen.
    const TavPoint pivot = navigation().smartCanvasPivotPoint();
    const TavPoint shownAt = TavPoint::fromQPointF(document->canvas->canvasTransform().map(pivot.toQPointF()));
    navigation().zoomIn();
    navigation().scaleBy(0.5f);
    EXPECT_EQ(navigation().smartCanvasPivotPoint(), pivot) << "steps do not drift";
    EXPECT_EQ(navigation().smartPivotCanvasTransform(), document->canvas->canvasTransform());
    const TavPoint stillAt = TavPoint::fromQPointF(document->canvas->canvasTransform().map(pivot.toQPointF()));
    EXPECT_NEAR(stillAt.x, shownAt.x, 1e-6);
    EXPECT_NEAR(stillAt.y, shownAt.y, 1e-6);
    // Two steps in from 4 arrive at 6, and halving that gives 3.
    EXPECT_FLOAT_EQ(zoom(), 6 * 0.5f) << "scaleBy multiplies the zoom";

    navigation().offsetBy({30, 0});
    navigation().scaleBy(2);
    EXPECT_NE(navigation().smartCanvasPivotPoint(), pivot) << "a pan chooses a new pivot";

    navigation().setPivotPointToScreenCenter();
    const TavPoint centre = documentPointAt(QPointF(400, 300));
    EXPECT_NEAR(navigation().canvasPivotPoint().x, centre.x, 1e-6);
    EXPECT_NEAR(navigation().canvasPivotPoint().y, centre.y, 1e-6);
    // With the previous and current pivots equal, setting the pivot to the centre leaves no
    // movement between them, and the screen pivot is the middle of the 800 x 600 view.
    EXPECT_EQ(navigation().prevCanvasPivotPoint(), navigation().canvasPivotPoint());
    EXPECT_EQ(navigation().prevScreenPivotPoint(), TavPoint(400, 300));
}

TEST_F(NavigationTest, SwitchesTo100AndToFitStoreTheViewTheyLeaveAndComeBackToIt)
{
    // Member function pointers let one test body check both switch commands, each with its own set
    // of stored values.
    struct Case {
        const char* name;
        void (TLCanvasNavigation::*toggle)();
        bool (TLCanvasNavigation::*hasStored)() const;
        float (TLCanvasNavigation::*storedScale)() const;
        float (TLCanvasNavigation::*storedAngle)() const;
        const TavPoint& (TLCanvasNavigation::*storedPivot)() const;
    };
    for (const Case& c : {Case{"100 %", &TLCanvasNavigation::switchToOrFromZoom100, &TLCanvasNavigation::hasStoredNotZoom100,
                              &TLCanvasNavigation::canvasScaleNot100, &TLCanvasNavigation::canvasAngleNot100,
                              &TLCanvasNavigation::canvasPivotPointNot100},
                         Case{"fit", &TLCanvasNavigation::switchToOrFromZoomFit, &TLCanvasNavigation::hasStoredNotZoomFit,
                              &TLCanvasNavigation::canvasScaleNotFit, &TLCanvasNavigation::canvasAngleNotFit,
                              &TLCanvasNavigation::canvasPivotPointNotFit}}) {
        // A store is never cleared, so the second case needs the new controller made here to begin
        // with nothing stored.
        open(TavSize(1000, 800));
        EXPECT_FALSE((navigation().*c.hasStored)()) << c.name;
        navigation().scaleTo(3);
        navigation().rotateAroundScreenCenterTo(30 * kRadiansPerDegree);
        navigation().offsetBy({-50, 20});
        // Taken after the pan, which moves the view, so that these are the values the switch has
        // to store.
        const TavPoint pivot = navigation().canvasPivotPoint();
        const float scale = navigation().canvasScale();
        const float angle = navigation().canvasAngle();

        (navigation().*c.toggle)();
        EXPECT_TRUE((navigation().*c.hasStored)()) << c.name;
        EXPECT_EQ((navigation().*c.storedPivot)(), pivot) << c.name;
        EXPECT_EQ((navigation().*c.storedScale)(), scale) << c.name;
        EXPECT_EQ((navigation().*c.storedAngle)(), angle) << c.name;
        EXPECT_EQ(navigation().canvasAngle(), 0) << c.name << ": shown upright";
        // One condition covers both commands: fit shows the whole picture, whereas at 100 % the
        // 1000 x 800 picture is larger than the view and the zoom of 1 has to be checked instead.
        EXPECT_TRUE(navigation().documentFullyVisible() || zoom() == 1) << c.name;

        (navigation().*c.toggle)();
        EXPECT_FLOAT_EQ(navigation().canvasScale(), scale) << c.name << ": the second switch comes back";
        EXPECT_FLOAT_EQ(navigation().canvasAngle(), angle) << c.name;
        EXPECT_EQ(navigation().canvasPivotPoint(), pivot) << c.name;
        EXPECT_TRUE((navigation().*c.hasStored)()) << c.name << ": a store is never cleared";
    }
}

TEST_F(NavigationTest, MarginSnapsCloseTheGapAtTheNearEdgeElseAtTheFarEdge)
{
    navigation().scaleTo(2);
    struct Case {
        TavPoint pan;
        bool horizontal;
        double edge;  // the picture edge that meets the frame: min (0) or max (the frame's extent)
        bool atMin;
    };
    // At scale 2 the centred picture spans -600 to 1400 across and -500 to 1100 down. Each pan
    // pulls one edge into the view and opens a gap there. A pan to the right must end with the
    // left edge at 0, and one to the left with the right edge at 800.
    for (const Case c : {Case{{1500, 0}, true, 0, true}, Case{{-1500, 0}, true, 800, false}, Case{{0, 1100}, false, 0, true},
                         Case{{0, -1100}, false, 600, false}}) {
        navigation().centerInFrame();
        navigation().offsetBy(c.pan);
        c.horizontal ? navigation().snapToLeftOrRightMargin() : navigation().snapToTopOrBottomMargin();
        // The picture's edges are measured through the canvas transform, so it is brought up to
        // date before they are read.
        navigation().updateCanvasTransform();
        const TavRect shown = pictureOnScreen();
        const double edge = c.horizontal ? (c.atMin ? shown.minX() : shown.maxX()) : (c.atMin ? shown.minY() : shown.maxY());
        EXPECT_NEAR(edge, c.edge, 1e-3) << c.pan.x << ", " << c.pan.y;
    }
}

TEST_F(NavigationTest, ALiveResizeRecentresAPictureThatWasWhollyVisibleWhenItBegan)
{
    navigation().scaleToFit();
    // Showing and sizing the window in SetUp may itself count as a live resize; waiting for its
    // end lets the event below begin a new one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->isInLiveResize(); }));
    // The window's resize starts the live resize before its layout resizes the view: the picture
    // was whole then, so it stays centred although the smaller view no longer shows all of it.
    QResizeEvent windowResize(QSize(300, 200), window.size());
    // Sending the event runs the handlers without changing the window's geometry, so the view is
    // still 800 x 600 when the live resize begins and the picture is recorded as fully visible.
    QCoreApplication::sendEvent(&window, &windowResize);
    EXPECT_TRUE(navigation().documentFullyVisibleBeforeLiveResize());
    view->resize(300, 200);
    // The fitted picture of 650 x 520 points cannot fit into 300 x 200. Recentring therefore has
    // to rely on the state recorded at the start and not on what is visible now.
    EXPECT_FALSE(navigation().documentFullyVisible());
    EXPECT_FALSE(navigation().documentFullyVisibleBeforeLiveResize()) << "cleared by the frame change";
    EXPECT_NEAR(pictureOnScreen().midX(), 150, 1e-6);
    EXPECT_NEAR(pictureOnScreen().midY(), 100, 1e-6);

    // A picture that was not whole keeps its place on the next resize of the same live resize.
    navigation().offsetBy({-40, 0});
    // The view grows by 20 points next; recentring would move the left edge, so an unchanged edge
    // proves that the recorded state was used up by the first frame change.
    const double left = pictureOnScreen().minX();
    view->resize(320, 200);
    EXPECT_NEAR(pictureOnScreen().minX(), left, 1e-6);
}

}  // namespace
