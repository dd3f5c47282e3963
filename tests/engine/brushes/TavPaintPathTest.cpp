// Walking a piece of a stroke: spacing, remainders, jitter copies, airbrush modes, pen values
// reaching the dabs, and input that must not make the walk run away.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The defaults stay inside the accepted ranges: the azimuth of 1 is below the upper limit of pi /
// 2, so only tests that pass other values meet the clamping.
TavPrPoint at(double x, double y, double pressure = 1, double azimuth = 1, double rotation = 0)
{
    return TavPrPointMake(x, y, pressure, 0.5, azimuth, rotation);
}

// The middle point starts as a copy of `from`, so it carries that end's pen values and only its
// position is averaged. From (0, 0) to (50, 0) it lies at (25, 0), where the airbrush test expects
// its dab.
std::shared_ptr<TavPaintNode> straight(const TavPrPoint& from, const TavPrPoint& to)
{
    TavPrPoint mid = from;
    mid.x = (from.x + to.x) / 2;
    mid.y = (from.y + to.y) / 2;
    return TavPaintNode::createWithPoints(from, mid, to);
}

// Brush, stroke state and path are connected in `SetUp`. The stroke state is filled from the brush
// at that moment, so a test that switches a brush setting on later updates it again. The fixed
// random seed keeps runs repeatable.
class TavPaintPathTest : public ::testing::Test {
protected:
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    std::shared_ptr<TavPaintPath> path = TavPaintPath::create();
    std::shared_ptr<TavPaintStrokeState> strokeState = std::make_shared<TavPaintStrokeState>();
    TavRandom random{7};

    void SetUp() override
    {
        strokeState->updateWithBrush(*brush);
        path->setBrush(brush);
        path->setStrokeState(strokeState);
        path->setFlow(1);
    }

    // The expected distance between dabs: the spacing as a fraction of the tip's spacing size.
    float baseStep() { return brush->properties()->floatForKey("spacing") * brush->stamp()->spacingSize(); }
    // The dab list is new on each call, but remainder and length live in the path and carry over,
    // so tests set them when a walk has to start clean.
    TavPaintPath::Dabs walk(const TavPrPoint& from, const TavPrPoint& to)
    {
        TavPaintPath::Dabs dabs;
        path->generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(from, to, dabs, random, false, false);
        return dabs;
    }
};

TEST_F(TavPaintPathTest, WalkPlacesEvenlySpacedDabsAndCarriesTheRemainder)
{
    EXPECT_TRUE(path->generateStrokesWithRandomizerSecondBrushPreview(random, false, false).empty()) << "no nodes, no dabs";

    // A piece without length still gives one dab, as for a tap, and leaves a whole step to go
    // before the next.
    path->addNode(straight(at(5, 5), at(5, 5)));
    const auto single = path->generateStrokesWithRandomizerSecondBrushPreview(random, false, false);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0]->location(), TavPoint(5, 5));
    EXPECT_FLOAT_EQ(path->remainder(), single[0]->step());

    const float step = baseStep();
    ASSERT_GT(step, 1);
    // The single dab left a full step as remainder, which would shift the first dab of this walk
    // away from 0.
    path->setRemainder(0);
    path->setLength(0);
    const auto dabs = walk(at(0, 0), at(10 * step, 0));
    // Ten steps hold eleven dabs, because both ends get one; after the last, a whole step remains.
    ASSERT_EQ(dabs.size(), 11u);
    for (size_t i = 0; i < dabs.size(); ++i) EXPECT_NEAR(dabs[i]->location().x, double(i) * step, 1e-3) << i;
    EXPECT_EQ(dabs[0]->currentLength(), 0);
    EXPECT_NEAR(path->remainder(), step, 1e-3);

    // With five steps still to go, a walk of two steps places nothing and only reduces the
    // remainder to three.
    path->setRemainder(5 * step);
    EXPECT_TRUE(walk(at(0, 0), at(2 * step, 0)).empty());
    EXPECT_NEAR(path->remainder(), 3 * step, 1e-3);
}

