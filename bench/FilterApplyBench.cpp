// The machinery of applying a filter: a stepped tile-by-tile apply of a 4096 x 4096 layer through a
// filter whose kernel passes its input through (64 tiles, a progress notification and a queued
// step each, the whole-buffer undo copy and the buffer swap), and the synchronous box-blur
// pre-pass that layer scaling runs over a 4096 x 4096 tiled buffer. Real time: the shading runs on
// the driver's threads.

#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/kernels/TavBoxBlurOperation.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>

#include "BenchLayers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFilterBenchSide = 4096;

// A filter of one node running the kernel class; the box blur gets a radius of 4.
template<class Kernel>
class KernelBenchFilter : public TavFilterable {
public:
    static Ptr newEmpty() { return Ptr(new KernelBenchFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Bench"); }
    QString controllerName() const override { return {}; }
    void updateOperationsParameters() override
    {
        TavFilterable::updateOperationsParameters();
        filterOperation()->setParameterForName(4, QStringLiteral("radius"));
    }

protected:
    KernelBenchFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override
    {
        TavFilterable::initWithImageMerger(image, merger);
        addFilterNode(createNodeWithNameOperation(QStringLiteral("Bench Node"), &TavOperation2::createAsBase<Kernel>));
    }
};

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

void BM_FilterApply_Stepped_4096_Passthrough(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({kFilterBenchSide, kFilterBenchSide});
    const auto layer = benchPatternedLayer(image, kFilterBenchSide);
    for (auto _ : state) {
        state.PauseTiming();
        const auto filter = TavFilterable::createWithImageMerger<KernelBenchFilter<TavPassthroughOperation>>(image, layer);
        layer->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        state.ResumeTiming();
        bool done = false;
        filter->applyFilterWithCompletionHandler([&done] { done = true; });
        while (!done) QCoreApplication::processEvents();
        finishGPU();
        state.PauseTiming();
        layer->endFiltering();
        image->updateGraphIfNecessary();
        image->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kFilterBenchSide) * kFilterBenchSide * 4);
}
BENCHMARK(BM_FilterApply_Stepped_4096_Passthrough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FilterApply_Synchronous_4096_BoxBlur(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({kFilterBenchSide, kFilterBenchSide});
    const auto layer = benchPatternedLayer(image, kFilterBenchSide);
    const auto tiles = layer->contentNode()->mipmapBuffer()->bufferInLevel(1);
    const auto filter = TavFilterable::createWithImageMerger<KernelBenchFilter<TavBoxBlurOperation>>(image, layer);
    for (auto _ : state) {
        filter->applyFilterToTiledBuffer(tiles);
        finishGPU();
    }
    filter->cleanup();
    state.SetBytesProcessed(state.iterations() * int64_t(kFilterBenchSide) * kFilterBenchSide * 4);
}
BENCHMARK(BM_FilterApply_Synchronous_4096_BoxBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
