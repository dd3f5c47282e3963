// The box, median and surface blur kernels: one box blur preview tile (three phases on a sparse
// grid) against one applied tile (two phases); the median over a 4096 x 4096 picture on every
// core, photo-like and random, at radius 3 and 50; one surface blur preview tile and the applied
// surface blur of a 4096 x 4096 layer with its step of 2. Real time: the GPU kernels shade on the
// driver's threads, and the median fans out over the cores.

#include "BenchSupport.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 4096;

std::shared_ptr<TavOperation2> kernelNamed(const char* name, double radius)
{
    auto kernel = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(name));
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    return kernel;
}

// Smooth shading, edges and fine texture, like a photograph.
uint32_t photoLikePixel(int x, int y)
{
    const double shade = 128 + 90 * std::sin(x * 0.011) * std::cos(y * 0.007) + ((x / 97 + y / 131) % 2 ? 25 : -25);
    const auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
    return channel(shade) | channel(shade * 0.8 + (x * 5 + y) % 16) << 8 | channel(255 - shade + (x ^ y) % 8) << 16 | 255u << 24;
}

// A side x side RAM storage painted from pixel(x, y); null without memory.
std::shared_ptr<TavStorage2> paintedStorage(int side, uint32_t (*pixel)(int, int))
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(side, side), std::nullopt, 5);
    if (!storage->lockInRAMToWrite()) {
        storage->cleanup();
        return nullptr;
    }
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()));
        for (int x = 0; x < side; ++x) row[x] = pixel(x, y);
    }
    storage->unlock();
    return storage;
}

uint32_t randomPixel(int x, int y)
{
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ h >> 12;
}

// The median over a 4096 x 4096 output: the picture with its margins in, run once per iteration.
void benchMedian(benchmark::State& state, double radius, uint32_t (*pixel)(int, int))
{
    const int side = kSide + 2 * int(radius);
    const auto input = paintedStorage(side, pixel);
    const auto output = TavStorage2::createWithSizeColorFormat(TavSize(side, side), std::nullopt, 5);
    if (!input || !output->lockInRAMToWrite()) {
        if (input) input->cleanup();
        output->cleanup();
        state.SkipWithError("no memory for the picture");
        return;
    }
    output->unlock();
    auto kernel = kernelNamed("TavMedianOperation", radius);
    kernel->setInputStorage1(input);
    kernel->setOutputStorage(output);
    for (auto _ : state) kernel->process();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
    kernel->setInputStorage1(nullptr);
    kernel->setOutputStorage(nullptr);
    input->cleanup();
    output->cleanup();
}

std::shared_ptr<TavMipmapBuffer> layerPyramid()
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setFormat(5);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, kSide, kSide));
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    return pyramid;
}

}  // namespace

static void BM_BoxBlurFast_PreviewTile512_R100(benchmark::State& state)
{
    auto kernel = kernelNamed("TavBoxBlurFastOperation", 100);
    kernel->setParameterForName(false, QStringLiteral("highestQuality"));
    benchTimeKernelTile512(state, *kernel);
}
BENCHMARK(BM_BoxBlurFast_PreviewTile512_R100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The partner of the preview tile: the same tile in final quality.
static void BM_BoxBlurFast_ApplyTile512_R100(benchmark::State& state)
{
    auto kernel = kernelNamed("TavBoxBlurFastOperation", 100);
    kernel->setParameterForName(true, QStringLiteral("highestQuality"));
    benchTimeKernelTile512(state, *kernel);
}
BENCHMARK(BM_BoxBlurFast_ApplyTile512_R100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Median_4096_R3(benchmark::State& state, uint32_t (*pixel)(int, int)) { benchMedian(state, 3, pixel); }
BENCHMARK_CAPTURE(BM_Median_4096_R3, photo, photoLikePixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_Median_4096_R3, random, randomPixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_Median_4096_R50(benchmark::State& state, uint32_t (*pixel)(int, int)) { benchMedian(state, 50, pixel); }
BENCHMARK_CAPTURE(BM_Median_4096_R50, photo, photoLikePixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_Median_4096_R50, random, randomPixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_SurfaceBlur_Tile512_R15(benchmark::State& state)
{
    auto kernel = kernelNamed("TavSurfaceBlurOperation", 15);
    kernel->setParameterForName(50, QStringLiteral("threshold"));
    kernel->setParameterForName(false, QStringLiteral("highestQuality"));
    benchTimeKernelTile512(state, *kernel);
}
BENCHMARK(BM_SurfaceBlur_Tile512_R15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The applied filter: every tile of the layer with its margins, through the tiled buffer.
static void BM_SurfaceBlur_Apply_4096_R60_HQ(benchmark::State& state)
{
    auto layer = layerPyramid();
    auto target = layerPyramid();
    auto kernel = kernelNamed("TavSurfaceBlurOperation", 60);
    kernel->setParameterForName(50, QStringLiteral("threshold"));
    kernel->setParameterForName(true, QStringLiteral("highestQuality"));
    for (const auto& tile : layer->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(i * 7 + 3) | 0x40;
        tile->unlock();
    }
    const auto apply = [&] {
        TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*kernel, *layer->bufferInLevel(1), nullptr, *target->bufferInLevel(1), 2);
        TavGPUContext::sharedContext().gl().glFinish();
    };
    for (auto _ : state) apply();
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
    layer->cleanup();
    target->cleanup();
}
BENCHMARK(BM_SurfaceBlur_Apply_4096_R60_HQ)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
