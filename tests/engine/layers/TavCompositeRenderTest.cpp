// The composite a layer tree renders into the display buffer, on the GPU.

#include "tests/engine/layers/TestContentLayer.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"

using namespace graphtest;

namespace {

class CompositeRenderTest : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    void SetUp() override
    {
        image = TavImage3::createWithSize({kSide, kSide});
        root = image->rootLayers();
    }
    std::shared_ptr<TestContentLayer> add(Pixel colour, float opacity = 1)
    {
        auto layer = TavMerger::createWithImage<TestContentLayer>(image);
        layer->paint(TavRect(0, 0, kSide, kSide), [colour](int, int) { return colour; });
        layer->properties()->setFloatForKey(opacity, "opacity");
        root->attachMergerAtIndex(layer, root->numberOfMergers());
        return layer;
    }
    // The display's pixel at the point (the centre unless given).
    Pixel render(TavPoint point = TavPoint(kSide / 2.0, kSide / 2.0)) { return renderedDisplayPixel(*root, *processor, point); }

    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
};

TEST_F(CompositeRenderTest, HalfOpaqueLayerMixesWithTheLayerBelow)
{
    add({255, 0, 0, 255});
    const auto top = add({0, 0, 255, 255}, 0.5f);
    expectNear(render(), {128, 0, 128, 255}, "mixed", 1);

    top->properties()->setBoolForKey(false, "enabled");
    expectNear(render(), {255, 0, 0, 255}, "top hidden", 1);
}

TEST_F(CompositeRenderTest, EmptyTreeLeavesTheDisplayTransparent)
{
    expectNear(render(), {0, 0, 0, 0}, "empty", 0);
}

// The quick mask tints the unselected part red at 70 %; the masked mode shows only the selected
// part; with nothing selected the view node stays out of the graph.
TEST_F(CompositeRenderTest, SelectionViewModesShowTheMaskOverThePicture)
{
    add({255, 255, 255, 255});
    const auto mask = image->selectable();
    mask->setViewModeQuiet(TavSelectable::kViewQuickMask);
    expectNear(render(), {255, 255, 255, 255}, "nothing selected", 1);
    EXPECT_FALSE(mask->viewNode()->hasParent());

    mask->selectRectangleBlurCorners(TavRect(0, 0, kSide / 2, kSide), 0, 0);
    expectNear(render({48, 32}), {237, 94, 94, 255}, "unselected", 1);
    expectNear(render({16, 32}), {255, 255, 255, 255}, "selected", 1);
    EXPECT_TRUE(mask->viewNode()->hasParent());

    mask->setViewModeQuiet(TavSelectable::kViewMasked);
    EXPECT_EQ(render({48, 32})[3], 0);
    expectNear(render({16, 32}), {255, 255, 255, 255}, "selected part", 1);
}

}  // namespace
