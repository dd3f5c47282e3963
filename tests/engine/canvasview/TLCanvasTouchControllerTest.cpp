/*
 * Sends made-up Qt mouse, pen and wheel events to a canvas view and checks, by exact string lists,
 * which calls come out at the tool driver. An event travels from the view to the touch controller
 * set as its delegate, and from there to a recording driver that logs the tool's label with the
 * call. Time comes from a virtual clock, so a long press or cursor timer moves on when a test
 * advances that clock. The tool container, driver, timer service, modifier flags and document
 * controller are shared by the whole process, so the fixture sets them up before each test and
 * clears them afterwards. Reading the log also empties it, so each expectation covers what
 * happened since the previous read.
 */
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvasToolDriver.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/canvas/CanvasTestDocument.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QWindow>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A tool as the tools library holds it, with the answers the canvas input asks for.
class FakeTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // The driver below compares this number with 18 for the eyedropper and 5 for the smudge tool;
    // 2 matches neither.
    qint64 toolType = 2;
    QString label;
    // With true, the press reaches the tool at once; with false, it waits for the first drag or
    // the release.
    bool receiveBegin = false;
    // Together with the next field this picks the outcome of a long press: with both true it
    // switches to the eyedropper, with only this one true the tool gets its own long press call.
    bool longTap = true;
    bool longTapDropper = true;
    bool brush = true;
    bool flow = false;
    // Both property pointers are null until a test fills them; the brush drag fixture does so in
    // its SetUp.
    std::shared_ptr<TavProperties> brushProperties;
    std::shared_ptr<TavProperty> stampSize;

    qint64 type() const override { return toolType; }
    bool needsBrush() const override { return brush; }
};
TAV_REGISTER_PRESET_ITEM_CLASS(FakeTool, false)

FakeTool& fake(const TavCanvasToolDriver::Tool& tool) { return static_cast<FakeTool&>(*tool); }

// Records every call as "tool:call" and keeps the event and time of the presses.
class RecordingDriver : public TavCanvasToolDriver {
public:
    QStringList calls;
    // Empty until the first press arrives. Taking the log does not clear it, so it still holds the
    // latest press after the calls have been read.
    std::optional<TavInputEvent> lastPressEvent;
    double lastPressTime = 0;

    // Keeps the event as delivered, so a test can tell a press made from the release (left up)
    // from the original press (left down).
    void mouseDownInCanvasTime(const Tool& t, const TavInputEvent& e, QWidget*, double time) override
    {
        record(t, "down");
        lastPressEvent = e;
        lastPressTime = time;
    }
    void mouseDraggedInCanvas(const Tool& t, const TavInputEvent&, QWidget*) override { record(t, "drag"); }
    void mouseUpInCanvas(const Tool& t, const TavInputEvent&, QWidget*) override { record(t, "up"); }
    // The flag becomes part of the logged text, so an expectation also fixes whether the revoke
    // ends the tool's gesture.
    void mouseRevokeInCanvasEndToolGesture(const Tool& t, const TavInputEvent&, QWidget*, bool end) override
    {
        record(t, end ? "revoke end" : "revoke");
    }
    void mouseMovedInCanvas(const Tool& t, const TavInputEvent&, QWidget*) override { record(t, "hover"); }
    void mouseLongPressInCanvas(const Tool& t, const TavInputEvent&, QWidget*) override { record(t, "longPress"); }
    void rightMouseDownInCanvas(const Tool& t, const TavInputEvent&, QWidget*) override { record(t, "right"); }
    // Leaves nothing in the log, so the expected lists around modifier keys show just cursor,
    // press and library calls.
    void flagsChanged(const Tool&, uint64_t) override {}

    // The answers are read from the tool's fields at the moment of the call, so a test may change
    // a field between two gestures. The cast behind them is unchecked: a tool that reaches this
    // driver must be a FakeTool and not null.
    bool receiveBeginEventWithoutMoving(const Tool& t) const override { return fake(t).receiveBegin; }
    bool usesLongTap(const Tool& t) const override { return fake(t).longTap; }
    bool longTapEyedropper(const Tool& t) const override { return fake(t).longTapDropper; }
    bool needsBrush(const Tool& t) const override { return fake(t).brush; }
    bool forceBrushCursor(const Tool&) const override { return false; }
    bool supportsSizeOpacityFingerGesture(const Tool& t) const override { return fake(t).brush; }
    bool supportsFlow(const Tool& t) const override { return fake(t).flow; }
    QString opacityKeyForFingerAction(const Tool&) const override { return {}; }
    bool isEyedropperTool(const Tool& t) const override { return t->type() == 18; }
    bool isSmudgeTool(const Tool& t) const override { return t->type() == 5; }

