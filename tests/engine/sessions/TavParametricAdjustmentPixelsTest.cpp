// What a user sees of the parametric adjustments: the colour that colour to transparency picks
// with a click on the canvas, and adjustment layers drawn by their kernels over a grey ramp.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/canvas/TavEvent.h"
#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/values/TavColorPresetItem.h"

#include <algorithm>
#include <cmath>

// Each test paints known pixels, puts an adjustment over them and reads the composite back as
// 8-bit numbers. One drives the quick adjustment tool with made-up events; the two others attach
// an adjustment layer over a grey ramp and compare probe columns with values worked out here. The
// painting turn is ended before the adjustment is made.
class ParametricAdjustmentPixelsTest : public SessionTest {
protected:
    const std::shared_ptr<TLAppController>& controller() const { return TLAppController::sharedInstance(); }
    static std::shared_ptr<TavEvent> eventAt(double x, double y)
    {
        auto event = TavEvent::create();
        event->setLocation(TavPoint(x, y));
        return event;
    }
    // The composite as the canvas shows it, in 8-bit units.
    std::array<int, 4> shownAt(int x, int y)
    {
        // Half a pixel is added to aim at the pixel's centre: pixel 10 is sampled at 10.5, not on
        // its edge with pixel 9.
        const TavColor color = image->geometry().sampleColorAtPoint(TavPoint(x + 0.5, y + 0.5));
        return {int(std::lround(color.r * 255)), int(std::lround(color.g * 255)), int(std::lround(color.b * 255)),
                int(std::lround(color.a * 255))};
    }
    // Column x of the paint layer holds the grey 4x.
    void paintGreyRamp()
    {
        // Column 16 holds 64 and the last column 252, so the ramp starts at black but stops short
        // of white.
        for (int x = 0; x < 64; ++x) paint(raster, TavRect(x, 0, 1, 64), TavColor::grey(4 * x / 255.0, 1));
        endTurn();
    }
    std::shared_ptr<TavAdjustment2> adjustmentLayer(const char* className)
    {
        // The lookup gives a factory for the class; the null second argument asks for a layer
        // rather than a quick adjustment.
        const auto made = std::dynamic_pointer_cast<TavAdjustment2>(
            TavEditableAdjustment::adjustmentClassForName(QString::fromLatin1(className))(image, nullptr));
        attach(made, nullptr);
        return made;
    }
    // These columns hold the greys 0, 64, 128, 192 and 252.
    static constexpr int kProbes[] = {0, 16, 32, 48, 63};
};

TEST_F(ParametricAdjustmentPixelsTest, ReleasingOnTheLayerPicksTheColourToRemove)
{
    paint(raster, TavRect(0, 0, 32, 64), TavColor(1, 0, 0, 1));
    endTurn();
    controller()->startQuickAdjustment(QStringLiteral("TavColorToTransparencyAdjustment"));
    const auto adjustment = std::dynamic_pointer_cast<TavAdjustment2>(image->sessions().activeQuickAdjustment());
    ASSERT_TRUE(adjustment);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    // Held as a pointer, so the checks below compare identity: another item of the same colour
    // would count as a change.
    const auto white = adjustment->colorItem();
    EXPECT_EQ(shownAt(10, 10), (std::array<int, 4>{255, 0, 0, 255})) << "white removed: red stays";

    // Presses and drags take nothing; nor does a release off the canvas or where the layer is clear.
    quickAdjustmentTool->beginWithEvent(eventAt(10, 10));
    quickAdjustmentTool->moveWithEvent(eventAt(12, 10));
    quickAdjustmentTool->endWithEvent(eventAt(-4, 10));
    quickAdjustmentTool->endWithEvent(eventAt(50, 10));
    EXPECT_EQ(adjustment->colorItem(), white);

    quickAdjustmentTool->endWithEvent(eventAt(10.5, 10.5));
    ASSERT_NE(adjustment->colorItem(), white);
    EXPECT_TRUE(adjustment->colorItem()->isEqualToColor(*TavColorPresetItem::redColor()));
    EXPECT_EQ(quickAdjustmentTool->colorItem(), adjustment->colorItem()) << "the tool's colour well shows it";
    // The operation's parameters are brought up to date before the next line reads them.
    adjustment->updateOperationsParameters();
    EXPECT_EQ(adjustment->adjustmentOperation()->parameters().value("inputColor").value<TavColor>(), TavColor(1, 0, 0, 1));
    EXPECT_EQ(shownAt(10, 10)[3], 0) << "the red is removed in the preview";
    image->sessions().cancelQuickAdjustment();
}

TEST_F(ParametricAdjustmentPixelsTest, BrightnessContrastLayerOverAGreyRamp)
{
    paintGreyRamp();
    const auto layer = adjustmentLayer("TavBriConAdjustment");
    layer->properties()->setFloatForKey(20, "brightness");
    layer->properties()->setFloatForKey(50, "contrast");
    layer->properties()->setFloatForKey(1, "linear");
    layer->refresh();
    for (const int x : kProbes) {
        const double grey = 4 * x / 255.0;
        // Contrast 50 gives the factor 1.5 and brightness 20 adds 0.2. Column 16 (64) goes to
        // 32.25, then 83.25; column 48 (192) passes 255 and is clamped. The inner clamp matters at
        // black: -0.25 becomes 0 first, so column 0 ends at 51 instead of 0.
        const double expected = std::clamp(std::clamp((grey - 0.5) * 1.5 + 0.5, 0.0, 1.0) + 0.2, 0.0, 1.0) * 255;
        const auto shown = shownAt(x, 20);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[size_t(c)], expected, 1) << "column " << x << " channel " << c;
        EXPECT_EQ(shown[3], 255);
    }
}

TEST_F(ParametricAdjustmentPixelsTest, PosterizeLayerAtTwoLevelsOverAGreyRamp)
{
    paintGreyRamp();
    const auto layer = adjustmentLayer("TavPosterizeAdjustment");
    // No parameter is set, so the layer runs on its default of two levels.
    layer->refresh();
    for (const int x : kProbes) {
        // Column 32 holds exactly 128 and must already turn white.
        const int expected = 4 * x >= 128 ? 255 : 0;
        const auto shown = shownAt(x, 20);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[size_t(c)], expected, 1) << "column " << x << " channel " << c;
        EXPECT_EQ(shown[3], 255);
    }
}
