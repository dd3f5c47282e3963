// Layer bitmaps of tiled buffers: the BMP bytes of a 4096 x 4096 RGBA layer written from its
// 64 tiles, and read back into them; and the whole layer file (BMP bytes in an LZ4 frame).

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int kSide = 4096;

// A full-size RGBA pyramid whose tiles hold paint-like pixels: runs of equal values with noise.
std::shared_ptr<TavMipmapBuffer> paintedLayer()
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0, 0, kSide, kSide));
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    std::mt19937 random(1);
    uint8_t value = 0;
    for (const auto& tile : pyramid->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) {
            if (random() % 16 == 0) value = uint8_t(random());
            tile->data8()[i] = value;
        }
        tile->unlock();
    }
    return pyramid;
}

}  // namespace

static void BM_LayerBitmap_Encode_4096(benchmark::State& state)
{
    auto pyramid = paintedLayer();
    const auto buffer = pyramid->bufferInLevel(1);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray bmp = buffer->BMPDataInRect(TavRect(0, 0, kSide, kSide));
        bytes += bmp.size();
        benchmark::DoNotOptimize(bmp.constData());
    }
    state.SetBytesProcessed(bytes);
    pyramid->cleanup();
}
BENCHMARK(BM_LayerBitmap_Encode_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes per second count the BMP bytes that go into the frame.
static void BM_LayerFile_Encode_4096(benchmark::State& state)
{
    auto pyramid = paintedLayer();
    const auto buffer = pyramid->bufferInLevel(1);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray bmp = buffer->BMPDataInRect(TavRect(0, 0, kSide, kSide));
        const std::optional<QByteArray> file = zip::compressLZ4(bmp);
        bytes += bmp.size();
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(bytes);
    pyramid->cleanup();
}
BENCHMARK(BM_LayerFile_Encode_4096)->Unit(benchmark::kMillisecond);

static void BM_LayerBitmap_Decode_4096(benchmark::State& state)
{
    auto pyramid = paintedLayer();
    const auto buffer = pyramid->bufferInLevel(1);
    const QByteArray bmp = buffer->BMPDataInRect(TavRect(0, 0, kSide, kSide));
    for (auto _ : state) benchmark::DoNotOptimize(buffer->loadBMPDataAtOrigin(bmp, TavPoint(0, 0)));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bmp.size()));
    pyramid->cleanup();
}
BENCHMARK(BM_LayerBitmap_Decode_4096)->Unit(benchmark::kMillisecond)->UseRealTime();
