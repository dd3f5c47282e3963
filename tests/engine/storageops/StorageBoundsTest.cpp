/*
 * Checks how a storage finds the rect that holds its content, and how trimming, cropping and
 * clearing act on such rects. The tests paint patterns whose bounds can be worked out by hand and
 * compare them with the answers. The alpha scan has a single-threaded and a multi-core form which
 * must agree, while the trim modes and smart bounds also look at colour. The worker count and the
 * tool gesture are state shared beyond one storage, so they are put back after use.
 */
#include "StorageOpsSupport.h"

#include "engine/gpu/TavProcessingManager.h"
#include "platform/TavParallel.h"

using namespace storageops;

namespace {

class StorageBoundsTest : public ::testing::Test {
protected:
    // The worker count is static and would carry over into later tests, so it is reset even when
    // an assertion ends a test early.
    void TearDown() override { TavParallel::setWorkerCount(0); }
    Jar jar;
};

Pixel opaqueAt(int x, int y, int px, int py) { return x == px && y == py ? Pixel{9, 9, 9, 255} : Pixel{0, 0, 0, 0}; }

TEST_F(StorageBoundsTest, TransparentStorageHasNoContentAndBecomesPlain)
{
    // The colour bytes are 5 but alpha is 0, so a scan that looked at colour would find content
    // here.
    Storage s = jar.rgba(8, 8, [](int, int) { return Pixel{5, 5, 5, 0}; });
    s->markNotPlain();
    EXPECT_TRUE(s->contentBoundsWithMinAlpha(0).isNull());
    EXPECT_TRUE(s->isEmpty());
    // With no content there is nothing to crop to: trim reports false and the size stays 8 × 8.
    EXPECT_FALSE(s->trim());
    EXPECT_EQ(s->size(), TavSize(8, 8));
}

TEST_F(StorageBoundsTest, FaintPixelsUnderAThresholdKeepTheStorageUnplain)
{
    Storage s = jar.rgba(4, 4, [](int x, int y) { return Pixel{1, 1, 1, uint8_t(x == 2 && y == 1 ? 100 : 0)}; });
    // Alpha 100 is below round(0.5 × 255) = 128, so this scan finds nothing. That must not be
    // recorded as an empty storage, which is why isEmpty and the scan at threshold 0 come after it
    // and still have to see the pixel.
    EXPECT_TRUE(s->contentBoundsWithMinAlpha(0.5f).isNull());
    EXPECT_FALSE(s->isEmpty());
    EXPECT_EQ(s->contentBoundsWithMinAlpha(0), TavRect(2, 1, 1, 1));
}

TEST_F(StorageBoundsTest, OpaqueCornersAnswerTheFullRect)
{
    // In a 6 × 5 storage x + y is a multiple of 9 only at (0, 0) and (5, 4), two opposite corners.
    // Their alpha of 1 is far below the threshold, yet the answer is the full rect: marked corners
    // settle it without regard to the threshold.
    Storage s = jar.rgba(6, 5, [](int x, int y) { return (x + y) % 9 == 0 ? Pixel{0, 0, 0, 1} : Pixel{0, 0, 0, 0}; });
    EXPECT_EQ(s->contentBoundsWithMinAlpha(0.5f), TavRect(0, 0, 6, 5));
}

// Thresholds: 8-bit t = round(minAlpha × 255), 16-bit t × 256; a pixel counts above t.
TEST_F(StorageBoundsTest, ThresholdsPerFormat)
{
    struct Case {
        int64_t format;
        uint32_t alpha;
        bool counts;
    };
    // At 0.5 the thresholds are 128 and 128 × 256 = 32768. The cases sit on the threshold, which
    // does not count, or one above it, which does.
    for (const Case& c : {Case{5, 128, false}, Case{5, 129, true}, Case{1, 129, true}, Case{1, 128, false},
                          Case{7, 32768, false}, Case{7, 32769, true}, Case{3, 32769, true}}) {
        Storage s = jar.make(3, 3, c.format);
        s->markNotPlain();
        ASSERT_TRUE(s->lockInRAMToWrite());
        std::memset(s->data8(), 0, s->sizeInBytes());
        // One row plus one pixel leads to (1, 1), the middle of the 3 × 3 storage and not on any
        // edge.
        uint8_t* p = s->data8() + s->bytesPerRow() + s->bytesPerPixel();
        // With four components alpha is the last quarter of the pixel: offset 3 of 4 bytes, or 6
        // of 8. With one component the whole pixel is alpha.
        const int alphaOffset = s->componentsPerPixel() == 4 ? s->bytesPerPixel() * 3 / 4 : 0;
        // Wider components take the first two bytes of the 32-bit value, which are its low half on
        // a little-endian machine.
        if (s->bytesPerPixel() / s->componentsPerPixel() == 1) p[alphaOffset] = uint8_t(c.alpha);
        else std::memcpy(p + alphaOffset, &c.alpha, 2);
        const TavRect single = s->contentBoundsWithMinAlpha(0.5f);
        const TavRect multi = s->contentBoundsMultiCoreWithMinAlpha(0.5f);
        s->unlock();
        EXPECT_EQ(single, c.counts ? TavRect(1, 1, 1, 1) : TavRect::null()) << c.format << " " << c.alpha;
        EXPECT_EQ(multi, single) << c.format << " " << c.alpha;
    }
}

TEST_F(StorageBoundsTest, MultiCoreScanMatchesTheSingleThreadedOne)
{
    TavParallel::setWorkerCount(16);
    // The points lie on the right edge, in the bottom-left corner and inside, so a worker that
    // misses the end of its share of the pixels would lose one of them.
    for (const TavPoint only : {TavPoint(511, 3), TavPoint(0, 511), TavPoint(300, 200)}) {
        Storage s = jar.rgba(512, 512, [only](int x, int y) { return opaqueAt(x, y, int(only.x), int(only.y)); });
        EXPECT_EQ(s->contentBoundsMultiCoreWithMinAlpha(0), TavRect(only.x, only.y, 1, 1));
        EXPECT_EQ(s->contentBoundsWithMinAlpha(0), TavRect(only.x, only.y, 1, 1));
    }
    Storage spread = jar.rgba(100, 40, [](int x, int y) {
        return (x == 7 && y == 30) || (x == 90 && y == 5) ? Pixel{1, 1, 1, 255} : Pixel{0, 0, 0, 0};
    });
    // The two pixels supply different sides: left 7 and bottom 30 from one, top 5 and right 90
    // from the other. The size is therefore 90 - 7 + 1 = 84 by 30 - 5 + 1 = 26, and partial
    // results must be merged side by side.
    EXPECT_EQ(spread->contentBoundsMultiCoreWithMinAlpha(0), TavRect(7, 5, 84, 26));
    EXPECT_EQ(spread->contentBoundsWithMinAlpha(0), TavRect(7, 5, 84, 26));
}

// The scan against the pixels themselves: odd widths, colour bytes and row padding full of
// values that must not count, faint pixels under the threshold, the last pixel, and storages
// large enough to be split over the workers.
TEST_F(StorageBoundsTest, ScanCountsOnlyAlphaAboveTheThresholdInsideTheRows)
{
    // Neither 1030 nor 2050 rows divide evenly by three, so an even split would leave a remainder.
    TavParallel::setWorkerCount(3);
    struct Case {
        int64_t format;
        int width, height;
        std::vector<std::pair<int, int>> points;
    };
    const Case cases[] = {{5, 67, 5, {{66, 4}}},          {1, 67, 5, {{66, 4}}},
                          {1, 13, 9, {{0, 8}, {12, 0}}},   {5, 1030, 1030, {{1029, 1029}}},
                          {5, 1030, 1030, {{3, 700}, {900, 2}}}, {1, 2051, 2050, {{2050, 2049}}},
                          {1, 2051, 2050, {{17, 1025}, {18, 1025}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " " << c.width << "x" << c.height);
        Storage s = jar.make(c.width, c.height, c.format);
        s->markNotPlain();
        ASSERT_TRUE(s->lockInRAMToWrite());
        const int bpp = s->bytesPerPixel();
        // Alpha is the last byte of the pixel in both formats used here: byte 3 of 4, or the only
        // byte. Rows are stepped by bytesPerRow, since they can be longer than their pixels.
        const auto alphaOf = [&](int x, int y) -> uint8_t& {
            return s->data8()[size_t(y) * size_t(s->bytesPerRow()) + size_t(x) * size_t(bpp) + size_t(bpp - 1)];
        };
        // Everything starts at 255 and the loop then clears alpha inside the rows only. Padding
        // stays at 255, so a scan that runs past the width reports wrong bounds.
        std::memset(s->data8(), 255, s->sizeInBytes());  // colour bytes and padding
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) alphaOf(x, y) = 0;
        alphaOf(1, 0) = 128;  // faint: at the threshold, not above it
        // The sides start inverted so that the first point sets all four. For (3, 700) and (900,
        // 2) this ends at left 3, top 2, width 898 and height 699.
        int left = c.width, top = c.height, right = -1, bottom = -1;
        for (const auto& [x, y] : c.points) {
            alphaOf(x, y) = 129;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
        const TavRect expected(left, top, right - left + 1, bottom - top + 1);
        EXPECT_EQ(s->contentBoundsWithMinAlpha(0.5f), expected);
        EXPECT_EQ(s->contentBoundsMultiCoreWithMinAlpha(0.5f), expected);
        s->unlock();
    }
}

TEST_F(StorageBoundsTest, TrimModesIgnoreSmallDifferences)
{
    // A grey frame one pixel wide around a red square; the frame varies by 1.
    Storage s = jar.rgba(6, 6, [](int x, int y) {
        if (x >= 2 && x <= 3 && y >= 2 && y <= 4) return Pixel{255, 0, 0, 255};
        // Red and alpha of the frame alternate by one step. Mode 2 has to treat these as the same
        // colour to get down to the red block of columns 2 to 3 and rows 2 to 4; mode 1 keeps the
        // full rect.
        return (x + y) % 2 ? Pixel{101, 100, 100, 255} : Pixel{100, 100, 100, 254};
    });
    EXPECT_EQ(s->trimContentBoundsWithMode(2), TavRect(2, 2, 2, 3));
    EXPECT_EQ(s->trimContentBoundsWithMode(1), TavRect(0, 0, 6, 6));
}

TEST_F(StorageBoundsTest, SmartBoundsFindTheBackground)
{
    Storage onWhite = jar.rgba(5, 5, [](int x, int y) { return x == 3 && y == 1 ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255}; });
    EXPECT_EQ(onWhite->smartContentBounds(), TavRect(3, 1, 1, 1));
    // The same search with a transparent surround: white covers columns 1 to 4 and rows 2 to 4, so
    // the content touches the right and bottom edges.
    Storage onClear = jar.rgba(5, 5, [](int x, int y) { return x >= 1 && y >= 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}; });
    EXPECT_EQ(onClear->smartContentBounds(), TavRect(1, 2, 4, 3));
    // Transparent white is not a transparent edge: its colour bytes do not match c = 255.
    Storage clearWhite = jar.rgba(4, 4, [](int x, int y) { return y == 0 ? Pixel{255, 255, 255, 0} : Pixel{0, 0, 0, uint8_t(x == 2 ? 255 : 0)}; });
    EXPECT_EQ(clearWhite->smartContentBounds(), TavRect(2, 1, 1, 3));
}

