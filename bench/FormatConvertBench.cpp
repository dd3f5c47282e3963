// Whole-image format conversion: a 4096 × 4096 image converted into a separate buffer (rows spread
// over the parallel workers). Bytes are source plus destination, comparable with BM_Memcpy_64MiB.

#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavPixelTools.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 4096;

void convertImage(benchmark::State& state, int from, int to, int mode)
{
    const size_t sourceRow = size_t(kSide) * TavPixelTools::bytesPerPixel(from);
    const size_t destRow = size_t(kSide) * TavPixelTools::bytesPerPixel(to);
    std::vector<uint8_t> source(sourceRow * kSide), destination(destRow * kSide);
    std::mt19937 random(1);
    for (uint8_t& byte : source) byte = static_cast<uint8_t>(random());
    for (auto _ : state) {
        TavPixelRowConverter::convertRows(from, to, source.data(), int(sourceRow), destination.data(), int(destRow),
                                          kSide, kSide, 0.0f, 0.0f, 0.0f, mode);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size() + destination.size()));
}

// RGBA 8-bit to one component: luminance over black, the default of a storage conversion.
void BM_FormatConvert_5to1(benchmark::State& state) { convertImage(state, 5, 1, 0); }
// RGBA 16-bit to 8-bit.
void BM_FormatConvert_7to5(benchmark::State& state) { convertImage(state, 7, 5, 0); }
// One component to RGBA 8-bit: coverage of a colour.
void BM_FormatConvert_1to5(benchmark::State& state) { convertImage(state, 1, 5, 0); }

}  // namespace

BENCHMARK(BM_FormatConvert_5to1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatConvert_7to5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatConvert_1to5)->Unit(benchmark::kMillisecond)->UseRealTime();
