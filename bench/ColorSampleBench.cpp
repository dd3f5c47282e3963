// The eyedropper's largest sample: a 31 x 31 average of the merged picture per pointer event.
// Reading 961 pixels is nothing; the cost is bringing the display tiles under the area up to
// date. Each event follows a change of the layer under the area (the worst case: all four tiles
// the area spans around a tile corner are stale), so the figure includes cleaning those four.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSampleSizeAverage31 = 0;

void BM_ColorSample_Average31(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({2048, 2048});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 2048, 2048), TavColor(1, 0, 0, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    image->cleanDisplayBuffer();
    // Around the corner where four display tiles of 512 x 512 meet.
    const TavPoint point(512.5, 512.5);
    const TavRect area = TavImage3::sampleAreaAtPointWithSide(point, TavImage3::sampleSideForSampleSize(kSampleSizeAverage31));
    for (auto _ : state) {
        layer->contentNode()->dirtyRect(area);
        benchmark::DoNotOptimize(image->sampleColorAtPointWithSampleSize(point, kSampleSizeAverage31));
    }
    state.SetItemsProcessed(state.iterations());
    layer->cleanup();
}
BENCHMARK(BM_ColorSample_Average31)->Unit(benchmark::kMicrosecond);

}  // namespace
