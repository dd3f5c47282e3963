#pragma once
// Pyramids of format-5 tiles for the tiled-buffer tests: made on the test's rectangle, painted
// pixel by pixel from a function of the document position, and read back pixel by pixel.

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace tilestest {

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return TavSampler::packPixel(r, g, b, a); }

// A full-size pyramid with one level over `rect`, its tiles made clear.
inline std::shared_ptr<TavMipmapBuffer> makePyramid(const TavRect& rect, int32_t levels = 1)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(rect);
    pyramid->prepareMipmapsFromLevelToLevel(1, levels);
    return pyramid;
}

// The packed pixel at (x, y) of a RAM storage.
inline uint32_t pixelOf(const TavStorage2& storage, int x, int y)
{
    uint32_t p = 0;
    std::memcpy(&p, storage.data8() + size_t(y) * size_t(storage.bytesPerRow()) + size_t(x) * 4, 4);
    return p;
}

// Writes every pixel of every tile from its document position (full-size levels).
inline void paint(TavTiledBuffer& buffer, const std::function<uint32_t(int x, int y)>& color)
{
    for (const auto& tile : buffer.allStorages()) {
        const TavRect u = tile->untrimmedRectInDocumentSpace();
        ASSERT_TRUE(tile->lockInRAMToWrite());
        for (int y = 0; y < tile->height(); ++y)
            for (int x = 0; x < tile->width(); ++x) {
                const uint32_t p = color(int(u.origin.x) + x, int(u.origin.y) + y);
                std::memcpy(tile->data8() + size_t(y) * size_t(tile->bytesPerRow()) + size_t(x) * 4, &p, 4);
            }
        tile->unlock();
    }
}

// The packed pixel of the tile that holds document point (x, y) (full-size levels).
inline uint32_t tilePixel(TavTiledBuffer& buffer, int x, int y)
{
    const auto tile = buffer.storageAtLocationCreate(TavPoint(x / 512, y / 512), false);
    if (!tile) return 0;
    EXPECT_TRUE(tile->lockInRAMToRead());
    const uint32_t p = pixelOf(*tile, x % 512, y % 512);
    tile->unlock();
    return p;
}

// A position code that differs between neighbouring pixels: opaque, with x and y in the colour.
inline uint32_t positionColor(int x, int y) { return rgba(uint32_t(x) & 255, uint32_t(y) & 255, uint32_t(x / 256 + 16 * (y / 256)) & 255, 255); }

}  // namespace tilestest
