// The point smoother on a pen's path: one smoothed sample of a stroke of 200 samples at the
// radius of a moderate (25) and the largest (60) smoothing amount, and the dull end of a stroke.
// Items are smoothed samples (or dull ends).

#include "util/TavSmooth.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int kSamples = 200;

std::shared_ptr<TavSmooth> wobblyStroke()
{
    auto smooth = TavSmooth::createWithMaxRadius(60);
    for (int i = 0; i < kSamples; ++i) smooth->addPoint(3.0 * i, 40 * std::sin(i * 0.3), 0.5 + 0.4 * std::sin(i * 0.1), 600);
    return smooth;
}
}  // namespace

static void BM_Smooth_PointAtIndex(benchmark::State& state)
{
    const auto smooth = wobblyStroke();
    const int radius = int(state.range(0));
    const double factor = radius < 5 ? 1 : double(float((radius - 5) / 45.0 * 9 + 1));
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(index, radius, factor, -1));
        index = (index + 1) % kSamples;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Smooth_PointAtIndex)->Arg(25)->Arg(60)->Unit(benchmark::kMicrosecond);

static void BM_Smooth_DullEnd(benchmark::State& state)
{
    const auto stroke = wobblyStroke();
    for (auto _ : state) {
        state.PauseTiming();
        const auto smooth = TavSmooth::createWithSmooth(*stroke);
        state.ResumeTiming();
        smooth->makeDullEndTaperWithDelayMaxCount(0.1, 25);
        benchmark::DoNotOptimize(smooth->lastPoint());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Smooth_DullEnd)->Unit(benchmark::kMicrosecond);
