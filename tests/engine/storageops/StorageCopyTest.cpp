/*
 * Checks the ways pixels move between storages or within one: plain fills, texture copies, RAM
 * copies, borders, edge replication and resizing. Which way is taken depends on whether the source
 * is plain, whether it is locked in RAM and how large the result gets. Tests that care about the
 * way count shader program changes around the call; the others compare the resulting bytes or
 * bounds.
 */
#include "StorageOpsSupport.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TavException.h"

#include <cmath>

using namespace storageops;

namespace {

class StorageCopyTest : public ::testing::Test {
protected:
    Jar jar;
};

// Runs the work and returns how often it called glUseProgram, which stands for the number of
// render passes. The counters are reset after the program is dropped, so that step does not enter
// the result.
int passesDuring(const std::function<void()>& work)
{
    // With no program active, every pass has to make its own current.
    TavGPUContext::sharedContext().setContextShaderProgram(nullptr);
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    gl.resetCallCounts();
    work();
    return gl.callCount("glUseProgram");
}

// A source of one colour, transparent or not, fills the destination with it.
TEST_F(StorageCopyTest, CopyFromPlainStorageNeedsNoPass)
{
    for (const TavColor& colour : {TavColor::clear(), TavColor(1, 0.2, 0.4, 0.6)}) {
        Storage source = jar.make(8, 8, 5, colour);
        Storage destination = jar.rgba(8, 8, [](int, int) { return Pixel{1, 2, 3, 255}; });
        EXPECT_EQ(passesDuring([&] { source->copyTo(*destination); }), 0);
        // The destination held real pixels before. It must now be recorded as plain, and its bytes
        // must agree with that record: 0.2, 0.4 and 0.6 become 51, 102 and 153.
        EXPECT_EQ(destination->plainColor(), colour);
        const Pixel expected{uint8_t(std::lround(colour.r * 255)), uint8_t(std::lround(colour.g * 255)),
                             uint8_t(std::lround(colour.b * 255)), uint8_t(std::lround(colour.a * 255))};
        const std::vector<uint8_t> bytes = bytesOf(*destination);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{4, 7}}) EXPECT_EQ(rgbaAt(bytes, 8, x, y), expected);
    }
}

TEST_F(StorageCopyTest, TextureCopyLimitedToTheIntegralRect)
{
    Storage source = jar.rgba(100, 100, [](int, int) { return Pixel{255, 0, 0, 255}; });
    Storage destination = jar.make(100, 100, 5, TavColor(0, 0, 1, 1));
    // The rect spans 10.2 to 15.2 and 10.7 to 15.7 and is widened outwards to whole pixels, so
    // columns and rows 10 to 15 are copied, while 9 and 16 keep the blue.
    source->copyToRect(*destination, TavRect(10.2, 10.7, 5, 5));
    EXPECT_EQ(destination->textureCoords(), TavRect(0, 0, 1, 1));
    // The destination was plain blue; after a partial copy that record would be wrong for the red
    // pixels, so it has to be gone.
    EXPECT_FALSE(destination->plainColor().has_value());
    EXPECT_EQ(destination->contentBoundsWithMinAlpha(0), TavRect(0, 0, 100, 100));
    const std::vector<uint8_t> bytes = bytesOf(*destination);
    for (const auto& [x, y, red] : {std::tuple{10, 10, true}, std::tuple{15, 15, true}, std::tuple{9, 10, false},
                                     std::tuple{16, 12, false}, std::tuple{12, 16, false}})
        EXPECT_EQ(rgbaAt(bytes, 100, x, y), red ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 0, 255, 255})) << x << "," << y;
}

// A RAM copy into a destination that holds no RAM pixels locks it instead of writing past them.
TEST_F(StorageCopyTest, RAMCopyChecksAndLocksTheDestination)
{
    Storage source = jar.rgba(4, 4, [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 0, 255}; });
    // Locking the source makes this a RAM copy, while both destinations are still without RAM
    // pixels.
    ASSERT_TRUE(source->lockInRAMToRead());
    Storage same = jar.make(4, 4, 5);
    source->copyTo(*same);
    // The rows of the two storages differ in length here, 4 pixels against 8, so the copy has to
    // step each side by its own row size. Pixels beyond the source keep the black fill.
    Storage larger = jar.make(8, 8, 5, TavColor(0, 0, 0, 1));
    source->copyTo(*larger);
    source->unlock();
    EXPECT_EQ(bytesOf(*same), bytesOf(*source));
    const std::vector<uint8_t> bytes = bytesOf(*larger);
    EXPECT_EQ(rgbaAt(bytes, 8, 3, 2), (Pixel{3, 2, 0, 255}));
    EXPECT_EQ(rgbaAt(bytes, 8, 6, 6), (Pixel{0, 0, 0, 255}));
}

