/*
 * Maps the pixels of an output at some level to positions on a full-size source. The factory works
 * out the scale, the offset and the drawn range once; column() and row() then only add the offset
 * and multiply.
 */
#include "engine/kernels/TavFullSizeGrid.h"

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"

#include <cmath>

namespace {

// A storage's pixel rect, or the pixels of its document rect at its level where none was set.
TavRect pixelRect(const TavStorage2& storage, TavRect pixels, const TavRect& documentRect)
{
    return pixels.isNull() ? TavMipmapBuffer::rectInPixelsForRectInLevel(documentRect, storage.level()) : pixels;
}

}  // namespace

TavFullSizeGrid TavFullSizeGrid::forOutputOfLevel(const TavStorage2& output, int level, const TavStorage2& source)
{
    TavFullSizeGrid grid;
    // Level 3 gives 4, and levels of 1 or less give 1.
    grid.scale = level > 1 ? std::ldexp(1.0f, level - 1) : 1.0f;
    const TavRect untrimmed = pixelRect(output, output.untrimmedRectInPixels(), output.untrimmedRectInDocumentSpace());
    const TavRect pixels = pixelRect(output, output.rectInPixels(), output.rectInDocumentSpace());
    const TavPoint sourceOrigin = pixelRect(source, source.rectInPixels(), source.rectInDocumentSpace()).origin;
    // The source's origin is divided by the scale to bring it to level pixels. At scale 2, an
    // untrimmed left edge of 10 and a source origin of 6 give 10 − 3 = 7, so column(0) is 14,
    // which is full-size pixel 20 counted from 6.
    grid.offsetX = int(std::trunc(untrimmed.minX() - sourceOrigin.x / grid.scale));
    grid.offsetY = int(std::trunc(untrimmed.minY() - sourceOrigin.y / grid.scale));
    grid.firstColumn = int(pixels.minX() - untrimmed.minX());
    grid.endColumn = int(pixels.maxX() - untrimmed.minX());
    grid.firstRow = int(pixels.minY() - untrimmed.minY());
    grid.endRow = int(pixels.maxY() - untrimmed.minY());
    return grid;
}

// The result is not limited to the source: it is negative where the output starts far enough
// before it.
int TavFullSizeGrid::column(int j) const { return int(std::trunc(float(offsetX + j) * scale)); }

int TavFullSizeGrid::row(int i) const { return int(std::trunc(float(offsetY + i) * scale)); }
