/*
 * Copies raw byte rectangles, and one storage, into 512-pixel tiles and reads single pixels back
 * on both sides of each edge of interest. A load clears whatever it does not cover in a tile it
 * meets, leaves other tiles alone, and returns false without touching pixels when the description
 * is unusable. Most sources use a position-dependent colour, so a shifted or swapped row or column
 * shows up as a wrong value.
 */
#include "TiledIOTestSupport.h"

#include <QByteArrayView>

#include <limits>

using namespace tiledio;

namespace {

// Wraps the vector in a view without copying, with source format 5 fixed; the caller may pass
// sizes that do not match the bytes.
bool load(TavTiledBuffer& buffer, const std::vector<uint8_t>& bytes, int w, int h, int rowBytes, int pixelBytes, TavPoint at)
{
    return buffer.loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(
        QByteArrayView(bytes.data(), qsizetype(bytes.size())), 5, TavSize(w, h), rowBytes, pixelBytes, at);
}

}  // namespace

TEST(TiledLoading, RectangleIsCutIntoTheTilesItMeets)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 1024));
    const auto src = rgbaBytes(600, 100, positionColor);
    ASSERT_TRUE(load(*b.tiles, src, 600, 100, 600 * 4, 4, TavPoint(0, 0)));
    EXPECT_EQ(b.tiles->allStorages().size(), 4u);
    EXPECT_EQ(tilePixel(*b.tiles, 0, 0, 0, 0), positionColor(0, 0));
    EXPECT_EQ(tilePixel(*b.tiles, 0, 0, 511, 99), positionColor(511, 99));
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 0, 0), positionColor(512, 0));
    // The second tile receives 600 - 512 = 88 columns, so 87 is its last filled column and 88 its
    // first clear one.
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 87, 99), positionColor(599, 99));
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 88, 0), 0u);
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 511, 50), 0u);
    EXPECT_EQ(tilePixel(*b.tiles, 0, 0, 10, 100), 0u);
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 10, 511), 0u);
    // Tiles away from the rectangle are made but hold no pixels.
    EXPECT_TRUE(b.tiles->storageAtLocationCreate(TavPoint(0, 1), false)->isEmpty());

    // With origin -10 the first ten source columns fall off the left edge. Source column 599 lands
    // at 589, which is column 77 of the second tile.
    ASSERT_TRUE(load(*b.tiles, src, 600, 100, 600 * 4, 4, TavPoint(-10, 0)));
    EXPECT_EQ(tilePixel(*b.tiles, 0, 0, 0, 7), positionColor(10, 7));
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 77, 7), positionColor(599, 7));
    // Column 78 held a pixel after the first load, so this also shows that the reload cleared it.
    EXPECT_EQ(tilePixel(*b.tiles, 1, 0, 78, 7), 0u);
}

TEST(TiledLoading, ASecondLoadRewritesEveryTileItMeets)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 512));
    const auto red = rgbaBytes(1024, 512, [](int, int) { return rgba(255, 0, 0, 255); });
    ASSERT_TRUE(load(*b.tiles, red, 1024, 512, 1024 * 4, 4, TavPoint(0, 0)));
    const auto blue = rgbaBytes(20, 20, [](int, int) { return rgba(0, 0, 255, 255); });
    // The blue square covers x 100 to 119 and y 50 to 69, entirely inside tile (0, 0).
    ASSERT_TRUE(load(*b.tiles, blue, 20, 20, 80, 4, TavPoint(100, 50)));
    EXPECT_EQ(pixelAt(*b.tiles, 110, 60), rgba(0, 0, 255, 255));
    // Around the second rectangle its tile is transparent; the tile it misses keeps the first.
    EXPECT_EQ(pixelAt(*b.tiles, 99, 60), 0u);
    EXPECT_EQ(pixelAt(*b.tiles, 0, 0), 0u);
    EXPECT_EQ(pixelAt(*b.tiles, 600, 60), rgba(255, 0, 0, 255));
}

TEST(TiledLoading, TransparentTilesKeepNoPixelMemory)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 512));
    // 700 columns meet both tiles, so both go through the load and still have to end up without
    // content.
    const std::vector<uint8_t> clear(size_t(700) * 300 * 4, 0);
    ASSERT_TRUE(load(*b.tiles, clear, 700, 300, 700 * 4, 4, TavPoint(0, 0)));
    for (const auto& tile : b.tiles->allStorages()) {
        EXPECT_TRUE(tile->isEmpty());
        EXPECT_FALSE(tile->hasContent());
    }
}

