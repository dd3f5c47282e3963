// Pixel interchange: LZ4 frames of preset pixels and PackBits row lengths of layered-document
// export.

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavPackBits.h"

#include "PaintLikeBytes.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kSide = 4096;

void BM_LZ4_Compress_64MiB(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(64) << 20);
    for (auto _ : state) benchmark::DoNotOptimize(zip::compressLZ4(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_LZ4_Decompress_64MiB(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(64) << 20);
    const QByteArray frame = *zip::compressLZ4(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    for (auto _ : state) benchmark::DoNotOptimize(zip::decompressLZ4(frame, false, bytes.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// A small frame, as a brush tip or a pattern preset holds: what every decode pays besides the pixels.
void BM_LZ4_Decompress_Small(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(4) << 10);
    const QByteArray frame = *zip::compressLZ4(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    for (auto _ : state) benchmark::DoNotOptimize(zip::decompressLZ4(frame, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The red-channel row lengths of a 4096-wide RGBA image, 4096 rows.
void BM_PackBits_Rows_4096(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        size_t total = 0;
        for (int y = 0; y < kSide; ++y) total += TavPackBits::encode(bytes.data() + size_t(y) * kSide * 4, kSide, 4, nullptr);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}

}  // namespace

BENCHMARK(BM_LZ4_Compress_64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZ4_Decompress_64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZ4_Decompress_Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackBits_Rows_4096)->Unit(benchmark::kMillisecond);
