// The eyedropper's largest sample: a 31 x 31 average of the merged picture per pointer event,
// through the document's sampling operation. Reading 961 pixels is nothing; the cost is bringing
// the display tiles under the area up to date. The area lies across the corner where four
// display tiles of 512 x 512 meet. Arg 0: painting is idle, the tiles are clean; 1: a dab made
// the area stale before each sample, so the four tiles are cleaned.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSampleSizeAverage31 = 0;

void BM_ColorSample_Average31(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 4096, 4096), TavColor(1, 0, 0, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    image->renders().cleanDisplayBuffer();
    const TavPoint point(512.5, 512.5);
    const TavRect area = TavImageGeometry::sampleAreaAtPointWithSide(point, TavImageGeometry::sampleSideForSampleSize(kSampleSizeAverage31));
    const bool dabs = state.range(0) != 0;
    for (auto _ : state) {
        if (dabs) {
            state.PauseTiming();
            layer->contentNode()->dirtyRect(area);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(image->geometry().sampleColorAtPointWithSampleSize(point, kSampleSizeAverage31));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColorSample_Average31)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
