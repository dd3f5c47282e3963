#pragma once
// A region of a larger image assembled in one storage: the pixels of the tiles copied in, and the
// margins that lie outside the image's content padded as an operation's edge mode asks, in main
// memory or in video memory.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <cstdint>
#include <functional>
#include <memory>

class TavStorage2;

// Whole pixels of a region that lie left of, right of, above and below the content.
struct TavRegionMargins {
    int left = 0, right = 0, top = 0, bottom = 0;

    // The margins of `region` outside `content` (both in the same pixel coordinates), each cut to
    // whole pixels.
    static TavRegionMargins ofRegionOutsideContent(const TavRect& region, const TavRect& content);
    bool isEmpty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
};

// Copies w x h pixels from (sx, sy) of one storage in main memory to (dx, dy) of another of the
// same pixel size, cut to both.
void copyRAMPixels(const TavStorage2& source, int sx, int sy, TavStorage2& destination, int dx, int dy, int w, int h);

// The same from a source wherever its pixels are: a source whose texture alone holds them is read
// straight into the destination's rows, any other is locked in RAM for the copy.
void copyStoragePixelsToRAM(TavStorage2& source, int sx, int sy, TavStorage2& destination, int dx, int dy, int w, int h);
// The same into rows of bytesPerRow bytes (a multiple of 4 and of the pixel size) whose first
// pixel takes the source's (sx, sy); the box lies inside the source. False, writing nothing, when
// the source's pixels cannot be read.
bool copyStoragePixelsToRows(TavStorage2& source, int sx, int sy, int w, int h, uint8_t* rows, int32_t bytesPerRow);

// Fills the margins of a region in main memory with a colour.
void fillRAMRegionMarginsWithColor(TavStorage2& region, const TavRegionMargins& margins, const TavColor& color);
// Clamps them: the border pixels of the content repeat outward; columns first, over the full
// height, so that the corners take the corner pixels.
void clampRAMRegionMargins(TavStorage2& region, const TavRegionMargins& margins);

// What padding a region in video memory uses of its owner: its copy pass (the whole input drawn
// into inputRect of the output, in the output's pixels) and its scratch strips of a thickness,
// columns as tall as the region or rows as wide as it.
struct TavVRAMPadding {
    using StorageRef = std::shared_ptr<TavStorage2>;
    std::function<void(const StorageRef& input, const StorageRef& output, const TavRect& inputRect)> copy;
    std::function<StorageRef(int thickness)> columnStrip;
    std::function<StorageRef(int thickness)> rowStrip;
};

// Stretches a one-colour storage over each margin of a region of `extent` pixels.
void fillVRAMRegionMargins(const TavVRAMPadding::StorageRef& region, TavSize extent, const TavRegionMargins& margins,
                           const TavVRAMPadding::StorageRef& fill, const TavVRAMPadding& padding);
// Clamps them: the border column or row of the content, copied out into a one-pixel strip, is
// stretched over each margin. With `band` the strip is as thick as the margin and copied
// unscaled, repeating the border band. Columns first, so that the corners take the corner pixels.
void clampVRAMRegionMargins(const TavVRAMPadding::StorageRef& region, TavSize extent, const TavRegionMargins& margins, bool band,
                            const TavVRAMPadding& padding);
