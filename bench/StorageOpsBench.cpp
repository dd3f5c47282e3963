// Whole-storage scans and resizes: the worst-case content-bounds scan of one tile (its only
// content in the last pixel, so every byte is read), on one thread and on all cores, and an
// area-mode reduction of a large picture.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavStorage2.h"

#include <benchmark/benchmark.h>

#include <cstring>

static void BM_ContentBounds_Worst_Tile512(benchmark::State& state)
{
    const bool multiCore = state.range(0) != 0;
    auto tile = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), std::nullopt, 5);
    if (!tile->lockInRAMToWrite()) {
        state.SkipWithError("no memory for the lock");
        return;
    }
    std::memset(tile->data8(), 0, tile->sizeInBytes());
    tile->data8()[tile->sizeInBytes() - 1] = 255;
    tile->markNotPlain();
    for (auto _ : state) {
        const TavRect bounds =
            multiCore ? tile->contentBoundsMultiCoreWithMinAlpha(0) : tile->contentBoundsWithMinAlpha(0);
        benchmark::DoNotOptimize(bounds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tile->sizeInBytes()));
    tile->unlock();
    tile->cleanup();
}
BENCHMARK(BM_ContentBounds_Worst_Tile512)->Arg(0)->Arg(1)->ArgName("multiCore")->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_Resize_Area_4096to512(benchmark::State& state)
{
    auto source = TavStorage2::createWithSizeColorFormat(TavSize(4096, 4096), TavColor(0.2, 0.4, 0.6, 1), 5);
    auto destination = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), std::nullopt, 5);
    source->moveToVRAM();
    source->markNotPlain();
    for (auto _ : state) {
        source->resizeToSizeDestAreaModeInterpolationFixHalf(TavSize(512, 512), *destination, true, true, TavPoint());
        TavGPUContext::sharedContext().gl().glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source->sizeInBytes()));
    destination->cleanup();
    source->cleanup();
}
BENCHMARK(BM_Resize_Area_4096to512)->Unit(benchmark::kMillisecond);
