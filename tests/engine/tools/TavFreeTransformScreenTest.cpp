// What a user sees of Edit > Transform on a shown canvas: the eight handles over the layer, the
// layer moved live under them and back after Escape, a corner drag in Scale mode that takes the
// frame along keeping the ratio, Return leaving the layer scaled as one step, and a warp drag
// bending the layer under the grid. The frames are kept in the run's temporary folder for a
// person to look at.

#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "app/shell/TLAppController.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "platform/TavUndoManager.h"
#include "util/TavPerspectiveTransform.h"

#include <QDir>

namespace {

class TransformScreenTest : public CanvasDisplayFixture {
protected:
    void TearDown() override
    {
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        CanvasDisplayFixture::TearDown();
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // A mouse sample at a document point, in the canvas view's widget coordinates.
    TavInputEvent mouseAt(int type, TavPoint documentPoint) const
    {
        const TavPoint view = document->canvas->convertPointFromDocumentSpace(documentPoint);
        TavInputEvent event;
        event.type = type;
        event.position = TavPoint(view.x, controller->canvasView()->height() - view.y);
        event.clickCount = 1;
        event.pressure = 1;
        event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : 1u;
        return event;
    }
    // The whole window as shown, saved under the name, and a reader of it at document points.
    std::function<Rgb(TavPoint, double, double)> shoot(const QString& name)
    {
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            refreshFully();
        }
        const QImage shot = controller->view()->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        if (const QByteArray folder = qgetenv("TAVLORA_TMPDIR"); !folder.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
        // Read where a pointer at the point would be, as mouseAt places it.
        const QPoint viewOrigin = controller->canvasView()->mapTo(controller->view(), QPoint(0, 0));
        return [this, shot, viewOrigin](TavPoint documentPoint, double dx, double dy) {
            const TavPoint widget = mouseAt(TavInputEvent::kLeftMouseDragged, documentPoint).position;
            return pixelAt(shot, viewOrigin.x() + widget.x + dx, viewOrigin.y() + widget.y + dy);
        };
    }
    // A dot handle's dark ring just outside the point in the direction (dx, dy).
    static bool ringOutside(const std::function<Rgb(TavPoint, double, double)>& shotAt, TavPoint at, double dx, double dy)
    {
        int darkest = 255;
        for (int d = 2; d <= 5; ++d) darkest = std::min(darkest, shotAt(at, dx * d, dy * d).g);
        return darkest < 80;
    }

    // A green layer over the box of a shown 1000 x 800 document at 1 : 1, taken into Edit > Transform.
    std::shared_ptr<TavLayer3> startTransformOfGreenBox()
    {
        TLAppController::sharedInstance();
        showDocument({1000, 800});
        const auto layer = addLayer(box, {0, 0.6, 0, 1});
        document->image->layers().activateMerger(layer);
        document->canvas->scaleTo(1);
        tools()->setTools({tool});
        document->image->layers().editTransform();
        return layer;
    }

    const TavRect box{300, 250, 400, 300};
    std::shared_ptr<TavFreeTransformTool> tool = TavPresetItem::create<TavFreeTransformTool>();
};

}  // namespace

TEST_F(TransformScreenTest, TransformShowsTheHandlesAndReturnLeavesTheLayerScaled)
{
    const auto layer = startTransformOfGreenBox();
    ASSERT_TRUE(tool->isActive());

    const auto shotAt = shoot(QStringLiteral("transform-handles.png"));
    // A handle on each corner and each side's midpoint.
    EXPECT_TRUE(ringOutside(shotAt, {box.minX(), box.minY()}, -1, -1));
    EXPECT_TRUE(ringOutside(shotAt, {box.maxX(), box.minY()}, 1, -1));
    EXPECT_TRUE(ringOutside(shotAt, {box.minX(), box.maxY()}, -1, 1));
    EXPECT_TRUE(ringOutside(shotAt, {box.maxX(), box.maxY()}, 1, 1));
    EXPECT_TRUE(ringOutside(shotAt, {box.midX(), box.minY()}, 0, -1));
    EXPECT_TRUE(ringOutside(shotAt, {box.midX(), box.maxY()}, 0, 1));
    EXPECT_TRUE(ringOutside(shotAt, {box.minX(), box.midY()}, -1, 0));
    EXPECT_TRUE(ringOutside(shotAt, {box.maxX(), box.midY()}, 1, 0));
    EXPECT_FALSE(ringOutside(shotAt, {box.minX() + 100, box.minY()}, 0, -1));
    // The layer stays shown under the frame while it is being transformed.
    const Rgb inside = shotAt({box.midX(), box.midY()}, 0, 0);
    EXPECT_GT(inside.g, 120);
    EXPECT_LT(inside.r, 60);

    // The bottom-right corner dragged out by (100, 50): with the ratio kept it slides along the
    // diagonal to (788, 616).
    QWidget* canvasView = controller->canvasView();
    tool->mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, {box.maxX(), box.maxY()}), canvasView, clock->now());
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {750, 575}), canvasView);
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {800, 600}), canvasView);
    tool->mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, {800, 600}), canvasView);
    EXPECT_EQ(tool->corners()[TavFreeTransformTool::kBottomRight], TavPoint(788, 616));

    const int before = document->image->undoManager()->undoStepCount();
    EXPECT_TRUE(tool->keyDown(36));
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(tool->isActive());
    EXPECT_EQ(document->image->undoManager()->undoStepCount(), before + 1);
    EXPECT_EQ(details::undoTitle(*document->image->undoManager()), "Transform");
    const auto alphaAt = [&](TavPoint p) { return TavImageGeometry::sampleColorInMergerAtPoint(layer, p).value_or(TavColor::clear()).a; };
    EXPECT_NEAR(alphaAt({770, 600}), 1, 1e-3);
    EXPECT_NEAR(alphaAt({795, 600}), 0, 1e-3);
}

