/*
 * Writes storages as BMP files and reads them back, for 8-bit one-component and 32-bit RGBA
 * pixels. Writing locks the storage, builds a header from its format and size, adds a grey colour
 * table where needed and copies the rows bottom up. Reading first checks signature, size, encoding
 * and length, and allocates a storage only once they pass. Lighter queries answer from the header
 * alone, with fewer checks, so their answer doesn't promise that the file can be read.
 */
#include "engine/storage/TavStorageBitmapCodec.h"

#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <QtEndian>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "bitmap headers are copied as they lie in memory");

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kMinimalHeaderBytes = 54;
// Stored little-endian, this is the letter B followed by M.
constexpr uint16_t kSignature = 0x4D42;
constexpr int32_t kPixelsPerMetre = 2835;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
// On a little-endian machine these masks mean red, green, blue, alpha in byte order, which is how
// format 5 lies in memory, so rows can be copied unchanged.
constexpr uint32_t kMasks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

template <typename T>
T readLE(const QByteArray& data, size_t offset)
{
    // The header fields lie at offsets such as 10 and 18 that aren't aligned for 4 bytes, hence
    // memcpy. The caller must have checked that the data reaches past the field.
    T v;
    std::memcpy(&v, data.constData() + offset, sizeof v);
    return v;
}

bool hasSignature(const QByteArray& data)
{
    // Besides the signature this guarantees 54 bytes, so callers can read every field up to the
    // compression at offset 30 without further checks.
    return size_t(data.size()) >= kMinimalHeaderBytes && readLE<uint16_t>(data, 0) == kSignature;
}

// Sides are read as unsigned, so the negative height of a top-down bitmap, such as -100, arrives
// as 4294967196 and is refused.
bool sideIsReadable(uint32_t side) { return side >= 1 && side <= uint32_t(TavStorageBitmapCodec::kMaxSide); }

// Copies `rows` rows of `rowBytes` bytes between buffers whose rows are ordered the other way up.
void copyRowsFlipped(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, size_t rowBytes, int rows)
{
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + size_t(rows - 1 - y) * dstStride, src + size_t(y) * srcStride, rowBytes);
}

}  // namespace

int TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(int64_t format, int width)
{
    const int64_t bits = 8 * int64_t(TavPixelTools::bytesPerPixel(int(format))) * int64_t(width);
    // Rounds up to whole 4-byte units, as BMP requires: 5 one-byte pixels are 40 bits, which gives
    // 2 units, or 8 bytes. The 64-bit product keeps wide rows from overflowing.
    return int((bits + 31) / 32 * 4);
}

bool TavStorageBitmapCodec::needsColorTableForFormat(int64_t format)
{
    return TavPixelTools::componentsPerPixel(int(format)) == 1;
}

s_bitmap_header TavStorageBitmapCodec::bmpHeaderForFormatAndSize(int64_t format, TavSize size)
{
    const int width = int(size.width);
    const int height = int(size.height);
    const bool oneByte = TavPixelTools::bytesPerPixel(int(format)) == 1;
    const bool table = needsColorTableForFormat(format);
    const uint32_t rowBytes = uint32_t(bmpBytesPerRowForFormatAndWidth(format, width));

    s_bitmap_header h{};
    h.signature = kSignature;
    h.infoHeaderSize = oneByte ? 40 : 56;
    // For format 5 the pixels start at 14 + 56 = 70, right after the masks; a one-byte format has
    // its table between the 40-byte info header and the pixels.
    h.pixelDataOffset = uint32_t(kFileHeaderBytes) + h.infoHeaderSize + (table ? kColorTableBytes : 0);
    h.imageSize = rowBytes * uint32_t(height);
    h.fileSize = h.pixelDataOffset + h.imageSize;
    h.width = uint32_t(width);
    h.height = uint32_t(height);
    h.planes = 1;
    h.bitsPerPixel = uint16_t(8 * TavPixelTools::bytesPerPixel(int(format)));
    h.compression = oneByte ? kCompressionNone : kCompressionBitFields;
    h.horizontalResolution = kPixelsPerMetre;
    h.verticalResolution = kPixelsPerMetre;
    h.coloursUsed = oneByte ? 256 : 0;
    h.importantColours = oneByte ? 256 : 0;
    if (!oneByte) {
        h.redMask = kMasks[0];
        h.greenMask = kMasks[1];
        h.blueMask = kMasks[2];
        h.alphaMask = kMasks[3];
    }
    return h;
}

void TavStorageBitmapCodec::prepareColorTable(uint8_t* table)
{
    for (int i = 0; i < 256; ++i) {
        // Entry i is the grey i, so a pixel's value is also its brightness. The caller provides
        // room for 256 entries of 4 bytes.
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
        table[4 * i + 3] = 0;
    }
}

s_bitmap_header TavStorageBitmapCodec::bmpHeader(const TavStorage2& storage)
{
    return bmpHeaderForFormatAndSize(storage.format(), storage.size());
}

int TavStorageBitmapCodec::bmpBytesPerRow(const TavStorage2& storage)
{
    return bmpBytesPerRowForFormatAndWidth(storage.format(), storage.width());
}

bool TavStorageBitmapCodec::needsColorTable(const TavStorage2& storage)
{
    return needsColorTableForFormat(storage.format());
}

