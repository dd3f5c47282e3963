#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/renders/TavImageRenders.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavSmoothingRope.h"

#include <gtest/gtest.h>

namespace {

class RopeTool : public TavImageActiveTool {
public:
    int mode = 3;
    std::optional<SmoothingRope> rope;
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int smoothingMode() const override { return mode; }
    std::optional<SmoothingRope> smoothingRopeLengthAndPoints() const override { return rope; }
};

// Shares its name with the tool's rope type, so inside the fixture and its tests that type has to
// be written as TavImageActiveTool::SmoothingRope.
class SmoothingRope : public ::testing::Test {
protected:
    SmoothingRope()
    {
        // The members are built before this body runs, so the temporary settings are already in
        // place for the write.
        TLSettings::setBoolForKey(true, TLSettingShowSmoothingRopeKey);
        TavImageActiveTool::setActiveTool(tool);
    }
    ~SmoothingRope() override { TavImageActiveTool::setActiveTool(nullptr); }
    qsizetype bandCount(TavPoint p1, TavPoint p2, float length, float radius = 0)
    {
        tool->rope = TavImageActiveTool::SmoothingRope{p1, p2, length, radius};
        const auto bands = TavImageRenders::smoothingRopeArray();
        // -1 tells a missing rope from one without bands.
        return bands ? bands->size() : -1;
    }

    TemporarySettings settings;
    std::shared_ptr<RopeTool> tool = std::make_shared<RopeTool>();
};

TEST_F(SmoothingRope, NothingWithoutTheSettingASpringModeOrARope)
{
    EXPECT_EQ(bandCount({0, 0}, {100, 0}, 100), 1);
    tool->mode = 1;
    EXPECT_FALSE(TavImageRenders::smoothingRopeArray().has_value()) << "live spring";
    tool->mode = 2;
    EXPECT_TRUE(TavImageRenders::smoothingRopeArray().has_value());
    tool->rope.reset();
    EXPECT_FALSE(TavImageRenders::smoothingRopeArray().has_value()) << "no rope";
    // Puts the rope back, so that the setting alone accounts for the missing result below.
    EXPECT_EQ(bandCount({0, 0}, {100, 0}, 100), 1);
    TLSettings::setBoolForKey(false, TLSettingShowSmoothingRopeKey);
    EXPECT_FALSE(TavImageRenders::smoothingRopeArray().has_value()) << "setting off";
}

TEST_F(SmoothingRope, TautStraightOrSaggingRopeThenTheCircle)
{
    struct Case {
        TavPoint p1, p2;
        float length, radius;
        qsizetype bands;
    };
    // A curve of n points gives n - 1 bands: 140 / 7 = 20 points give 19, while 42 / 7 = 6 is
    // raised to 8 and gives 7. A straight rope is a single band, and a radius above 0 adds 30.
    const Case cases[] = {
        {{0, 0}, {60, 80}, 100, 0, 1},       // taut
        {{10, 50}, {110, 50}, 140, 0, 19},   // a parabola of max(140 / 7, 8) points
        {{10, 50}, {40, 50}, 42, 0, 7},      // at least 8 points
        {{10, 50}, {11, 10}, 100, 0, 1},     // almost above each other
        {{10, 50}, {110, 50}, 140, 25, 49},  // and the circle of 30 bands
        {{0, 0}, {60, 80}, 100, 0.5f, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(bandCount(c.p1, c.p2, c.length, c.radius), c.bands) << c.length << " " << c.radius;
}

TEST_F(SmoothingRope, BandsAreUnitQuadsAlongTheRope)
{
    tool->rope = TavImageActiveTool::SmoothingRope{{10, 50}, {11, 10}, 100, 0};
    const auto vertical = TavImageRenders::smoothingRopeArray();
    ASSERT_TRUE(vertical.has_value());
    // From the lower end (larger y) to half the slack beyond the other end: 50 - 40 - 30.
    EXPECT_EQ(vertical->first(), TavQuadAroundSegment({10, 50}, {11, -20}, 1.0));

    tool->rope = TavImageActiveTool::SmoothingRope{{10, 50}, {110, 50}, 140, 20};
    const auto bands = TavImageRenders::smoothingRopeArray();
    ASSERT_TRUE(bands.has_value());
    // Corners 0 and 1 close the start of a band, 2 and 3 its end.
    const auto centreOf = [](const QList<TavPoint>& band, int a, int b) { return TavPoint((band[a].x + band[b].x) / 2, (band[a].y + band[b].y) / 2); };
    EXPECT_NEAR(centreOf(bands->first(), 0, 1).x, 10, 1e-9) << "the rope starts at the first end";
    EXPECT_NEAR(centreOf(bands->at(18), 2, 3).x, 110, 1e-6) << "and ends at the second";
    EXPECT_GT(std::abs(centreOf(bands->at(9), 2, 3).y - 50), 10) << "it sags";
    // Bands 0 to 18 are the rope, so 19 is the first of the circle, which starts at x = 110 + 20 =
    // 130.
    const auto& circle = bands->at(19);
    EXPECT_NEAR(centreOf(circle, 0, 1).x, 130, 1e-4) << "the circle starts at angle 0 around the second end";
    for (const auto& band : *bands) {
        ASSERT_EQ(band.size(), 4);
        EXPECT_NEAR(std::hypot(band[0].x - band[1].x, band[0].y - band[1].y), 1.0, 1e-6);
    }
}

}  // namespace
