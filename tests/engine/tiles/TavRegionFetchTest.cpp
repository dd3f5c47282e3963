/*
 * Checks how a tiled buffer gathers its tiles into one contiguous storage for an arbitrary
 * document rect, and how such a region is written back to the tiles. The fixture gives each pixel
 * a colour computed from its position, so a pixel taken from the wrong place shows up as a wrong
 * colour. RAM and texture fetches are put through similar cases: padding by edge mode, clamped
 * corners and reused destinations. The last tests load one buffer's tiles from another and run an
 * operation tile by tile over input regions larger than its output tiles.
 */
#include "TilesTestSupport.h"

#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/storage/TavAuxStorage.h"
#include "platform/TavBreadcrumbs.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tilestest;

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0, 255);

// One 1024 x 1024 layer of four tiles painted with position colours.
class RegionFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests that need pixels outside the buffer change the pyramid's rectangle after this
        // point. The painting has then already happened at the full 1024 x 1024, so old colours
        // lie beyond a shrunken edge and would show if a fetch failed to cut there.
        pyramid = makePyramid(TavRect(0, 0, 1024, 1024));
        buffer = pyramid->bufferInLevel(1);
        paint(*buffer, positionColor);
    }
    std::shared_ptr<TavMipmapBuffer> pyramid;
    std::shared_ptr<TavTiledBuffer> buffer;
};

}  // namespace

TEST_F(RegionFetch, RamFetchAssemblesTilesAndCutsToTheBuffer)
{
    // The rect asks for columns 500 to 1099, but the buffer ends at 1024, so 1024 - 500 = 524
    // columns remain. Rows 500 to 529 cross the tile border at 512, so the region is put together
    // from four tiles.
    const auto fetched = buffer->getRAMStorageWithRect(TavRect(500, 500, 600, 30));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->size(), TavSize(524, 30));
    EXPECT_EQ(fetched->name(), "RAM Storage");
    EXPECT_FALSE(fetched->plainColor());
    // Region pixel (11, 11) is document (511, 511), the last pixel of tile (0, 0), and (12, 12) is
    // the first pixel of tile (1, 1). An error of one at the seam would fail one of the two.
    for (const auto& [x, y] : {std::pair{0, 0}, {11, 11}, {12, 12}, {523, 29}})
        EXPECT_EQ(pixelOf(*fetched, x, y), positionColor(500 + x, 500 + y)) << x << "," << y;
    fetched->cleanup();
    // A rect that misses the buffer gives null here, so callers must check the result. The edge
    // mode variant returns a clear storage of the requested size instead.
    EXPECT_EQ(buffer->getRAMStorageWithRect(TavRect(2000, 0, 10, 10)), nullptr);
}

TEST(RegionFetchLevels, RamFetchAtLevel3HasTheLevelsPixelSize)
{
    auto pyramid = makePyramid(TavRect(0, 0, 4096, 4096), 3);
    // The rect is in document units while the result is in pixels of the level. Each level halves
    // the one before it, so level 3 holds 4096 / 4 = 1024 pixels a side.
    const auto fetched = pyramid->bufferInLevel(3)->getRAMStorageWithRect(TavRect(0, 0, 4096, 4096));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->size(), TavSize(1024, 1024));
    fetched->cleanup();
}

TEST_F(RegionFetch, WriteBackLocksWholeTilesForWritingOnly)
{
    const auto region = buffer->getRAMStorageWithRect(TavRect(0, 0, 1024, 700));
    ASSERT_TRUE(region);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1024; ++x) std::memcpy(region->data8() + y * region->bytesPerRow() + x * 4, &kRed, 4);

    // Tile (0, 0) is covered whole: its swap file is never read, so losing it goes unnoticed.
    // Tile (0, 1) is covered in part: its old pixels must be read.
    const auto whole = buffer->storageAtLocation(TavPoint(0, 0));
    // This tile spans rows 512 to 1023 and the region stops at row 700, so only its first 188 rows
    // are replaced.
    const auto part = buffer->storageAtLocation(TavPoint(0, 1));
    // Both tiles must have a swap file at this point, otherwise removing one would prove nothing
    // about what the write-back reads.
    ASSERT_TRUE(whole->swap());
    ASSERT_TRUE(part->swap());
    QFile::remove(whole->swapPath());
    QStringList lines;
    // The observer holds a reference to the local list, so it has to be replaced before the test
    // returns. It is set just around the write-back, which keeps messages from the fetch and the
    // cleanup out of the list.
    TavBreadcrumbs::setObserver([&lines](const QString& l) { lines << l; });
    buffer->applyRAMStorageWithRect(*region, TavRect(0, 0, 1024, 700));
    TavBreadcrumbs::setObserver({});
    region->cleanup();

    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(whole->dirty());
    // Row 699 is the last one the region covers and row 700 the first it leaves alone. Both lie in
    // tile (0, 1), so the pair shows new and old pixels merged within one tile.
    EXPECT_EQ(tilePixel(*buffer, 100, 699), kRed);
    EXPECT_EQ(tilePixel(*buffer, 100, 700), positionColor(100, 700));
}

