// The render filters: one 512 x 512 tile of the clouds at ten octaves (each a gradient noise of
// four hashed lattice corners), to read beside BM_Sharpen_Tile512 (9 reads); and the five filters
// applied at their defaults to a 4096 x 4096 layer as the window's Apply runs them, beside their
// GEGL peers in GeglPeerBench.cpp. Real time: the work runs on the driver's threads.

#include "BenchFilterApply.h"
#include "BenchSupport.h"

#include "engine/filters/TavCheckerboardFilter.h"
#include "engine/filters/TavCloudsFilter.h"
#include "engine/filters/TavPerlinFilter.h"
#include "engine/filters/TavStripesFilter.h"
#include "engine/filters/TavVignetteFilter.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRenderLayerSide = 4096;

template <class Filter>
void benchRenderApply(benchmark::State& state)
{
    benchFilterApplyWith<Filter>(state, kRenderLayerSide, [](TavProperties&) {});
}

}  // namespace

static void BM_Clouds_Tile512_Octaves10(benchmark::State& state)
{
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavCloudsOperation"));
    for (const auto& [name, value] : {std::pair{"size", 100.0}, {"octaves", 10.0}, {"details", 0.5}, {"colors", 1.0}, {"blending", 13.0},
                                      {"imageWidth", 4096.0}, {"imageHeight", 4096.0}, {"randomSeed", 0.517}})
        kernel->setParameterForName(value, QLatin1String(name));
    benchTimeKernelTile512(state, *kernel);
}
BENCHMARK(BM_Clouds_Tile512_Octaves10)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Clouds_Apply_4096(benchmark::State& state) { benchRenderApply<TavCloudsFilter>(state); }
BENCHMARK(BM_Clouds_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_PerlinNoise_Apply_4096(benchmark::State& state) { benchRenderApply<TavPerlinFilter>(state); }
BENCHMARK(BM_PerlinNoise_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Stripes_Apply_4096(benchmark::State& state) { benchRenderApply<TavStripesFilter>(state); }
BENCHMARK(BM_Stripes_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_Checkerboard_Apply_4096(benchmark::State& state) { benchRenderApply<TavCheckerboardFilter>(state); }
BENCHMARK(BM_Checkerboard_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_Vignette_Apply_4096(benchmark::State& state) { benchRenderApply<TavVignetteFilter>(state); }
BENCHMARK(BM_Vignette_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
