#include "engine/storage/TavTiledBuffer.h"

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavRegionPixels.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageLock.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kMaxBitmapSide = int64_t(1) << 24;

// A tile's pixels inside the bitmap: bitmap columns [x0, x1) of rows [y0, y1), and the bitmap
// position of the tile's pixel (0, 0).
struct TileSpan {
    TavTiledBuffer::StorageRef tile;
    int64_t x0, x1, y0, y1;
    int64_t originX, originY;
};

// The pixel rows of a bitmap being written: h rows of rowBytes bytes, bottom row first.
struct BitmapRows {
    uint8_t* bytes;
    int64_t height;
    int64_t rowBytes;

    uint8_t* row(int64_t y) const { return bytes + size_t(height - 1 - y) * size_t(rowBytes); }
};

// Writes bitmap rows [first, end) whole: zeros (pixels no tile holds, and the padding), then
// the spans of the locked tiles that cover the row. Rows go to the workers, so the fresh pages of
// a large bitmap are also faulted in side by side.
void writeBitmapRows(const BitmapRows& bitmap, int64_t first, int64_t end, const std::vector<TileSpan>& spans)
{
    if (end <= first) return;
    TavParallelRows::apply(size_t(end - first), [&](size_t i) {
        const int64_t y = first + int64_t(i);
        uint8_t* row = bitmap.row(y);
        std::memset(row, 0, size_t(bitmap.rowBytes));
        for (const TileSpan& span : spans) {
            if (y < span.y0 || y >= span.y1) continue;
            const TavStorage2& tile = *span.tile;
            const size_t bpp = size_t(tile.bytesPerPixel());
            const uint8_t* src = tile.data8() + size_t(y - span.originY) * size_t(tile.bytesPerRow()) +
                                 size_t(span.x0 - span.originX) * bpp;
            std::memcpy(row + size_t(span.x0) * bpp, src, size_t(span.x1 - span.x0) * bpp);
        }
    });
}

// A layer-bitmap file of w x h pixels of the format with its header (and colour table) written
// and its pixel rows left to the caller; nothing for sizes beyond the bitmap's limits.
struct BitmapFile {
    QByteArray bytes;
    BitmapRows rows;
};
std::optional<BitmapFile> newBitmapFile(int64_t format, int64_t w, int64_t h)
{
    // Sizes beyond 2^24 pixels a side, or a file beyond 32-bit sizes, have no bitmap form.
    if (w < 0 || h < 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return std::nullopt;
    const int64_t rowBytes = TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(format, int(w));
    if (2048 + rowBytes * h > int64_t(std::numeric_limits<uint32_t>::max())) return std::nullopt;

    const s_bitmap_header header = TavStorageBitmapCodec::bmpHeaderForFormatAndSize(format, TavSize(double(w), double(h)));
    // Every byte is written by the caller or here, so the buffer is not cleared first.
    BitmapFile file{QByteArray(qsizetype(header.fileSize), Qt::Uninitialized), {}};
    auto* bytes = reinterpret_cast<uint8_t*>(file.bytes.data());
    TavPixelMemory::prepareForFirstWrite(bytes, size_t(file.bytes.size()));
    std::memset(bytes, 0, header.pixelDataOffset);
    std::memcpy(bytes, &header, sizeof header);
    if (TavStorageBitmapCodec::needsColorTableForFormat(format))
        TavStorageBitmapCodec::prepareColorTable(bytes + 14 + header.infoHeaderSize);
    file.rows = BitmapRows{bytes + header.pixelDataOffset, h, rowBytes};
    return file;
}

// A tile's pixels inside a rect of pixels of size w x h whose top-left pixel is (px, py); null
// spans where the tile misses it.
std::optional<TileSpan> tileSpanInPixels(const TavTiledBuffer::StorageRef& tile, int64_t px, int64_t py, int64_t w, int64_t h)
{
    const TavRect untrimmed = tile->untrimmedRectInPixels();
    const int64_t ox = int64_t(untrimmed.origin.x) - px, oy = int64_t(untrimmed.origin.y) - py;
    const TileSpan span{tile, std::max<int64_t>(ox, 0), std::min<int64_t>(ox + tile->width(), w),
                        std::max<int64_t>(oy, 0), std::min<int64_t>(oy + tile->height(), h), ox, oy};
    if (span.x1 <= span.x0 || span.y1 <= span.y0) return std::nullopt;
    return span;
}

// The pixel rectangle at a buffer's level of a document rect.
TavRect pixelsRectAtLevel(const TavRect& rect, int32_t level)
{
    return level == 1 ? rect : TavMipmapBuffer::rectInPixelsForRectInLevel(rect, level);
}

TavSize pixelsSizeAtLevel(const TavRect& rect, int32_t level)
{
    return level == 1 ? rect.size : TavMipmapBuffer::sizeInPixelsForSizeInLevel(rect.size, level);
}

}  // namespace

