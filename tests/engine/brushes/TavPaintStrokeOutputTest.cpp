// A dab's output geometry: rectangle, turned corners, snapping, tip level and flow.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavParallel.h"

#include <gtest/gtest.h>

namespace {

// The stroke state is filled from the default brush before each test, and the dabs built by the
// helper share it.
class TavPaintStrokeOutputTest : public ::testing::Test {
protected:
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    std::shared_ptr<TavPaintStrokeState> strokeState = std::make_shared<TavPaintStrokeState>();

    void SetUp() override { strokeState->updateWithBrush(*brush); }

    // Sets up a dab as far as `prepareStorages()` and leaves `prepareOutput()` to the test, so
    // that angle, flip, scale or hard edges can still be set before the output is computed. The
    // flow of 0.8 is below 1 so that applying it twice would be visible.
    TavPaintStroke dabWithTip(const std::shared_ptr<TavStamp>& tip, TavPoint location = {20, 30})
    {
        TavPaintStroke dab;
        dab.setStrokeState(strokeState);
        dab.setInputStamp(tip);
        dab.setRotatingStamp(brush->secondStamp());
        dab.setLocation(location);
        dab.setDynamicFlow(0.8f);
        dab.prepareStorages();
        return dab;
    }
    std::shared_ptr<TavStamp> circleOfDiameter(float diameter)
    {
        auto tip = TavPresetItem::create<TavCircleStamp>();
        tip->properties()->setFloatForKey(diameter, "diameter");
        return tip;
    }
};

TEST_F(TavPaintStrokeOutputTest, UnturnedDabIsItsRectangleAndPreparesOnce)
{
    TavPaintStroke dab = dabWithTip(brush->stamp());
    dab.prepareOutput();
    // Without a turn or flip the corner points stay unused and the rectangle alone describes the
    // dab.
    EXPECT_FALSE(dab.aRectPointsUsed());
    EXPECT_EQ(dab.bound(), dab.rect());
    EXPECT_DOUBLE_EQ(dab.rect().midX(), 20);
    EXPECT_DOUBLE_EQ(dab.rect().midY(), 30);
    EXPECT_FLOAT_EQ(dab.flow(), 0.8f);
    const TavRect rect = dab.rect();
    dab.prepareOutput();
    EXPECT_EQ(dab.rect(), rect);
    EXPECT_FLOAT_EQ(dab.flow(), 0.8f) << "a second call must not apply the flow again";
}

TEST_F(TavPaintStrokeOutputTest, HorizontalFlipAloneMakesTheQuadWithSwappedCorners)
{
    TavPaintStroke plain = dabWithTip(brush->stamp()), flipped = dabWithTip(brush->stamp());
    // An unturned dab does not use its corner points, so symmetry is switched on here to have them
    // filled in for comparison.
    plain.setUseSymmetry(true);
    flipped.setDynamicFlipX(true);
    plain.prepareOutput();
    flipped.prepareOutput();
    ASSERT_TRUE(flipped.aRectPointsUsed());
    EXPECT_EQ(flipped.aRectPoints().p0, plain.aRectPoints().p1);
    EXPECT_EQ(flipped.aRectPoints().p1, plain.aRectPoints().p0);
    EXPECT_EQ(flipped.aRectPoints().p2, plain.aRectPoints().p3);
    // Mirroring a dab about its own centre swaps left and right corners but covers the same area,
    // so the bound does not grow.
    EXPECT_EQ(flipped.bound(), flipped.rect());
}

TEST_F(TavPaintStrokeOutputTest, HardEdgesSnapCircleCentresByDiameterParity)
{
    // An odd diameter needs its centre in the middle of a pixel, so with 5 both 10.3 and 10.7 go
    // to 10.5. An even one needs it on a pixel edge, so with 4 they go to 10 and 11. The last case
    // pins a tie: -2.5 goes away from zero, to -3.
    const struct { float diameter; TavPoint location, centre; } cases[] = {
        {5, {10.3, 10.7}, {10.5, 10.5}},
        {4, {10.3, 10.7}, {10, 11}},
        {4, {-2.5, 0}, {-3, 0}},
    };
    for (const auto& c : cases) {
        TavPaintStroke dab = dabWithTip(circleOfDiameter(c.diameter), c.location);
        dab.setHardEdges(true);
        dab.prepareOutput();
        EXPECT_EQ(dab.drawCircleCenter(), c.centre) << c.diameter << ' ' << c.location.x;
    }
}

TEST_F(TavPaintStrokeOutputTest, TinySquareTipLowersItsFlowWhileCircleKeepsIt)
{
    for (bool square : {true, false}) {
        std::shared_ptr<TavStamp> tip = square ? std::shared_ptr<TavStamp>(TavPresetItem::create<TavSquareStamp>()) : circleOfDiameter(20);
        tip->properties()->setFloatForKey(20, "diameter");
        // The levels have to exist before the smallest one is read from the end of the list.
        tip->addMipmapStoragesIfNecessary();
        const double smallestScale = tip->mipmapStorages().back()->mipmapScale();
        TavPaintStroke dab = dabWithTip(tip);
        // Half the smallest level's scale asks for a tip smaller than any stored level. The square
        // is drawn at that level's full width, and its flow falls by the area ratio, 0.5 x 0.5 =
        // 0.25, from 0.8 to 0.2. The circle keeps 0.8.
        dab.setDynamicScale({0.5 * smallestScale, 0.5 * smallestScale});
        dab.prepareOutput();
        ASSERT_EQ(dab.outputStorage(), tip->mipmapStorages().back());
        EXPECT_FLOAT_EQ(dab.flow(), square ? 0.8f * 0.25f : 0.8f) << square;
        if (square) {
            EXPECT_DOUBLE_EQ(dab.rect().width(), dab.outputStorage()->size().width);
        }
    }
}


TEST_F(TavPaintStrokeOutputTest, BatchPreparationMatchesOneByOneOnBothSidesOfTheSerialLimit)
{
    // A fixed count keeps the test independent of the number of processor cores.
    TavParallel::setWorkerCount(4);
    // Three dabs stay below the serial limit, and one more than the limit is the first size beyond
    // it, so both ways of preparing are run.
    for (const size_t count : {size_t(3), TavPaintStroke::kSerialPreparationLimit + 1}) {
        std::vector<std::shared_ptr<TavPaintStroke>> batch;
        std::vector<TavPaintStroke> alone;
        for (size_t i = 0; i < count; ++i) {
            TavPaintStroke dab = dabWithTip(brush->stamp(), {0.5 * double(i), 7});
            // Angles cycle from 0 to 0.49 and every third dab is flipped, so neighbours differ and
            // a result stored at the wrong index would be noticed.
            dab.setDynamicAngle(0.01f * float(i % 50));
            dab.setDynamicFlipX(i % 3 == 0);
            // Both lists receive copies of the same unprepared dab, so a difference later can only
            // come from the way it was prepared.
            batch.push_back(std::make_shared<TavPaintStroke>(dab));
            alone.push_back(dab);
        }
        TavPaintStroke::prepareOutputs(batch);
        for (size_t i = 0; i < count; ++i) {
            alone[i].prepareOutput();
            // The comparisons are exact: preparing in a batch may not change even the last bit of
            // a result.
            ASSERT_EQ(batch[i]->rect(), alone[i].rect()) << count << " dabs, dab " << i;
            ASSERT_EQ(batch[i]->bound(), alone[i].bound()) << count << " dabs, dab " << i;
            for (auto corner : {&TavQuad::p0, &TavQuad::p1, &TavQuad::p2, &TavQuad::p3})
                ASSERT_EQ(batch[i]->aRectPoints().*corner, alone[i].aRectPoints().*corner) << count << " dabs, dab " << i;
            ASSERT_EQ(batch[i]->flow(), alone[i].flow()) << count << " dabs, dab " << i;
        }
    }
    // The worker count is static and outlives this test, so it is not left at 4 for the tests that
    // follow.
    TavParallel::setWorkerCount(0);
}

} // namespace
