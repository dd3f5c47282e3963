// The noise kernels and filters: one 512 x 512 tile (with its margins) of the patch denoise at
// quality 5 of the preview (window 3, 5 x 5 patches) and at quality 10 of the apply (window 9,
// 7 x 7 patches, where the column shift pays most), of the fast denoise at its defaults; and the
// fast denoise, bloom and add noise applied to a 4096 x 4096 layer as the window's Apply runs
// them, tile by tile through the filter's graph with the undo copy, beside
// BM_Peer_Gegl_NoiseReduction_4096, BM_Peer_Gegl_Bloom_4096 and BM_Peer_Gegl_NoiseRGB_4096.
// Real time: the work runs on the driver's or the rows' threads.

#include "BenchLayers.h"
#include "BenchSupport.h"

#include "engine/filters/noise/TavAddNoiseFilter.h"
#include "engine/filters/stylize/TavBloomFilter.h"
#include "engine/filters/noise/TavDenoiseFilter.h"
#include "engine/filters/noise/TavFastDenoiseFilter.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kNoiseLayerSide = 4096;

using Parameters = std::initializer_list<std::pair<const char*, double>>;

void benchNoiseKernelTile(benchmark::State& state, const char* kernelName, Parameters parameters)
{
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(kernelName));
    for (const auto& [name, value] : parameters) kernel->setParameterForName(value, QLatin1String(name));
    benchTimeKernelTile512(state, *kernel);
}

template <class Filter>
void benchNoiseFilterApply(benchmark::State& state, Parameters settings)
{
    const auto image = TavImage3::createWithSize({kNoiseLayerSide, kNoiseLayerSide});
    const auto layer = benchPatternedLayer(image, kNoiseLayerSide);
    const auto applyOnce = [&](bool timed) {
        if (timed) state.PauseTiming();
        const auto filter = TavFilterable::createWithImageMerger<Filter>(image, layer);
        for (const auto& [key, value] : settings) filter->properties()->setFloatForKey(float(value), QLatin1String(key));
        layer->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        if (timed) state.ResumeTiming();
        filter->applyFilter();
        TavGPUContext::sharedContext().gl().glFinish();
        if (timed) state.PauseTiming();
        layer->endFiltering();
        image->updateGraphIfNecessary();
        image->undoManager()->removeAllActions();
        if (timed) state.ResumeTiming();
    };
    applyOnce(false);   // untimed: programs and curves are built once
    for (auto _ : state) applyOnce(true);
    state.SetBytesProcessed(int64_t(state.iterations()) * kNoiseLayerSide * kNoiseLayerSide * 4);
}

}  // namespace

static void BM_Denoise_Tile512_Q5(benchmark::State& state)
{
    benchNoiseKernelTile(state, "TavDenoiseOperation", {{"windowRadius", 3}, {"patchRadius", 2}, {"strength", 1}, {"smoothing", 0.5}, {"threshold", 0.5}});
}
BENCHMARK(BM_Denoise_Tile512_Q5)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Denoise_Tile512_Q10_Apply(benchmark::State& state)
{
    benchNoiseKernelTile(state, "TavDenoiseOperation", {{"windowRadius", 9}, {"patchRadius", 3}, {"strength", 1}, {"smoothing", 0.5}, {"threshold", 0.5}});
}
BENCHMARK(BM_Denoise_Tile512_Q10_Apply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The apply's window 5 with the same patches, to read the quality 10 case against.
static void BM_Denoise_Tile512_Q5_Apply(benchmark::State& state)
{
    benchNoiseKernelTile(state, "TavDenoiseOperation", {{"windowRadius", 5}, {"patchRadius", 2}, {"strength", 1}, {"smoothing", 0.5}, {"threshold", 0.5}});
}
BENCHMARK(BM_Denoise_Tile512_Q5_Apply)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FastDenoise_Tile512(benchmark::State& state)
{
    benchNoiseKernelTile(state, "TavFastDenoiseOperation",
                         {{"lumaRadius", 5}, {"chromaRadius", 5}, {"threshold", 0.85}, {"sharpen", 0.2}, {"patch", 1}});
}
BENCHMARK(BM_FastDenoise_Tile512)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fast denoise at its defaults (windows of radius 5, patches, sharpen 0.2) over the whole
// layer, beside BM_Peer_Gegl_NoiseReduction_4096.
static void BM_FastDenoise_Apply_4096(benchmark::State& state) { benchNoiseFilterApply<TavFastDenoiseFilter>(state, {}); }
BENCHMARK(BM_FastDenoise_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Bloom_Apply_4096_R20(benchmark::State& state) { benchNoiseFilterApply<TavBloomFilter>(state, {{"radius", 20}, {"threshold", 0.8}}); }
BENCHMARK(BM_Bloom_Apply_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_AddNoise_Apply_4096(benchmark::State& state) { benchNoiseFilterApply<TavAddNoiseFilter>(state, {{"amount", 0.2}, {"color", 1}}); }
BENCHMARK(BM_AddNoise_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
