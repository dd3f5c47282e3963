// The render filters: one 512 x 512 tile of the clouds at ten octaves (each a gradient noise of
// four hashed lattice corners), by the GL pass and by the CPU rows that replace it on a software
// rasteriser, and of the lighting with five lights (about 20 reads), to read beside
// BM_Sharpen_Tile512 (9 reads); and the five pattern filters applied at their defaults to a 4096 x
// 4096 layer as the window's Apply runs them, beside their GEGL peers in GeglPeerBench.cpp. Real
// time: the work runs on the driver's threads or on the CPU rows' workers.

#include "BenchFilterApply.h"
#include "BenchSupport.h"

#include "engine/filters/render/TavCheckerboardFilter.h"
#include "engine/filters/render/TavCloudsFilter.h"
#include "engine/filters/render/TavPerlinFilter.h"
#include "engine/filters/render/TavStripesFilter.h"
#include "engine/filters/render/TavVignetteFilter.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/filters/render/TavLightingOperation.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRenderLayerSide = 4096;

template <class Filter>
void benchRenderApply(benchmark::State& state)
{
    benchFilterApplyWith<Filter>(state, kRenderLayerSide, [](TavProperties&) {});
}

// The clouds at ten octaves of coloured noise over one tile, by its GL pass or by its CPU rows.
void benchCloudsTile512(benchmark::State& state, bool rows)
{
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavCloudsOperation"));
    for (const auto& [name, value] : {std::pair{"size", 100.0}, {"octaves", 10.0}, {"details", 0.5}, {"colors", 1.0}, {"blending", 13.0},
                                      {"imageWidth", 4096.0}, {"imageHeight", 4096.0}, {"randomSeed", 0.517}})
        kernel->setParameterForName(value, QLatin1String(name));
    kernel->setForceCPUProcessing(rows);
    benchTimeKernelTile512(state, *kernel);
}

}  // namespace

static void BM_Clouds_Tile512_Octaves10(benchmark::State& state) { benchCloudsTile512(state, false); }
BENCHMARK(BM_Clouds_Tile512_Octaves10)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Clouds_Rows_Tile512_Octaves10(benchmark::State& state) { benchCloudsTile512(state, true); }
BENCHMARK(BM_Clouds_Rows_Tile512_Octaves10)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Five lights over a tile of a 4096 x 4096 image: two point lights, two spots and a directional
// light, each with its two bilinear relief reads, the spots with their boundary solve.
static void BM_Lighting_Tile512_5Lights(benchmark::State& state)
{
    using Light = TavLightingOperation;
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavLightingOperation"));
    const auto set = [&](const QString& key, const QVariant& value) { kernel->setParameterForName(value, key); };
    for (const auto& [key, value] : {std::pair{"ambient", 0.2}, {"emboss", 0.4}, {"embossSource", 1.0}, {"edgeMode", 2.0},
                                     {"imageWidth", 4096.0}, {"imageHeight", 4096.0}})
        set(QLatin1String(key), value);
    set(QStringLiteral("ambientColor"), QVariant::fromValue(TavColor(1, 1, 1, 1)));
    const int types[Light::kLights] = {1, 2, 3, 1, 2};
    for (int i = 1; i <= Light::kLights; ++i) {
        const TavPoint center(100.0 * i, 80.0 * i);
        set(Light::enabledKeyForLightIndex(i), true);
        set(Light::typeKeyForLightIndex(i), types[i - 1]);
        set(Light::intensityKeyForLightIndex(i), 0.8);
        set(Light::hotspotKeyForLightIndex(i), 4.0);
        set(Light::centerKeyForLightIndex(i), QVariant::fromValue(center));
        set(Light::size1KeyForLightIndex(i), QVariant::fromValue(TavPoint(center.x - 300, center.y)));
        set(Light::size2KeyForLightIndex(i), QVariant::fromValue(TavPoint(center.x, center.y - 150)));
        set(Light::angleKeyForLightIndex(i), 0.3 * i);
        set(Light::colorKeyForLightIndex(i), QVariant::fromValue(TavColor(1, 0.9, 0.8, 1)));
    }
    benchTimeKernelTile512(state, *kernel);
}
BENCHMARK(BM_Lighting_Tile512_5Lights)->Unit(benchmark::kMillisecond)->UseRealTime();
