// The sharpen and edge detect kernels and filters: one 512 x 512 tile through the sharpen's 3 x 3
// pass and through the edge detect's three phases (no pre-blur), and the filters applied to a
// 4096 x 4096 layer as the window's Apply runs them, tile by tile through the filter's own graph
// with the whole-buffer undo copy: the sharpen (strength 50) and the unsharp mask (radius 2)
// beside BM_Peer_Gegl_UnsharpMask_4096, the high pass (radius 20) beside BM_Peer_Gegl_HighPass_4096
// and the edge detect beside BM_Peer_Gegl_EdgeSobel_4096. Real time: the shading runs on the
// driver's threads.

#include "BenchFilterApply.h"

#include "engine/filters/sharpen/TavEdgeDetectFilter.h"
#include "engine/filters/sharpen/TavHighPassFilter.h"
#include "engine/filters/sharpen/TavSharpenFilter.h"
#include "engine/filters/sharpen/TavUnsharpMaskFilter.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kTileSide = 512;
constexpr int kLayerSide = 4096;

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

std::shared_ptr<TavStorage2> tileStorage()
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(kTileSide, kTileSide), TavColor::clear(), 5);
    storage->setRectInDocumentSpace(TavRect(0, 0, kTileSide, kTileSide));
    storage->setUntrimmedRectInDocumentSpace(TavRect(0, 0, kTileSide, kTileSide));
    return storage;
}

// Every phase of the kernel over one tile, each phase reading the one before, per iteration.
void benchKernelTile(benchmark::State& state, const char* kernelName, const std::function<void(TavOperation2&)>& configure)
{
    const auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(kernelName));
    configure(*kernel);
    const auto source = tileStorage();
    if (source->lockInRAMToWrite()) {
        for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t((i * 7) >> 6) | 0x40;
        source->unlock();
    }
    std::shared_ptr<TavStorage2> outputs[2] = {tileStorage(), tileStorage()};
    const auto runOnce = [&] {
        auto input = source;
        for (int phase = 1; phase <= kernel->processingPhases(); ++phase) {
            const auto& output = outputs[phase % 2];
            kernel->setParameterForName(phase, QStringLiteral("phase"));
            kernel->setInputStorage1(input);
            kernel->setOutputStorage(output);
            kernel->setInputRect(TavRect(0, 0, kTileSide, kTileSide));
            kernel->setOutputRect(TavRect(0, 0, kTileSide, kTileSide));
            kernel->process();
            input = output;
        }
        finishGPU();
    };
    runOnce();   // untimed: the program and the curve are built once
    for (auto _ : state) runOnce();
    kernel->setInputStorage1(nullptr);
    kernel->setOutputStorage(nullptr);
    for (const auto& storage : {source, outputs[0], outputs[1]}) storage->cleanup();
    state.SetItemsProcessed(int64_t(state.iterations()) * kTileSide * kTileSide);
}

void defaults(TavProperties&) {}

}  // namespace

static void BM_Sharpen_Tile512(benchmark::State& state)
{
    benchKernelTile(state, "TavSharpenOperation", [](TavOperation2& kernel) { kernel.setParameterForName(0.49, QStringLiteral("strength")); });
}
BENCHMARK(BM_Sharpen_Tile512)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EdgeDetect_Tile512(benchmark::State& state)
{
    benchKernelTile(state, "TavEdgeDetectOperation", [](TavOperation2& kernel) {
        kernel.setParameterForName(1.0, QStringLiteral("amount"));
        kernel.setParameterForName(1, QStringLiteral("colorMode"));
    });
}
BENCHMARK(BM_EdgeDetect_Tile512)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Sharpen_Apply_4096(benchmark::State& state) { benchFilterApplyWith<TavSharpenFilter>(state, kLayerSide, defaults); }
BENCHMARK(BM_Sharpen_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_UnsharpMask_Apply_4096_R2(benchmark::State& state) { benchFilterApplyWith<TavUnsharpMaskFilter>(state, kLayerSide, defaults); }
BENCHMARK(BM_UnsharpMask_Apply_4096_R2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_HighPass_Apply_4096_R20(benchmark::State& state) { benchFilterApplyWith<TavHighPassFilter>(state, kLayerSide, defaults); }
BENCHMARK(BM_HighPass_Apply_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_EdgeDetect_Apply_4096(benchmark::State& state) { benchFilterApplyWith<TavEdgeDetectFilter>(state, kLayerSide, defaults); }
BENCHMARK(BM_EdgeDetect_Apply_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
