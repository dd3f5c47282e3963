#pragma once
// Buffers and pixel read-back for the tiled loading and export tests: a one-level full-size
// pyramid on the test's rectangle, tiles read back as packed RGBA pixels.

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tiledio {

struct Buffer {
    std::shared_ptr<TavMipmapBuffer> pyramid;
    std::shared_ptr<TavTiledBuffer> tiles;
    ~Buffer()
    {
        if (pyramid) pyramid->cleanup();
    }
};

inline Buffer makeBuffer(const TavRect& rect, int64_t format = 5)
{
    Buffer b;
    b.pyramid = TavMipmapBuffer::createMipmapBuffer();
    b.pyramid->setFormat(format);
    b.pyramid->setRectInDocumentSpace(rect);
    b.pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    b.tiles = b.pyramid->bufferInLevel(1);
    b.tiles->setFormat(format);
    return b;
}

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// The packed pixel at (x, y) of the tile at (tx, ty); 0 when that tile does not exist.
inline uint32_t tilePixel(TavTiledBuffer& buffer, int tx, int ty, int x, int y)
{
    const auto tile = buffer.storageAtLocationCreate(TavPoint(tx, ty), false);
    if (!tile) return 0;
    if (tile->isEmpty()) return 0;
    EXPECT_TRUE(tile->lockInRAMToRead());
    uint32_t p = 0;
    std::memcpy(&p, tile->data8() + size_t(y) * size_t(tile->bytesPerRow()) + size_t(x) * 4, 4);
    tile->unlock();
    return p;
}

// The packed pixel at document point (x, y) of a buffer whose grid starts at (0, 0).
inline uint32_t pixelAt(TavTiledBuffer& buffer, int x, int y) { return tilePixel(buffer, x / 512, y / 512, x % 512, y % 512); }

// Rows of packed RGBA pixels without padding: pixel (x, y) = f(x, y).
template <class F>
std::vector<uint8_t> rgbaBytes(int w, int h, F f)
{
    std::vector<uint8_t> v(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = f(x, y);
            std::memcpy(v.data() + (size_t(y) * size_t(w) + size_t(x)) * 4, &p, 4);
        }
    return v;
}

// An opaque colour that differs between neighbouring pixels.
inline uint32_t positionColor(int x, int y) { return rgba(uint32_t(x) & 255, uint32_t(y) & 255, uint32_t(x >> 8 | (y >> 8) << 4), 255); }

}  // namespace tiledio