TEST_F(StorageBoundsTest, ColourBoundsAreDefinedForRGBA8Only)
{
    // The pixels are fully opaque, so the null answers come from the format and not from a lack of
    // content.
    Storage mono = jar.mono(3, 3, [](int, int) { return uint8_t(255); });
    EXPECT_TRUE(mono->trimContentBoundsWithMode(1).isNull());
    EXPECT_TRUE(mono->smartContentBounds().isNull());
}

TEST_F(StorageBoundsTest, CropMovesPixelsAndPadsWithZeros)
{
    Storage s = jar.rgba(2, 2, [](int x, int y) { return Pixel{uint8_t(x + 1), uint8_t(y + 1), 0, 255}; });
    // The new origin lies two pixels up and to the left, so old (0, 0) lands on (2, 2) and old (1,
    // 1) on (3, 3).
    ASSERT_TRUE(s->cropToRect(TavRect(-2, -2, 4, 4)));
    ASSERT_EQ(s->size(), TavSize(4, 4));
    const std::vector<uint8_t> bytes = bytesOf(*s);
    EXPECT_EQ(rgbaAt(bytes, 4, 2, 2), (Pixel{1, 1, 0, 255}));
    EXPECT_EQ(rgbaAt(bytes, 4, 3, 3), (Pixel{2, 2, 0, 255}));
    EXPECT_EQ(rgbaAt(bytes, 4, 1, 1), (Pixel{0, 0, 0, 0}));

    // Absurd, null and oversized rects are refused and change nothing.
    for (const TavRect bad : {TavRect(-1e7, 0, 4, 4), TavRect::null(), TavRect(0, 0, 20000, 4), TavRect(0, 0, 0, 4)})
        EXPECT_FALSE(s->cropToRect(bad));
    EXPECT_EQ(s->size(), TavSize(4, 4));
}