TEST_F(RegionFetch, WriteBackOverWholeTilesTellsClearTilesFromPaintedOnes)
{
    // Rows 0 … 511 transparent, then red: tile (0, 0) is written clear, tile (0, 1) red.
    const auto region = buffer->getRAMStorageWithRect(TavRect(0, 0, 512, 1024));
    ASSERT_TRUE(region);
    std::memset(region->data8(), 0, size_t(region->bytesPerRow()) * 512);
    for (int y = 512; y < 1024; ++y)
        for (int x = 0; x < 512; ++x) std::memcpy(region->data8() + y * region->bytesPerRow() + x * 4, &kRed, 4);
    buffer->applyRAMStorageWithRect(*region, TavRect(0, 0, 512, 1024));
    region->cleanup();

    const auto clear = buffer->storageAtLocation(TavPoint(0, 0));
    const auto painted = buffer->storageAtLocation(TavPoint(0, 1));
    EXPECT_TRUE(clear->isEmpty());
    // The tile is red throughout, yet it keeps its pixels and reports no plain colour. Only the
    // fully transparent tile above is recognised as a special case.
    EXPECT_FALSE(painted->plainColor());
    EXPECT_TRUE(painted->dirty());
    EXPECT_EQ(tilePixel(*buffer, 7, 100), 0u);
    EXPECT_EQ(tilePixel(*buffer, 511, 1023), kRed);
    EXPECT_EQ(tilePixel(*buffer, 512, 1023), positionColor(512, 1023));
}

TEST_F(RegionFetch, EdgeModesPadOutsideTheBuffer)
{
    // The buffer shrinks to one tile, so a fetch 532 wide from column -10 has ten padded columns
    // on each side: region columns 0 to 9 and 522 to 531.
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    struct Case {
        int64_t mode;
        uint32_t left;   // expected at column 0 of row 7
    };
    // The expected values tell the modes apart: 1 pads with transparency, 2 and 3 repeat the
    // nearest edge pixel, and 4 pads with opaque black. Mode 3 differs in the texture fetch, which
    // leaves the padding clear.
    for (const Case c : {Case{1, 0}, Case{2, positionColor(0, 7)}, Case{3, positionColor(0, 7)}, Case{4, rgba(0, 0, 0, 255)}}) {
        const auto fetched = buffer->getRAMStorageWithRectEdgeMode(TavRect(-10, 0, 532, 512), c.mode);
        EXPECT_EQ(fetched->name(), "RAM buffer");
        EXPECT_EQ(fetched->size(), TavSize(532, 512));
        // The texture coordinates mark the part of the storage that the buffer really covers, as
        // fractions of its size: it starts 10 pixels in and is 512 of 532 pixels wide.
        EXPECT_EQ(fetched->textureCoords(), TavRect(10.0 / 532, 0, 512.0 / 532, 1));
        EXPECT_EQ(pixelOf(*fetched, 0, 7), c.left) << c.mode;
        EXPECT_EQ(pixelOf(*fetched, 9, 7), c.left) << c.mode;
        EXPECT_EQ(pixelOf(*fetched, 10, 7), positionColor(0, 7)) << c.mode;
        EXPECT_EQ(pixelOf(*fetched, 531, 7), c.mode == 1 || c.mode == 4 ? c.left : positionColor(511, 7)) << c.mode;
        fetched->cleanup();
    }
}

TEST_F(RegionFetch, ClampedCornersTakeTheCornerPixels)
{
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    const auto fetched = buffer->getRAMStorageWithRectEdgeMode(TavRect(-4, -4, 520, 520), 2);
    EXPECT_EQ(pixelOf(*fetched, 0, 0), positionColor(0, 0));
    EXPECT_EQ(pixelOf(*fetched, 519, 0), positionColor(511, 0));
    EXPECT_EQ(pixelOf(*fetched, 0, 519), positionColor(0, 511));
    EXPECT_EQ(pixelOf(*fetched, 519, 519), positionColor(511, 511));
    // Region pixel (2, 300) is document (-2, 296). Only the column is out of range, so it is
    // clamped to 0 and the row stays 296.
    EXPECT_EQ(pixelOf(*fetched, 2, 300), positionColor(0, 296));
    fetched->cleanup();
}

