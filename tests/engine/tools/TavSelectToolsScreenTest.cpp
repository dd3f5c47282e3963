// What a user sees of the selection tools on a shown canvas: a dot handle on each corner of a new
// marquee rectangle; an open polygon's outline with its start dot, and the ants round it once it is
// closed. The frames are kept in the run's temporary folder for a person to look at.

#include "tests/engine/tools/ToolScreenFixture.h"

#include "engine/tools/TavSelectPolyLassoTool.h"
#include "engine/tools/TavSelectRectTool.h"

namespace {

class SelectToolsScreenTest : public ToolScreenFixture {
protected:
    // Black and white dashes along 60 pixels of an edge from `from` in the direction of `step`.
    // Outlines sit on the pixel edge: one of the two pixels beside it carries them.
    bool dashesAlong(TavPoint from, TavPoint step) const
    {
        int black = 0, white = 0;
        for (int i = 20; i < 80; ++i) {
            const TavPoint at(from.x + i * step.x, from.y + i * step.y);
            const int darkest = std::min(shotAt(at, -step.y, -step.x).r, shotAt(at, 0, 0).r);
            black += darkest < 40;
            white += darkest > 215;
        }
        return black > 10 && white > 10;
    }
    // A dot handle's dark ring just outside the point in the direction (dx, dy), on the white picture.
    bool ringOutside(TavPoint documentPoint, double dx, double dy) const
    {
        int darkest = 255;
        for (int d = 2; d <= 5; ++d) darkest = std::min(darkest, shotAt(documentPoint, dx * d, dy * d).r);
        return darkest < 80;
    }
    void clickAt(TavTool& tool, TavPoint documentPoint)
    {
        QWidget* canvasView = controller->canvasView();
        tool.mouseMovedInCanvas(mouseAt(TavInputEvent::kMouseMoved, documentPoint), canvasView);
        tool.mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, documentPoint), canvasView, clock->now());
        tool.mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, documentPoint), canvasView);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(SelectToolsScreenTest, ADotHandleSitsOnEachCornerOfTheDraggedRectangle)
{
    showDocument({1000, 800});
    addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    document->canvas->scaleTo(1);
    refreshFully();
    const auto tool = TavPresetItem::create<TavSelectRectTool>();
    TavPresetManager::sharedInstance().toolsContainer()->setActiveTool(tool);

    const TavRect box(420, 350, 160, 100);
    QWidget* canvasView = controller->canvasView();
    tool->mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, box.origin), canvasView, clock->now());
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {500, 400}), canvasView);
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {box.maxX(), box.maxY()}), canvasView);
    tool->mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, {box.maxX(), box.maxY()}), canvasView);
    takeShot(QStringLiteral("marquee.png"));

    EXPECT_TRUE(dashesAlong(box.origin, {1, 0})) << "top edge";
    EXPECT_TRUE(dashesAlong(box.origin, {0, 1})) << "left edge";
    // A dot handle just outside each corner; none beside an edge.
    EXPECT_TRUE(ringOutside({box.minX(), box.minY()}, -1, -1));
    EXPECT_TRUE(ringOutside({box.maxX(), box.minY()}, 1, -1));
    EXPECT_TRUE(ringOutside({box.minX(), box.maxY()}, -1, 1));
    EXPECT_TRUE(ringOutside({box.maxX(), box.maxY()}, 1, 1));
    EXPECT_FALSE(ringOutside({box.midX(), box.minY()}, 0, -1));
}

TEST_F(SelectToolsScreenTest, AnOpenPolygonShowsItsOutlineAndStartDotAndTheAntsRunRoundItOnceClosed)
{
    showDocument({1000, 800});
    addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    document->canvas->scaleTo(1);
    refreshFully();
    const auto tool = TavPresetItem::create<TavSelectPolyLassoTool>();
    TavPresetManager::sharedInstance().toolsContainer()->setActiveTool(tool);

    const TavPoint corners[] = {{400, 300}, {600, 300}, {600, 500}, {400, 500}};
    for (const TavPoint& corner : corners) clickAt(*tool, corner);
    takeShot(QStringLiteral("polygon-open.png"));
    // The outline is a grey line on the white picture.
    const auto drawnNear = [&](TavPoint documentPoint) {
        int darkest = 255;
        for (int d = -2; d <= 2; ++d) darkest = std::min({darkest, shotAt(documentPoint, d, 0).r, shotAt(documentPoint, 0, d).r});
        return darkest < 230;
    };
    EXPECT_TRUE(drawnNear({500, 300})) << "the first side";
    EXPECT_TRUE(drawnNear({600, 400})) << "the second side";
    EXPECT_FALSE(drawnNear({400, 400})) << "the open side is not drawn";
    EXPECT_TRUE(ringOutside(corners[0], -1, -1)) << "the start dot";
    EXPECT_FALSE(ringOutside(corners[2], 1, 1)) << "no dot on a later corner";

    clickAt(*tool, corners[0]);
    ASSERT_FALSE(tool->lineHelper());
    takeShot(QStringLiteral("polygon-closed.png"));
    EXPECT_TRUE(dashesAlong(corners[0], {1, 0})) << "ants along the top side";
    EXPECT_TRUE(dashesAlong(corners[3], {1, 0})) << "ants along the bottom side, which was open";
    EXPECT_FALSE(ringOutside(corners[0], -1, -1)) << "the start dot has gone";
}
