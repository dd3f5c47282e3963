/*
 * Checks clearing, filling, format conversion and alpha edits, by their bytes and by the state the
 * storage keeps about itself. A storage of one colour can stay swapped with just that colour
 * recorded; painting part of it ends that, and later reads have to see real pixels. Cached bounds,
 * sizes and the plain colour must follow each such change, so tests query them between the steps.
 * Expected bytes are worked out per format, as rounding differs between them.
 */
#include "StorageOpsSupport.h"

#include "engine/storage/TavHalf.h"

#include <cstring>

using namespace storageops;

namespace {

class StorageFillTest : public ::testing::Test {
protected:
    Jar jar;
};

TEST_F(StorageFillTest, ClearOnSwappedStorageOnlyRecordsTransparency)
{
    Storage s = jar.make(4, 4, 5, TavColor(1, 0, 0, 1));
    s->clear();
    EXPECT_TRUE(s->isSwapped());
    EXPECT_TRUE(s->isEmpty());
    // No buffer may have been allocated: the clear is a change of record, not a write.
    EXPECT_EQ(s->data8(), nullptr);
}

TEST_F(StorageFillTest, ClearInRAMZeroesPixelBytesButNotRowPadding)
{
    Storage s = jar.make(3, 2, 1);
    s->allocRAM();
    // Three one-byte pixels are padded to a row of 4, so the two rows take the 8 bytes filled
    // below.
    ASSERT_EQ(s->bytesPerRow(), 4);
    std::memset(s->data8(), 0xAA, 8);
    s->clear();
    const std::vector<uint8_t> expected = {0, 0, 0, 0xAA, 0, 0, 0, 0xAA};
    EXPECT_EQ(std::vector<uint8_t>(s->data8(), s->data8() + 8), expected);
}

TEST_F(StorageFillTest, RectFillCoveringTheStorageIsAPlainFill)
{
    Storage s = jar.make(4, 4, 5);
    // The rect reaches past every edge, so it is treated as a fill of the whole storage: the
    // colour is recorded and no RAM is needed.
    s->fillWithColorInRect(TavColor(0, 1, 0, 1), TavRect(-1, -1, 10, 10));
    EXPECT_EQ(s->plainColor(), TavColor(0, 1, 0, 1));
    EXPECT_TRUE(s->isSwapped());

    // This rect leaves out the last row, so the storage is no longer plain. Row 3 must still show
    // the green that until now was only recorded.
    s->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(0, 0, 4, 3));
    EXPECT_FALSE(s->plainColor().has_value());
    const std::vector<uint8_t> bytes = bytesOf(*s);
    EXPECT_EQ(rgbaAt(bytes, 4, 3, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(bytes, 4, 3, 3), (Pixel{0, 255, 0, 255}));
}

TEST_F(StorageFillTest, RectFillOutsideTheStorageWritesNothing)
{
    Storage s = jar.make(4, 4, 5);
    // A rect that misses the storage must not cost it its empty state or bring it into RAM.
    s->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(10, 10, 5, 5));
    EXPECT_TRUE(s->isEmpty());
    EXPECT_TRUE(s->isSwapped());
}

// Each format receives its own encoding of the colour (one-component formats the alpha).
TEST_F(StorageFillTest, RectFillEncodesEveryWorkingFormat)
{
    // An alpha of 0.999 tells rounding from truncation: 0.999 × 255 = 254.7 is expected as 254 in
    // format 1 but as 255 in format 5. In 16 bits it is 65469 either way.
    const TavColor colour(1, 0.5, 0, 0.999);
    struct Case {
        int64_t format;
        std::vector<uint8_t> pixel;
    };
    // Splits a value into bytes with the low one first, the order in which a little-endian machine
    // holds it in memory.
    const auto u16 = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v & 255), uint8_t(v >> 8)}; };
    const auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Case cases[] = {
        {1, {254}},
        {5, {255, 128, 0, 255}},
        {3, u16(65469)},
        {2, u16(TavHalf::fromDouble(0.999))},
        {7, cat({u16(65535), u16(32768), u16(0), u16(65469)})},
        {6, cat({u16(0x3C00), u16(0x3800), u16(0), u16(TavHalf::fromDouble(0.999))})},
    };
    // A box of an odd width off the left edge, over two rows: every pixel in it, none beside it.
    constexpr int kWidth = 7, kHeight = 2, kBoxX = 1, kBoxWidth = 5;
    for (const Case& c : cases) {
        Storage s = jar.make(kWidth, kHeight, c.format);
        s->fillWithColorInRect(colour, TavRect(kBoxX, 0, kBoxWidth, kHeight));
        const std::vector<uint8_t> bytes = bytesOf(*s);
        const size_t bpp = c.pixel.size();
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const int x = i % kWidth;
            // The index runs on from one row to the next without a gap, which relies on bytesOf
            // returning rows without padding.
            const auto at = bytes.begin() + long(size_t(i) * bpp);
            const bool inside = x >= kBoxX && x < kBoxX + kBoxWidth;
            EXPECT_EQ(std::vector<uint8_t>(at, at + long(bpp)), inside ? c.pixel : std::vector<uint8_t>(bpp, 0))
                << "format " << c.format << " pixel " << i;
        }
    }
}

