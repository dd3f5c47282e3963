/*
 * Checks how single pixels are read from and written to a storage, along with its corner points
 * and row dumps. A test has the jar make a storage of a given size and format, fills it with
 * values that can be told apart by position, and compares what the accessors return. Some
 * accessors work with and without a RAM lock; where the test takes a lock, it holds it over the
 * access and then releases it.
 */
#include "StorageOpsSupport.h"

#include "engine/storage/TavHalf.h"
#include "util/TavPerspectiveTransform.h"

using namespace storageops;

namespace {

class StorageAccessTest : public ::testing::Test {
protected:
    Jar jar;
};

Pixel columnPixel(int x, int) { return Pixel{uint8_t(10 * x), 1, 2, 255}; }

TEST_F(StorageAccessTest, PixelAtLocationFloorsAndReadsBothHomes)
{
    Storage s = jar.rgba(4, 2, columnPixel);
    // The first pass reads without a lock, the second from locked RAM, and both must give the same
    // answers.
    for (const bool inRAM : {false, true}) {
        if (inRAM) {
            ASSERT_TRUE(s->lockInRAMToRead());
        }
        // x = 3.5 floors to column 3, whose red is 10 × 3 = 30. Flooring also sends -0.5 to column
        // -1, outside the storage; truncation would have answered column 0.
        const auto last = s->pixelAtLocation(TavPoint(3.5, 0));
        ASSERT_TRUE(last.has_value());
        EXPECT_FLOAT_EQ((*last)[0], 30 / 255.0f);
        EXPECT_FALSE(s->pixelAtLocation(TavPoint(-0.5, 0)).has_value());
        EXPECT_FALSE(s->pixelAtLocation(TavPoint(4, 0)).has_value());
        if (inRAM) s->unlock();
    }
    Storage red = jar.make(2, 2, 5, TavColor(1, 0, 0, 1));
    // A storage of one colour gives that colour even for a point outside it.
    EXPECT_EQ(red->colorAtLocation(TavPoint(-10, -10)), TavColor(1, 0, 0, 1));
}

// 16-bit and half-float pixels decode to their meaning, not to their bytes.
TEST_F(StorageAccessTest, WideFormatsDecodePerFormat)
{
    Storage wide = jar.make(1, 1, 7);
    wide->fillWithColor(TavColor(1, 0.5, 0, 0.25));
    wide->moveToVRAM();   // the texture is filled with the colour and read back from there
    const auto p = wide->pixelAtLocation(TavPoint(0, 0));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR((*p)[1], 0.5f, 1e-4);
    EXPECT_NEAR((*p)[3], 0.25f, 1e-4);

    Storage half = jar.make(2, 1, 2);
    // Only the right pixel is filled, so the left one shows that the rect was respected. 0.75 is
    // exact in half-float, which allows an exact comparison.
    half->fillWithColorInRect(TavColor(0, 0, 0, 0.75), TavRect(1, 0, 1, 1));
    ASSERT_TRUE(half->lockInRAMToRead());
    const QList<TavColor> colours = half->colorsArray();
    half->unlock();
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[1], TavColor(0, 0, 0, 0.75));
    EXPECT_EQ(colours[0], TavColor(0, 0, 0, 0));
}

TEST_F(StorageAccessTest, NearestSamplesRoundHalvesAwayFromZero)
{
    Storage s = jar.rgba(4, 1, columnPixel);
    ASSERT_TRUE(s->lockInRAMToRead());
    // 2.5 rounds to column 3, giving red 30 in the low byte. -0.4 still rounds to column 0, but
    // -0.5 rounds to -1, and a sample outside is 0 in all four bytes.
    EXPECT_EQ(s->sampleWithInterpolationXY(1, 2.5, 0) & 255, 30u);
    EXPECT_EQ(s->sampleWithInterpolationXY(1, -0.4, 0) & 255, 0u);
    EXPECT_EQ(s->sampleWithInterpolationXY(1, -0.4, 0) >> 24, 255u);
    EXPECT_EQ(s->sampleWithInterpolationXY(1, -0.5, 0), 0u);
    s->unlock();

    Storage mono = jar.mono(2, 1, [](int x, int) { return uint8_t(x ? 77 : 5); });
    ASSERT_TRUE(mono->lockInRAMToRead());
    // The buffer starts with values of its own to show that a one-component storage writes the
    // alpha and leaves the other three bytes alone.
    uint8_t pixel[4] = {1, 2, 3, 4};
    mono->sampleWithInterpolationXYPixel(1, 1, 0, pixel);
    EXPECT_EQ((Pixel{pixel[0], pixel[1], pixel[2], pixel[3]}), (Pixel{1, 2, 3, 77}));
    EXPECT_EQ(mono->sampleWithInterpolationXY(1, 1, 0), 77u << 24);
    mono->unlock();
}

TEST_F(StorageAccessTest, StorePixelZeroesTransparentPixels)
{
    Storage s = jar.rgba(2, 1, [](int, int) { return Pixel{9, 9, 9, 9}; });
    ASSERT_TRUE(s->lockInRAMToReadAndWrite());
    // The top byte is alpha. With alpha 0 the colour bytes 10, 20, 30 are dropped too; alpha 1 is
    // enough to keep them.
    s->storePixelXY(0x001E140Au, 0, 0);
    s->storePixelXY(0x011E140Au, 1, 0);
    s->storePixelXY(0xFFFFFFFFu, 5, 5);   // outside: ignored
    const std::vector<uint8_t> bytes = bytesOf(*s);
    s->unlock();
    EXPECT_EQ(rgbaAt(bytes, 2, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(rgbaAt(bytes, 2, 1, 0), (Pixel{10, 20, 30, 1}));
}

TEST_F(StorageAccessTest, TransformedPointsFollowOnlyANewTransform)
{
    Storage s = jar.make(2, 2, 5);
    s->setRectInDocumentSpace(TavRect(0, 0, 10, 10));
    const TavPerspectiveTransform shift = TavPerspectiveTransformMakeTranslation(5, 0);
    s->updatePointsTransformedIfNecessary(shift);
    ASSERT_EQ(s->pointsTransformed().size(), 4);
    EXPECT_EQ(s->pointsTransformed()[3], TavPoint(15, 10));
    // The same transform keeps the old points even though the rect has grown: (10 + 5, 10). The
    // next transform differs, so the points are computed from the new rect: (20, 20 + 1).
    s->setRectInDocumentSpace(TavRect(0, 0, 20, 20));
    s->updatePointsTransformedIfNecessary(shift);
    EXPECT_EQ(s->pointsTransformed()[3], TavPoint(15, 10));
    s->updatePointsTransformedIfNecessary(TavPerspectiveTransformMakeTranslation(0, 1));
    EXPECT_EQ(s->pointsTransformed()[3], TavPoint(20, 21));
}

TEST_F(StorageAccessTest, RowDumps)
{
    Storage s = jar.rgba(2, 1, [](int, int) { return Pixel{255, 255, 255, 255}; });
    // The leading letter depends on where the pixels are read: G without a lock, C while locked in
    // RAM.
    EXPECT_EQ(s->dataLogRow(0), QStringLiteral("G[255,255,255,255] [255,255,255,255] "));
    ASSERT_TRUE(s->lockInRAMToRead());
    EXPECT_EQ(s->dataLogRow(0), QStringLiteral("C[255,255,255,255] [255,255,255,255] "));
    EXPECT_EQ(s->dataLog1(), QStringLiteral("C[255,255,255,255]"));
    s->unlock();
}

}  // namespace
