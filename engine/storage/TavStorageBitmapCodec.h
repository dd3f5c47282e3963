#pragma once
// Storages as Windows bitmap (BMP) bytes: the form of layer and selection files and of bitmap
// data on the clipboard. Mono 8-bit storages become 8-bit grey-palette bitmaps; RGBA 8-bit ones
// become 32-bit bit-field bitmaps with straight alpha. The layout is binding: documents must read
// back byte for byte.

#include "engine/storage/TavStorageResult.h"
#include "platform/TavGeometry.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

class TavStorage2;

// The 14-byte file header and a 56-byte information header (the 40-byte standard one plus four
// channel masks), little-endian and packed.
#pragma pack(push, 1)
struct s_bitmap_header {
    uint16_t signature;
    uint32_t fileSize;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t pixelDataOffset;
    uint32_t infoHeaderSize;
    uint32_t width;
    uint32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    int32_t horizontalResolution;
    int32_t verticalResolution;
    uint32_t coloursUsed;
    uint32_t importantColours;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};
#pragma pack(pop)
static_assert(sizeof(s_bitmap_header) == 70);

class TavStorageBitmapCodec {
public:
    static constexpr int kMaxSide = 29999;
    static constexpr int kColorTableBytes = 1024;

    static s_bitmap_header bmpHeaderForFormatAndSize(int64_t format, TavSize size);
    static int bmpBytesPerRowForFormatAndWidth(int64_t format, int width);
    static bool needsColorTableForFormat(int64_t format);
    // Writes the 256-entry linear grey ramp (blue, green, red, 0) at `table`.
    static void prepareColorTable(uint8_t* table);

    static s_bitmap_header bmpHeader(const TavStorage2& storage);
    static int bmpBytesPerRow(const TavStorage2& storage);
    static bool needsColorTable(const TavStorage2& storage);

    // The whole storage as BMP bytes, top row last; empty when its pixels cannot be read.
    static QByteArray BMPData(TavStorage2& storage);

    // Where the pixel rows of a bitmap this codec reads lie in its bytes, bottom row first.
    struct PixelRows {
        int64_t format = 0;
        int width = 0;
        int height = 0;
        size_t offset = 0;       // of the bottom row
        size_t bytesPerRow = 0;  // with the padding
    };
    // Checks data as createWithBMPData does and fills rows; the error when it would refuse it.
    static std::optional<TavError> checkBMPDataPixelRows(const QByteArray& data, PixelRows& rows);

    // Reads an 8-bit grey or 32-bit RGBA bitmap into a storage in RAM. Refuses anything else:
    // short data, a wrong signature, sizes outside 1..29999, pixel rows beyond the data, and
    // encodings other than the two this codec writes.
    static TavStorageResult createWithBMPData(const QByteArray& data);
    // (W, H) of data with the signature and a readable size, else (0, 0).
    static TavSize sizeFromBMPData(const QByteArray& data);
    // 5 for data that begins like a 32-bit bitmap, 1 for anything else.
    static int64_t formatFromBMPData(const QByteArray& data);

    // The bytes of the file header and the bitmap header that announcedBMPSize reads.
    static constexpr int kAnnouncingHeaderBytes = 54;
    // The bytes the BMP header at the start of the data announces (data offset plus rows), or
    // nothing when the header is no bitmap this codec reads: a data offset inside the header, a
    // side outside 1 to 29999, or a depth other than 8 or 32 bits. Readers of compressed bitmaps
    // decode no further than this.
    static std::optional<uint64_t> announcedBMPSize(const QByteArray& header);
};