TEST_F(StorageFillTest, FillReplacesCachedBoundsAndReachesLockedBytes)
{
    Storage s = jar.make(8, 4, 5);
    // Asking for the bounds before each fill gives the storage an answer to cache, so a fill that
    // failed to replace it would show in the next query.
    EXPECT_TRUE(s->contentBounds().isNull());
    s->fillWithColor(TavColor(1, 0, 0, 1));
    EXPECT_EQ(s->contentBounds(), TavRect(0, 0, 8, 4));
    s->fillWithColor(TavColor::clear());
    EXPECT_TRUE(s->contentBounds().isNull());

    // A fill while the storage is locked for writing survives the unlock.
    ASSERT_TRUE(s->lockInRAMToWrite());
    // The fill has to reach the locked bytes themselves; a recorded colour alone could be lost
    // when the unlock takes over the RAM content.
    s->fillWithColor(TavColor(0, 0, 1, 1));
    s->unlock();
    EXPECT_EQ(rgbaAt(bytesOf(*s), 8, 7, 3), (Pixel{0, 0, 255, 255}));
}

TEST_F(StorageFillTest, PlainSwappedConversionUpdatesAllDerivedSizes)
{
    Storage s = jar.make(3, 2, 1, TavColor(0, 0, 0, 0.5));
    // Pixels grow from one byte to four, so a row is 3 × 4 = 12 bytes and the storage 24. Being
    // plain, it can be converted without leaving the swapped state.
    s->convertToFormat(5);
    EXPECT_TRUE(s->isSwapped());
    EXPECT_EQ(s->format(), 5);
    EXPECT_EQ(s->bytesPerPixel(), 4);
    EXPECT_EQ(s->componentsPerPixel(), 4);
    EXPECT_EQ(s->bytesPerRow(), 12);
    EXPECT_EQ(s->sizeInBytes(), 24u);
}

TEST_F(StorageFillTest, MonoToRGBAGivesGreysOrTheColourWithTheValueAsAlpha)
{
    const TavColor colour(1, 0.5, 0, 1);
    Storage greys = jar.mono(2, 1, [](int x, int) { return uint8_t(x ? 200 : 10); });
    // With the last argument true the value becomes an opaque grey and the colour is not used.
    // With false, below, each pixel gets the colour and the value becomes its alpha.
    greys->convertToFormatWithColorAlphaOnly(5, colour, true);
    ASSERT_EQ(greys->format(), 5);
    const std::vector<uint8_t> g = bytesOf(*greys);
    EXPECT_EQ(rgbaAt(g, 2, 0, 0), (Pixel{10, 10, 10, 255}));
    EXPECT_EQ(rgbaAt(g, 2, 1, 0), (Pixel{200, 200, 200, 255}));

    Storage coverage = jar.mono(2, 1, [](int x, int) { return uint8_t(x ? 200 : 10); });
    coverage->convertToFormatWithColorAlphaOnly(5, colour, false);
    ASSERT_EQ(coverage->format(), 5);
    EXPECT_EQ(coverage->bytesPerRow(), 8);
    const std::vector<uint8_t> c = bytesOf(*coverage);
    expectNear(rgbaAt(c, 2, 0, 0), {255, 128, 0, 10}, "first");
    expectNear(rgbaAt(c, 2, 1, 0), {255, 128, 0, 200}, "second");

    // And back to one component, keeping the alpha.
    coverage->convertToFormatWithColorAlphaOnly(1, TavColor::black(), true);
    ASSERT_EQ(coverage->format(), 1);
    const std::vector<uint8_t> m = bytesOf(*coverage);
    // The red of both pixels is 255 by now, so 10 and 200 can only come from alpha. One step of
    // tolerance allows for rounding on the way there and back.
    EXPECT_NEAR(m[0], 10, 1);
    EXPECT_NEAR(m[1], 200, 1);
}