TEST(TiledLoading, OneBytePixelsBecomeOpaqueGreyInAnRGBABuffer)
{
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    // Rows padded to 4 bytes, as mono storages keep them.
    const std::vector<uint8_t> grey = {10, 20, 30, 0, 40, 50, 60, 0};
    ASSERT_TRUE(load(*b.tiles, grey, 3, 2, 4, 1, TavPoint(5, 5)));
    EXPECT_EQ(pixelAt(*b.tiles, 5, 5), rgba(10, 10, 10, 255));
    EXPECT_EQ(pixelAt(*b.tiles, 7, 6), rgba(60, 60, 60, 255));
    // Had the padding byte been read as a pixel, this would be opaque black, 0xFF000000, and not
    // 0.
    EXPECT_EQ(pixelAt(*b.tiles, 8, 6), 0u);
    EXPECT_EQ(pixelAt(*b.tiles, 5, 7), 0u);
}

TEST(TiledLoading, DescriptionsTheBytesCannotHoldAreRefused)
{
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    const auto pixels = rgbaBytes(10, 10, positionColor);
    ASSERT_TRUE(load(*b.tiles, pixels, 10, 10, 40, 4, TavPoint(0, 0)));
    struct Case {
        int w, h, rowBytes, pixelBytes;
    };
    // The source holds 10 * 40 = 400 bytes. Eleven rows would need 440, and eleven columns need 44
    // bytes in a 40-byte row. Two-byte pixels would fit, so that case is refused for the pixel
    // size itself, as is a size of zero.
    for (const Case& c : {Case{10, 11, 40, 4}, Case{11, 10, 40, 4}, Case{10, 10, 20, 2}, Case{10, 10, 40, 0}}) {
        EXPECT_FALSE(load(*b.tiles, pixels, c.w, c.h, c.rowBytes, c.pixelBytes, TavPoint(0, 0))) << c.w << " " << c.h;
        // The earlier load has to survive each refusal, so no tile may be cleared before the
        // description is checked.
        EXPECT_EQ(pixelAt(*b.tiles, 9, 9), positionColor(9, 9));
    }
}

// Sizes and origins no image has are refused before any integer arithmetic on them.
TEST(TiledLoading, SizesAndOriginsThatAreNoPixelCountsAreRefused)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 512));
    const auto pixels = rgbaBytes(10, 10, positionColor);
    ASSERT_TRUE(load(*b.tiles, pixels, 10, 10, 40, 4, TavPoint(0, 0)));
    const QByteArrayView bytes(pixels.data(), qsizetype(pixels.size()));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Converting NaN, an infinity or a double out of range to an integer is undefined in C++.
    // 0x1p62 does fit a signed 64-bit integer but overflows once multiplied by 4 bytes per pixel,
    // and 0x1p63 is one past the largest value.
    for (const double bad : {nan, inf, -inf, 0x1p62, 0x1p63, -0x1p63, 1e300}) {
        for (const TavSize size : {TavSize(bad, 10), TavSize(10, bad)})
            EXPECT_FALSE(b.tiles->loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(bytes, 5, size, 40, 4,
                                                                                        TavPoint(0, 0)))
                << size.width << " x " << size.height;
        for (const TavPoint at : {TavPoint(bad, 0), TavPoint(0, bad)})
            EXPECT_FALSE(b.tiles->loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(bytes, 5, TavSize(10, 10), 40,
                                                                                        4, at))
                << at.x << ", " << at.y;
        EXPECT_EQ(pixelAt(*b.tiles, 9, 9), positionColor(9, 9));
        // The second tile was never loaded, so a bad width or origin that spilled into it would
        // show here.
        EXPECT_EQ(pixelAt(*b.tiles, 600, 9), 0u);
    }
}

TEST(TiledLoading, StoragesLoadFromWhereverTheirPixelsAre)
{
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(4, 4), TavColor{0, 1, 0, 1}, 5);
    // A plain storage on no residency at all: the load brings its pixels into RAM itself.
    ASSERT_TRUE(b.tiles->loadStorageAtOrigin(*storage, TavPoint(2, 2)));
    // The 4 x 4 storage at (2, 2) covers columns and rows 2 to 5, so (5, 5) is its last pixel and
    // (6, 6) lies outside.
    EXPECT_EQ(pixelAt(*b.tiles, 5, 5), rgba(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(*b.tiles, 6, 6), 0u);
    storage->cleanup();
}
