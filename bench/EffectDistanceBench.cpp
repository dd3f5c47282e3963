// The distance kernels of the stroke, the glows' distance technique, the selection's expand and
// smooth, and the bevel: one 512 x 512 tile at level 1 with its margins, every phase, over a
// disc that fills most of the tile (its edge is where the searches run longest), against a plain
// copy pass of one tile in the same run. The cost grows with the radius, not with its square.
// Real time: the shading runs on the driver's threads, not on the calling one.

#include "BenchSupport.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A white disc of radius 200 in the middle of the tile, with a soft rim.
std::array<uint8_t, 4> discPixel(int x, int y, int margin)
{
    const double d = std::hypot(x - margin - 256 + 0.5, y - margin - 256 + 0.5);
    const auto alpha = uint8_t(std::lround(std::clamp(200.5 - d, 0.0, 1.0) * 255));
    return {alpha, alpha, alpha, alpha};
}

void benchDistanceKernel(benchmark::State& state, const char* name, std::initializer_list<std::pair<const char*, double>> parameters)
{
    auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(name));
    for (const auto& [key, value] : parameters) kernel->setParameterForName(value, QLatin1String(key));
    const int margin = int(-kernel->sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1).minX());
    benchTimeKernelTile512(state, *kernel, [margin](int x, int y) { return discPixel(x, y, margin); });
}

void benchDistanceTile(benchmark::State& state, int radius)
{
    benchDistanceKernel(state, "TavDistanceOperation", {{"radius", radius}, {"hardness", 1}, {"position", 1}});
}

}  // namespace

static void BM_EffectDistance_CopyPass_Tile(benchmark::State& state)
{
    auto copy = TavOperation2::createOperation<TavOperation2>();
    copy->setGPUProgramWithFragmentShader(TavOperation2::passthroughFragmentShader());
    benchTimeKernelTile512(state, *copy, [](int x, int y) { return discPixel(x, y, 0); });
}
BENCHMARK(BM_EffectDistance_CopyPass_Tile)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EffectDistance_Tile_R3(benchmark::State& state) { benchDistanceTile(state, 3); }
BENCHMARK(BM_EffectDistance_Tile_R3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EffectDistance_Tile_R15(benchmark::State& state) { benchDistanceTile(state, 15); }
BENCHMARK(BM_EffectDistance_Tile_R15)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EffectDistance_Tile_R200(benchmark::State& state) { benchDistanceTile(state, 200); }
BENCHMARK(BM_EffectDistance_Tile_R200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_EffectSmooth_Tile_R10(benchmark::State& state)
{
    benchDistanceKernel(state, "TavDistanceSmoothOperation", {{"radius", 10}});
}
BENCHMARK(BM_EffectSmooth_Tile_R10)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EffectBevel_Tile_R3_Blur3(benchmark::State& state)
{
    benchDistanceKernel(state, "TavDistanceAngleOperation",
                        {{"radius", 3}, {"blurRadius", 3}, {"position", 2}, {"angle", 0.5235988}, {"shadowsOpacity", 1}, {"highlightsOpacity", 1}});
}
BENCHMARK(BM_EffectBevel_Tile_R3_Blur3)->Unit(benchmark::kMillisecond)->UseRealTime();
