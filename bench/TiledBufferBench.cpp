// Tiled buffers: assembling a 2048 x 2048 region from 16 tiles in main memory, and resampling a
// 4096 x 4096 layer with the cubic kernel on the CPU.

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TavPerspectiveTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

// A full-size pyramid over the rect whose tiles all hold pixels (not one plain colour).
std::shared_ptr<TavMipmapBuffer> paintedPyramid(const TavRect& rect)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(rect);
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    for (const auto& tile : pyramid->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        uint8_t* bytes = tile->data8();
        const uint64_t size = tile->sizeInBytes();
        for (uint64_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 3) | 0x80;
        tile->unlock();
    }
    return pyramid;
}

}  // namespace

static void BM_RegionFetch_RAM_2048(benchmark::State& state)
{
    auto pyramid = paintedPyramid(TavRect(0, 0, 2048, 2048));
    auto buffer = pyramid->bufferInLevel(1);
    auto destination = TavStorage2::createWithSizeColorFormat(TavSize(2048, 2048), std::nullopt, 5);
    destination->allocRAM();
    for (auto _ : state) {
        buffer->getRAMStorageWithRectDestStorage(TavRect(0, 0, 2048, 2048), destination);
        benchmark::DoNotOptimize(destination->data8()[4096]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(destination->sizeInBytes()));
    destination->cleanup();
}
BENCHMARK(BM_RegionFetch_RAM_2048)->Unit(benchmark::kMillisecond);

namespace {

std::shared_ptr<TavMipmapBuffer> emptyPyramid(const TavRect& rect)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(rect);
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    return pyramid;
}

// A slight scale and shift, so every pixel takes a fractional cubic sample.
TavPerspectiveTransform slightScaleAndShift()
{
    return TavPerspectiveTransformMakeRectToQuad(TavPoint(0.25, 0.25), TavPoint(4096.75, 0.25), TavPoint(0.25, 4096.75),
                                                 TavPoint(4096.75, 4096.75), TavRect(0, 0, 4096, 4096));
}

// One cubic pass over the whole source into the destination.
void transformCubic(TavMipmapBuffer& source, TavMipmapBuffer& destination)
{
    source.bufferInLevel(1)->transformDestBufferInterpolation(slightScaleAndShift(), *destination.bufferInLevel(1), 3);
}

// The first pass of the run, timed on the wall clock: the cold figure when it is the process's
// first cubic transform.
double timedFirstPassMilliseconds(TavMipmapBuffer& source, TavMipmapBuffer& destination)
{
    const auto start = std::chrono::steady_clock::now();
    transformCubic(source, destination);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void setTransformedPixels(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * 4096 * 4096);
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096 * 4096 * 4);
}

}  // namespace

// Both transform benchmarks make one untimed pass first. A run of a single iteration would
// otherwise time the process's first touch of its pixel memory and, here, the destination tiles'
// first textures. That pass is reported as "first_ms" beside the warm time per iteration: run
// alone, the first benchmark's figure is the cost of the first transform a user makes.

// Into a destination whose tiles already hold textures from a pass before.
static void BM_TiledBuffer_Transform_Cubic_4096(benchmark::State& state)
{
    auto source = paintedPyramid(TavRect(0, 0, 4096, 4096));
    auto destination = emptyPyramid(TavRect(0, 0, 4096, 4096));
    const double first = timedFirstPassMilliseconds(*source, *destination);
    for (auto _ : state) transformCubic(*source, *destination);
    setTransformedPixels(state);
    state.counters["first_ms"] = first;
}
// Timed on the wall clock, like BM_Peer_VipsAffine_Cubic_4096 that runs the peer beside it; CPU
// is the whole process's, to set beside the peer's peer_cpu.
BENCHMARK(BM_TiledBuffer_Transform_Cubic_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Into a new destination each run, whose tiles get their textures from the pass, as when a
// transform is committed into a new layer. Making and ending the destination is not timed.
static void BM_TiledBuffer_Transform_Cubic_4096_NewTiles(benchmark::State& state)
{
    auto source = paintedPyramid(TavRect(0, 0, 4096, 4096));
    const double first = timedFirstPassMilliseconds(*source, *emptyPyramid(TavRect(0, 0, 4096, 4096)));
    for (auto _ : state) {
        state.PauseTiming();
        auto destination = emptyPyramid(TavRect(0, 0, 4096, 4096));
        state.ResumeTiming();
        transformCubic(*source, *destination);
        state.PauseTiming();
        destination.reset();
        state.ResumeTiming();
    }
    setTransformedPixels(state);
    state.counters["first_ms"] = first;
}
BENCHMARK(BM_TiledBuffer_Transform_Cubic_4096_NewTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