TEST_F(StorageBoundsTest, TrimCropsToTheContent)
{
    Storage s = jar.rgba(10, 6, [](int x, int y) { return opaqueAt(x, y, 4, 2); });
    EXPECT_TRUE(s->trim());
    EXPECT_EQ(s->size(), TavSize(1, 1));
    EXPECT_EQ(rgbaAt(bytesOf(*s), 1, 0, 0), (Pixel{9, 9, 9, 255}));
}

TEST_F(StorageBoundsTest, ClearUselessAreasClearsOutsideTheUsedPart)
{
    Storage s = jar.rgba(512, 512, [](int, int) { return Pixel{1, 2, 3, 255}; });
    // The used rect is the left 256 of 512 columns, and the texture coordinates say the same with
    // a width of 0.5. The fill was opaque everywhere, so bounds of 256 × 512 show that the right
    // half was cleared, while the coordinates stay as they were.
    s->setUntrimmedRectInPixels(TavRect(512, 0, 512, 512));
    s->setRectInPixels(TavRect(512, 0, 256, 512));
    s->setTextureCoords(TavRect(0, 0, 0.5, 1));
    s->clearUselessAreas();
    EXPECT_EQ(s->textureCoords(), TavRect(0, 0, 0.5, 1));
    EXPECT_EQ(s->contentBoundsWithMinAlpha(0), TavRect(0, 0, 256, 512));
}