    // Counted apart from the log, so a cursor rebuild does not upset the exact list comparisons.
    int cursorUpdates = 0;
    // While this is empty the driver reports no cursor of its own for the tool.
    std::optional<QCursor> toolCursor;
    void prepare(const Tool&) override {}
    void updateCursor(const Tool&) override { ++cursorUpdates; }
    std::optional<QCursor> cursor(const Tool&) const override { return toolCursor; }
    TavBitmapImage circleCursorImage(const Tool&) const override { return {}; }
    QString descriptionAttributedString(const Tool&) const override { return {}; }
    void setBigCursor(const Tool& t, bool big) override { record(t, big ? "bigCursor YES" : "bigCursor NO"); }
    void setDontResetCursorInEndEvent(const Tool& t, bool v) override { record(t, v ? "dontReset YES" : "dontReset NO"); }

    std::shared_ptr<TavProperties> brushProperties(const Tool& t) const override { return fake(t).brushProperties; }
    std::shared_ptr<TavProperty> stampSizeProperty(const Tool& t) const override { return fake(t).stampSize; }

    // These two calls carry no tool, so they are logged under the fixed prefix "library".
    void activatePaintToolWhenCurrentDoesntNeedColor() override { calls << "library:activatePaintTool"; }
    void activateRecentPaintToolWhenSmudge() override { calls << "library:activateRecentPaintTool"; }

    // Hands over the log and leaves an empty one behind. A bare call with its result ignored
    // throws away the calls of a finishing step, so that the next expectation starts from nothing.
    QStringList take() { return std::exchange(calls, {}); }

private:
    void record(const Tool& t, const char* call) { calls << fake(t).label + ":" + call; }
};

// Replaces just the answer to whether a processing pass runs. Key state and the time of the last
// input still come from the base class, and the tests rely on both.
class StubProcessingManager : public TavProcessingManager {
public:
    bool processing = false;
    bool isProcessing() const override { return processing; }
};

class CanvasInputTest : public ::testing::Test {
protected:
    // The clock and the driver go in before the first tool is made active. The registered defaults
    // matter too: the long press test counts on the default eyedropper delay of 0.4 s.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavModifierFlags::setCurrentFlags(0);
        document->canvas->setCanvasView(&view);
        view.resize(800, 600);
        controller->setCanvasView(&view);
        controller->setProcessingManager(manager);
        controller->setMousePointersHandler([this](const TavInputEvent&) { ++pointerMarkerUpdates; });
        view.setProcessingManager(manager);
        view.setTouchDelegate(controller);
        TavCanvasToolDriver::install(driver);
        container()->setTools({paint, eyedropper, pan, zoom});
        container()->setActiveTool(paint);
    }
    // The active tool is dropped before the tool list is emptied, and both happen while the fake
    // driver and the virtual clock are still installed. The remaining lines reset process-wide
    // state that would otherwise leak into the next test.
    void TearDown() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavCanvasToolDriver::install(nullptr);
        TavTimerService::install(nullptr);
        TavModifierFlags::setCurrentFlags(0);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // Static, so the lambdas that initialise the tools below can call it without capturing the
    // fixture.
    static std::shared_ptr<FakeTool> makeTool(qint64 type, const char* label)
    {
        auto tool = TavPresetItem::create<FakeTool>();
        tool->toolType = type;
        tool->label = QString::fromLatin1(label);
        return tool;
    }

    // Takes widget coordinates with y down and delivers synchronously, so the driver's log is up
    // to date on return. A move always carries a held button and therefore counts as a drag, never
    // as a hover.
    void mouse(QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt reports the buttons held after the event. A left click thus has button left and
        // buttons left on the press, then button left and buttons none on the release; a move in
        // between has button none and buttons left.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    // The default is the tip, which Qt reports as the left button. Passing no button turns a move
    // into a hover, and passing the middle button stands for the upper side button.
    void pen(QEvent::Type type, double x, double y, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : (buttons & Qt::MiddleButton ? Qt::MiddleButton : Qt::LeftButton);
        // Cleared after the line above has read it: a release must name the button that went up
        // while reporting none as still held.
        if (type == QEvent::TabletRelease) buttons = Qt::NoButton;
        QTabletEvent event(type, &stylus, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, button, buttons);
        QCoreApplication::sendEvent(&view, &event);
    }

    // Declared first, so the settings are replaced before the other members are built and put back
    // after those are destroyed.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install();
    std::shared_ptr<StubProcessingManager> manager = std::make_shared<StubProcessingManager>();
    std::shared_ptr<RecordingDriver> driver = std::make_shared<RecordingDriver>();
    std::shared_ptr<FakeTool> paint = makeTool(2, "paint");
    // Gets its press at once and has no long press of its own, so a press on it starts picking
    // without delay.
    std::shared_ptr<FakeTool> eyedropper = [] {
        auto tool = makeTool(18, "eyedropper");
        tool->receiveBegin = true;
        tool->longTap = tool->longTapDropper = tool->brush = false;
        return tool;
    }();
    std::shared_ptr<FakeTool> pan = [] {
        auto tool = makeTool(10, "pan");
        tool->longTap = tool->longTapDropper = tool->brush = false;
        return tool;
    }();
    std::shared_ptr<FakeTool> zoom = [] {
        auto tool = makeTool(9, "zoom");
        tool->longTap = tool->longTapDropper = tool->brush = false;
        return tool;
    }();
    // The tablet events keep a pointer to this device, so it lives as long as the fixture.
    QPointingDevice stylus{QStringLiteral("test pen"), 42, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt |
                               QInputDevice::Capability::YTilt | QInputDevice::Capability::Rotation,
                           1, 3};
    TLCanvasView view;
    std::shared_ptr<TLCanvasTouchController> controller = TLCanvasTouchController::create();
    int pointerMarkerUpdates = 0;
};

