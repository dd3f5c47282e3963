// The guides tool driven through the canvas view: picking, dragging with undo, clicking and
// switching tools.

#include "engine/tools/TavGuidelinesTool.h"

#include "engine/features/TavGuidelines.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "tests/engine/tools/CanvasToolFixture.h"

namespace {

// Each test sends real mouse events to the canvas view with the guides tool active, then reads the
// result from the image's guides and undo history. The guides live in the image, so they outlast a
// tool switch.
class GuidesToolTest : public CanvasToolTest {
protected:
    GuidesToolTest()
    {
        for (const char* key : {"showHelpers", "showGuidelines"}) setSwitch(key, true);
        activate(tool);
    }

    std::shared_ptr<TavGuidelines> guides() const { return std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()); }
    std::shared_ptr<TavGuideline> addGuide(int direction, double location) const
    {
        // The helper takes direction first while the callee takes location first, so the two
        // arguments swap places here.
        return guides()->addGuidelineAtLocationWithDirectionInEmptySpace(location, direction, false);
    }
    // An empty list gives a null guide from value(0), reported as -1, a location no test here
    // uses.
    double onlyLocation() const { return guides()->staticGuidelines().value(0) ? guides()->staticGuidelines()[0]->location() : -1; }

    std::shared_ptr<TavGuidelinesTool> tool = TavPresetItem::create<TavGuidelinesTool>();
};

TEST_F(GuidesToolTest, Answers)
{
    EXPECT_EQ(container()->toolByType(8)->itemClass().name(), "TavGuidelinesTool");
    EXPECT_EQ(tool->iconName(), "ToolGuidelines");
    EXPECT_EQ(tool->controllerName(), "TLGuidelinesToolController");
    EXPECT_EQ(tool->toolpack(), 8);
    EXPECT_EQ(tool->drawableMode(), 1);
    EXPECT_EQ(tool->requiredLayerMode(), TavTool::kAnyLayer);
    EXPECT_FALSE(tool->needsBrush());
    EXPECT_FALSE(tool->needsColor());
    EXPECT_TRUE(tool->receiveBeginEventWithoutMoving());
}

// 19 screen points away a press picks the guide, 21 away it deselects every guide.
TEST_F(GuidesToolTest, APressPicksAGuideWithinTwentyScreenPoints)
{
    for (const double zoom : {1.0, 2.0}) {
        setZoom(zoom);
        // Starts each zoom with one unselected guide, so a selection left from the previous zoom
        // cannot pass for a pick.
        guides()->deleteAllGuidelines();
        addGuide(TavGuideline::kHorizontal, 30);
        // The guide sits at document y 30, which is view y 60 at zoom 2. There 19 view points are
        // just 9.5 document pixels, so passing at both zooms shows the reach is measured on
        // screen.
        const double guideY = 30 * zoom;
        click({100, guideY + 19});
        ASSERT_TRUE(guides()->selectedGuideline()) << zoom;
        EXPECT_EQ(guides()->selectedGuideline()->location(), 30);
        click({100, guideY + 21});
        EXPECT_FALSE(guides()->isAnyGuidelineSelected()) << zoom;
    }
    // The zoom is still 2, so the click at y 60 lands exactly on the hidden guide and must not
    // select it.
    setSwitch("showGuidelines", false);
    click({100, 60});
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
}

TEST_F(GuidesToolTest, ADragMovesTheGuideOnWholePixelsAsOneStep)
{
    addGuide(TavGuideline::kHorizontal, 100);
    // Ends the turn that added the guide before the count is taken, so the difference below
    // belongs to the drag.
    endTurn();
    const int before = undoSteps();
    drag({50, 100}, {{52, 105}, {55.4, 112.6}});
    // The release at 112.6 rounds to 113.
    EXPECT_EQ(onlyLocation(), 113);
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
    EXPECT_FALSE(guides()->isMoving());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Guidelines");
    image->undoManager()->undo();
    EXPECT_EQ(onlyLocation(), 100);
    image->undoManager()->redo();
    EXPECT_EQ(onlyLocation(), 113);

    // Back where it began: still one step.
    drag({50, 113}, {{50, 130}, {50, 113}});
    EXPECT_EQ(onlyLocation(), 113);
    EXPECT_EQ(undoSteps(), before + 2);
}

TEST_F(GuidesToolTest, AClickSelectsWithoutAStepUntilTheToolChanges)
{
    addGuide(TavGuideline::kVertical, 40);
    endTurn();
    const int before = undoSteps();
    // One point beside the guide and without a move, so the guide is selected but no step is
    // recorded.
    click({41, 60});
    ASSERT_TRUE(guides()->isAnyGuidelineSelected());
    EXPECT_FALSE(guides()->isMoving());
    EXPECT_EQ(undoSteps(), before);
    container()->setActiveTool(pan);
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
}

}  // namespace
