// Gradient tables (2048 entries, linear, smooth and with pigment mixing) and the CPU pigment mix
// of two colours. Items are table entries and mixes.

#include "engine/gpu/TavPigmentLUT.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <vector>

namespace {
// Linear has no flag of its own: it is the table built with both the smooth and the pigment mixing
// flags off.
enum class TableRule { Linear, Smooth, Pigment };

// Three colour stops and two opacity stops with off-centre midpoints: every entry interpolates.
std::shared_ptr<TavGradientPresetItem> benchGradient()
{
    auto gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, 0.5f, 0.2),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, 0.3f, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0, 0.5f, TavColorPresetItem::createWithRedGreenBlue(0.9, 0.2, 0.1)),
         TavGradientColorStop::createWithPositionMidPointColorItem(0.4f, 0.7f, TavColorPresetItem::createWithRedGreenBlue(0.1, 0.3, 0.8)),
         TavGradientColorStop::createWithPositionMidPointColorItem(1, 0.5f, TavColorPresetItem::createWithRedGreenBlue(1, 0.9, 0.2))});
    return gradient;
}
}  // namespace

// Times a full rebuild of one gradient's table under the given rule; the gradient and its flags
// are set up once, outside the timed loop.
static void BM_Gradient_BuildLUT(benchmark::State& state, TableRule rule)
{
    const auto gradient = benchGradient();
    // Both flags are written for every rule, so at most one of them is on in a run.
    gradient->properties()->setBoolForKey(rule == TableRule::Smooth, TavGradientPresetItem::kSmoothKey);
    gradient->properties()->setBoolForKey(rule == TableRule::Pigment, TavGradientPresetItem::kPigmentMixingKey);
    // The result is dropped: the call comes before the loop so that preparing the pigment table is
    // not timed as part of a rebuild.
    TavPigmentLUT::forwardTableBytes();
    for (auto _ : state) {
        // Each pass must invalidate first, so that updateLut() has a table to rebuild rather than
        // a current one.
        gradient->invalidate();
        gradient->updateLut();
        benchmark::DoNotOptimize(gradient->lutData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TavGradientPresetItem::kLutEntries);
}
BENCHMARK_CAPTURE(BM_Gradient_BuildLUT, linear, TableRule::Linear)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Gradient_BuildLUT, smooth, TableRule::Smooth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Gradient_BuildLUT, pigment, TableRule::Pigment)->Unit(benchmark::kMicrosecond);

static void BM_Pigment_MixCPU(benchmark::State& state)
{
    constexpr size_t kPairs = 4096;
    // The fixed seed gives the same colours in every run, which keeps results comparable.
    QRandomGenerator random(7);
    std::vector<std::array<float, 3>> colors(2 * kPairs);
    for (auto& color : colors)
        for (float& channel : color) channel = float(random.generateDouble());
    TavPigmentLUT::forwardTableBytes();
    size_t i = 0;
    for (auto _ : state) {
        // Pair i lies at 2i and 2i + 1, so the last one, i = 4095, reads entries 8190 and 8191
        // before the index wraps to 0.
        benchmark::DoNotOptimize(TavPigmentLUT::pigmentMix(colors[2 * i], colors[2 * i + 1], 0.5f));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Pigment_MixCPU);
