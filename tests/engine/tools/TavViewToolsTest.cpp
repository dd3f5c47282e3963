/*
 * Sends made-up Qt key and mouse events to a real canvas view and checks what the view tools do to
 * the canvas transform, zoom and angle. The view hands the events to a touch controller, and the
 * tools are reached through the shared tools container. Much of what the fixture sets up is
 * process-wide, such as the document controller, the timer service and the modifier flags, so it
 * is installed before a test and put back afterwards. Tests that need no pointer call the tools
 * directly or look their actions up by name.
 */
#include "engine/tools/TavViewTools.h"

#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/tools/TavEyedropperTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Answers the document interface from plain public members. A test can replace one of them in
// mid-run, for example with a null image, and the next call to the getter sees the change.
class ViewedDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// The view tools driven through the canvas view of an 800 x 600 canvas showing a 1000 x 800
// picture at fit zoom (0.72).
class ViewToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavApplicationInputFilter::installWithProximityHandler({});
        document->image->properties()->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000, 72, 1);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // The view gets its size before scaleToFit() below, since the fit depends on it: the bare
        // ratio is min(800/1000, 600/800) = 0.75, and the 0.72 named above is 96 % of that.
        view.resize(800, 600);
        document->canvas->setCanvasView(&view);
        controller = TLCanvasTouchController::create();
        controller->setCanvasView(&view);
        document->canvas->setCanvasTouchController(controller);
        view.setTouchDelegate(controller);
        TavToolCanvasDriver::installShared();
        container()->setTools({pan, zoom, rotate});
        // Rotate is the active tool at the start, so a test that pans or zooms with held keys also
        // shows that the keys take the drag away from the active tool.
        container()->setActiveTool(rotate);
        document->canvas->scaleToFit();
        // The manager is a singleton that outlives the test, so gesture state is cleared here as
        // well as in TearDown().
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    // Undoes the process-wide setup. The active tool is dropped first, while the tool driver,
    // document and clock are still installed. The container belongs to a singleton and would
    // otherwise carry this test's tools into the next one.
    void TearDown() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavCanvasToolDriver::install(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        TavModifierFlags::setCurrentFlags(0);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }

    // sendEvent() delivers synchronously, so the effect can be checked as soon as this returns.
    // Unlike mouse(), it leaves the clock alone.
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, qtKey, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    // Follows Qt's convention: a move names no button of its own, and the button state is the one
    // after the event, so it is empty on release. Every move sent here therefore counts as a drag
    // with the left button down; a hover has to be built by hand.
    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
        // The virtual clock moves on after each mouse event, so that consecutive events do not
        // share one time.
        clock->advance(0.01);
    }
    // The whole distance arrives in a single move, and the release adds no further movement.
    void dragFromTo(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, modifiers);
        mouse(QEvent::MouseMove, to, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
    }
    // Where the picture's origin is shown, in Qt's widget space.
    QPointF origin() const { return document->canvas->canvasTransform().map(QPointF(0, 0)); }
    float zoomShown() const { return document->canvas->canvasZoom(); }

    // Members are built from top to bottom and destroyed in reverse, so the settings are in place
    // before the tools and the view are created and go away last.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(5000);
    std::shared_ptr<ViewedDocument> document = std::make_shared<ViewedDocument>();
    std::shared_ptr<TavPanTool> pan = TavPresetItem::create<TavPanTool>();
    std::shared_ptr<TavZoomTool> zoom = TavPresetItem::create<TavZoomTool>();
    std::shared_ptr<TavRotateTool> rotate = TavPresetItem::create<TavRotateTool>();
    TLCanvasView view;
    std::shared_ptr<TLCanvasTouchController> controller;
};

// Space has to be down before the press and stay down until the release. The expected shift is the
// pointer's own in widget points, 330 - 300 = 30 and 280 - 300 = -20, not scaled by the zoom.
TEST_F(ViewToolsTest, SpaceDragPansWithThePointer)
{
    const QPointF before = origin();
    key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    dragFromTo({300, 300}, {330, 280});
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    EXPECT_NEAR(origin().x() - before.x(), 30, 1e-9);
    EXPECT_NEAR(origin().y() - before.y(), -20, 1e-9);
    EXPECT_NEAR(document->canvas->canvasAngle(), 0, 1e-9) << "the rotate tool, active, got nothing";
}