TEST_F(StorageFillTest, RemovePremultiplicationDividesAndClamps)
{
    Storage s = jar.rgba(2, 1, [](int x, int) { return x ? Pixel{200, 0, 0, 100} : Pixel{100, 50, 25, 128}; });
    s->removePremultiplication();
    const std::vector<uint8_t> bytes = bytesOf(*s);
    // Division truncates: 100 × 255 / 128 = 199.2 gives 199 and 49.8 gives 49. In the second pixel
    // 200 × 255 / 100 = 510 is clamped to 255.
    EXPECT_EQ(rgbaAt(bytes, 2, 0, 0), (Pixel{199, 99, 49, 128}));
    EXPECT_EQ(rgbaAt(bytes, 2, 1, 0), (Pixel{255, 0, 0, 100}));
}

TEST_F(StorageFillTest, AlphaEditsLeaveFormatsTheyCannotEncodeAlone)
{
    Storage s = jar.make(2, 1, 7);
    // Half-transparent grey would be changed by both edits if they handled this format. Filling
    // only one of the two pixels keeps the storage from being plain.
    s->fillWithColorInRect(TavColor(0.5, 0.5, 0.5, 0.5), TavRect(0, 0, 1, 1));
    const std::vector<uint8_t> before = bytesOf(*s);
    s->removePremultiplication();
    s->makeHardEdges();
    EXPECT_EQ(bytesOf(*s), before);
}

TEST_F(StorageFillTest, HardEdgesThresholdAlphaAndKeepColour)
{
    // 127 and 128 are the two sides of the limit: the first becomes 0, the second 255. Colour
    // bytes survive even where alpha drops to 0.
    Storage s = jar.rgba(64, 3, [](int x, int) { return x % 2 ? Pixel{10, 20, 30, 128} : Pixel{10, 20, 30, 127}; });
    s->makeHardEdges();
    const std::vector<uint8_t> bytes = bytesOf(*s);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(rgbaAt(bytes, 64, 62, y), (Pixel{10, 20, 30, 0}));
        EXPECT_EQ(rgbaAt(bytes, 64, 63, y), (Pixel{10, 20, 30, 255}));
    }
}

TEST_F(StorageFillTest, HalfFloatPlainScanUsesTheVisibilityThreshold)
{
    // Nonzero alphas of 1e-6 still count as empty, while a single 2e-6 in the middle pixel is
    // enough to make the storage non-empty.
    for (const auto& [alpha, plain] : {std::pair{1e-6f, true}, std::pair{2e-6f, false}}) {
        Storage s = jar.make(3, 3, 2);
        ASSERT_TRUE(s->lockInRAMToWrite());
        for (int i = 0; i < 9; ++i) {
            const uint16_t h = TavHalf::fromFloat(i == 4 ? alpha : 1e-6f);
            // Rows are stepped by bytesPerRow because three 2-byte pixels need not fill a padded
            // row.
            std::memcpy(s->data8() + (i / 3) * s->bytesPerRow() + (i % 3) * 2, &h, 2);
        }
        s->unlock();
        EXPECT_EQ(s->isEmpty(), plain) << alpha;
    }
}

TEST_F(StorageFillTest, PremultipliedCopiesAndInversion)
{
    Storage mono = jar.make(2, 2, 1, TavColor(0, 0, 0, 1));
    // A one-component storage has no colour to multiply, so the call returns the storage itself.
    // Callers must not take the result for a separate copy.
    EXPECT_EQ(mono->premultipliedStorage(), mono);

    Storage s = jar.rgba(1, 1, [](int, int) { return Pixel{200, 100, 50, 128}; });
    Storage premultiplied = jar.keep(s->premultipliedStorage());
    // Each colour is scaled by 128 / 255, so 200 becomes about 100. The source is left unchanged,
    // as the inversion that follows starts from 200.
    expectNear(rgbaAt(bytesOf(*premultiplied), 1, 0, 0), {100, 50, 25, 128}, "premultiplied");

    s->invert();
    expectNear(rgbaAt(bytesOf(*s), 1, 0, 0), {55, 155, 205, 128}, "inverted");
    // Laid over black, the colours are scaled by their alpha: 55 × 128 / 255 = 27.6 rounds to 28,
    // and alpha becomes 255.
    s->makeOpaqueWithColor(TavColor(0, 0, 0, 1));
    expectNear(rgbaAt(bytesOf(*s), 1, 0, 0), {28, 78, 103, 255}, "opaque over black");
}

}  // namespace