TEST_F(StorageBoundsTest, CornerCacheAndOpacity)
{
    Storage s = jar.rgba(3, 2, [](int x, int y) { return Pixel{uint8_t(x * 100), uint8_t(y * 100), 0, 255}; });
    // There is no corner 5: the call returns null and does not fill the cache. The first valid
    // corner does.
    EXPECT_EQ(s->pixelAtCorner(5), nullptr);
    EXPECT_FALSE(s->areCornerPixelsValid());
    const std::array<float, 4>* bottomRight = s->pixelAtCorner(4);
    ASSERT_NE(bottomRight, nullptr);
    EXPECT_TRUE(s->areCornerPixelsValid());
    EXPECT_FLOAT_EQ((*bottomRight)[0], 200 / 255.0f);
    EXPECT_FLOAT_EQ((*bottomRight)[1], 100 / 255.0f);
    EXPECT_TRUE(s->isOpaque());
    // In a 3 × 2 storage (1, 1) is not a corner, so isOpaque cannot be answered from the corner
    // pixels alone.
    s->fillWithColorInRect(TavColor(0, 0, 0, 0.5), TavRect(1, 1, 1, 1));
    EXPECT_FALSE(s->isOpaque());
    EXPECT_FALSE(jar.make(2, 2, 5, TavColor(1, 1, 1, 0.9))->isOpaque());

    // While a tool gesture runs, a stale cache is answered as it is.
    s->setDirty(true);
    TavProcessingManager::sharedInstance().toolGestureStarted();
    s->pixelAtCorner(1);
    EXPECT_FALSE(s->areCornerPixelsValid());
    // The manager is shared, so a gesture left open would keep corner caches stale in later tests.
    TavProcessingManager::sharedInstance().toolGestureEnded();
}

}  // namespace