TEST_F(ViewToolsTest, SpaceAltDragOf50PointsDoublesTheZoom)
{
    const float before = zoomShown();
    key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // Alt joins while Space is already held, which makes the drag zoom instead of pan. With the
    // fit zoom of 0.72, 50 points to the right should give 1.44.
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    dragFromTo({300, 300}, {350, 300}, Qt::AltModifier);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    EXPECT_NEAR(zoomShown(), 2 * before, 1e-5);
}

TEST_F(ViewToolsTest, RotateToolFollowsThePointerAroundTheViewCentreAndAClickChangesNothing)
{
    // A click re-pins the view at the pointer: the picture stays where it was.
    const QTransform before = document->canvas->canvasTransform();
    mouse(QEvent::MouseButtonPress, {300, 300});
    mouse(QEvent::MouseButtonRelease, {300, 300});
    // Two opposite corners are compared because one fixed point could hide a turn or a change of
    // scale around it.
    for (const QPointF corner : {QPointF(0, 0), QPointF(1000, 800)}) {
        const QPointF moved = document->canvas->canvasTransform().map(corner) - before.map(corner);
        EXPECT_NEAR(moved.manhattanLength(), 0, 1e-9);
    }

    // A drag a quarter of the way round clockwise, 200 points from the centre of the view, turns
    // the picture 45 degrees clockwise; the way back turns it upright again.
    const auto around = [](double degrees) {
        // Widget y grows downwards, so growing angles run clockwise on screen: around(0) is (600,
        // 300) and around(45) is about (541.4, 441.4).
        const double radians = degrees * std::numbers::pi / 180;
        return QPointF(400, 300) + 200 * QPointF(std::cos(radians), std::sin(radians));
    };
    mouse(QEvent::MouseButtonPress, around(0));
    // The turn builds up over three moves, while the way back below takes a single one, so both
    // the sum of small steps and one large step are covered.
    for (const double degrees : {15, 30, 45}) mouse(QEvent::MouseMove, around(degrees));
    mouse(QEvent::MouseButtonRelease, around(45));
    EXPECT_NEAR(document->canvas->canvasAngle(), std::numbers::pi / 4, 1e-6);
    dragFromTo(around(45), around(0));
    EXPECT_NEAR(document->canvas->canvasAngle(), 0, 1e-6);
}

TEST_F(ViewToolsTest, HundredPercentActions)
{
    document->canvas->scaleTo(0.5f);
    pan->zoomTo100Percent();
    EXPECT_FLOAT_EQ(zoomShown(), 1);
    pan->zoomTo100Percent();
    EXPECT_FLOAT_EQ(zoomShown(), 0.5f) << "the pan tool's second press returns";
    // Pressed twice on purpose: starting from 0.5, a toggle like the pan tool's would end at 0.5
    // again.
    zoom->zoomTo100Percent();
    zoom->zoomTo100Percent();
    EXPECT_FLOAT_EQ(zoomShown(), 1) << "the zoom tool's sets 100 % every time";

    EXPECT_TRUE(rotate->doubleTapAction());
    EXPECT_EQ(container()->activeTool(), rotate);
}

