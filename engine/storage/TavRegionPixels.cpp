/*
 * Copies pixel boxes between storages and pads the parts of a region that lie outside the content.
 * The margins are measured first, then filled with a colour or clamped to the content's border: in
 * RAM through the storage's own fill and duplicate calls, in video memory through the copy pass
 * the owner supplies. The two storage-to-storage copies cut their box to both sides before forming
 * an address, while copyStoragePixelsToRows relies on the caller's box lying inside the source.
 * Both clamps pad columns before rows, because the rows then carry the finished side margins into
 * the corners.
 */
#include "engine/storage/TavRegionPixels.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TavRegionMargins TavRegionMargins::ofRegionOutsideContent(const TavRect& region, const TavRect& content)
{
    TavRegionMargins m;
    // The conversion to int drops the fraction: content starting at 2.7 in a region starting at 0
    // gives a left margin of 2. A side where the content reaches the region's edge or passes it
    // keeps 0.
    if (content.minX() > region.minX()) m.left = int(content.minX() - region.minX());
    if (region.maxX() > content.maxX()) m.right = int(region.maxX() - content.maxX());
    if (content.minY() > region.minY()) m.top = int(content.minY() - region.minY());
    if (region.maxY() > content.maxY()) m.bottom = int(region.maxY() - content.maxY());
    return m;
}

namespace {

uint8_t* pixelAt(const TavStorage2& storage, int x, int y)
{
    return storage.data8() + std::ptrdiff_t(y) * storage.bytesPerRow() + std::ptrdiff_t(x) * storage.bytesPerPixel();
}

// A box of w x h pixels at (sx, sy) of a source and (dx, dy) of a destination.
struct CopyBox {
    int sx, sy, dx, dy, w, h;