QByteArray TavTiledBuffer::BMPDataInRect(const TavRect& rect)
{
    if (rect.isNull()) return {};
    const TavRect pixels = pixelsRectAtLevel(rect, m_level);
    const TavSize size = pixelsSizeAtLevel(rect, m_level);
    const int64_t w = int64_t(size.width), h = int64_t(size.height);
    std::optional<BitmapFile> file = newBitmapFile(m_format, w, h);
    if (!file) return {};
    const BitmapRows& bitmap = file->rows;

    // The tiles by the grid row they lie in, top to bottom.
    const int64_t px = int64_t(pixels.origin.x), py = int64_t(pixels.origin.y);
    std::map<int64_t, std::vector<TileSpan>> gridRows;
    for (const StorageRef& tile : storagesInRect(rect)) {
        if (tile->isEmpty()) continue;
        if (const std::optional<TileSpan> span = tileSpanInPixels(tile, px, py, w, h)) gridRows[span->y0].push_back(*span);
    }
    // One grid row at a time: its tiles are read into main memory here, on the thread that owns
    // the graphics context, and the workers write its bitmap rows.
    int64_t written = 0;
    for (const auto& [top, spans] : gridRows) {
        std::vector<std::unique_ptr<TavStorageLock>> locks;
        std::vector<TileSpan> locked;
        for (const TileSpan& span : spans) {
            auto lock = std::make_unique<TavStorageLock>(*span.tile, TavStorageLock::Kind::Read);
            // A tile with content that cannot be read must fail the export: zeros in its place
            // would be saved over the layer's real pixels.
            if (!lock->hasPixels()) return {};
            locks.push_back(std::move(lock));
            locked.push_back(span);
        }
        int64_t bottom = top;
        for (const TileSpan& span : locked) bottom = std::max(bottom, span.y1);
        writeBitmapRows(bitmap, written, top, {});
        writeBitmapRows(bitmap, std::max(top, written), bottom, locked);
        written = std::max(written, bottom);
    }
    writeBitmapRows(bitmap, written, h, {});
    return std::move(file->bytes);
}

namespace {

// Memory for a capture of byteCount bytes: a spare of that size that nothing else refers to,
// taken out of spares, else fresh zeroed memory; null when memory is out.
std::shared_ptr<uint8_t> captureMemory(size_t byteCount, TavTiledBuffer::SparePixels* spares, bool& reused)
{
    reused = false;
    if (spares) {
        const auto spare = std::find_if(spares->begin(), spares->end(), [byteCount](const TavTiledBuffer::CapturedPixels& pixels) {
            return pixels.byteCount() == byteCount && pixels.bytes.use_count() == 1;
        });
        if (spare != spares->end()) {
            std::shared_ptr<uint8_t> memory = std::move(spare->bytes);
            spares->erase(spare);
            reused = true;
            return memory;
        }
    }
    uint8_t* const bytes = TavPixelMemory::allocate(byteCount);
    if (!bytes) return nullptr;
    // Mapped in one go, since every page is written next.
    TavPixelMemory::prepareForFirstWrite(bytes, byteCount);
    return std::shared_ptr<uint8_t>(bytes, [](uint8_t* p) { std::free(p); });
}

}  // namespace

TavTiledBuffer::CapturedPixels TavTiledBuffer::capturePixelsInRect(const TavRect& rect, SparePixels* spares)
{
    if (rect.isNull()) return {};
    const TavRect pixels = pixelsRectAtLevel(rect, m_level);
    const TavSize size = pixelsSizeAtLevel(rect, m_level);
    const int64_t w = int64_t(size.width), h = int64_t(size.height);
    if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return {};
    const size_t bpp = size_t(TavPixelTools::bytesPerPixel(int(m_format)));
    const size_t bytesPerRow = (size_t(w) * bpp + 3) / 4 * 4;
    const int64_t px = int64_t(pixels.origin.x), py = int64_t(pixels.origin.y);
    std::vector<TileSpan> spans;
    int64_t covered = 0;
    for (const StorageRef& tile : storagesInRect(rect)) {
        if (tile->isEmpty()) continue;
        const std::optional<TileSpan> span = tileSpanInPixels(tile, px, py, w, h);
        if (!span) continue;
        if (tile->bytesPerPixel() != int32_t(bpp)) return {};
        spans.push_back(*span);
        covered += (span->x1 - span->x0) * (span->y1 - span->y0);
    }
    bool reused = false;
    const std::shared_ptr<uint8_t> memory = captureMemory(bytesPerRow * size_t(h), spares, reused);
    if (!memory) return {};
    uint8_t* const bytes = memory.get();
    // Fresh memory comes zeroed; a spare is cleared unless the tiles, which do not overlap, write
    // every byte of it.
    if (reused && (covered != w * h || bytesPerRow != size_t(w) * bpp)) std::memset(bytes, 0, bytesPerRow * size_t(h));
    for (const TileSpan& span : spans) {
        uint8_t* const first = bytes + size_t(span.y0) * bytesPerRow + size_t(span.x0) * bpp;
        if (!copyStoragePixelsToRows(*span.tile, int(span.x0 - span.originX), int(span.y0 - span.originY), int(span.x1 - span.x0),
                                     int(span.y1 - span.y0), first, int32_t(bytesPerRow)))
            return {};
    }
    return {memory, m_format, int(w), int(h), bytesPerRow};
}

QByteArray TavTiledBuffer::BMPDataForCapturedPixels(const CapturedPixels& pixels)
{
    if (pixels.isNull()) return {};
    std::optional<BitmapFile> file = newBitmapFile(pixels.format, pixels.width, pixels.height);
    if (!file) return {};
    const BitmapRows& bitmap = file->rows;
    const size_t rowBytes = size_t(pixels.width) * size_t(TavPixelTools::bytesPerPixel(int(pixels.format)));
    // On the calling thread alone: a worker's write must not hold up the parallel loops of the
    // main thread.
    for (int64_t y = 0; y < bitmap.height; ++y) {
        uint8_t* row = bitmap.row(y);
        std::memcpy(row, pixels.bytes.get() + size_t(y) * pixels.bytesPerRow, rowBytes);
        std::memset(row + rowBytes, 0, size_t(bitmap.rowBytes) - rowBytes);
    }
    return std::move(file->bytes);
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
