#include "SamplerTestSupport.h"

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/storage/TavCubicSharperSampler.h"
#include "engine/storage/TavCubicSmoothSampler.h"
#include "engine/storage/TavPremultipliedWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace samplertest;

namespace {

TEST(TavCubicSampler, CubicPassesThroughItsSamples)
{
    struct Case {
        double c, t, expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 2.0},   {0.5, 0.0, 2.0}, {1.0, 0.0, 2.0},   {0.0, 1.0, 4.0},   {0.5, 1.0, 4.0},
        {1.0, 1.0, 4.0},   {0.0, 0.5, 3.0},                                        // smooth: the mean
        {0.5, 0.5, 45.0 / 16},                                                     // (−p0 + 9 p1 + 9 p2 − p3) / 16
        {1.0, 0.5, 2.625},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TavCubicSampler::cubicBCValueJJp1Jp2BCDx(1, 2, 4, 8, 0.0, c.c, c.t), c.expected)
            << "C " << c.c << " t " << c.t;
}

// Next to a hard edge the sharper cubic overshoots to about 291 on the bright side and −36 on
// the dark side: both are held to 0..255, and an alpha below zero leaves nothing.
TEST(TavCubicSampler, OvershootIsLimitedToTheByteRange)
{
    struct Case {
        uint32_t dark, bright;
        double x;
        uint32_t expected;
    };
    const Case cases[] = {
        {rgba(0, 0, 0, 255), rgba(255, 255, 255, 255), 4.75, rgba(255, 255, 255, 255)},
        {rgba(0, 0, 0, 255), rgba(255, 255, 255, 255), 3.25, rgba(0, 0, 0, 255)},
        {rgba(255, 255, 255, 0), rgba(255, 255, 255, 255), 4.75, rgba(255, 255, 255, 255)},
        {rgba(255, 255, 255, 0), rgba(255, 255, 255, 255), 3.25, 0},
    };
    for (const Case& c : cases) {
        RamStorage storage(8, 1, 5);
        for (int x = 0; x < 8; ++x) storage.set(x, 0, x < 4 ? c.dark : c.bright);
        TavCubicSharperSampler sampler(*storage);
        sampler.setEdgeMode(TavSampler::kEdgeClamp);
        EXPECT_EQ(sampler.sampleAt(c.x, 0.5), c.expected) << std::hex << c.dark << " at " << c.x;
    }
}

TEST(TavCubicSampler, SmoothCubicStaysBetweenItsNeighbours)
{
    RamStorage storage(8, 1, 5);
    for (int x = 0; x < 8; ++x) storage.set(x, 0, x < 4 ? rgba(0, 0, 0, 255) : rgba(255, 255, 255, 255));
    TavCubicSmoothSampler smooth(*storage);
    TavCubicSharpSampler sharp(*storage);
    smooth.setEdgeMode(TavSampler::kEdgeClamp);
    sharp.setEdgeMode(TavSampler::kEdgeClamp);
    // 0.25 past the centre of the first bright pixel, towards the next bright one: smoothstep stays
    // at 255, Catmull-Rom overshoots (and is held), both still opaque white.
    EXPECT_EQ(smooth.sampleAt(4.75, 0.5), rgba(255, 255, 255, 255));
    EXPECT_EQ(sharp.sampleAt(4.75, 0.5), rgba(255, 255, 255, 255));
    // A quarter of the way across the edge: smoothstep gives 255 × 0.15625 = 39.84.
    EXPECT_EQ(smooth.sampleAt(3.75, 0.5), rgba(39, 39, 39, 255));
}

// The window's neighbourhoods against the sampler's own reads: every edge mode, a one-byte and
// an RGBA storage of odd sizes, positions on and around the edges and the last pixel, far away
// and not numbers at all (those the window does not hold are read the sampler's way).
TEST(TavCubicSampler, WindowSamplesAreTheSamplersOwn)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> nearby(-3.0, 16.0);
    const double special[] = {-2.5, -1.5, -0.5, 0.0, 0.5, 12.5, 13.0, 13.5, 14.5, 15.5, 1e9, -1e9,
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const int64_t format : {int64_t(5), int64_t(1)}) {
        RamStorage storage(13, 7, format);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) storage.set(x, y, random());
        storage.set(12, 6, rgba(255, 255, 255, 255));
        TavCubicSharpSampler sharp(*storage);
        TavCubicSmoothSampler smooth(*storage);
        for (TavCubicSampler* sampler : {static_cast<TavCubicSampler*>(&sharp), static_cast<TavCubicSampler*>(&smooth)}) {
            for (const int64_t edge : {TavSampler::kEdgeTransparent, TavSampler::kEdgeClamp, TavSampler::kEdgeWrap,
                                       TavSampler::kEdgeOpaqueBlack}) {
                sampler->setEdgeMode(edge);
                std::vector<double> memory;
                const TavPremultipliedWindow window(*sampler, -2, -2, 13 + 4, 7 + 4, memory);
                const auto expectSame = [&](double x, double y) {
                    ASSERT_EQ(sampler->sampleAtInWindow(x, y, window), sampler->sampleAt(x, y))
                        << "format " << format << " edge " << edge << " at " << x << ", " << y;
                };
                for (int i = 0; i < 2000; ++i) expectSame(nearby(random), nearby(random) * 0.5);
                for (const double x : special)
                    for (const double y : special) expectSame(x, y * 0.5);
            }
        }
    }
}

}   // namespace

// Grid rows against the sampler's own reads: columns rising, falling and at random, one set with
// a column far outside the window and rows in any order, some off the window's ends (those are
// read the sampler's way).
TEST(TavCubicSampler, GridSamplesAreTheSamplersOwn)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> nearby(-4.0, 17.0);
    for (const int64_t format : {int64_t(5), int64_t(1)}) {
        RamStorage storage(13, 7, format);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) storage.set(x, y, random());
        TavCubicSharpSampler sharp(*storage);
        TavCubicSmoothSampler smooth(*storage);
        for (TavCubicSampler* sampler : {static_cast<TavCubicSampler*>(&sharp), static_cast<TavCubicSampler*>(&smooth)}) {
            sampler->setEdgeMode(TavSampler::kEdgeClamp);
            std::vector<double> windowMemory, gridMemory;
            const TavPremultipliedWindow window(*sampler, -2, -2, 13 + 4, 7 + 4, windowMemory);
            std::vector<double> rising, falling, scattered;
            for (int j = 0; j < 29; ++j) {
                rising.push_back(-0.5 + 0.48 * j);
                falling.push_back(13.4 - 0.48 * j);
                scattered.push_back(j == 7 ? 40.0 : nearby(random));
            }
            for (const auto* xs : {&rising, &falling, &scattered}) {
                TavCubicSampler::Grid grid(*sampler, window, xs->data(), int(xs->size()), gridMemory);
                std::vector<uint32_t> row(xs->size());
                for (const double y : {3.3, -1.5, 0.5, 7.25, 2.0, 3.3, 8.9, 20.0, -0.5}) {
                    grid.sampleRow(y, row.data());
                    for (size_t j = 0; j < xs->size(); ++j)
                        ASSERT_EQ(row[j], sampler->sampleAt((*xs)[j], y))
                            << "format " << format << " at " << (*xs)[j] << ", " << y;
                }
            }
        }
    }
}
