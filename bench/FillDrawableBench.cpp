// One option change of the fill tool on a 4096 x 4096 layer: the fill drawable reads its
// parameters afresh and refills every tile of its content with the colour (no display).

#include "engine/drawables/TavFillDrawable.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/values/TavColorPresetItem.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFillLayerSide = 4096;

void BM_FillDrawable_Refill_4096(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({kFillLayerSide, kFillLayerSide});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(
        image, TavRect(0, 0, kFillLayerSide, kFillLayerSide), TavColor(1, 1, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    layer->addDrawableWithModeAndClass(2, TavDrawable3::classNamed(QStringLiteral("TavFillDrawable")));
    const auto drawable = std::dynamic_pointer_cast<TavFillDrawable>(layer->drawable());
    image->updateGraphIfNecessary();
    int tick = 0;
    for (auto _ : state) {
        const float shade = float(tick++ % 16) / 15;
        drawable->setFillColor(TavColorPresetItem::createWithRedGreenBlue(shade, 0, 1 - shade));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFillLayerSide * kFillLayerSide);
    layer->deleteDrawable();
}
BENCHMARK(BM_FillDrawable_Refill_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
