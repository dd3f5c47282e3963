// The blur filters applied to a 4096 x 4096 layer as the window's Apply runs them: tile by tile
// through the filter's own graph at full quality (64 tiles, each over the tile and its margins),
// with the whole-buffer undo copy and the swap of the result into the layer: the gaussian blur
// beside BM_Peer_VipsGaussBlur_4096_*, the box blur beside BM_Peer_VipsBox_4096_R20 and the
// median beside BM_Peer_VipsMedian_4096_R5. Real time: the work runs on the driver's threads or
// on the parallel loop's workers, not on the calling one alone.

#include "BenchFilterApply.h"

#include "engine/filters/TavBoxBlurFilter.h"
#include "engine/filters/TavGaussianBlurFilter.h"
#include "engine/filters/TavMedianFilter.h"
#include "engine/properties/TavProperties.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGaussianFilterSide = 4096;

template <class Filter>
void benchFilterApply(benchmark::State& state, float radius)
{
    benchFilterApplyWith<Filter>(state, kGaussianFilterSide, [radius](TavProperties& properties) {
        properties.setFloatForKey(radius, QStringLiteral("radius"));
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
}

}  // namespace

static void BM_GaussianBlur_Apply_4096_R20(benchmark::State& state) { benchFilterApply<TavGaussianBlurFilter>(state, 20); }
BENCHMARK(BM_GaussianBlur_Apply_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_GaussianBlur_Apply_4096_R15(benchmark::State& state) { benchFilterApply<TavGaussianBlurFilter>(state, 15); }
BENCHMARK(BM_GaussianBlur_Apply_4096_R15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_GaussianBlur_Apply_4096_R100(benchmark::State& state) { benchFilterApply<TavGaussianBlurFilter>(state, 100); }
BENCHMARK(BM_GaussianBlur_Apply_4096_R100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_BoxBlur_Apply_4096_R20(benchmark::State& state) { benchFilterApply<TavBoxBlurFilter>(state, 20); }
BENCHMARK(BM_BoxBlur_Apply_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Median_Apply_4096_R5(benchmark::State& state) { benchFilterApply<TavMedianFilter>(state, 5); }
BENCHMARK(BM_Median_Apply_4096_R5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
