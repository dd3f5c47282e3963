#include "engine/storage/TavTiledBuffer.h"

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageLock.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr int64_t kMaxBitmapSide = int64_t(1) << 24;
}  // namespace

QByteArray TavTiledBuffer::BMPDataInRect(const TavRect& rect)
{
    if (rect.isNull()) return {};
    const TavRect pixels = m_level == 1 ? rect : TavMipmapBuffer::rectInPixelsForRectInLevel(rect, m_level);
    const TavSize size = m_level == 1 ? rect.size : TavMipmapBuffer::sizeInPixelsForSizeInLevel(rect.size, m_level);
    const int64_t w = int64_t(size.width), h = int64_t(size.height);
    // Sizes beyond 2^24 pixels a side, or a file beyond 32-bit sizes, have no bitmap form.
    if (w < 0 || h < 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return {};
    const int64_t rowBytes = TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(m_format, int(w));
    if (2048 + rowBytes * h > int64_t(std::numeric_limits<uint32_t>::max())) return {};

    const s_bitmap_header header = TavStorageBitmapCodec::bmpHeaderForFormatAndSize(m_format, TavSize(double(w), double(h)));
    // Zero-filled: pixels that no tile holds, and the row padding, stay zero.
    QByteArray file(qsizetype(header.fileSize), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(file.data());
    std::memcpy(bytes, &header, sizeof header);
    if (TavStorageBitmapCodec::needsColorTableForFormat(m_format))
        TavStorageBitmapCodec::prepareColorTable(bytes + 14 + header.infoHeaderSize);
    uint8_t* fileRows = bytes + header.pixelDataOffset;

    const int64_t px = int64_t(pixels.origin.x), py = int64_t(pixels.origin.y);
    for (const StorageRef& tile : storagesInRect(rect)) {
        if (tile->isEmpty()) continue;
        const TavRect untrimmed = tile->untrimmedRectInPixels();
        const int64_t tx = int64_t(untrimmed.origin.x), ty = int64_t(untrimmed.origin.y);
        // The tile's pixels inside the bitmap, in bitmap coordinates.
        const int64_t x0 = std::max<int64_t>(tx - px, 0), x1 = std::min<int64_t>(tx + tile->width() - px, w);
        const int64_t y0 = std::max<int64_t>(ty - py, 0), y1 = std::min<int64_t>(ty + tile->height() - py, h);
        if (x1 <= x0 || y1 <= y0) continue;
        const TavStorageLock lock(*tile, TavStorageLock::Kind::Read);
        if (!lock.hasPixels()) continue;
        const size_t bpp = size_t(tile->bytesPerPixel());
        for (int64_t y = y0; y < y1; ++y) {
            const uint8_t* src = tile->data8() + size_t(y + py - ty) * size_t(tile->bytesPerRow()) + size_t(x0 + px - tx) * bpp;
            std::memcpy(fileRows + size_t(h - 1 - y) * size_t(rowBytes) + size_t(x0) * bpp, src, size_t(x1 - x0) * bpp);
        }
    }
    return file;
}

TavTiledBuffer::StorageRef TavTiledBuffer::exportToRAMStorage()
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid || pyramid->rectInDocumentSpace().isEmpty()) return nullptr;
    return getRAMStorageWithRect(pyramid->rectInDocumentSpace());
}

TavTiledBuffer::StorageRef TavTiledBuffer::exportWithAttachedCGImage()
{
    const StorageRef storage = exportToRAMStorage();
    if (storage) storage->attachCGImage();
    return storage;
}

QImage TavTiledBuffer::getOSImageWithScaleColorSpace(double scale, const QByteArray& colorSpace)
{
    const StorageRef storage = exportToRAMStorage();
    if (!storage) return {};
    QImage image = TavStorageImages::getOSImageWithScaleColorSpace(*storage, scale, colorSpace);
    storage->cleanup();
    return image;
}

QImage TavTiledBuffer::getOSImage() { return getOSImageWithScaleColorSpace(1.0, QByteArray()); }