// New RAM storages start zeroed, and a rect that misses the buffer has no border to replicate.
TEST_F(RegionFetch, UncoveredPartsAndMissedRectsAreClear)
{
    const auto missed = buffer->getRAMStorageWithRectEdgeMode(TavRect(3000, 3000, 64, 32), 2);
    ASSERT_TRUE(missed->data8());
    EXPECT_EQ(missed->size(), TavSize(64, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(pixelOf(*missed, x, y), 0u);
    missed->cleanup();

    // The block must be set before the rectangle grows. Document columns 1024 to 1535 then belong
    // to the buffer but have no tiles, so the fetch keeps its full width of 536 and leaves
    // everything from region column 24 on at zero.
    pyramid->setBlockAutocreateStorages(true);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1536, 1024));
    const auto fetched = buffer->getRAMStorageWithRect(TavRect(1000, 0, 536, 8));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(pixelOf(*fetched, 23, 0), positionColor(1023, 0));
    EXPECT_EQ(pixelOf(*fetched, 24, 0), 0u);
    EXPECT_EQ(pixelOf(*fetched, 535, 7), 0u);
    fetched->cleanup();
}

TEST_F(RegionFetch, EmptyTilesClearAReusedDestination)
{
    buffer->storageAtLocation(TavPoint(1, 0))->fillWithColor(TavColor::clear());
    const auto destination = TavStorage2::createWithSizeColorFormat(TavSize(1024, 8), std::nullopt, 5);
    destination->allocRAM();
    // The filler makes stale bytes visible. If the fetch merely skipped the empty tile (1, 0),
    // columns 512 to 1023 would still read 0x7F instead of zero.
    std::memset(destination->data8(), 0x7F, destination->sizeInBytes());
    EXPECT_EQ(buffer->getRAMStorageWithRectDestStorage(TavRect(0, 0, 1024, 8), destination), destination);
    EXPECT_EQ(pixelOf(*destination, 511, 3), positionColor(511, 3));
    EXPECT_EQ(pixelOf(*destination, 512, 3), 0u);
    EXPECT_EQ(pixelOf(*destination, 1023, 7), 0u);
    destination->cleanup();
}

// Tiles whose pixels sit only in their textures are read straight into the region; a tile held
// in RAM gives its RAM pixels, which are newer than its texture.
TEST_F(RegionFetch, TexturesAndTilesHeldInRAMGiveTheirPixels)
{
    const auto held = buffer->storageAtLocation(TavPoint(1, 1));
    ASSERT_TRUE(held->lockInRAMToReadAndWrite());
    std::memcpy(held->data8() + 3 * held->bytesPerRow() + 5 * 4, &kRed, 4);   // document (517, 515)
    // The rect covers columns 301 to 731 and rows 299 to 717, so it takes an uneven piece of all
    // four tiles. The red pixel lands at region (216, 216).
    const TavRect rect(301, 299, 431, 419);
    const auto fetched = buffer->getRAMStorageWithRect(rect);
    // Both fetches run while the tile is still locked, since its changed pixel is to be found in
    // RAM. The rect lies inside the buffer, so mode 1 has nothing to pad and both results must be
    // equal.
    const auto padded = buffer->getRAMStorageWithRectEdgeMode(rect, 1);
    held->unlock();
    for (const auto& region : {fetched, padded}) {
        ASSERT_TRUE(region);
        for (int y = 0; y < 419; ++y)
            for (int x = 0; x < 431; ++x) {
                const int dx = 301 + x, dy = 299 + y;
                ASSERT_EQ(pixelOf(*region, x, y), dx == 517 && dy == 515 ? kRed : positionColor(dx, dy)) << x << "," << y;
            }
        region->cleanup();
    }
}

