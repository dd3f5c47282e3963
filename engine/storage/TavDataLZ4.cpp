#include "engine/storage/TavDataLZ4.h"

#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorageManager.h"

#include <QtEndian>

#include <lz4.h>
#include <lz4frame.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zip {

namespace {

constexpr size_t kPiece = size_t(4) << 20;
constexpr uint32_t kMagic = 0x184D2204;
// Decoding limits up to this size are taken as the expected size of the output.
constexpr uint64_t kExpectedSizeLimit = uint64_t(256) << 20;

struct CompressionContextDeleter {
    void operator()(LZ4F_cctx* c) const { LZ4F_freeCompressionContext(c); }
};
struct DecompressionContextDeleter {
    void operator()(LZ4F_dctx* d) const { LZ4F_freeDecompressionContext(d); }
};

LZ4F_preferences_t framePreferences()
{
    LZ4F_preferences_t prefs = LZ4F_INIT_PREFERENCES;
    prefs.frameInfo.blockSizeID = LZ4F_max4MB;
    prefs.frameInfo.blockMode = LZ4F_blockIndependent;
    prefs.frameInfo.contentChecksumFlag = LZ4F_noContentChecksum;
    prefs.frameInfo.blockChecksumFlag = LZ4F_noBlockChecksum;
    prefs.frameInfo.contentSize = 0;
    prefs.compressionLevel = 1;
    prefs.autoFlush = 1;
    return prefs;
}

// The most bytes one block of a frame decodes to.
size_t blockBytes(LZ4F_blockSizeID_t id)
{
    switch (id) {
    case LZ4F_max256KB: return size_t(256) << 10;
    case LZ4F_max1MB: return size_t(1) << 20;
    case LZ4F_max4MB: return kPiece;
    default: return size_t(64) << 10;
    }
}

// Below one block's worth the library writes the frame in one call and picks the smallest block
// size that holds the input.
std::optional<QByteArray> compressInOneCall(QByteArrayView bytes, const LZ4F_preferences_t& prefs)
{
    QByteArray out(qsizetype(LZ4F_compressFrameBound(size_t(bytes.size()), &prefs)), Qt::Uninitialized);
    const size_t written =
        LZ4F_compressFrame(out.data(), size_t(out.size()), bytes.data(), size_t(bytes.size()), &prefs);
    if (LZ4F_isError(written)) return std::nullopt;
    out.truncate(qsizetype(written));
    return out;
}

// Larger inputs are fed in block-sized pieces, each compressed straight into the output, which is
// sized once for the worst case and mapped in one call: growing it piece by piece copied and
// faulted in the whole frame several times over.
std::optional<QByteArray> compressStreamed(QByteArrayView bytes, const LZ4F_preferences_t& prefs)
{
    LZ4F_cctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createCompressionContext(&raw, LZ4F_VERSION))) return std::nullopt;
    const std::unique_ptr<LZ4F_cctx, CompressionContextDeleter> context(raw);

    const size_t pieces = (size_t(bytes.size()) + kPiece - 1) / kPiece;
    const size_t bound = LZ4F_HEADER_SIZE_MAX + pieces * LZ4F_compressBound(kPiece, &prefs);
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    TavPixelMemory::prepareForFirstWrite(out.data(), bound);
    char* const base = out.data();
    size_t used = LZ4F_compressBegin(context.get(), base, bound, &prefs);
    if (LZ4F_isError(used)) return std::nullopt;
    for (qsizetype done = 0; done < bytes.size(); done += qsizetype(kPiece)) {
        const size_t length = std::min(kPiece, size_t(bytes.size() - done));
        const size_t n = LZ4F_compressUpdate(context.get(), base + used, bound - used, bytes.data() + done, length, nullptr);
        if (LZ4F_isError(n)) return std::nullopt;
        used += n;
    }
    const size_t n = LZ4F_compressEnd(context.get(), base + used, bound - used, nullptr);
    if (LZ4F_isError(n)) return std::nullopt;
    out.truncate(qsizetype(used + n));
    return out;
}

// Makes room for `needed` more bytes after the first `used` of `out`, doubling so that a long frame
// is moved only a few times. Large fresh room is mapped in one call rather than page by page;
// small frames, which touch a page or two of it, are left to map as they are written, and reused
// memory is mapped already.
void prepareOutput(QByteArray& out, size_t used, size_t needed, bool& mapped)
{
    constexpr size_t kMapAheadSize = size_t(1) << 20;
    if (size_t(out.size()) - used < needed) {
        out.resize(qsizetype(std::max(used + needed, size_t(out.size()) * 2)));
        mapped = false;
    }
    if (!mapped && needed >= kMapAheadSize) TavPixelMemory::prepareForFirstWrite(out.data() + used, needed);
}

// `size` bytes: the reused buffer's when nobody else holds it and it has the room, else fresh.
QByteArray outputOfSize(QByteArray reuse, qsizetype size, bool& mapped)
{
    mapped = reuse.isDetached() && reuse.capacity() >= size;
    if (!mapped) return QByteArray(size, Qt::Uninitialized);
    reuse.resize(size);
    return reuse;
}

}  // namespace