TEST_F(StorageCopyTest, CopyConstructorCopiesTexturePixels)
{
    Storage source = jar.rgba(3, 3, [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 7, 255}; });
    Storage copy = jar.keep(TavStorage2::createWithStorage(*source));
    EXPECT_EQ(bytesOf(*copy), bytesOf(*source));
}

TEST_F(StorageCopyTest, BordersAddTransparentPixelsEitherWay)
{
    const int maximum = TavGPUContext::maxTextureSize();
    Storage cpu = jar.rgba(1, 1, [](int, int) { return Pixel{5, 6, 7, 255}; });
    // One pixel is added on each side: 1 × 1 becomes 3 × 3, with the old pixel in the middle.
    ASSERT_TRUE(cpu->addBorderCpu(1));
    ASSERT_EQ(cpu->size(), TavSize(3, 3));
    EXPECT_EQ(cpu->contentBoundsWithMinAlpha(0), TavRect(1, 1, 1, 1));
    EXPECT_EQ(rgbaAt(bytesOf(*cpu), 3, 1, 1), (Pixel{5, 6, 7, 255}));

    // The grown size must stay below the largest texture for the GPU way.
    Storage wide = jar.make(maximum - 4, 1, 5, TavColor(0, 0, 0, 1));
    EXPECT_EQ(passesDuring([&] { wide->addBorder(2); }), 0);
    EXPECT_EQ(wide->size(), TavSize(maximum, 5));
    Storage fits = jar.make(maximum - 5, 1, 5, TavColor(0, 0, 0, 1));
    EXPECT_GT(passesDuring([&] { fits->addBorder(2); }), 0);
    EXPECT_EQ(fits->size(), TavSize(maximum - 1, 5));
    EXPECT_EQ(fits->contentBoundsWithMinAlpha(0), TavRect(2, 2, maximum - 5, 1));
}

TEST_F(StorageCopyTest, EdgeReplicationNeedsRAMPixels)
{
    Storage s = jar.rgba(4, 2, [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 0, 255}; });
    // Without a lock there are no RAM bytes to edit, and the call throws instead of doing nothing.
    EXPECT_THROW(s->duplicateColumnWithContentXDupOriginXDupWidth(1, 2, 2), TavException);
    ASSERT_TRUE(s->lockInRAMToReadAndWrite());
    // Column 1 is repeated over columns 2 and 3, then row 0 over row 1. Pixel (3, 1) therefore
    // ends with red 1 from the column and green 0 from the row.
    s->duplicateColumnWithContentXDupOriginXDupWidth(1, 2, 2);
    s->duplicateRowWithContentYDupOriginYDupHeight(0, 1, 1);
    const std::vector<uint8_t> bytes = bytesOf(*s);
    s->unlock();
    EXPECT_EQ(rgbaAt(bytes, 4, 3, 0), (Pixel{1, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(bytes, 4, 3, 1), (Pixel{1, 0, 0, 255}));
}

// Area mode blurs a strong reduction first: stripes one pixel wide then average to greys,
// while a plain nearest reduction keeps them black or white.
TEST_F(StorageCopyTest, AreaResizeBlursOnlyBelowHalfScale)
{
    const auto greysAfterReducing = [&](int to) {
        Storage s = jar.rgba(8, 8, [](int x, int) { return x % 2 ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255}; });
        Storage d = jar.make(to, to, 5);
        s->resizeToSizeDestAreaModeInterpolationFixHalf(TavSize(to, to), *d, true, false, TavPoint());
        const std::vector<uint8_t> bytes = bytesOf(*d);
        int greys = 0;
        // One red byte is tested per pixel. The margins of 20 keep small filtering errors on black
        // or white from counting as grey.
        for (size_t i = 0; i < bytes.size(); i += 4) greys += bytes[i] > 20 && bytes[i] < 235;
        return greys;
    };
    // From 8 to 2 the scale is 0.25, so all four pixels are blurred to grey. The limit itself is
    // excluded, and 5 / 8 = 0.625 lies above it.
    EXPECT_EQ(greysAfterReducing(2), 4);
    EXPECT_EQ(greysAfterReducing(4), 0);   // scale exactly 0.5
    EXPECT_EQ(greysAfterReducing(5), 0);
}

TEST_F(StorageCopyTest, ScaledCopyIsCentredAndCovers)
{
    Storage s = jar.rgba(100, 50, [](int, int) { return Pixel{0, 255, 0, 255}; });
    Storage tall = jar.make(200, 200, 5);
    s->resizeWithScaleDest(1, *tall);
    // The margins are (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75.
    EXPECT_EQ(tall->contentBoundsWithMinAlpha(0), TavRect(50, 75, 100, 50));
    Storage small = jar.make(50, 50, 5);
    s->resizeWithScaleDest(1, *small);
    // Here the source is wider than the destination: 25 columns fall off on each side and the
    // height fits exactly, so everything is covered.
    EXPECT_EQ(small->contentBoundsWithMinAlpha(0), TavRect(0, 0, 50, 50));
}

}  // namespace
