#include "SamplerTestSupport.h"

#include "engine/storage/TavLinearSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace samplertest;

namespace {

TEST(TavLinearSampler, WeightsColourByAlpha)
{
    struct Case {
        uint32_t left, right;
        uint32_t expected;
    };
    const Case cases[] = {
        // Alpha 127.5 rounds away from zero; the transparent pixel's colour does not bleed.
        {rgba(255, 0, 0, 255), rgba(0, 255, 0, 0), rgba(255, 0, 0, 128)},
        // a = 153; red 127.5 / 0.6 = 212.5 and blue 25.5 / 0.6 = 42.5, both truncated.
        {rgba(255, 0, 0, 255), rgba(0, 0, 255, 51), rgba(212, 0, 42, 153)},
        {rgba(9, 80, 200, 0), rgba(250, 1, 30, 0), 0},
    };
    for (const Case& c : cases) {
        RamStorage storage(2, 1, 5);
        storage.set(0, 0, c.left);
        storage.set(1, 0, c.right);
        TavLinearSampler sampler(*storage);
        sampler.setEdgeMode(TavSampler::kEdgeClamp);
        EXPECT_EQ(sampler.sampleAtXAndY(1.0, 0.5), c.expected) << std::hex << c.left << " " << c.right;
        EXPECT_EQ(sampler.sampleAt(1.0, 0.5), c.expected);
    }
}

TEST(TavLinearSampler, EdgeModeAppliesToTheNeighbours)
{
    RamStorage storage(2, 1, 5);
    storage.set(0, 0, rgba(200, 100, 50, 255));
    storage.set(1, 0, rgba(200, 100, 50, 255));
    TavLinearSampler sampler(*storage);
    EXPECT_EQ(sampler.sampleAt(0.5, 0.0), rgba(200, 100, 50, 128));   // half of it over transparent
    sampler.setEdgeMode(TavSampler::kEdgeClamp);
    EXPECT_EQ(sampler.sampleAt(0.5, 0.0) >> 24, 255u);
}

TEST(TavLinearSampler, OneComponentStorageGivesAlphaOnly)
{
    RamStorage storage(2, 1, 1);
    storage.set(1, 0, rgba(0, 0, 0, 255));
    TavLinearSampler sampler(*storage);
    EXPECT_EQ(sampler.sampleAt(1.0, 0.5), rgba(0, 0, 0, 128));
    EXPECT_EQ(sampler.sampleAt(1.5, 0.5), rgba(0, 0, 0, 255));
}

// A field of two vector rows: rows 0 and 2 hold x components, rows 1 and 3 the y components.
TEST(TavLinearSampler, ReadsVectorFieldsBetweenCellCentres)
{
    RamStorage storage(2, 4, 5);
    const int values[4][2] = {{100, 140}, {60, 90}, {120, 160}, {80, 110}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) storage.set(x, y, rgba(values[y][x], 0, 0, 0));
    const auto decoded = [](double r) { return 4 * r / 255 - 2; };
    TavLinearSampler sampler(*storage);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        double vx, vy;
    };
    const Case cases[] = {
        {0.5, 0.5, decoded(100), decoded(60)},
        {1.0, 1.0, decoded(130), decoded(85)},    // the mean of the four cells
        {1.5, 0.75, decoded(145), decoded(95)},   // a quarter of the way to the second vector row
        {5.0, 9.0, decoded(160), decoded(110)},   // held to the last cell
        {-3.0, nan, decoded(100), decoded(60)},   // held to the first
    };
    for (const Case& c : cases) {
        const TavPoint point = sampler.samplePointAt(c.x, c.y);
        EXPECT_NEAR(point.x, c.vx, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(point.y, c.vy, 1e-12) << c.x << "," << c.y;
        EXPECT_EQ(sampler.samplePointAtXAndY(c.x, c.y), point);
    }
}

}   // namespace
