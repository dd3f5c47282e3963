/*
 * Runs one table of positions through both sampling forms of the nearest sampler on a 4 by 4
 * storage, with a separate expected value for each form, so that every row shows what the edge
 * mode decides for one and leaves alone for the other.
 */
#include "SamplerTestSupport.h"

#include "engine/storage/TavNearestSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace samplertest;

namespace {

// The method floors and reads through the edge mode; the per-pixel form truncates and reads
// nothing outside.
TEST(TavNearestSampler, MethodFloorsThroughTheEdgeModeWhileTheFastFormTruncates)
{
    RamStorage storage(4, 4, 5);
    const auto pixel = [](int x, int y) { return rgba(x * 60, y * 60, 1, 255); };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) storage.set(x, y, pixel(x, y));
    TavNearestSampler sampler(*storage);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int mode;
        double x, y;
        uint32_t method, fast;
    };
    // At x = -0.5 the floor is -1, which mode 3 wraps to column 3 and mode 4 answers with black,
    // while truncation gives 0 and reads a real pixel; at -1.0 both forms are outside.
    const Case cases[] = {
        {1, 1.7, 2.2, pixel(1, 2), pixel(1, 2)},
        {1, 3.999, 0.0, pixel(3, 0), pixel(3, 0)},
        {3, -0.5, 0.5, pixel(3, 0), pixel(0, 0)},
        {4, -0.5, 0.5, rgba(0, 0, 0, 255), pixel(0, 0)},
        {2, 4.0, 0.5, pixel(3, 0), 0},
        {4, -1.0, 0.5, rgba(0, 0, 0, 255), 0},
        {2, 1.5, -7.25, pixel(1, 0), 0},
        {1, nan, 1.0, 0, 0},
        {2, 1.0, -inf, pixel(1, 0), 0},
        {1, 1e300, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        sampler.setEdgeMode(c.mode);
        EXPECT_EQ(sampler.sampleAtXAndY(c.x, c.y), c.method) << "mode " << c.mode << " at " << c.x << "," << c.y;
        EXPECT_EQ(sampler.sampleAt(c.x, c.y), c.fast) << "mode " << c.mode << " at " << c.x << "," << c.y;
    }
}

}   // namespace
