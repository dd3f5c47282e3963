#pragma once
// Raster layers for benchmarks: a raster layer of width × height (or side × side) pixels of a varied
// pattern, so that packing and blending see painting-like bytes, attached over the document's
// layers (where a painter sees it, not under a new document's opaque background) and made active;
// and a layer without pixels for wiring alone.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <memory>

inline std::shared_ptr<TavLayer3> benchPatternedLayer(const std::shared_ptr<TavImage3>& image, int width, int height)
{
    auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, width, height), TavColor::clear(), 5);
    for (const auto& tile : layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t((i * 7) >> 6) | 0x40;
        // Written directly: the tile no longer holds its plain clear colour.
        tile->markNotPlain();
        tile->unlock();
    }
    // The content bounds were taken while the layer was clear.
    layer->changed();
    image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
    image->layers().activateMerger(layer);
    return layer;
}

inline std::shared_ptr<TavLayer3> benchPatternedLayer(const std::shared_ptr<TavImage3>& image, int side)
{
    return benchPatternedLayer(image, side, side);
}

// A raster layer whose content node has no buffer yet: the wiring is what is measured.
class BenchWiringLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new BenchWiringLayer); }
    Ptr makeEmpty() const override { return newEmpty(); }
    std::shared_ptr<TavNode3> contentNode() const override { return m_content; }
    bool canBeTrimmed() const override { return true; }

private:
    BenchWiringLayer() = default;
    std::shared_ptr<TavNode3> m_content = TavNode3::createNode();
};