QByteArray TavStorageBitmapCodec::BMPData(TavStorage2& storage)
{
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return {};
    const s_bitmap_header header = bmpHeader(storage);
    // Zero-filled, so the row padding is zero.
    QByteArray file(qsizetype(header.fileSize), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(file.data());
    std::memcpy(bytes, &header, sizeof header);
    // The table must be written after the header: with a 40-byte info header it starts at byte 54,
    // where the copied struct still has its unused mask fields.
    if (needsColorTable(storage)) prepareColorTable(bytes + kFileHeaderBytes + header.infoHeaderSize);
    copyRowsFlipped(storage.data8(), size_t(storage.bytesPerRow()), bytes + header.pixelDataOffset,
                    size_t(bmpBytesPerRow(storage)), size_t(storage.width()) * size_t(storage.bytesPerPixel()),
                    storage.height());
    return file;
}

TavSize TavStorageBitmapCodec::sizeFromBMPData(const QByteArray& data)
{
    if (!hasSignature(data)) return {};
    const uint32_t width = readLE<uint32_t>(data, 18);
    const uint32_t height = readLE<uint32_t>(data, 22);
    if (!sideIsReadable(width) || !sideIsReadable(height)) return {};
    return TavSize(width, height);
}

int64_t TavStorageBitmapCodec::formatFromBMPData(const QByteArray& data)
{
    // Format 1 is also the answer for data that isn't a bitmap or has another depth, so this is no
    // test of readability; checkBMPDataPixelRows is.
    return hasSignature(data) && readLE<uint16_t>(data, 28) == 32 ? 5 : 1;
}

std::optional<TavError> TavStorageBitmapCodec::checkBMPDataPixelRows(const QByteArray& data, PixelRows& rows)
{
    const auto unreadable = [](const QString& message) {
        return TavError{TavError::kDomain, TavStorageResult::kUnreadable, message};
    };
    if (!hasSignature(data)) return unreadable(QStringLiteral("not a bitmap"));
    const uint32_t offset = readLE<uint32_t>(data, 10);
    const uint32_t width = readLE<uint32_t>(data, 18);
    const uint32_t height = readLE<uint32_t>(data, 22);
    const uint16_t bits = readLE<uint16_t>(data, 28);
    const uint32_t compression = readLE<uint32_t>(data, 30);
    if (!sideIsReadable(width) || !sideIsReadable(height)) return unreadable(QStringLiteral("bitmap size out of range"));

    int64_t format = 0;
    if (bits == 8 && compression == kCompressionNone) {
        format = 1;
    } else if (bits == 32 && compression == kCompressionBitFields && offset >= sizeof(s_bitmap_header)
               && size_t(data.size()) >= sizeof(s_bitmap_header)) {
        // Only red, green, blue, alpha in memory order; other channel orders would read swapped.
        bool masksMatch = true;
        // The size test above makes these reads valid, since the masks follow the first 54 bytes.
        for (int i = 0; i < 4; ++i) masksMatch &= readLE<uint32_t>(data, kMinimalHeaderBytes + 4 * size_t(i)) == kMasks[i];
        if (masksMatch) format = 5;
    }
    if (format == 0) return unreadable(QStringLiteral("unsupported bitmap encoding"));

    const uint64_t fileRowBytes = uint64_t(bmpBytesPerRowForFormatAndWidth(format, int(width)));
    // The sum is done in 64 bits so that large sides can't wrap. A 10 x 10 image of 32 bits at
    // offset 70 needs 70 + 40 * 10 = 470 bytes.
    if (offset < kMinimalHeaderBytes || uint64_t(offset) + fileRowBytes * height > uint64_t(data.size()))
        return unreadable(QStringLiteral("bitmap data is truncated"));
    rows = {format, int(width), int(height), size_t(offset), size_t(fileRowBytes)};
    return std::nullopt;
}

TavStorageResult TavStorageBitmapCodec::createWithBMPData(const QByteArray& data)
{
    PixelRows rows;
    if (std::optional<TavError> error = checkBMPDataPixelRows(data, rows)) return {nullptr, std::move(error)};
    // No initial colour is needed, as the copy below writes every pixel. updatePlainColor has to
    // wait until that copy is done.
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(rows.width, rows.height), std::nullopt, rows.format);
    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return TavStorageResult::failure(TavStorageResult::kNoMemory, QStringLiteral("no memory for the bitmap"));
    }
    copyRowsFlipped(reinterpret_cast<const uint8_t*>(data.constData()) + rows.offset, rows.bytesPerRow,
                    storage->data8(), size_t(storage->bytesPerRow()),
                    size_t(rows.width) * size_t(storage->bytesPerPixel()), rows.height);
    storage->updatePlainColor();
    return {storage, std::nullopt};
}

std::optional<uint64_t> TavStorageBitmapCodec::announcedBMPSize(const QByteArray& header)
{
    if (header.size() < kAnnouncingHeaderBytes || !header.startsWith("BM")) return std::nullopt;
    const auto u32 = [&](int at) { return qFromLittleEndian<uint32_t>(header.constData() + at); };
    const uint32_t dataOffset = u32(10);
    const uint32_t width = u32(18);
    const uint32_t height = u32(22);
    const uint16_t depth = qFromLittleEndian<uint16_t>(header.constData() + 28);
    const auto inRange = [](uint32_t side) { return side >= 1 && side <= uint32_t(kMaxSide); };
    // Depth is checked but not compression or masks, so a size can be announced for a file that
    // createWithBMPData then refuses.
    if (dataOffset < uint32_t(kAnnouncingHeaderBytes) || !inRange(width) || !inRange(height) || (depth != 8 && depth != 32))
        return std::nullopt;
    const int format = depth == 8 ? 1 : 5;
    // Computed from the offset and rows, not from the header's file size field: 5 x 2 pixels of 8
    // bits at offset 1078 give 1078 + 8 * 2 = 1094.
    return uint64_t(dataOffset) + uint64_t(bmpBytesPerRowForFormatAndWidth(format, int(width))) * height;
}
