// Writing a quick adjustment into a 4096 x 4096 layer, one benchmark for every adjustment kind
// there is: through its nodes, tile by tile (the whole-buffer undo copy, one adjustment pass and
// one merge per tile of 64, the buffer swap), or on one main-memory copy of the layer (the region
// fetch, the kernel, the write-back) for the kinds that see the whole layer at once. Real time:
// GL shading and CPU rows run on other threads.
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
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAdjustmentBenchSide = 4096;

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

using Settings = std::vector<std::pair<const char*, float>>;

// Applies the kind's quick adjustment, given the settings, to the layer once per iteration,
// timing the apply alone.
void applyQuickAdjustmentRepeatedly(benchmark::State& state, const QString& className, const Settings& settings)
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

// The kinds applied otherwise than by their name and defaults. The levels, brightness/contrast,
// exposure and hue/saturation kinds take the settings their peers in GeglPeerBench.cpp are given;
// others settings under which their kernels change the picture. The invert and automatic levels
// kinds keep the names their figures have long been read under.
struct KindApply {
    const char* className;
    // The benchmark's name; null for BM_Adjustment_Apply_<kind>_4096.
    const char* benchmark;
    Settings settings;
};
const KindApply kKindApplies[] = {
    {"TavInvertAdjustment", "BM_QuickAdjustment_Apply_4096", {}},
    {"TavAutoLevelsAdjustment", "BM_AutoAdjustment_Apply_4096", {}},
    {"TavLevelsAdjustment", nullptr, {{"blackLevel", 20}, {"whiteLevel", 235}}},
    {"TavBriConAdjustment", "BM_Adjustment_Apply_BrightnessContrast_4096", {{"brightness", 20}, {"contrast", 20}}},
    {"TavExposureGammaAdjustment", "BM_Adjustment_Apply_Exposure_4096", {{"exposure", 0.5f}}},
    {"TavHueSaturationAdjustment", nullptr, {{"hue", 30}, {"saturation", 20}}},
    {"TavSelectiveColorAdjustment", nullptr, {{"redsRedCyan", 20}, {"masterWhiteBlack", 10}}},
    {"TavSelectiveHSLAdjustment", nullptr, {{"redsHue", 20}, {"bluesSaturation", 20}}},
    {"TavShadowsHighlightsAdjustment", nullptr, {{"shadows", 20}, {"highlights", -20}}},
    {"TavVibranceAdjustment", nullptr, {{"vibrance", 30}}},
    {"TavColorBalanceAdjustment", nullptr, {{"midCyanRed", 20}}},
    {"TavTemperatureTintAdjustment", nullptr, {{"temperature", 20}, {"tint", 10}}},
};

// BM_Adjustment_Apply_<kind>_4096, the kind named as its class is without "Tav" and "Adjustment".
std::string applyBenchmarkName(const QString& className)
{
    QString kind = className;
    if (kind.startsWith(QLatin1String("Tav"))) kind.remove(0, 3);
    if (kind.endsWith(QLatin1String("Adjustment"))) kind.chop(10);
    return "BM_Adjustment_Apply_" + kind.toStdString() + "_4096";
}

// One apply benchmark for each registered kind.
void registerAdjustmentApplies()
{
    for (const QString& className : TavEditableAdjustment::adjustmentClassNames()) {
        const KindApply* row = nullptr;
        for (const KindApply& each : kKindApplies)
            if (className == QLatin1String(each.className)) row = &each;
        const std::string name = row && row->benchmark ? std::string(row->benchmark) : applyBenchmarkName(className);
        const Settings settings = row ? row->settings : Settings();
        benchmark::RegisterBenchmark(name.c_str(),
                                     [className, settings](benchmark::State& state) { applyQuickAdjustmentRepeatedly(state, className, settings); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
}
const bool adjustmentAppliesAdded = benchRegistrationAfterStartUp(&registerAdjustmentApplies);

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
