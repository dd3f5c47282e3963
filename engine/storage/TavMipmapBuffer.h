#pragma once
// The pyramid of tiled buffers that holds a layer's pixels. Level L >= 2 is at scale
// 2^-(L-1); level 0 is the same as level 1.

#include "platform/TavGeometry.h"

#include <memory>

class TavMipmapBuffer {
public:
    static std::shared_ptr<TavMipmapBuffer> create();

    // A document-space rectangle in the pixels of a level: unchanged for levels up to 1, else
    // scaled and rounded (halves away from zero) with a size of at least one pixel.
    static TavRect rectInPixelsForRectInLevel(const TavRect& rect, int level);

    // While set, the tiles of level 4 are never swapped out.
    bool dontSwapHighestMipmap() const { return m_dontSwapHighestMipmap; }
    void setDontSwapHighestMipmap(bool v) { m_dontSwapHighestMipmap = v; }

private:
    TavMipmapBuffer() = default;

    bool m_dontSwapHighestMipmap = false;
};
