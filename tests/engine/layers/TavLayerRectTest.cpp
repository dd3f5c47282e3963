#include "engine/layers/TavLoadContentMerger.h"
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

// A layer read from a file joins the canvas, within the window any layer buffer keeps to; one
// wholly beyond it keeps its own rectangle, a mask there and an empty one anywhere the canvas.
TEST(TavLayerRectTest, BuffersOfLayersReadFromAFile)
{
    const TavSize canvasSize{1000, 1000};
    const TavRect canvas{0, 0, 1000, 1000};
    struct Case {
        const char* what;
        TavRect rect;
        TavRect layer;
        TavRect mask;
    };
    const Case cases[] = {
        {"on the canvas", {10, 10, 100, 100}, canvas, canvas},
        {"partly off the canvas", {-100, -50, 300, 200}, {-100, -50, 1100, 1050}, {-100, -50, 1100, 1050}},
        {"across the window's edge", {16000, 0, 1000, 10}, {0, 0, 16384, 1000}, {0, 0, 16384, 1000}},
        {"beyond the window", {20000, 20000, 2, 2}, {20000, 20000, 2, 2}, canvas},
        {"at 10^9", {1e9, -1e9, 2, 2}, {1e9, -1e9, 2, 2}, canvas},
        {"empty and far", {1e9, 1e9, 0, 0}, canvas, canvas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TavLoadContentMerger::bufferRectForFileRectCanvasMaskingMaxImageSize(c.rect, canvasSize, false, 16384), c.layer);
        EXPECT_EQ(TavLoadContentMerger::bufferRectForFileRectCanvasMaskingMaxImageSize(c.rect, canvasSize, true, 16384), c.mask);
    }
}

}  // namespace
