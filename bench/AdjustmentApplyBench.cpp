// Writing a quick adjustment into a 4096 x 4096 layer: the invert kind through its nodes, tile by
// tile (the whole-buffer undo copy, one adjustment pass and one merge per tile of 64, the buffer
// swap), and the automatic levels kind on one main-memory copy of the layer (the region fetch,
// the histogram and kernel, the write-back). Real time: the shading runs on the driver's threads.
// The levels, brightness/contrast, exposure and hue/saturation kinds apply the same way with the
// settings their peers in GeglPeerBench.cpp are given.
// Also the hand-over of an adjustment's parameters to its operation, which runs before every
// refresh a slider step asks for.

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavLayer3.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include "BenchLayers.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>

namespace {

constexpr int kAdjustmentBenchSide = 4096;

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

using Settings = std::initializer_list<std::pair<const char*, float>>;

// Applies the kind's quick adjustment, given the settings, to the layer once per iteration,
// timing the apply alone.
void applyQuickAdjustmentRepeatedly(benchmark::State& state, const QString& className, Settings settings = {})
{
    const auto image = TavImage3::createWithSize({kAdjustmentBenchSide, kAdjustmentBenchSide});
    const auto layer = benchPatternedLayer(image, kAdjustmentBenchSide);
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    for (auto _ : state) {
        state.PauseTiming();
        layer->startQuickAdjustmentWithClass(adjustmentClass);
        image->updateGraphIfNecessary();
        const auto adjustment = std::static_pointer_cast<TavAdjustment2>(layer->quickAdjustment());
        for (const auto& [key, value] : settings) adjustment->properties()->setFloatForKey(value, QString::fromLatin1(key));
        state.ResumeTiming();
        adjustment->applyQuickAdjustment();
        finishGPU();
        state.PauseTiming();
        layer->endQuickAdjustment();
        image->updateGraphIfNecessary();
        image->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kAdjustmentBenchSide) * kAdjustmentBenchSide * 4);
}

void BM_QuickAdjustment_Apply_4096(benchmark::State& state) { applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavInvertAdjustment")); }
BENCHMARK(BM_QuickAdjustment_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_AutoAdjustment_Apply_4096(benchmark::State& state) { applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavAutoLevelsAdjustment")); }
BENCHMARK(BM_AutoAdjustment_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Adjustment_Apply_Levels_4096(benchmark::State& state)
{
    applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavLevelsAdjustment"), {{"blackLevel", 20}, {"whiteLevel", 235}});
}
BENCHMARK(BM_Adjustment_Apply_Levels_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Adjustment_Apply_BrightnessContrast_4096(benchmark::State& state)
{
    applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavBriConAdjustment"), {{"brightness", 20}, {"contrast", 20}});
}
BENCHMARK(BM_Adjustment_Apply_BrightnessContrast_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Adjustment_Apply_Exposure_4096(benchmark::State& state)
{
    applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavExposureGammaAdjustment"), {{"exposure", 0.5f}});
}
BENCHMARK(BM_Adjustment_Apply_Exposure_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Adjustment_Apply_HueSaturation_4096(benchmark::State& state)
{
    applyQuickAdjustmentRepeatedly(state, QStringLiteral("TavHueSaturationAdjustment"), {{"hue", 30}, {"saturation", 20}});
}
BENCHMARK(BM_Adjustment_Apply_HueSaturation_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One hand-over of an adjustment layer's parameters to its operation per iteration.
void handOverRepeatedly(benchmark::State& state, const QString& className, int parameters)
{
    const auto image = TavImage3::createWithSize({64, 64});
    const auto adjustment = std::static_pointer_cast<TavAdjustment2>(TavEditableAdjustment::adjustmentClassForName(className)(image, nullptr));
    for (auto _ : state) {
        adjustment->updateOperationsParameters();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * parameters);
}

// The levels layer's 27 parameters: 25 levels and gammas, the alpha switch, the base's values.
void BM_Adjustment_UpdateParameters_Levels(benchmark::State& state) { handOverRepeatedly(state, QStringLiteral("TavLevelsAdjustment"), 27); }
BENCHMARK(BM_Adjustment_UpdateParameters_Levels)->Unit(benchmark::kMicrosecond);

// The hue/saturation layer's 33 colour values, its colourise switch, 24 boundaries and the base's.
void BM_Adjustment_UpdateParameters_HueSaturation(benchmark::State& state)
{
    handOverRepeatedly(state, QStringLiteral("TavHueSaturationAdjustment"), 60);
}
BENCHMARK(BM_Adjustment_UpdateParameters_HueSaturation)->Unit(benchmark::kMicrosecond);

}  // namespace
