// The seamless pattern filter applied as the window's Apply runs it, tile by tile through the
// filter's graph with the undo copy, at its defaults (100 candidates a patch): over a 1000 x 500
// layer, and over a 4096 x 4096 one beside BM_Peer_Gegl_TileSeamless_4096. Each reports the patches
// one apply blends in; the search over them is the whole cost beyond the copies. Real time: the
// search runs on the CPU workers.

#include "BenchFilterApply.h"

#include "engine/filters/render/TavSeamlessPatternFilter.h"
#include "engine/filters/render/TavSeamlessPatternOperation.h"

namespace {

void benchSeamlessApply(benchmark::State& state, int width, int height)
{
    benchFilterApplyWith<TavSeamlessPatternFilter>(state, width, height, [](TavProperties&) {});
    const auto layout = TavSeamlessPatternOperation::layoutForSize(width, height, {0.6f, 0, 1, 100});
    state.counters["patches"] = double(layout.startsAlongSeam(width).size() + layout.startsAlongSeam(height).size());
}

}  // namespace

static void BM_SeamlessPattern_1000x500_Apply(benchmark::State& state) { benchSeamlessApply(state, 1000, 500); }
BENCHMARK(BM_SeamlessPattern_1000x500_Apply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

static void BM_SeamlessPattern_Apply_4096(benchmark::State& state) { benchSeamlessApply(state, 4096, 4096); }
BENCHMARK(BM_SeamlessPattern_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
