// The stylize kernels and filters: one 512 x 512 tile (with its margins) of the halftone in colour
// mode (15 bilinear reads per pixel) and of the wind at its longest streaks (151 steps of two
// reads), to read beside BM_Sharpen_Tile512 (9 reads); and the six filters applied at their
// defaults to a 4096 x 4096 layer as the window's Apply runs them, beside their GEGL peers in
// GeglPeerBench.cpp. Real time: the work runs on the driver's threads.

#include "BenchFilterApply.h"
#include "BenchSupport.h"

#include "engine/filters/stylize/TavBumpmapFilter.h"
#include "engine/filters/stylize/TavDiffuseFilter.h"
#include "engine/filters/stylize/TavEmbossFilter.h"
#include "engine/filters/stylize/TavHalftoneFilter.h"
#include "engine/filters/blur/TavPixelizeFilter.h"
#include "engine/filters/stylize/TavWindFilter.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kStylizeLayerSide = 4096;

void benchStylizeTile(benchmark::State& state, const char* kernelName, std::initializer_list<std::pair<const char*, double>> parameters)
{
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(kernelName));
    for (const auto& [name, value] : parameters) kernel->setParameterForName(value, QLatin1String(name));
    benchTimeKernelTile512(state, *kernel);
}

template <class Filter>
void benchStylizeApply(benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings = {})
{
    benchFilterApplyWith<Filter>(state, kStylizeLayerSide, [&](TavProperties& properties) {
        for (const auto& [key, value] : settings) properties.setFloatForKey(value, QLatin1String(key));
    });
}

}  // namespace

static void BM_Halftone_Tile512_Color(benchmark::State& state)
{
    benchStylizeTile(state, "TavHalftoneOperation", {{"size", 10}, {"color", 1}, {"angle", 0.3}, {"imageWidth", 4096}, {"imageHeight", 4096}});
}
BENCHMARK(BM_Halftone_Tile512_Color)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Wind_Tile512_L150(benchmark::State& state)
{
    benchStylizeTile(state, "TavWindOperation", {{"length", 150}, {"mode", 1}, {"angle", 0.5}, {"randomSeed", 0.37}, {"edgeMode", 2}});
}
BENCHMARK(BM_Wind_Tile512_L150)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Diffuse_Apply_4096(benchmark::State& state) { benchStylizeApply<TavDiffuseFilter>(state); }
BENCHMARK(BM_Diffuse_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Emboss_Apply_4096(benchmark::State& state) { benchStylizeApply<TavEmbossFilter>(state); }
BENCHMARK(BM_Emboss_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Bumpmap_Apply_4096(benchmark::State& state) { benchStylizeApply<TavBumpmapFilter>(state); }
BENCHMARK(BM_Bumpmap_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Wind_Apply_4096(benchmark::State& state) { benchStylizeApply<TavWindFilter>(state); }
BENCHMARK(BM_Wind_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Halftone_Apply_4096(benchmark::State& state) { benchStylizeApply<TavHalftoneFilter>(state); }
BENCHMARK(BM_Halftone_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_Pixelize_Apply_4096_S20(benchmark::State& state) { benchStylizeApply<TavPixelizeFilter>(state, {{"size", 20}}); }
BENCHMARK(BM_Pixelize_Apply_4096_S20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