TEST_F(TransformScreenTest, TheLayerMovesLiveUnderTheTransformAndEscapeShowsItBackInPlace)
{
    startTransformOfGreenBox();
    ASSERT_TRUE(tool->isActive());
    const auto green = [](const Rgb& c) { return c.g > 120 && c.r < 60; };
    const TavPoint leftInside(box.minX() + 25, box.midY()), rightOutside(box.maxX() + 25, box.midY());

    document->image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(50, 0));
    auto shotAt = shoot(QStringLiteral("transform-moved.png"));
    EXPECT_FALSE(green(shotAt(leftInside, 0, 0)));
    EXPECT_TRUE(green(shotAt(rightOutside, 0, 0)));

    EXPECT_TRUE(tool->keyDown(53));
    shotAt = shoot(QStringLiteral("transform-cancelled.png"));
    EXPECT_FALSE(tool->isActive());
    EXPECT_TRUE(green(shotAt(leftInside, 0, 0)));
    EXPECT_FALSE(green(shotAt(rightOutside, 0, 0)));
}

TEST_F(TransformScreenTest, AWarpDragBendsTheLayerUnderTheGrid)
{
    startTransformOfGreenBox();
    ASSERT_TRUE(tool->isActive());
    tool->properties()->setIntegerForKey(TavFreeTransformTool::kWarp, QStringLiteral("mode"));

    // The middle of the top edge pulled up by 70; the corners stay.
    QWidget* canvasView = controller->canvasView();
    const TavPoint top(box.midX(), box.minY());
    tool->mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, top), canvasView, clock->now());
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {top.x, top.y - 35}), canvasView);
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {top.x, top.y - 70}), canvasView);
    tool->mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, {top.x, top.y - 70}), canvasView);
    ASSERT_TRUE(tool->warping());

    const auto shotAt = shoot(QStringLiteral("transform-warped.png"));
    const auto green = [](const Rgb& c) { return c.g > 120 && c.r < 60; };
    // The content bulges above its old top edge in the middle, not at the sides.
    EXPECT_TRUE(green(shotAt({top.x, top.y - 30}, 0, 0)));
    EXPECT_FALSE(green(shotAt({box.minX() + 10, top.y - 30}, 0, 0)));
    EXPECT_TRUE(green(shotAt({box.midX(), box.midY()}, 0, 0)));
    // The grid's lines are drawn over the bent content: along its middle column, some pixels of
    // the green area are not green.
    int lined = 0;
    for (double y = box.minY(); y < box.maxY(); y += 1) lined += green(shotAt({box.midX() + box.width() / 6, y}, 0, 0)) ? 0 : 1;
    EXPECT_GT(lined, 0);
}
