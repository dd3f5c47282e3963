// The gaussian blur kernels: one preview tile (three passes with taps spread over a grid) against
// one applied tile, and a one-channel 4096 x 4096 mask blurred through the tiled buffer's
// operation apply as the selection feather does. The whole-layer apply goes through the gaussian
// blur filter (GaussianBlurFilterBench.cpp). Real time: the
// shading runs on the driver's threads, not on the calling one.

#include "BenchSupport.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

const TavRect kBlurLayer(0, 0, 4096, 4096);

// Tiles holding pixels (not one plain colour), clean.
void paintTiles(TavTiledBuffer& buffer)
{
    for (const auto& tile : buffer.allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(i * 7 + 3) | 0x40;
        tile->unlock();
        tile->setDirty(false);
    }
}

std::shared_ptr<TavOperation2> gaussianNamed(const char* name, double radius)
{
    auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(name));
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    return kernel;
}

void finishGPU() { TavGPUContext::sharedContext().gl().glFinish(); }

// One 512 x 512 tile of a radius-100 blur, every phase as the graph runs it.
void benchTile(benchmark::State& state, bool highestQuality)
{
    auto kernel = gaussianNamed("TavGaussianBlurFastOperation", 100);
    kernel->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
    benchTimeKernelTile512(state, *kernel);
}

}  // namespace

static void BM_GaussianBlurFast_PreviewTile512_R100(benchmark::State& state) { benchTile(state, false); }
BENCHMARK(BM_GaussianBlurFast_PreviewTile512_R100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The partner of the preview tile: the same tile in final quality.
static void BM_GaussianBlurFast_ApplyTile512_R100(benchmark::State& state) { benchTile(state, true); }
BENCHMARK(BM_GaussianBlurFast_ApplyTile512_R100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_GaussianBlur_Selection_4096_R10_Hardness1(benchmark::State& state)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setFormat(1);
    pyramid->setRectInDocumentSpace(kBlurLayer);
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    auto mask = pyramid->bufferInLevel(1);
    paintTiles(*mask);
    auto target = TavMipmapBuffer::createMipmapBuffer();
    target->setFormat(1);
    target->setRectInDocumentSpace(kBlurLayer);
    target->prepareMipmapsFromLevelToLevel(1, 1);
    auto kernel = gaussianNamed("TavGaussianBlurOperation", 10);
    kernel->setParameterForName(1.0, QStringLiteral("hardness"));
    const auto feather = [&] {
        TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*kernel, *mask, nullptr, *target->bufferInLevel(1), 1);
        finishGPU();
    };
    feather();
    for (auto _ : state) feather();
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096 * 4096);
    pyramid->cleanup();
    target->cleanup();
}
BENCHMARK(BM_GaussianBlur_Selection_4096_R10_Hardness1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