// One-byte pixels in rows padded to four bytes: each row lands at its own padded start.
TEST(RegionFetchFormats, OneComponentRegionsOfOddWidth)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    // The format is set before the level is prepared, so that the tiles filled below hold one byte
    // per pixel.
    pyramid->setFormat(1);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1024, 1024));
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    const auto buffer = pyramid->bufferInLevel(1);
    // The sum wraps at 256: at (507, 509) it is 1521 + 2545 = 4066, stored as 226. A step right
    // adds 3 and a step down adds 5, so swapped or shifted pixels do not match.
    const auto value = [](int x, int y) { return uint8_t(x * 3 + y * 5); };
    for (const auto& tile : buffer->allStorages()) {
        const TavRect u = tile->untrimmedRectInDocumentSpace();
        ASSERT_TRUE(tile->lockInRAMToWrite());
        for (int y = 0; y < tile->height(); ++y)
            for (int x = 0; x < tile->width(); ++x)
                tile->data8()[y * tile->bytesPerRow() + x] = value(int(u.origin.x) + x, int(u.origin.y) + y);
        tile->unlock();
    }
    // Columns 507 to 515 and rows 509 to 515 cross the tile border at 512 both ways. Nine one-byte
    // pixels are padded to a row of 12 bytes, so neither side's stride can be derived from the
    // width alone.
    const auto fetched = buffer->getRAMStorageWithRect(TavRect(507, 509, 9, 7));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->bytesPerRow(), 12);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(fetched->data8()[y * 12 + x], value(507 + x, 509 + y)) << x << "," << y;
    fetched->cleanup();
}

TEST_F(RegionFetch, FillStorageFollowsTheLatestColour)
{
    const auto fill = buffer->getFillVRAMStorageWithColorWithFormat(TavColor::clear(), 5);
    EXPECT_EQ(fill->name(), "Fill storage");
    // A request for another colour returns the same storage, recoloured. Whoever still holds it
    // from an earlier call sees the new colour too, so it must be used before the next request in
    // that format.
    EXPECT_EQ(buffer->getFillVRAMStorageWithColorWithFormat(TavColor::black(), 5), fill);
    EXPECT_EQ(fill->plainColor(), TavColor::black());
    EXPECT_EQ(buffer->getFillVRAMStorageWithColorWithFormat(TavColor::clear(), 5), fill);
    ASSERT_TRUE(fill->lockInRAMToRead());
    EXPECT_EQ(pixelOf(*fill, 0, 0), 0u);
    fill->unlock();
    EXPECT_NE(buffer->getFillVRAMStorageWithColorWithFormat(TavColor::clear(), 1), fill);

    const auto column = buffer->getEdgeVerticalStorageWithHeightWithFormat(532, 5);
    EXPECT_EQ(column->size(), TavSize(1, 532));
    EXPECT_EQ(column->name(), "Edge Vert storage");
    EXPECT_EQ(buffer->getEdgeVerticalStorageWithHeightWithFormat(532, 5), column);
    // An edge storage is handed out again for the same length and format, but a different length
    // gives a different storage, unlike the fill storage, which has no size to ask for.
    EXPECT_NE(buffer->getEdgeVerticalStorageWithHeightWithFormat(533, 5), column);
    EXPECT_EQ(buffer->getEdgeHorizontalStorageWithWidthWithFormat(40, 5)->size(), TavSize(40, 1));
}

// Modes 1, 4 and 1 in turn also show the fill storage following the latest colour.
TEST_F(RegionFetch, VramFetchPadsByEdgeMode)
{
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    const uint32_t black = rgba(0, 0, 0, 255);
    struct Case {
        int64_t mode;
        uint32_t left, right;   // at columns 0-9 and 522-531 of row 7
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, positionColor(0, 7), positionColor(511, 7)}, Case{3, 0, 0},
                         Case{4, black, black}, Case{1, 0, 0}}) {
        const auto fetched = buffer->getVRAMStorageWithRectDestStorageEdgeMode(TavRect(-10, 0, 532, 512), nullptr, c.mode);
        EXPECT_EQ(fetched->name(), "VRAM buffer");
        EXPECT_EQ(fetched->textureCoords(), TavRect(10.0 / 532, 0, 512.0 / 532, 1));
        // The result is a texture storage, so its pixels have to be locked into RAM before they
        // can be compared, and unlocked again before the cleanup.
        ASSERT_TRUE(fetched->lockInRAMToRead());
        for (int x : {0, 9}) EXPECT_EQ(pixelOf(*fetched, x, 7), c.left) << c.mode << " " << x;
        for (int x : {522, 531}) EXPECT_EQ(pixelOf(*fetched, x, 7), c.right) << c.mode << " " << x;
        EXPECT_EQ(pixelOf(*fetched, 10, 7), positionColor(0, 7)) << c.mode;
        EXPECT_EQ(pixelOf(*fetched, 521, 300), positionColor(511, 300)) << c.mode;
        fetched->unlock();
        fetched->cleanup();
    }
}

