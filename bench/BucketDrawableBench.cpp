// One pointer event of a tolerance drag with the bucket on a 2048 x 2048 layer: the fill over the
// distance map kept for the gesture, the colouring of the union rectangle of the gesture, its
// write-back into the drawable's tiles and the dirty marks (no display). The layer is a radial
// ramp, so each tolerance takes a disc of another size.

#include "engine/drawables/TavBucketDrawable.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLayerSide = 2048;

void BM_BucketDrawable_ToleranceTick_2048(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({kLayerSide, kLayerSide});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, kLayerSide, kLayerSide),
                                                                                       TavColor(1, 1, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    {
        const auto ramp = TavStorage2::createWithSizeColorFormat(TavSize(kLayerSide, kLayerSide), TavColor::clear(), 5);
        ramp->allocRAM();
        for (int y = 0; y < kLayerSide; ++y)
            for (int x = 0; x < kLayerSide; ++x) {
                const double r = std::hypot(x - kLayerSide / 2.0, y - kLayerSide / 2.0) / (kLayerSide / 2.0);
                uint8_t* p = ramp->data8() + size_t(y) * size_t(ramp->bytesPerRow()) + size_t(x) * 4;
                p[0] = uint8_t(std::clamp(255 - int(r * 200), 0, 255));
                p[1] = p[2] = 0;
                p[3] = 255;
            }
        ramp->markNotPlain();
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->applyRAMStorageWithRect(*ramp, TavRect(0, 0, kLayerSide, kLayerSide));
        ramp->cleanup();
    }
    layer->addDrawableWithModeAndClass(2, TavDrawable3::classNamed(QStringLiteral("TavBucketDrawable")));
    const auto drawable = std::dynamic_pointer_cast<TavBucketDrawable>(layer->drawable());
    image->updateGraphIfNecessary();
    drawable->setFillColor(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
    const TavPoint seed(kLayerSide / 2.0, kLayerSide / 2.0);
    drawable->setFillTolerance(10);
    drawable->fillWithSeedLocationBlit(seed, false);
    int tick = 0;
    for (auto _ : state) {
        // A drag back and forth between tolerances 20 and 120.
        drawable->setFillTolerance(20 + (tick++ * 7) % 100);
        drawable->fillWithSeedLocationBlit(seed, false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    layer->deleteDrawable();
}
BENCHMARK(BM_BucketDrawable_ToleranceTick_2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
