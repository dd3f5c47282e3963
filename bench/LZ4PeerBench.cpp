// liblz4's own frame functions on the data the project's LZ4 benchmarks use: the peers that
// BM_LZ4_Compress_64MiB, BM_LZ4_Decompress_64MiB and BM_Document_LoadPackage_50x4096 are read
// against. Frames are made with the project's settings (independent 4 MiB blocks, no checksums,
// level 1), and every output goes into fresh memory, as the project's wrappers hand out new bytes.

#include "LargePackage.h"
#include "PaintLikeBytes.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <lz4frame.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using FreshBytes = std::unique_ptr<char, FreeDeleter>;

struct DecompressionContextDeleter {
    void operator()(LZ4F_dctx* d) const { LZ4F_freeDecompressionContext(d); }
};

LZ4F_preferences_t projectPreferences()
{
    LZ4F_preferences_t prefs = LZ4F_INIT_PREFERENCES;
    prefs.frameInfo.blockSizeID = LZ4F_max4MB;
    prefs.frameInfo.blockMode = LZ4F_blockIndependent;
    prefs.compressionLevel = 1;
    return prefs;
}

std::vector<char> compressedFrame(const std::vector<uint8_t>& bytes)
{
    const LZ4F_preferences_t prefs = projectPreferences();
    std::vector<char> frame(LZ4F_compressFrameBound(bytes.size(), &prefs));
    const size_t written = LZ4F_compressFrame(frame.data(), frame.size(), bytes.data(), bytes.size(), &prefs);
    frame.resize(LZ4F_isError(written) ? 0 : written);
    return frame;
}

// Decodes a whole frame into `size` fresh bytes with one context; false when the frame is damaged
// or does not fill them exactly.
bool decodeIntoFreshMemory(const char* frame, size_t frameSize, size_t size)
{
    LZ4F_dctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&raw, LZ4F_VERSION))) return false;
    const std::unique_ptr<LZ4F_dctx, DecompressionContextDeleter> context(raw);
    const FreshBytes out(static_cast<char*>(std::malloc(size)));
    if (!out) return false;
    size_t used = 0, read = 0;
    while (read < frameSize) {
        size_t dstSize = size - used, srcSize = frameSize - read;
        const size_t hint = LZ4F_decompress(context.get(), out.get() + used, &dstSize, frame + read, &srcSize, nullptr);
        if (LZ4F_isError(hint)) return false;
        used += dstSize;
        read += srcSize;
        if (hint == 0) break;
    }
    benchmark::DoNotOptimize(out.get());
    return used == size;
}

void BM_Peer_LZ4F_Compress_64MiB(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(64) << 20);
    const LZ4F_preferences_t prefs = projectPreferences();
    const size_t bound = LZ4F_compressFrameBound(bytes.size(), &prefs);
    for (auto _ : state) {
        const FreshBytes out(static_cast<char*>(std::malloc(bound)));
        if (!out || LZ4F_isError(LZ4F_compressFrame(out.get(), bound, bytes.data(), bytes.size(), &prefs))) {
            state.SkipWithError("compression failed");
            break;
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Peer_LZ4F_Compress_64MiB)->Unit(benchmark::kMillisecond);

void BM_Peer_LZ4F_Decompress_64MiB(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(64) << 20);
    const std::vector<char> frame = compressedFrame(bytes);
    for (auto _ : state) {
        if (!decodeIntoFreshMemory(frame.data(), frame.size(), bytes.size())) {
            state.SkipWithError("decompression failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Peer_LZ4F_Decompress_64MiB)->Unit(benchmark::kMillisecond);

// The 50 layer files of the large package, read into memory before timing: only the decode of each
// bitmap into fresh memory is timed.
void BM_Peer_LZ4F_Decode_50x4096(benchmark::State& state)
{
    using namespace benchpackage;
    LargePackage& large = LargePackage::shared();
    std::vector<QByteArray> files;
    for (const QFileInfo& info : QDir(large.path + QStringLiteral("/Layers")).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly)) files.push_back(file.readAll());
    }
    if (!large.ready || files.size() != size_t(kLayers)) {
        state.SkipWithError("the package could not be written");
        return;
    }
    for (auto _ : state) {
        for (const QByteArray& file : files) {
            if (!decodeIntoFreshMemory(file.constData(), size_t(file.size()), size_t(kLayerBitmapBytes))) {
                state.SkipWithError("decompression failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * kLayers * kLayerBitmapBytes);
}
BENCHMARK(BM_Peer_LZ4F_Decode_50x4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