TEST_F(RegionFetch, VramClampedCornersTakeTheCornerPixels)
{
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    const auto fetched = buffer->getVRAMStorageWithRectDestStorageEdgeMode(TavRect(-4, -4, 520, 520), nullptr, 2);
    ASSERT_TRUE(fetched->lockInRAMToRead());
    EXPECT_EQ(pixelOf(*fetched, 0, 0), positionColor(0, 0));
    EXPECT_EQ(pixelOf(*fetched, 519, 0), positionColor(511, 0));
    EXPECT_EQ(pixelOf(*fetched, 0, 519), positionColor(0, 511));
    EXPECT_EQ(pixelOf(*fetched, 519, 519), positionColor(511, 511));
    EXPECT_EQ(pixelOf(*fetched, 2, 300), positionColor(0, 296));
    fetched->unlock();
    fetched->cleanup();
}

TEST_F(RegionFetch, VramFetchClearsAReusedDestinationOverEmptyTiles)
{
    buffer->storageAtLocation(TavPoint(1, 0))->fillWithColor(TavColor::clear());
    // Green stands in for leftover content: a fetch that drew only the tiles with pixels would
    // leave it visible from column 512 on.
    const auto destination = TavStorage2::createWithSizeColorFormat(TavSize(1024, 8), TavColor(0, 1, 0, 1), 5);
    destination->setLevel(1);
    destination->allocVRAM();
    EXPECT_EQ(buffer->getVRAMStorageWithRectDestStorageEdgeMode(TavRect(0, 0, 1024, 8), destination, 1), destination);
    ASSERT_TRUE(destination->lockInRAMToRead());
    EXPECT_EQ(pixelOf(*destination, 511, 3), positionColor(511, 3));
    EXPECT_EQ(pixelOf(*destination, 512, 3), 0u);
    destination->unlock();
    destination->cleanup();
}

TEST_F(RegionFetch, LoadTilesRewritesTheGridFromAnotherBuffer)
{
    // The source's tiles were painted in full before this cut. Column 600 therefore tests that old
    // pixels past the rectangle are not carried over, while the green fill below exposes any
    // target pixel that was never rewritten.
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 600, 600));
    auto target = makePyramid(TavRect(0, 0, 1024, 1024));
    auto tiles = target->bufferInLevel(1);
    tiles->fillWithColor(TavColor(0, 1, 0, 1));
    tiles->loadTilesFromTiledBufferPack(*buffer, false);
    EXPECT_EQ(tilePixel(*tiles, 599, 5), positionColor(599, 5));
    EXPECT_EQ(tilePixel(*tiles, 5, 599), positionColor(5, 599));
    EXPECT_EQ(tilePixel(*tiles, 600, 5), 0u);
    EXPECT_EQ(tilePixel(*tiles, 900, 900), 0u);
}

namespace {
// Copies its input, asking for 8 more pixels on each side, and records the region sizes.
class GrowingCopy : public TavPassthroughOperation {
public:
    // A negative inset enlarges the rect, so a 512 x 512 output tile asks for 512 + 8 + 8 = 528
    // pixels a side.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int) const override { return rect.insetBy(-8, -8); }
    void process() override
    {
        inputSizes.push_back(inputStorage1()->size());
        TavPassthroughOperation::process();
    }
    std::vector<TavSize> inputSizes;

protected:
    // The constructor is protected, so createOperation in the base class needs this friendship to
    // build the object.
    friend class TavOperation2;
    GrowingCopy() = default;
};
}  // namespace

TEST_F(RegionFetch, ApplyOperationFetchesGrownRegionsAndWritesEveryTile)
{
    auto operation = TavOperation2::createOperation<GrowingCopy>();
    operation->setParameterForName(1, "inputAlpha");
    auto target = makePyramid(TavRect(0, 0, 1024, 1024));
    auto output = target->bufferInLevel(1);
    EXPECT_EQ(TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*operation, *buffer, nullptr, *output, 1), output);
    // The operation runs once for each of the four output tiles. All inputs are 528 x 528 even
    // though every tile touches the buffer's border, because the edge mode pads the region instead
    // of cutting it.
    EXPECT_EQ(operation->inputSizes, std::vector<TavSize>(4, TavSize(528, 528)));
    // The operation must not keep hold of the last input region once the run is over.
    EXPECT_EQ(operation->inputStorage1(), nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, {511, 512}, {700, 300}, {1023, 1023}})
        EXPECT_EQ(tilePixel(*output, x, y), positionColor(x, y)) << x << "," << y;
}