TEST_F(ViewToolsTest, OptionsBarButtonsReachTheActionsByName)
{
    // Gives false both when no action has that name and when the action reports failure, so one
    // assertion covers both.
    const auto perform = [](const TavTool& tool, const char* name) {
        const auto action = tool.properties()->propActionForActionName(QString::fromLatin1(name));
        return action && action->perform();
    };
    // Read before the zoom is changed, as it is the value zoomToFit must bring back.
    const float fit = zoomShown();
    document->canvas->scaleTo(0.5f);
    ASSERT_TRUE(perform(*zoom, "zoomTo100Percent"));
    EXPECT_FLOAT_EQ(zoomShown(), 1);
    ASSERT_TRUE(perform(*zoom, "zoomToFit"));
    EXPECT_FLOAT_EQ(zoomShown(), fit);
    ASSERT_TRUE(perform(*pan, "zoomTo100Percent"));
    EXPECT_FLOAT_EQ(zoomShown(), 1);
    // These two are only checked for being registered with both tools; they are not performed
    // here.
    for (const char* name : {"zoomToFill", "zoomToPrintSize"}) {
        EXPECT_TRUE(zoom->properties()->hasActionNamed(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(pan->properties()->hasActionNamed(QString::fromLatin1(name))) << name;
    }

    dragFromTo({300, 300}, {390, 300});
    ASSERT_TRUE(perform(*rotate, "resetRotation"));
    EXPECT_NEAR(document->canvas->canvasAngle(), 0, 1e-9);
}

TEST_F(ViewToolsTest, PrintSizeWithoutAnImageChangesNothing)
{
    // Only the image goes away; the canvas and its view stay, so the transform can still be read
    // and compared exactly.
    document->image = nullptr;
    const QTransform before = document->canvas->canvasTransform();
    zoom->zoomToPrintSize();
    pan->zoomToPrintSize();
    EXPECT_EQ(document->canvas->canvasTransform(), before);
}

TEST_F(ViewToolsTest, HoldingAltOverTheCanvasSamplesWithTheLoupeAndAClickGivesThePaintToolTheColour)
{
    QImage red(1000, 800, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    document->image->layers().addLayerWithCGImageOriginUndoTitle(red, TavPoint(), QStringLiteral("Add"));
    const auto dropper = TavPresetItem::create<TavEyedropperTool>();
    const auto paint = TavPresetItem::create<TavPaintTool>();
    paint->setBrush(TavBrushPresetItem::defaultBrush());
    // The paint starts blue, so red at the end can only have come from the sampled picture.
    paint->setColorItem(TavColorPresetItem::createWithColor(TavColor(0, 0, 1, 1)));
    container()->setTools({pan, zoom, rotate, dropper, paint});
    container()->setActiveTool(paint);

    // The pointer has to be known over the canvas before Alt goes down, because the colour is
    // sampled before any click. The hover carries no button, which mouse() cannot express for a
    // move.
    QEnterEvent enter(QPointF(300, 300), QPointF(300, 300), view.mapToGlobal(QPointF(300, 300)));
    QCoreApplication::sendEvent(&view, &enter);
    QMouseEvent hover(QEvent::MouseMove, QPointF(300, 300), view.mapToGlobal(QPointF(300, 300)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &hover);
    ASSERT_EQ(container()->activeTool(), paint);
    // No key event is sent here, so both the shared flags and the controller's own notice are set
    // by hand, with the same value.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    controller->flagsChanged(TavModifierFlags::kOption);
    ASSERT_TRUE(controller->optionEyedropper());
    EXPECT_TRUE(dropper->bigCursor());
    ASSERT_TRUE(dropper->sampledColorRGB().has_value());
    EXPECT_EQ(*dropper->sampledColorRGB(), TavColor(1, 0, 0, 1));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    // The size is measured in device-independent units, so the number does not change with the
    // screen's pixel ratio.
    EXPECT_EQ(view.cursor().pixmap().deviceIndependentSize(), QSizeF(126, 126)) << "the loupe";

    mouse(QEvent::MouseButtonPress, {300, 300}, Qt::AltModifier);
    mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::AltModifier);
    EXPECT_TRUE(dropper->bigCursor()) << "the loupe stays while Alt is held";
    // Runs what the click may have left in the event queue before the paint tool's colour is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(std::static_pointer_cast<TavColorPresetItem>(paint->colorItem())->color(), TavColor(1, 0, 0, 1));

    TavModifierFlags::setCurrentFlags(0);
    controller->flagsChanged(0);
    EXPECT_FALSE(dropper->bigCursor());
    EXPECT_EQ(container()->activeTool(), paint);
}

}  // namespace
