// What a user sees of Edit > Liquify on a shown canvas: a Grow dab held still over a checkerboard
// layer bulges the squares around it and leaves those beyond its radius alone; Escape shows the
// layer as it was. The frames are kept in the run's temporary folder for a person to look at.

#include "tests/engine/tools/ToolScreenFixture.h"

#include "app/shell/TLAppController.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavElastifyTool.h"

namespace {

class ElastifyScreenTest : public ToolScreenFixture {
protected:
    static constexpr int kSquare = 16;
    // A 256 x 192 document at 2 : 1 whose one layer is a checkerboard of white and black squares.
    void showCheckerboard()
    {
        TLAppController::sharedInstance();
        showDocument({256, 192});
        const auto layer = addLayer(TavRect(0, 0, 256, 192), TavColor(1, 1, 1, 1));
        const auto buffer = layer->contentNode()->mipmapBuffer()->bufferInLevel(1);
        for (int y = 0; y < 192 / kSquare; ++y)
            for (int x = y % 2; x < 256 / kSquare; x += 2)
                buffer->fillWithColorInRect(TavColor(0, 0, 0, 1), TavRect(x * kSquare, y * kSquare, kSquare, kSquare));
        layer->changed();
        document->image->layers().activateMerger(layer);
        document->canvas->scaleTo(2);
    }
    static bool white(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool black(const Rgb& c) { return c.r < 55 && c.g < 55 && c.b < 55; }

    std::shared_ptr<TavElastifyTool> tool = TavPresetItem::create<TavElastifyTool>();
};

}  // namespace

TEST_F(ElastifyScreenTest, AGrowDabBulgesTheSquaresAroundItOnly)
{
    showCheckerboard();
    TavPresetManager::sharedInstance().toolsContainer()->setTools({tool});
    document->image->layers().editElastify();
    ASSERT_TRUE(tool->isActive());
    tool->properties()->setIntegerForKey(TavElastifyTool::kGrow, QStringLiteral("mode"));
    tool->properties()->setFloatForKey(0.25f, QStringLiteral("size2"));

    // On the corner where four squares meet, a 64-pixel dab held for a second. Along the
    // middle of the row of squares below it, the black square right of the corner ends at 144.
    const TavPoint corner(128, 96);
    const TavPoint inside(134, 104), nearEdge(146, 104), beyondBlack(170, 104), beyondWhite(182, 104);
    takeShot(QStringLiteral("liquify-before.png"));
    ASSERT_TRUE(black(shotAt(inside)));
    ASSERT_TRUE(white(shotAt(nearEdge)));
    ASSERT_TRUE(black(shotAt(beyondBlack)));
    ASSERT_TRUE(white(shotAt(beyondWhite)));

    QWidget* canvasView = controller->canvasView();
    tool->mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, corner), canvasView, clock->now());
    clock->advance(1);
    tool->mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, corner), canvasView);
    takeShot(QStringLiteral("liquify-grown.png"));
    // The black square grew over its edge; the squares beyond the radius stay.
    EXPECT_TRUE(black(shotAt(inside)));
    EXPECT_TRUE(black(shotAt(nearEdge)));
    EXPECT_TRUE(black(shotAt(beyondBlack)));
    EXPECT_TRUE(white(shotAt(beyondWhite)));
    EXPECT_TRUE(tool->canDone());

    EXPECT_TRUE(tool->keyDown(53));
    takeShot(QStringLiteral("liquify-cancelled.png"));
    EXPECT_FALSE(tool->isActive());
    EXPECT_TRUE(white(shotAt(nearEdge)));
}
