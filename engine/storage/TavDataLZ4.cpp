#include "engine/storage/TavDataLZ4.h"

#include <lz4frame.h>

#include <algorithm>
#include <memory>

namespace zip {

namespace {

constexpr size_t kPiece = size_t(4) << 20;

struct CompressionContextDeleter {
    void operator()(LZ4F_cctx* c) const { LZ4F_freeCompressionContext(c); }
};
struct DecompressionContextDeleter {
    void operator()(LZ4F_dctx* d) const { LZ4F_freeDecompressionContext(d); }
};

}  // namespace

QByteArray compressLZ4(QByteArrayView bytes)
{
    LZ4F_preferences_t prefs = LZ4F_INIT_PREFERENCES;
    prefs.frameInfo.blockSizeID = LZ4F_max4MB;
    prefs.frameInfo.blockMode = LZ4F_blockIndependent;
    prefs.frameInfo.contentChecksumFlag = LZ4F_noContentChecksum;
    prefs.frameInfo.blockChecksumFlag = LZ4F_noBlockChecksum;
    prefs.frameInfo.contentSize = 0;
    prefs.compressionLevel = 1;
    prefs.autoFlush = 1;

    LZ4F_cctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createCompressionContext(&raw, LZ4F_VERSION))) return {};
    const std::unique_ptr<LZ4F_cctx, CompressionContextDeleter> context(raw);

    const size_t input = size_t(bytes.size());
    const size_t pieces = std::max<size_t>(1, (input + kPiece - 1) / kPiece);
    const size_t perPiece = LZ4F_compressBound(std::min(input, kPiece), &prefs);
    QByteArray out(qsizetype(LZ4F_HEADER_SIZE_MAX + pieces * perPiece + LZ4F_compressBound(0, &prefs)),
                   Qt::Uninitialized);
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    size_t capacity = size_t(out.size());
    size_t written = LZ4F_compressBegin(context.get(), dst, capacity, &prefs);
    if (LZ4F_isError(written)) return {};
    const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t done = 0; done < input; done += kPiece) {
        const size_t n = std::min(kPiece, input - done);
        const size_t r = LZ4F_compressUpdate(context.get(), dst + written, capacity - written, src + done, n, nullptr);
        if (LZ4F_isError(r)) return {};
        written += r;
    }
    const size_t end = LZ4F_compressEnd(context.get(), dst + written, capacity - written, nullptr);
    if (LZ4F_isError(end)) return {};
    out.truncate(qsizetype(written + end));
    return out;
}

std::optional<QByteArray> decompressLZ4(QByteArrayView frame, uint64_t maxBytes)
{
    LZ4F_dctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&raw, LZ4F_VERSION))) return std::nullopt;
    const std::unique_ptr<LZ4F_dctx, DecompressionContextDeleter> context(raw);

    QByteArray out;
    out.reserve(qsizetype(std::min<uint64_t>(maxBytes, uint64_t(frame.size()) * 4 + 1024)));
    const auto* src = reinterpret_cast<const uint8_t*>(frame.data());
    size_t remaining = size_t(frame.size());
    uint8_t chunk[64 * 1024];
    for (;;) {
        size_t srcSize = remaining;
        size_t dstSize = sizeof chunk;
        const size_t hint = LZ4F_decompress(context.get(), chunk, &dstSize, src, &srcSize, nullptr);
        if (LZ4F_isError(hint)) return std::nullopt;
        src += srcSize;
        remaining -= srcSize;
        const uint64_t room = maxBytes - uint64_t(out.size());
        out.append(reinterpret_cast<const char*>(chunk), qsizetype(std::min<uint64_t>(dstSize, room)));
        if (uint64_t(out.size()) >= maxBytes || hint == 0) return out;
        // No progress: the frame ends before its end mark, so it is damaged.
        if (srcSize == 0 && dstSize == 0) return std::nullopt;
    }
}

}  // namespace zip