TEST_F(CanvasInputTest, PressIsHeldBackUntilTheFirstDragOrTheRelease)
{
    // A click: the release serves as the press, which carries the press time.
    mouse(QEvent::MouseButtonPress, 100, 100);
    // Read before the clock moves on, so the equality check below tells the press time from the
    // release time 0.1 s later.
    const double pressTime = clock->now();
    EXPECT_TRUE(driver->take().isEmpty());
    clock->advance(0.1);
    mouse(QEvent::MouseButtonRelease, 100, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:up"}));
    ASSERT_TRUE(driver->lastPressEvent);
    EXPECT_EQ(driver->lastPressEvent->type, TavInputEvent::kLeftMouseUp);
    EXPECT_EQ(driver->lastPressTime, pressTime);

    // A drag: the press event itself arrives at the first drag.
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseMove, 110, 100);
    mouse(QEvent::MouseMove, 120, 100);
    mouse(QEvent::MouseButtonRelease, 120, 100);
    // The first move yields two calls: it lets the held press go and is then delivered as a drag
    // itself.
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag", "paint:drag", "paint:up"}));
    EXPECT_EQ(driver->lastPressEvent->type, TavInputEvent::kLeftMouseDown);

    // A tool that asks for it gets its press at once.
    container()->setActiveTool(eyedropper);
    mouse(QEvent::MouseButtonPress, 100, 100);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:down"}));
    mouse(QEvent::MouseButtonRelease, 100, 100);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:up"}));
}

