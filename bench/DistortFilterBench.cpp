// The distort filters applied to a 4096 x 4096 patterned layer as the window's Apply runs them, tile
// by tile through the filter's graph with the undo copy: the twirl of 180° (its CPU pass), the
// pinch of 50 %, the circle waves (10 waves of 30°), each over the whole inscribed circle, and the
// polar wrap of the whole layer, beside BM_Peer_Gegl_Twirl_4096, BM_Peer_Gegl_Pinch_4096,
// BM_Peer_Gegl_CircleWaves_4096 and BM_Peer_Gegl_PolarCoordinates_4096. Real time: the work runs
// on the driver's threads and the CPU workers.

#include "BenchFilterApply.h"

#include "engine/filters/distort/TavCircleWavesFilter.h"
#include "engine/filters/distort/TavPinchFilter.h"
#include "engine/filters/distort/TavPolarCoordinatesFilter.h"
#include "engine/filters/distort/TavTwirlFilter.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr int kDistortLayerSide = 4096;

// The filter with its defaults but for the settings.
template <class Filter>
void benchDistortApply(benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    benchFilterApplyWith<Filter>(state, kDistortLayerSide, [settings](TavProperties& properties) {
        for (const auto& [key, value] : settings) properties.setFloatForKey(value, QLatin1String(key));
    });
}

}  // namespace

static void BM_Twirl_Apply_4096(benchmark::State& state) { benchDistortApply<TavTwirlFilter>(state, {}); }
BENCHMARK(BM_Twirl_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Pinch_Apply_4096(benchmark::State& state) { benchDistortApply<TavPinchFilter>(state, {}); }
BENCHMARK(BM_Pinch_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_CircleWaves_Apply_4096(benchmark::State& state) { benchDistortApply<TavCircleWavesFilter>(state, {}); }
BENCHMARK(BM_CircleWaves_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_PolarCoordinates_Apply_4096(benchmark::State& state) { benchDistortApply<TavPolarCoordinatesFilter>(state, {}); }
BENCHMARK(BM_PolarCoordinates_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
