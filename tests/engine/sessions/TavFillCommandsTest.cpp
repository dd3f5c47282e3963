// The one-step colour fills through the fill tool, the fill tool's own commit and cancel, and
// which layers can be filled.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/tools/TavFillTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavInputMapping.h"

namespace {

class FillCommandsTest : public SessionTest {
protected:
    FillCommandsTest()
    {
        auto tools = container()->tools();
        tools.append(fillTool);
        container()->setTools(tools);
    }
    static TavColor colorAt(const MergerPtr& merger, TavPoint point)
    {
        return TavImageGeometry::sampleColorInMergerAtPoint(merger, point).value_or(TavColor(0, 0, 0, 0));
    }
    float option(const char* key) const { return fillTool->properties()->floatForKey(QString::fromLatin1(key)); }

    std::shared_ptr<TavFillTool> fillTool = TavPresetItem::create<TavFillTool>();
};

TEST_F(FillCommandsTest, FillWithBlackResetsTheToolAndCommitsOneStepThenReturns)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(1, 0, 0, 1));
    fillTool->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));
    fillTool->properties()->setIntegerForKey(4, QStringLiteral("blending"));
    fillTool->properties()->setBoolForKey(true, QStringLiteral("lockTransparency"));
    selectRect(TavRect(0, 0, 32, 64));
    endTurn();
    const int steps = undoSteps();
    ASSERT_TRUE(image->layers().editCanFill());

    image->layers().editFillWithBlack();
    endTurn();

    EXPECT_FLOAT_EQ(option("opacity"), 1.0f);
    EXPECT_EQ(option("blending"), 1);
    EXPECT_EQ(option("lockTransparency"), 0);
    EXPECT_EQ(activeTool(), paintTool) << "the previous tool is active again";
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Fill With Black");
    EXPECT_EQ(colorAt(raster, {8, 8}), TavColor(0, 0, 0, 1));
    EXPECT_EQ(colorAt(raster, {48, 8}), TavColor(1, 0, 0, 1)) << "outside the selection";
    undo().undo();
    EXPECT_EQ(colorAt(raster, {8, 8}), TavColor(1, 0, 0, 1));
}

TEST_F(FillCommandsTest, TheToolFillsTheWholeLayerAtItsOpacityOrLeavesItOnEscape)
{
    image->layers().editFill();
    EXPECT_EQ(activeTool(), fillTool);
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 1, 1)));
    fillTool->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));
    EXPECT_TRUE(fillTool->keyDown(TavInputMapping::kKeyEscape));
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(colorAt(raster, {8, 8}).alpha(), 0) << "cancelled";

    fillTool->setNameQuiet(QStringLiteral("Fill"));
    image->layers().editFill();
    EXPECT_TRUE(fillTool->keyDown(TavInputMapping::kKeyReturn));
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(undoTitle(), "Fill");
    EXPECT_NEAR(colorAt(raster, {60, 60}).alpha(), 0.5, 1.0 / 255);
}

TEST_F(FillCommandsTest, FillValidation)
{
    EXPECT_TRUE(image->layers().editCanFill());
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->layers().editCanFill()) << "hidden";
    setQuiet(raster, "enabled", 1);
    setQuiet(raster, "lockPixels", 1);
    EXPECT_FALSE(image->layers().editCanFill()) << "pixels locked";
    setQuiet(raster, "lockPixels", 0);
    layer(QStringLiteral("other"))->select();
    EXPECT_FALSE(image->layers().editCanFill()) << "several layers selected: none is active";
}

}  // namespace
