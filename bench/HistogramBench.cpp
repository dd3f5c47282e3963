// Counting a 4096 x 4096 RGBA picture into the histogram's six rows: on the storage manager's
// cpuCores workers, on the same under a mask that selects every other row of 64, and on one
// worker; and drawing one bar picture of the adjustment window's size on a screen of scale 2.
// Bytes are the picture's RGBA bytes read.

#include "engine/kernels/TavHistogram.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavParallel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kHistogramBenchSide = 4096;

// Painting-like bytes in main memory: runs of one value, every value from 0x40 to 0xff.
std::shared_ptr<TavStorage2> patternedPicture()
{
    auto picture = TavStorage2::createWithSizeColorFormat(TavSize(kHistogramBenchSide, kHistogramBenchSide), TavColor::clear(), 5);
    picture->allocRAM();
    for (uint64_t i = 0; i < picture->sizeInBytes(); ++i) picture->data8()[i] = uint8_t((i * 7) >> 6) | 0x40;
    picture->markNotPlain();
    return picture;
}

std::shared_ptr<TavStorage2> bandedMask()
{
    auto mask = TavStorage2::createWithSizeColorFormat(TavSize(kHistogramBenchSide, kHistogramBenchSide), TavColor::clear(), 1);
    mask->allocRAM();
    for (int y = 0; y < kHistogramBenchSide; ++y)
        std::memset(mask->data8() + size_t(y) * size_t(mask->bytesPerRow()), (y / 64) % 2 ? 255 : 0, size_t(kHistogramBenchSide));
    mask->markNotPlain();
    return mask;
}

void countRepeatedly(benchmark::State& state, bool masked, int workers)
{
    TavParallel::setWorkerCount(workers);
    const auto picture = patternedPicture();
    const auto mask = masked ? bandedMask() : nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(TavHistogram::createWithStorageAndMask(picture, mask));
    state.SetBytesProcessed(state.iterations() * int64_t(kHistogramBenchSide) * kHistogramBenchSide * 4);
    TavParallel::setWorkerCount(0);
    picture->cleanup();
    if (mask) mask->cleanup();
}

void BM_Histogram_Count_4096(benchmark::State& state) { countRepeatedly(state, false, 0); }
BENCHMARK(BM_Histogram_Count_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Histogram_Count_4096_Mask(benchmark::State& state) { countRepeatedly(state, true, 0); }
BENCHMARK(BM_Histogram_Count_4096_Mask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Histogram_Count_4096_OneWorker(benchmark::State& state) { countRepeatedly(state, false, 1); }
BENCHMARK(BM_Histogram_Count_4096_OneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The master picture, the one with the most to add per bin.
void BM_Histogram_Image_694x256(benchmark::State& state)
{
    const auto picture = patternedPicture();
    const auto histogram = TavHistogram::createWithStorageAndMask(picture, nullptr);
    picture->cleanup();
    for (auto _ : state) benchmark::DoNotOptimize(histogram->imageWithSizeTypeDark(TavSize(694, 256), TavHistogram::kPictureMaster, false, 2));
}
BENCHMARK(BM_Histogram_Image_694x256)->Unit(benchmark::kMicrosecond);

}  // namespace
