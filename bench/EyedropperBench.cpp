// The eyedropper's work per pointer move that changes the sampled pixel: the loupe's 45 x 45
// area read from the merged picture (display tiles clean, as while only the pointer moves), and
// the loupe picture built from it at screen scale 1 and 2 (126 points: 126² or 252² pixels).

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/tools/TavEyedropperLoupe.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Eyedropper_SampleArea(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 4096, 4096), TavColor(1, 0, 0, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    image->renders().cleanDisplayBuffer();
    const int side = int(state.range(0));
    // Across the corner where four display tiles meet, one pixel further on every move.
    double x = 490;
    for (auto _ : state) {
        benchmark::DoNotOptimize(image->geometry().sampleAreaAtPointSize(TavPoint(x, 500.5), side));
        x = x < 530 ? x + 1 : 490;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Eyedropper_SampleArea)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_Eyedropper_LoupeImage(benchmark::State& state)
{
    QList<TavColor> area;
    for (int i = 0; i < 45 * 45; ++i) area << TavColor((i % 45) / 44.0, (i / 45) / 44.0, 0.5, 1);
    TavEyedropperLoupe::View view;
    view.scale = double(state.range(0));
    view.angle = 0.3f;
    for (auto _ : state) benchmark::DoNotOptimize(TavEyedropperLoupe::imageWithColorAreaToolColor(TavColor(1, 0.5, 0, 1), area, TavColor(0, 0, 1, 1), view));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Eyedropper_LoupeImage)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
