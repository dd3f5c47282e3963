// The histogram pictures an adjustment's window shows: what they count (the composite below an
// adjustment layer, the layer under the selection in a quick adjustment), their size on screens of
// several scales, and the one count that five pictures share.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/adjustments/TavLevelsAdjustment.h"
#include "engine/kernels/TavHistogram.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"

#include <numeric>

// The tests paint solid colours, end the turn, make an adjustment and ask it for a picture. Asking
// for the picture is what makes the count, so histogram() is read only after that.
class AdjustmentHistogramTest : public SessionTest {
protected:
    const std::shared_ptr<TLAppController>& controller() const { return TLAppController::sharedInstance(); }
    std::shared_ptr<TavAdjustment2> levelsLayer()
    {
        const auto made = std::dynamic_pointer_cast<TavAdjustment2>(
            TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavLevelsAdjustment"))(image, nullptr));
        attach(made, nullptr);
        image->activateMerger(made);
        return made;
    }
    std::shared_ptr<TavAdjustment2> quickLevels()
    {
        controller()->startQuickAdjustment(QStringLiteral("TavLevelsAdjustment"));
        // The cast gives null when no quick adjustment is active, so callers check the result
        // before using it.
        return std::dynamic_pointer_cast<TavAdjustment2>(image->activeQuickAdjustment());
    }
    // The pixels counted in the row.
    static uint64_t counted(const TavHistogram& histogram, int row)
    {
        // The table has a column for each value from 0 to 255, so the sum of a row is the number
        // of pixels counted, whatever their values. It needs the histogram's storage, which is
        // gone after a reset.
        const TavNearestSampler table(*histogram.storage());
        uint64_t sum = 0;
        for (int bin = 0; bin < 256; ++bin) sum += uint64_t(table.getAlphaIntAtXAndY(bin, row));
        return sum;
    }
};

TEST_F(AdjustmentHistogramTest, LevelsLayerPicturesTheCompositeBelowFromOneCountUntilReset)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(1, 0, 0, 1));
    // This covers 16 of the 64 columns and leaves 48 * 64 = 3072 red pixels beside 1024 blue ones.
    paint(raster, TavRect(0, 0, 16, 64), TavColor(0, 0, 1, 1));
    endTurn();
    const auto levels = levelsLayer();
    // This setting alters the layer's own result, so that a count of that result could not pass
    // for a count of what lies below.
    levels->properties()->setFloatForKey(128, "outputWhiteLevel");

    // As the levels window opens: a reset, then the master, red, green, blue and alpha pictures.
    levels->resetHistogram();
    std::vector<TavBitmapImage> pictures;
    for (int type = 1; type <= 5; ++type) pictures.push_back(levels->histogramImageWithType(type, false, 1));
    const auto kept = levels->histogram();
    ASSERT_TRUE(kept);
    for (const TavBitmapImage& picture : pictures) EXPECT_EQ(picture.sizeInPixels(), QSize(347, 256));
    levels->histogramImageWithType(3, false, 1);
    EXPECT_EQ(levels->histogram(), kept) << "later pictures reuse the count";

    // What lies below, not the adjusted result: red 0 and 255, blue 255 and 0.
    EXPECT_EQ(kept->minMaxRGBA(), (std::array<int, 8>{0, 0, 0, 255, 255, 0, 255, 255}));
    // These are the tallest bins of red, green, blue and alpha. Red peaks at 255 and blue at 0,
    // both in the 48 red columns; green is 0 and alpha 255 in all 4096 pixels.
    EXPECT_EQ(kept->maxCountRGBA(), (std::array<uint32_t, 4>{48 * 64, 64 * 64, 48 * 64, 64 * 64}));

    levels->resetHistogram();
    EXPECT_FALSE(levels->histogram());
    EXPECT_FALSE(kept->storage()) << "the dropped count is cleaned up";
    paint(raster, TavRect(0, 0, 64, 64), TavColor(0, 1, 0, 1));
    endTurn();
    levels->histogramImageWithType(1, false, 1);
    ASSERT_TRUE(levels->histogram());
    // The four minima come first and then the four maxima, each in the order red, green, blue,
    // alpha.
    EXPECT_EQ(levels->histogram()->minMaxRGBA(), (std::array<int, 8>{0, 255, 0, 255, 0, 255, 0, 255})) << "counted again";
}

TEST_F(AdjustmentHistogramTest, PanelPictureIs347PointsWideAnd256PixelsHigh)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(0.5, 0.5, 0.5, 1));
    endTurn();
    const auto levels = levelsLayer();
    struct Case {
        double scale;
        QSize pixels;
    };
    // Fractional widths are truncated.
    for (const Case& c : {Case{1, {347, 256}}, Case{2, {694, 256}}, Case{1.5, {520, 256}}, Case{1.25, {433, 256}}}) {
        // At scale 1.5 the width is 520.5 and becomes 520, at 1.25 it is 433.75 and becomes 433,
        // where rounding would give 434. The height does not follow the scale.
        const TavBitmapImage picture = levels->histogramImageWithType(1, true, c.scale);
        EXPECT_EQ(picture.sizeInPixels(), c.pixels) << c.scale;
        EXPECT_DOUBLE_EQ(picture.scale(), c.scale);
    }
}

TEST_F(AdjustmentHistogramTest, QuickAdjustmentCountsTheLayerUnderTheSelection)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(1, 0, 0, 1));
    paint(raster, TavRect(32, 0, 32, 64), TavColor(0, 0, 1, 1));
    selectRect(TavRect(0, 0, 32, 64));
    endTurn();
    const auto quick = quickLevels();
    ASSERT_TRUE(quick);
    quick->histogramImageWithType(1, false, 1);
    ASSERT_TRUE(quick->histogram());
    EXPECT_EQ(quick->histogram()->minMaxRGBA(), (std::array<int, 8>{255, 0, 0, 255, 255, 0, 0, 255})) << "only the red half";
    // The selection covers 2048 pixels; counting the whole layer would give 4096.
    EXPECT_EQ(counted(*quick->histogram(), TavHistogram::kRowRed), 32u * 64u);
    image->cancelQuickAdjustment();
    // The local pointer keeps the cancelled adjustment alive, so it can still be asked.
    EXPECT_FALSE(quick->histogram()) << "the adjustment's cleanup drops the count";
}