std::optional<QByteArray> compressLZ4(QByteArrayView bytes)
{
    const LZ4F_preferences_t prefs = framePreferences();
    return size_t(bytes.size()) < kPiece ? compressInOneCall(bytes, prefs) : compressStreamed(bytes, prefs);
}

namespace {

// Decodes the frame into at most maxBytes. A frame that holds more is refused, or, when only its
// beginning is asked for, cut at maxBytes without decoding the rest.
std::optional<QByteArray> decodeFrame(QByteArrayView frame, bool chargeMemory, uint64_t maxBytes, bool beginningOnly, QByteArray reuse)
{
    if (frame.size() <= 3) return std::nullopt;
    uint32_t magic = 0;
    std::memcpy(&magic, frame.data(), sizeof magic);
    if (qFromLittleEndian(magic) != kMagic) return std::nullopt;

    LZ4F_dctx* raw = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&raw, LZ4F_VERSION))) return std::nullopt;
    const std::unique_ptr<LZ4F_dctx, DecompressionContextDeleter> context(raw);

    const char* src = frame.data();
    const char* const end = src + frame.size();
    LZ4F_frameInfo_t info;
    size_t headerSize = size_t(frame.size());
    size_t wanted = LZ4F_getFrameInfo(context.get(), &info, src, &headerSize);
    if (LZ4F_isError(wanted)) return std::nullopt;
    src += headerSize;

    // One call decodes at most one block, straight into the output; a frame may hold no more than
    // the caller expects, so the room per call is one block, or that limit when it is smaller.
    const size_t pieceSize = size_t(std::clamp<uint64_t>(std::min<uint64_t>(maxBytes, blockBytes(info.blockSizeID)), 1, kPiece));
    // A limit of affordable size is the size the caller expects: the output starts at it, so a
    // well-formed frame is decoded without ever moving what it decoded.
    bool mapped = false;
    QByteArray out = outputOfSize(std::move(reuse), qsizetype(maxBytes <= kExpectedSizeLimit ? std::max<uint64_t>(maxBytes, pieceSize) : pieceSize),
                                  mapped);
    size_t used = 0;
    while (src < end) {
        // The tail of an output made at its expected size gets only the room left, so a frame of
        // exactly that size never moves the output to grow it.
        const size_t room = size_t(out.size()) - used;
        const size_t piece = room > 0 && room < pieceSize ? room : pieceSize;
        prepareOutput(out, used, piece, mapped);
        size_t srcSize = std::min({wanted, kPiece, size_t(end - src)});
        size_t dstSize = piece;
        const size_t hint = LZ4F_decompress(context.get(), out.data() + used, &dstSize, src, &srcSize, nullptr);
        if (LZ4F_isError(hint)) return std::nullopt;
        src += srcSize;
        if (beginningOnly && dstSize >= maxBytes - uint64_t(used)) {
            out.truncate(qsizetype(maxBytes));
            return out;
        }
        // A frame that holds more than the caller expects is refused before its excess is kept.
        if (dstSize > maxBytes - uint64_t(used)) return std::nullopt;
        if (dstSize > 0 && chargeMemory) TavStorageManager::sharedInstance().reserveAddMemory(dstSize);
        used += dstSize;
        if (hint == 0) {
            out.truncate(qsizetype(used));
            return out;
        }
        wanted = hint;
    }
    return std::nullopt;   // the input ended before the frame did
}

}  // namespace

std::optional<QByteArray> decompressLZ4(QByteArrayView frame, bool chargeMemory, uint64_t maxBytes, QByteArray reuse)
{
    return decodeFrame(frame, chargeMemory, maxBytes, false, std::move(reuse));
}

std::optional<QByteArray> decompressLZ4Beginning(QByteArrayView frame, uint64_t byteCount)
{
    return decodeFrame(frame, false, byteCount, true, {});
}

QByteArray compressLZ4NoHeaders(QByteArrayView bytes)
{
    if (bytes.size() > LZ4_MAX_INPUT_SIZE) return {};
    const int length = int(bytes.size());
    QByteArray out(LZ4_compressBound(length), Qt::Uninitialized);
    const int written = LZ4_compress_default(bytes.data(), out.data(), length, int(out.size()));
    out.truncate(written);
    return out;
}

std::optional<QByteArray> decompressLZ4NoHeadersWithOriginalSize(QByteArrayView block, qsizetype originalSize)
{
    if (originalSize < 0 || originalSize > LZ4_MAX_INPUT_SIZE || block.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    QByteArray out(originalSize, Qt::Uninitialized);
    const int decoded = LZ4_decompress_safe(block.data(), out.data(), int(block.size()), int(originalSize));
    if (decoded != int(originalSize)) return std::nullopt;
    return out;
}

}  // namespace zip
