// Writing a quick adjustment into a 4096 x 4096 layer: the invert kind through its nodes, tile by
// tile (the whole-buffer undo copy, one adjustment pass and one merge per tile of 64, the buffer
// swap), and the automatic levels kind on one main-memory copy of the layer (the region fetch,
// the histogram and kernel, the write-back). Real time: the shading runs on the driver's threads.
// Also the hand-over of an adjustment's parameters to its operation, which runs before every
// refresh a slider step asks for.

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavLayer3.h"
#include "platform/TavUndoManager.h"

#include "BenchLayers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kAdjustmentBenchSide = 4096;

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

// Applies the kind's quick adjustment to the layer once per iteration, timing the apply alone.
void applyQuickAdjustmentRepeatedly(benchmark::State& state, const QString& className)
{
    const auto image = TavImage3::createWithSize({kAdjustmentBenchSide, kAdjustmentBenchSide});
    const auto layer = benchPatternedLayer(image, kAdjustmentBenchSide);
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    for (auto _ : state) {
        state.PauseTiming();
        layer->startQuickAdjustmentWithClass(adjustmentClass);
        image->updateGraphIfNecessary();
        const auto adjustment = std::static_pointer_cast<TavAdjustment2>(layer->quickAdjustment());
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

// One hand-over of the levels layer's 27 parameters (25 levels and gammas, the alpha switch, the
// base's values) per iteration.
void BM_Adjustment_UpdateParameters_Levels(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({64, 64});
    const auto made = TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavLevelsAdjustment"))(image, nullptr);
    const auto adjustment = std::static_pointer_cast<TavAdjustment2>(made);
    for (auto _ : state) {
        adjustment->updateOperationsParameters();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 27);
}
BENCHMARK(BM_Adjustment_UpdateParameters_Levels)->Unit(benchmark::kMicrosecond);

}  // namespace