    // The box cut to both storages; empty when nothing of it is left.
    CopyBox cutTo(const TavStorage2& source, const TavStorage2& destination) const
    {
        CopyBox box = *this;
        const auto cut = [](int& s, int& d, int& length, int sourceLimit, int destinationLimit) {
            // Both starts move by the same amount, so source and destination pixels stay paired.
            // With s = -2, d = 3, length = 10 and limits 8 and 6, skip is 2, s becomes 0, d
            // becomes 5, and the length is min(8, 8, 1) = 1.
            const int skip = std::max({0, -s, -d});
            s += skip;
            d += skip;
            length = std::min({length - skip, sourceLimit - s, destinationLimit - d});
        };
        cut(box.sx, box.dx, box.w, source.width(), destination.width());
        cut(box.sy, box.dy, box.h, source.height(), destination.height());
        return box;
    }
    // A box wholly outside a storage ends with a zero or negative length, so this test has to come
    // before the width is converted to size_t.
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

// w x h pixels at (sx, sy) of the source's RAM pixels into rows of bytesPerRow bytes.
void copyRAMRows(const TavStorage2& source, int sx, int sy, int w, int h, uint8_t* rows, size_t bytesPerRow)
{
    const size_t rowBytes = size_t(w) * size_t(source.bytesPerPixel());
    for (int row = 0; row < h; ++row) std::memcpy(rows + size_t(row) * bytesPerRow, pixelAt(source, sx, sy + row), rowBytes);
}

}  // namespace

void copyRAMPixels(const TavStorage2& source, int sx, int sy, TavStorage2& destination, int dx, int dy, int w, int h)
{
    if (!source.data8() || !destination.data8()) return;
    const CopyBox box = CopyBox{sx, sy, dx, dy, w, h}.cutTo(source, destination);
    if (!box.isEmpty())
        copyRAMRows(source, box.sx, box.sy, box.w, box.h, pixelAt(destination, box.dx, box.dy), size_t(destination.bytesPerRow()));
}

void copyStoragePixelsToRAM(TavStorage2& source, int sx, int sy, TavStorage2& destination, int dx, int dy, int w, int h)
{
    if (!destination.data8()) return;
    const CopyBox box = CopyBox{sx, sy, dx, dy, w, h}.cutTo(source, destination);
    if (!box.isEmpty()) copyStoragePixelsToRows(source, box.sx, box.sy, box.w, box.h, pixelAt(destination, box.dx, box.dy), destination.bytesPerRow());
}

bool copyStoragePixelsToRows(TavStorage2& source, int sx, int sy, int w, int h, uint8_t* rows, int32_t bytesPerRow)
{
    // A successful read-back needs no lock. Otherwise the lock must stay in scope until the rows
    // are copied, since it is what provides the source's RAM pixels.
    if (source.readBackBoxTo(sx, sy, w, h, rows, bytesPerRow)) return true;
    const TavStorageLock lock(source, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return false;
    copyRAMRows(source, sx, sy, w, h, rows, size_t(bytesPerRow));
    return true;
}

void fillRAMRegionMarginsWithColor(TavStorage2& region, const TavRegionMargins& m, const TavColor& color)
{
    const int W = region.width(), H = region.height();
    // Side margins take the full height and the top and bottom ones the full width, so corners are
    // written twice with the same colour and the order does not matter.
    if (m.left > 0) region.fillWithColorInRect(color, TavRect(0, 0, m.left, H));
    if (m.right > 0) region.fillWithColorInRect(color, TavRect(W - m.right, 0, m.right, H));
    if (m.top > 0) region.fillWithColorInRect(color, TavRect(0, 0, W, m.top));
    if (m.bottom > 0) region.fillWithColorInRect(color, TavRect(0, H - m.bottom, W, m.bottom));
}

void clampRAMRegionMargins(TavStorage2& region, const TavRegionMargins& m)
{
    // x and y are the first column and row past the content. In a region 10 wide with margins left
    // 2 and right 3, x is 7: column 2 repeats over columns 0 to 1, and column 6 over 7 to 9.
    const int x = region.width() - m.right, y = region.height() - m.bottom;
    if (m.left > 0) region.duplicateColumnWithContentXDupOriginXDupWidth(m.left, 0, m.left);
    if (m.right > 0) region.duplicateColumnWithContentXDupOriginXDupWidth(x - 1, x, m.right);
    if (m.top > 0) region.duplicateRowWithContentYDupOriginYDupHeight(m.top, 0, m.top);
    if (m.bottom > 0) region.duplicateRowWithContentYDupOriginYDupHeight(y - 1, y, m.bottom);
}

void fillVRAMRegionMargins(const TavVRAMPadding::StorageRef& region, TavSize extent, const TavRegionMargins& m,
                           const TavVRAMPadding::StorageRef& fill, const TavVRAMPadding& padding)
{
    // The storage's own size places the right and bottom margins, while extent gives the length of
    // each margin along its side.
    const int W = region->width(), H = region->height();
    if (m.left > 0) padding.copy(fill, region, TavRect(0, 0, m.left, extent.height));
    if (m.right > 0) padding.copy(fill, region, TavRect(W - m.right, 0, m.right, extent.height));
    if (m.top > 0) padding.copy(fill, region, TavRect(0, 0, extent.width, m.top));
    if (m.bottom > 0) padding.copy(fill, region, TavRect(0, H - m.bottom, extent.width, m.bottom));
}

void clampVRAMRegionMargins(const TavVRAMPadding::StorageRef& region, TavSize extent, const TavRegionMargins& m, bool band,
                            const TavVRAMPadding& padding)
{
    const int W = region->width(), H = region->height();
    const int x = W - m.right, y = H - m.bottom;
    const int stripHeight = int(extent.height), stripWidth = int(extent.width);
    const auto thickness = [band](int margin) { return band ? margin : 1; };
    if (m.left > 0) {
        const TavVRAMPadding::StorageRef strip = padding.columnStrip(thickness(m.left));
        // Draws the whole region shifted left, so that its first content column lands on column 0
        // of the strip. The strip also keeps the pass from reading and writing the same storage.
        padding.copy(region, strip, TavRect(-m.left, 0, W, H));
        padding.copy(strip, region, TavRect(0, 0, m.left, stripHeight));
    }
    if (m.right > 0) {
        const TavVRAMPadding::StorageRef strip = padding.columnStrip(thickness(m.right));
        // With x = 7 and a right margin of 3, the band offset is -4, which puts columns 4 to 6 on
        // strip columns 0 to 2. Without band it is -6, which puts the last content column, 6, on
        // column 0.
        padding.copy(region, strip, TavRect(band ? m.right - x : 1 - x, 0, W, H));
        padding.copy(strip, region, TavRect(x, 0, m.right, stripHeight));
    }
    if (m.top > 0) {
        const TavVRAMPadding::StorageRef strip = padding.rowStrip(thickness(m.top));
        // The region already holds its padded side margins here, so the strip picks up the corner
        // pixels together with the content row.
        padding.copy(region, strip, TavRect(0, -m.top, W, H));
        padding.copy(strip, region, TavRect(0, 0, stripWidth, m.top));
    }
    if (m.bottom > 0) {
        const TavVRAMPadding::StorageRef strip = padding.rowStrip(thickness(m.bottom));
        padding.copy(region, strip, TavRect(0, band ? m.bottom - y : 1 - y, W, H));
        padding.copy(strip, region, TavRect(0, y, stripWidth, m.bottom));
    }
}