TEST_F(TavPaintPathTest, ZeroSpacingStillAdvancesOnePixelAndJitterCountAddsCopies)
{
    brush->properties()->setFloatForKey(0, "spacing");
    brush->properties()->setFloatForKey(3, "jitterCount");
    EXPECT_EQ(walk(at(0, 0), at(4, 0)).size(), 5u) << "jitter off: one dab a position";
    brush->properties()->setBoolForKey(true, "jitterEnabled");
    // The stroke state was filled before jitter was switched on, so it is updated here; the
    // remainder left by the first walk is cleared as well.
    strokeState->updateWithBrush(*brush);
    path->setRemainder(0);
    const auto dabs = walk(at(0, 0), at(4, 0));
    ASSERT_EQ(dabs.size(), 15u);
    // The integer division groups the dabs in threes: 0, 1 and 2 lie at x = 0, then 3, 4 and 5 at
    // x = 1. Five positions give 15 dabs.
    for (size_t i = 0; i < dabs.size(); ++i) EXPECT_DOUBLE_EQ(dabs[i]->location().x, double(i / 3)) << i;
}

TEST_F(TavPaintPathTest, AirbrushAddsOnePositionAtTheFirstAnchor)
{
    path->addNode(straight(at(0, 0), at(50, 0)));
    // Mode 1 uses the first tip and `remainder`, mode 2 the second tip and `remainder2`. Both
    // start at 7, so a 0 afterwards shows that the matching one was reset.
    for (int mode : {1, 2}) {
        path->setAirbrush(mode);
        path->setRemainder(7);
        path->setRemainder2(7);
        const auto dabs = path->generateStrokesWithRandomizerSecondBrushPreview(random, false, false);
        ASSERT_EQ(dabs.size(), 1u) << mode;
        EXPECT_EQ(dabs[0]->location(), TavPoint(25, 0));
        EXPECT_EQ(dabs[0]->inputStamp(), mode == 2 ? brush->secondStamp() : brush->stamp());
        EXPECT_EQ(mode == 1 ? path->remainder() : path->remainder2(), 0);
    }
}

TEST_F(TavPaintPathTest, PenValuesAreClampedAndRotationTakesTheShortWay)
{
    brush->properties()->setFloatForKey(0, "spacing");
    // Pressure 0 is raised to 0.001 and azimuth 2 is lowered to pi / 2. Turning from 350 to 10
    // degrees must pass through 0 at the halfway dab; plain averaging would give 180.
    const auto dabs = walk(at(0, 0, 0, 2, 350 * M_PI / 180), at(2, 0, 0, 2, 10 * M_PI / 180));
    ASSERT_EQ(dabs.size(), 3u);
    EXPECT_FLOAT_EQ(dabs[0]->pressure(), 0.001f);
    EXPECT_DOUBLE_EQ(dabs[0]->azimuth(), double(float(M_PI / 2)));
    EXPECT_NEAR(dabs[1]->azimuthRotation(), 0, 1e-6);
}

TEST_F(TavPaintPathTest, RunawayInputIsDroppedOrCut)
{
    const double inf = std::numeric_limits<double>::infinity();
    // One infinite or NaN coordinate is enough for the whole node to be dropped.
    path->addNode(straight(at(0, 0), at(inf, 0)));
    path->addNode(straight(at(0, 0), at(std::nan(""), 3)));
    EXPECT_TRUE(path->generateStrokesWithRandomizerSecondBrushPreview(random, false, false).empty());

    brush->properties()->setFloatForKey(0, "spacing");
    const auto dabs = walk(at(0, 0), at(1e9, 0));
    // At one pixel a dab, 1e9 pixels would mean a billion dabs. The walk is cut at the diagonal of
    // the largest canvas plus two of the largest tips, and the checks allow one dab either way.
    const double cap = std::hypot(TavPaintPath::kLargestCanvasSide, TavPaintPath::kLargestCanvasSide) + 2 * TavPaintPath::kLargestTipSize;
    EXPECT_LE(double(dabs.size()), cap + 1);
    EXPECT_GT(double(dabs.size()), cap - 1);
}

} // namespace
