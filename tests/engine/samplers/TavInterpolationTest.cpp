// What every interpolating sampler promises, whichever interpolation number picked it.

#include "SamplerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace samplertest;

namespace {

class EveryInterpolation : public ::testing::TestWithParam<int64_t> {
protected:
    std::unique_ptr<TavSampler> samplerFor(const RamStorage& storage) const
    {
        return TavSamplerClassForInterpolation(GetParam())(*storage);
    }
};

INSTANTIATE_TEST_SUITE_P(Samplers, EveryInterpolation, ::testing::Values(1, 2, 3, 4, 5));

// The bilinear and cubic samplers, which weight colour by alpha.
class WeightedInterpolation : public EveryInterpolation {};

INSTANTIATE_TEST_SUITE_P(Samplers, WeightedInterpolation, ::testing::Values(2, 3, 4, 5));

// At a pixel centre every sampler gives that pixel: alpha exactly, colour within the one step
// that dividing the weighted colour by alpha and truncating may lose.
TEST_P(EveryInterpolation, PixelCentreGivesThePixel)
{
    RamStorage storage(5, 5, 5);
    const auto pixel = [](int x, int y) {
        return rgba((37 * x + 11 * y) % 256, (91 * x * y + 3) % 256, (200 - 13 * y) % 256, 1 + (61 * x + 47 * y) % 255);
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) storage.set(x, y, pixel(x, y));
    auto sampler = samplerFor(storage);
    for (int mode = 1; mode <= 4; ++mode) {
        sampler->setEdgeMode(mode);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t got = sampler->sampleAtXAndY(x + 0.5, y + 0.5), want = pixel(x, y);
                ASSERT_EQ(got >> 24, want >> 24) << "mode " << mode << " at " << x << "," << y;
                for (int shift : {0, 8, 16}) {
                    const int g = (got >> shift) & 255, w = (want >> shift) & 255;
                    ASSERT_TRUE(g == w || g == w - 1) << "mode " << mode << " at " << x << "," << y << ": " << g
                                                      << " for " << w;
                }
            }
    }
}

// Inside an opaque flat area the cubic terms cancel exactly, so the colour comes back unchanged
// at any position, not one step below it.
TEST_P(EveryInterpolation, FlatOpaqueAreaKeepsItsColour)
{
    RamStorage storage(6, 6, 5);
    const uint32_t colour = rgba(100, 151, 203, 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) storage.set(x, y, colour);
    auto sampler = samplerFor(storage);
    sampler->setEdgeMode(TavSampler::kEdgeClamp);
    const bool linear = GetParam() == 2;   // (1 − d)·v + d·v is exact only for dyadic d
    const double step = linear ? 0.125 : 0.37;
    for (double y = -1.0; y < 7.0; y += step)
        for (double x = -1.0; x < 7.0; x += step) ASSERT_EQ(sampler->sampleAtXAndY(x, y), colour) << x << "," << y;
}

// The colour of transparent pixels never shows.
TEST_P(WeightedInterpolation, TransparentNeighbourhoodGivesClear)
{
    RamStorage storage(4, 4, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) storage.set(x, y, rgba(200, 10 * x, 30 * y, 0));
    auto sampler = samplerFor(storage);
    for (int mode = 1; mode <= 3; ++mode) {
        sampler->setEdgeMode(mode);
        for (double y = -0.7; y < 5.0; y += 0.45)
            for (double x = -0.7; x < 5.0; x += 0.45) ASSERT_EQ(sampler->sampleAtXAndY(x, y), 0u) << x << "," << y;
    }
}

TEST_P(EveryInterpolation, NonFiniteAndFarCoordinatesReadAsOutside)
{
    RamStorage storage(3, 3, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) storage.set(x, y, rgba(50, 60, 70, 255));
    auto sampler = samplerFor(storage);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double far : {nan, inf, -inf, 1e300, -1e300, 3e9, -3e9}) {
        EXPECT_EQ(sampler->sampleAtXAndY(far, 1.5), 0u) << far;
        EXPECT_EQ(sampler->sampleAtXAndY(1.5, far), 0u) << far;
    }
    sampler->setEdgeMode(TavSampler::kEdgeClamp);
    EXPECT_EQ(sampler->sampleAtXAndY(-inf, 1e300) >> 24, 255u);
}

}   // namespace
