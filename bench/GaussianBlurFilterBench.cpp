// The blur filters applied to a 4096 x 4096 layer as the window's Apply runs them: tile by tile
// through the filter's own graph at full quality (64 tiles, each over the tile and its margins),
// with the whole-buffer undo copy and the swap of the result into the layer: the gaussian blur
// beside BM_Peer_VipsGaussBlur_4096_*, the box blur beside BM_Peer_VipsBox_4096_R20 and the
// median beside BM_Peer_VipsMedian_4096_R5, the motion, radial and zoom blurs beside
// BM_Peer_Gegl_MotionBlur_4096, BM_Peer_Gegl_RadialBlur_4096 and BM_Peer_Gegl_ZoomBlur_4096. Real
// time: the work runs on the driver's threads or on the parallel loop's workers, not on the calling
// one alone.

#include "BenchFilterApply.h"

#include "engine/filters/blur/TavBoxBlurFilter.h"
#include "engine/filters/blur/TavGaussianBlurFilter.h"
#include "engine/filters/blur/TavMedianFilter.h"
#include "engine/filters/blur/TavMotionBlurFilter.h"
#include "engine/filters/blur/TavRadialBlurFilter.h"
#include "engine/filters/blur/TavZoomBlurFilter.h"
#include "engine/properties/TavProperties.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

constexpr int kGaussianFilterSide = 4096;

// The filter applied with its parameters set to the settings.
template <class Filter>
void benchFilterApply(benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    benchFilterApplyWith<Filter>(state, kGaussianFilterSide, [settings](TavProperties& properties) {
        for (const auto& [key, value] : settings) properties.setFloatForKey(value, QLatin1String(key));
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
}

template <class Filter>
void benchFilterApply(benchmark::State& state, float radius)
{
    benchFilterApply<Filter>(state, {{"radius", radius}});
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

// A streak of 40 pixels in all along y: 41 bilinear samples per pixel.
static void BM_MotionBlur_Apply_4096_R40(benchmark::State& state) { benchFilterApply<TavMotionBlurFilter>(state, {{"radius", 40}}); }
BENCHMARK(BM_MotionBlur_Apply_4096_R40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A 10° sweep around the middle: about d · angle + 1 samples at distance d, 275 on average.
static void BM_RadialBlur_Apply_4096_10deg(benchmark::State& state)
{
    benchFilterApply<TavRadialBlurFilter>(state, {{"angle", float(10 * std::numbers::pi / 180)}});
}
BENCHMARK(BM_RadialBlur_Apply_4096_10deg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Rays of up to 80 pixels a side, from the middle.
static void BM_ZoomBlur_Apply_4096_R40(benchmark::State& state) { benchFilterApply<TavZoomBlurFilter>(state, {{"radius", 40}}); }
BENCHMARK(BM_ZoomBlur_Apply_4096_R40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
