// The composite a layer tree renders into the display buffer, on the GPU.

#include "tests/engine/layers/TestContentLayer.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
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
    // The display's pixel at the centre after a rebuild and a pass over the dirty tiles.
    Pixel render()
    {
        root->reconnectNodes();
        const auto display = root->display()->mergeNode();
        display->invalidateMipmapConnections();
        root->updateParametersIfNecessary();
        display->dirtyAll();
        processor->processDirtyTilesInNodeInLevel(display, 1);
        const auto tiles = root->display()->mipmapBuffer()->bufferInLevel(1)->allStorages();
        EXPECT_FALSE(tiles.empty());
        for (const auto& tile : tiles) {
            const TavRect r = tile->rectInDocumentSpace();
            if (!r.containsPoint({kSide / 2.0, kSide / 2.0})) continue;
            const auto bytes = readBack(*tile);
            return at(bytes, tile->width(), int(kSide / 2 - r.minX()), int(kSide / 2 - r.minY()));
        }
        ADD_FAILURE() << "no display tile over the centre";
        return {};
    }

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

}  // namespace