// Moves during processing are dropped, not queued. The press was still held back when the pass
// began, so once it ends the release has to stand in for it, and no drag shows up.
TEST_F(CanvasInputTest, WhileProcessingNothingReachesTheToolAndTheReleaseCarriesThePress)
{
    mouse(QEvent::MouseButtonPress, 100, 100);
    manager->processing = true;
    mouse(QEvent::MouseMove, 110, 100);
    // A right press would be logged as "paint:right"; the empty log shows that it is dropped as
    // well.
    mouse(QEvent::MouseButtonPress, 110, 100, Qt::RightButton);
    EXPECT_TRUE(driver->take().isEmpty());
    manager->processing = false;
    mouse(QEvent::MouseButtonRelease, 110, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:up"}));
    EXPECT_EQ(driver->lastPressEvent->type, TavInputEvent::kLeftMouseUp);
}

// Drags go to whichever tool is active, but the release goes to the one that got the press, so
// each down is matched by an up on the same tool. The new tool sees a drag without a down.
TEST_F(CanvasInputTest, ReleaseGoesToTheToolThatGotThePress)
{
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseMove, 110, 100);
    container()->setActiveTool(pan);
    mouse(QEvent::MouseMove, 120, 100);
    mouse(QEvent::MouseButtonRelease, 120, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag", "pan:drag", "paint:up"}));
}

TEST_F(CanvasInputTest, ReleaseWithoutPressIsIgnored)
{
    mouse(QEvent::MouseButtonRelease, 100, 100);
    pen(QEvent::TabletRelease, 100, 100);
    EXPECT_TRUE(driver->take().isEmpty()) << "a release without a press would paint a dot";
    // Straight to the controller, as after a dialog closed over the canvas.
    TavInputEvent release;
    release.type = TavInputEvent::kLeftMouseUp;
    controller->mouseUp(release);
    EXPECT_TRUE(driver->take().isEmpty());
}

TEST_F(CanvasInputTest, LongPressTimingFollowsTheDelaySetting)
{
    // The eyedropper delay (0.4 s by default) for a tool whose long press is the eyedropper.
    mouse(QEvent::MouseButtonPress, 100, 100);
    // The two steps, 0.39 s and then 0.41 s in total, lie on either side of the 0.4 s delay.
    clock->advance(0.39);
    EXPECT_FALSE(controller->longPressEyedropper());
    clock->advance(0.02);
    EXPECT_TRUE(controller->longPressEyedropper());
    // No revoke appears here: the mouse press was still held back, so the paint tool had nothing
    // to undo. The eyedropper gets its down with the first drag that follows.
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:bigCursor YES", "eyedropper:hover"}));
    mouse(QEvent::MouseMove, 110, 100);
    mouse(QEvent::MouseButtonRelease, 110, 100);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:down", "eyedropper:drag", "eyedropper:up", "library:activatePaintTool"}));
    EXPECT_FALSE(controller->longPressEyedropper());

    // Another long press waits at least 0.4 s whatever the delay.
    TLSettings::setFloatForKey(0.1f, TLSettingEyedropperDelayKey);
    // Now the long press belongs to the tool itself. With the delay set to 0.1 s, silence at 0.39
    // s and a call at 0.41 s show the 0.4 s minimum.
    paint->longTapDropper = false;
    mouse(QEvent::MouseButtonPress, 100, 100);
    clock->advance(0.39);
    EXPECT_TRUE(driver->take().isEmpty());
    clock->advance(0.02);
    EXPECT_EQ(driver->take(), QStringList({"paint:longPress"}));
    mouse(QEvent::MouseButtonRelease, 100, 100);
    driver->take();

    // With the delay at 0 there is no long-press eyedropper, yet the press is still held back.
    TLSettings::setFloatForKey(0, TLSettingEyedropperDelayKey);
    paint->longTapDropper = true;
    mouse(QEvent::MouseButtonPress, 100, 100);
    EXPECT_FALSE(controller->hasPendingLongPress());
    // Two seconds are far beyond either delay, so the empty log confirms that no timer was
    // started.
    clock->advance(2);
    EXPECT_TRUE(driver->take().isEmpty());
    // One point of mouse movement is enough to let the held press go.
    mouse(QEvent::MouseMove, 101, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag"}));
    mouse(QEvent::MouseButtonRelease, 101, 100);
}

TEST_F(CanvasInputTest, ALongPressTimerFiringLateWaitsForTheMovesQueuedMeanwhile)
{
    // The main thread is busy past the delay while the pointer moves: the late timer must not
    // take the press for one held still before those moves are handled.
    mouse(QEvent::MouseButtonPress, 100, 100);
    clock->stall(0.6);
    // The timer is overdue by now, yet the press must stay pending instead of turning into a long
    // press.
    clock->advance(0);
    EXPECT_FALSE(controller->longPressEyedropper());
    EXPECT_TRUE(controller->hasPendingLongPress());
    mouse(QEvent::MouseMove, 140, 100);
    EXPECT_FALSE(controller->hasPendingLongPress());
    // Runs well past any remaining wait, to show that a cancelled long press does not come back.
    clock->advance(1);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag"}));
    mouse(QEvent::MouseButtonRelease, 140, 100);
    driver->take();

    // Held still through the stall and the grace, it is a long press.
    mouse(QEvent::MouseButtonPress, 100, 100);
    clock->stall(0.6);
    // The 0.06 s covers the extra wait given to a late timer; a longer grace would make this
    // expectation fail.
    clock->advance(0.06);
    EXPECT_TRUE(controller->longPressEyedropper());
    mouse(QEvent::MouseButtonRelease, 100, 100);
}

// Unlike the mouse, a moving pen delivers its press and drags while the long press is still
// pending. When the long press then fires, the paint tool's stroke has to be revoked before the
// eyedropper takes over.
TEST_F(CanvasInputTest, PenWobbleKeepsTheLongPressAndItRevokesADeliveredPress)
{
    pen(QEvent::TabletPress, 100, 100);
    pen(QEvent::TabletMove, 101, 100);
    pen(QEvent::TabletMove, 101, 102);
    // The distance is the length of the path, not the straight line: 1 point right plus 2 points
    // down gives 3, while the direct distance from the press is about 2.24.
    EXPECT_FLOAT_EQ(controller->longPressDistance(), 3);
    EXPECT_TRUE(controller->hasPendingLongPress()) << "3 points of wobble keep the long press";
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag", "paint:drag"}));
    clock->advance(0.41);
    // The revoke comes first, and the eyedropper is pressed at once because the pen had already
    // drawn, where the mouse case waits for a drag.
    EXPECT_EQ(driver->take(), QStringList({"paint:revoke end", "eyedropper:bigCursor YES", "eyedropper:hover", "eyedropper:down"}));
    pen(QEvent::TabletMove, 101, 103);
    pen(QEvent::TabletRelease, 101, 103);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:drag", "eyedropper:up", "library:activatePaintTool"}));

    // More than 3.5 points cancel it; any mouse drag does.
    pen(QEvent::TabletPress, 100, 100);
    pen(QEvent::TabletMove, 103, 100);
    EXPECT_TRUE(controller->hasPendingLongPress());
    // The path is now 3 + 1 = 4 points and passes the limit of 3.5, although the pen is just about
    // 3.16 points from where it went down.
    pen(QEvent::TabletMove, 103, 101);
    EXPECT_FALSE(controller->hasPendingLongPress());
    pen(QEvent::TabletRelease, 103, 101);
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseMove, 100, 101);
    EXPECT_FALSE(controller->hasPendingLongPress());
    mouse(QEvent::MouseButtonRelease, 100, 101);
}

TEST_F(CanvasInputTest, PenFiltering)
{
    // A second sample at the same window position is dropped entirely.
    pen(QEvent::TabletPress, 100, 100);
    pen(QEvent::TabletMove, 105, 100);
    pen(QEvent::TabletMove, 105, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag"}));
    // One call for the press and both moves together: the repeated sample does not reach the
    // pointer marker handler either.
    EXPECT_EQ(pointerMarkerUpdates, 1);
    pen(QEvent::TabletRelease, 105, 100);
    driver->take();

    // A hovering pen produces no drags; the upper side button reaches nothing.
    pen(QEvent::TabletMove, 120, 100, Qt::NoButton);
    pen(QEvent::TabletMove, 130, 100, Qt::NoButton);
    pen(QEvent::TabletPress, 130, 100, Qt::MiddleButton);
    pen(QEvent::TabletRelease, 130, 100, Qt::MiddleButton);
    EXPECT_TRUE(driver->take().isEmpty());
    // A press of the side button does not count as the tip being down.
    EXPECT_FALSE(view.stylusTipDown());

    // Either tip being down lets a drag through.
    pen(QEvent::TabletPress, 100, 100);
    // The mouse button was never pressed here. The pen's tip is what lets this drag through, and
    // the drag brings the pen's held press with it.
    mouse(QEvent::MouseMove, 110, 100);
    EXPECT_EQ(driver->take(), QStringList({"paint:down", "paint:drag"}));
}

TEST_F(CanvasInputTest, SpaceAndAltChooseTemporaryTools)
{
    // The key goes to the processing manager, not to the view, and the controller takes the Space
    // state from there.
    manager->keyDown(Qt::Key_Space);
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseMove, 110, 100);
    mouse(QEvent::MouseButtonRelease, 110, 100);
    // Space stays down, so the next press sees both keys and picks zoom where Space alone picked
    // pan.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseMove, 110, 100);
    mouse(QEvent::MouseButtonRelease, 110, 100);
    manager->keyUp(Qt::Key_Space);
    EXPECT_EQ(driver->take(), QStringList({"pan:down", "pan:drag", "pan:up", "zoom:down", "zoom:drag", "zoom:up"}));
    EXPECT_FALSE(controller->spacePanning());

    // Alt alone over a colour tool: the eyedropper until Alt goes up.
    controller->flagsChanged(TavModifierFlags::kOption);
    // The Alt flag is still set from the steps above, so after Space went up the controller just
    // needed to be told of it.
    EXPECT_EQ(controller->tool(), eyedropper);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:bigCursor YES", "eyedropper:dontReset YES"}));
    mouse(QEvent::MouseButtonPress, 100, 100);
    mouse(QEvent::MouseButtonRelease, 100, 100);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:down", "eyedropper:up", "library:activatePaintTool"}));
    EXPECT_EQ(controller->tool(), eyedropper) << "still held: the eyedropper stays";
    // The shared flags and the notification must agree, so both are set to 0 before the tool is
    // expected to fall back to paint.
    TavModifierFlags::setCurrentFlags(0);
    controller->flagsChanged(0);
    EXPECT_EQ(controller->tool(), paint);
    EXPECT_EQ(driver->take(), QStringList({"eyedropper:bigCursor NO", "eyedropper:dontReset NO", "library:activatePaintTool"}));
}

TEST_F(CanvasInputTest, EveryPointerEventCountsAsInputEvenWhenDropped)
{
    // Reads the answer before moving the clock. An event handled just now gives false; the extra
    // second then puts it well outside the 0.5 s window, so the next answer depends on the next
    // event alone.
    const auto idle = [this] {
        const bool passed = manager->hasTimeIntervalPassedSinceLastInputEvent(0.5);
        clock->advance(1);
        return passed;
    };
    clock->advance(1);
    pen(QEvent::TabletPress, 100, 100, Qt::MiddleButton);
    EXPECT_FALSE(idle()) << "a dropped side-button press";
    // The press before it used the side button, so no tip is down and this drag is dropped, yet it
    // still counts as input.
    pen(QEvent::TabletMove, 110, 100);
    EXPECT_FALSE(idle()) << "a dropped drag without a tip down";
    QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_FALSE(idle()) << "a scroll";
    pen(QEvent::TabletMove, 120, 100, Qt::NoButton);
    // The scroll is a full second old by now, so true means that the hover did not renew the time.
    EXPECT_TRUE(idle()) << "a hover is not input";
}

TEST_F(CanvasInputTest, DisplayViewFillsTheCanvasViewAndLeavesThePointerToIt)
{
    QWidget window;
    window.resize(800, 600);
    view.setParent(&window);
    view.setGeometry(0, 0, 800, 600);
    auto* display = new QWidget;
    view.setDisplayView(display);
    window.show();
    // The clicks below go through a native window, so the test stops here if that window does not
    // appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(display->geometry(), view.rect());
    view.resize(700, 500);
    EXPECT_EQ(display->geometry(), QRect(0, 0, 700, 500));
    EXPECT_EQ(window.childAt(100, 100), &view) << "the display view is transparent for the mouse";

    // Through the window system's path, which picks the widget under the pointer.
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QStringList calls = driver->take();
    // The window system path may add hover calls, whose number is not fixed, so they are removed
    // before the exact comparison.
    calls.removeAll(QStringLiteral("paint:hover"));
    EXPECT_EQ(calls, QStringList({"paint:down", "paint:up"}));
    // The view is a fixture member, not a heap object. Left as a child, it would be deleted by the
    // window when that goes out of scope, so the parent has to be taken away first.
    view.setParent(nullptr);
}

TEST_F(CanvasInputTest, CursorFollowsThePointerAndTheViewOnceIdle)
{
    driver->toolCursor = QCursor(Qt::CrossCursor);
    controller->mouseEntered(TavInputEvent());
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    controller->mouseExited(TavInputEvent());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    // After a view change the brush cursor is rebuilt once no processing pass runs.
    manager->processing = true;
    controller->scaleToFit();
    // Read after the view change, so updates made directly by that call are not counted as the
    // timer's.
    const int before = driver->cursorUpdates;
    clock->advance(0.05);
    EXPECT_EQ(driver->cursorUpdates, before);
    manager->processing = false;
    // Polling goes on while a pass runs, so 0.01 s after it ends is enough for the single update.
    clock->advance(0.01);
    EXPECT_EQ(driver->cursorUpdates, before + 1);
    clock->advance(0.1);
    EXPECT_EQ(driver->cursorUpdates, before + 1) << "the timer stopped itself";
}

// The Meta-Alt drag over a brush whose size runs 0..100 and opacity and flow 0..1 (shown as percentages).
class BrushDragTest : public CanvasInputTest {
protected:
    // The base SetUp comes first. The stamp size is the same property object as the brush's "size"
    // entry, so a change made through either one shows in both.
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        paint->brushProperties = TavProperties::properties();
        paint->stampSize = paint->brushProperties->addRangedPropertyWithKey(QStringLiteral("size"), QStringLiteral("Size"), 0, 100, 50, 1);
        paint->brushProperties->addRangedPropertyWithKey(QStringLiteral("opacity"), QStringLiteral("Opacity"), 0, 1, 0.5f, 100);
        paint->brushProperties->addRangedPropertyWithKey(QStringLiteral("flow"), QStringLiteral("Flow"), 0, 1, 0.5f, 100);
    }
    // The mouse events sent here carry no Qt modifiers, so the keys reach the controller through
    // the shared flags and this notification alone.
    void setKeys(uint64_t flags)
    {
        TavModifierFlags::setCurrentFlags(flags);
        controller->flagsChanged(flags);
    }
    float brushValue(const char* key) const { return paint->brushProperties->floatForKey(QLatin1String(key)); }
    // With Meta and Alt held: press at (400, 300), one drag by (dx, dy) in Qt's widget space
    // (y down), release; then the keys go up.
    void drag(double dx, double dy)
    {
        // The keys go down before the press, because that arms the drag, and up after the release,
        // because that ends the mode.
        setKeys(TavModifierFlags::kOption | TavModifierFlags::kControl);
        mouse(QEvent::MouseButtonPress, 400, 300);
        mouse(QEvent::MouseMove, 400 + dx, 300 + dy);
        mouse(QEvent::MouseButtonRelease, 400 + dx, 300 + dy);
        setKeys(0);
    }
};

