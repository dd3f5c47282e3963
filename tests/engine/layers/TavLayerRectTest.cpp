#include "engine/layers/TavMerger.h"
#include "util/TavPerspectiveTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(TavLayerRectTest, ResizedRects)
{
    EXPECT_EQ(TavMerger::resizedRectForRectNewSize({10, 20, 100, 50}, {200, 100}), (TavRect{20, 40, 200, 100}));
    EXPECT_EQ(TavMerger::resizedRectForRectNewSize({5, 0, 10, 10}, {15, 10}).origin.x, 8);
    EXPECT_EQ(TavMerger::resizedRectForScale({1, 1, 3, 3}, {0.5, 0.5}), (TavRect{0, 0, 2, 2}));
    EXPECT_EQ(TavMerger::transformedRectForTransform({3, 4, 50, 60}, TavPerspectiveTransformMakeTranslation(0, 0)), (TavRect{3, 4, 50, 60}));
    EXPECT_EQ(TavMerger::transformedRectForTransform({3, 4, 50, 60}, TavPerspectiveTransformMakeTranslation(10.5, -2)),
              (TavRect{14, 2, 50, 60}));
}

TEST(TavLayerRectTest, ClampedRects)
{
    const TavSize canvas{1000, 1000};
    struct Case {
        TavRect rect;
        TavRect expected;
    };
    const Case cases[] = {
        // Sticks out on the left only, narrower than the window: the window centres on it.
        {{-9000, 0, 1000, 100}, {-9000, 0, 1000, 100}},
        // Reaches far left with its right edge at 500: the window aligns with that edge.
        {{-30000, 0, 30500, 100}, {500 - 16384, 0, 16384, 100}},
        // Inside the centred window.
        {{10, 10, 100, 100}, {10, 10, 100, 100}},
        // Out on both sides: the window's width.
        {{-20000, 0, 40000, 100}, {-7692, 0, 16384, 100}},
        // Sticks out on the right only.
        {{400, 0, 30000, 100}, {400, 0, 16384, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TavMerger::clampedRectForRectCanvasSizeMaxImageSize(c.rect, canvas, 16384), c.expected)
            << c.rect.origin.x << " " << c.rect.size.width;
    }
    // A canvas larger than the maximum image size is the window itself.
    EXPECT_EQ(TavMerger::clampedRectForRectCanvasSizeMaxImageSize({-50, -50, 30000, 30000}, {20000, 20000}, 16384),
              (TavRect{0, 0, 20000, 20000}));
}

}  // namespace