TEST_F(BrushDragTest, FirstDragDirectionChoosesSizeOrOpacityOrFlow)
{
    setKeys(TavModifierFlags::kOption | TavModifierFlags::kControl);
    EXPECT_EQ(controller->controlOptionBrushSizeOpacity(), TLCanvasTouchController::kArmed);
    // The full range of a property spans 200 points of dragging, whatever its own limits are.
    EXPECT_EQ(controller->maxDragArea(), 200);
    // Size 50 of 100 starts at 100 of 200 points; 20 points up add 10.
    drag(5, -20);
    EXPECT_FLOAT_EQ(brushValue("size"), 60);
    EXPECT_TRUE(driver->take().isEmpty()) << "the tool gets nothing";
    EXPECT_EQ(controller->controlOptionBrushSizeOpacity(), TLCanvasTouchController::kNoDrag) << "ends when the keys go up";

    // Sideways movement outweighs the vertical here, so opacity changes: 0.5 is 100 of 200 points,
    // 40 more make 140, which is 0.7. The 10 points down have no effect.
    drag(40, 10);
    EXPECT_FLOAT_EQ(brushValue("opacity"), 0.7f);
    paint->brushProperties->propertyForKey(QStringLiteral("opacity"))->setValue(0.5f);
    paint->flow = true;
    // The strength goes into the tool's own properties, not the brush's. From 0.5, 40 points to
    // the left then leave 60 of 200, so flow becomes 0.3.
    paint->properties()->addRangedPropertyWithKey(QStringLiteral("strength"), QStringLiteral("Strength"), 0, 1, 0.5f, 100);
    drag(-40, 10);
    EXPECT_FLOAT_EQ(brushValue("flow"), 0.3f) << "no opacity drag with a strength: flow";

    TLSettings::setIntegerForKey(1, TLSettingControlOptionFingerMoveKey);
    // Size is still 60 from the first drag, which is 120 of 200 points; 40 points up make 160, so
    // 80.
    drag(40, -40);
    EXPECT_FLOAT_EQ(brushValue("size"), 80) << "the setting makes every drag a size drag";
}

TEST_F(BrushDragTest, DraggingBeyondTheRangeClamps)
{
    // From 50 the drag would reach 1100 of 200 points and stops at the top. The second drag starts
    // at 200, would end at -800 and stops at 0.
    drag(0, -1000);
    EXPECT_FLOAT_EQ(brushValue("size"), 100);
    drag(0, 1000);
    EXPECT_FLOAT_EQ(brushValue("size"), 0);
}

}  // namespace
