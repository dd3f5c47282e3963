/*
 * Checks the operations that treat a tiled buffer as one image: reading and averaging colours,
 * filling, clearing, converting the format and finding the content bounds. The caller works in
 * document coordinates and the buffer splits the work over its tiles, so the tests place their
 * areas across the border at column 512. They also pin down the answers for points outside the
 * buffer, for areas without visible pixels and for a buffer that has no tiles.
 */
#include "TilesTestSupport.h"

#include <gtest/gtest.h>

using namespace tilestest;

TEST(WholeBuffer, ColourQueriesReadTheTileUnderThePoint)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, [](int x, int) { return x < 512 ? rgba(255, 0, 0, 255) : rgba(0, 0, 255, 255); });
    // The coordinate is cut down to pixel 511, which is red. Rounding to the nearest pixel would
    // read 512, in the blue tile.
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(511.9, 0)), TavColor(1, 0, 0, 1));
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(512, 0)), TavColor(0, 0, 1, 1));
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(-1, 0)), TavColor::clear());
    EXPECT_EQ(buffer->colorsInArea(TavRect(511, 0, 2, 1)), (QList<TavColor>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
    // Column 1024 lies outside the buffer but still gets an entry, so the list keeps one colour
    // per pixel of the area.
    EXPECT_EQ(buffer->colorsInArea(TavRect(1023, 0, 2, 1)), (QList<TavColor>{{0, 0, 1, 1}, TavColor::clear()}));
    EXPECT_TRUE(buffer->isOpaque());
}

TEST(WholeBuffer, AverageWeighsColoursByAlpha)
{
    auto pyramid = makePyramid(TavRect(0, 0, 512, 512));
    auto buffer = pyramid->bufferInLevel(1);
    // Pixel 1 has a blue value but no alpha. With weights 255 and 0 only red counts, and the
    // expected result keeps full alpha instead of the plain mean of one half.
    paint(*buffer, [](int x, int) { return x == 0 ? rgba(255, 0, 0, 255) : x == 1 ? rgba(0, 0, 255, 0) : 0; });
    EXPECT_EQ(buffer->averageColorInArea(TavRect(0, 0, 2, 1)), TavColor(1, 0, 0, 1));
    // All weights are zero here, so there is nothing to divide by and the answer is clear.
    EXPECT_EQ(buffer->averageColorInArea(TavRect(10, 0, 2, 1)), TavColor::clear());
    // The area's centre lies outside every tile, though the area reaches the red pixel.
    EXPECT_EQ(buffer->averageColorInArea(TavRect(-10, 0, 12, 1)), TavColor::clear());
    EXPECT_FALSE(buffer->isOpaque());
}

TEST(WholeBuffer, BufferWithoutTilesIsClearAndNotOpaque)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    // The block has to come before the level is prepared, otherwise the 512 x 512 rectangle would
    // get its tile.
    pyramid->setBlockAutocreateStorages(true);
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    auto buffer = pyramid->bufferInLevel(1);
    EXPECT_TRUE(buffer->allStorages().empty());
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(3, 3)), TavColor::clear());
    // With no tiles there is no transparent pixel to find, yet the buffer must not count as
    // opaque.
    EXPECT_FALSE(buffer->isOpaque());
}

TEST(WholeBuffer, FillAndClearReachEveryTile)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 1024));
    auto buffer = pyramid->bufferInLevel(1);
    buffer->fillWithColor(TavColor(0, 1, 0, 1));
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(900, 900)), TavColor(0, 1, 0, 1));
    EXPECT_EQ(tilePixel(*buffer, 900, 10), rgba(0, 255, 0, 255));
    EXPECT_TRUE(buffer->isOpaque());
    buffer->clear();
    for (const auto& tile : buffer->allStorages()) EXPECT_TRUE(tile->isEmpty());
    EXPECT_EQ(tilePixel(*buffer, 900, 10), 0u);
}

TEST(WholeBuffer, FillInRectChangesExactlyThatRectAcrossFourTiles)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 1024));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, positionColor);
    // The rect covers columns 500 to 529 and rows 490 to 529, so each of the four tiles gets a
    // different part. The unchanged points checked below lie one pixel outside each of its sides.
    buffer->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(500, 490, 30, 40));
    const uint32_t red = rgba(255, 0, 0, 255);
    for (const auto& [x, y] : {std::pair{500, 490}, {511, 511}, {512, 490}, {500, 512}, {529, 529}})
        EXPECT_EQ(tilePixel(*buffer, x, y), red) << x << "," << y;
    for (const auto& [x, y] : {std::pair{499, 500}, {530, 500}, {510, 489}, {520, 530}})
        EXPECT_EQ(tilePixel(*buffer, x, y), positionColor(x, y)) << x << "," << y;
}

TEST(WholeBuffer, ConvertToMonoChangesEveryTileAndLaterTiles)
{
    auto pyramid = makePyramid(TavRect(0, 0, 700, 512));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, [](int, int) { return rgba(10, 20, 30, 200); });
    buffer->convertToFormatWithColorAlphaOnly(1, TavColor::black(), true);
    EXPECT_EQ(buffer->format(), 1);
    for (const auto& tile : buffer->allStorages()) EXPECT_EQ(tile->format(), 1);
    // The border tile keeps the alpha inside the buffer rectangle and is clear outside it.
    const auto border = buffer->storageAtLocation(TavPoint(1, 0));
    ASSERT_TRUE(border->lockInRAMToRead());
    // The buffer is 700 wide, so tile (1, 0) holds 700 - 512 = 188 columns of it and index 187 is
    // the last one inside. At one byte per pixel the column is also the byte offset in row 0.
    EXPECT_EQ(border->data8()[187], 200);
    EXPECT_EQ(border->data8()[188], 0);
    border->unlock();
    // Growing to 1100 calls for a tile in column 2, made after the conversion. It must take the
    // buffer's present format, or the buffer would mix pixel sizes.
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1100, 512));
    EXPECT_EQ(buffer->storageAtLocation(TavPoint(2, 0))->format(), 1);
}

TEST(WholeBuffer, ContentBoundsCoverTheVisiblePixels)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    // A null rect means that no visible pixel was found. It differs from the zero rect expected at
    // the end, where the buffer's own rectangle is empty.
    EXPECT_TRUE(buffer->contentBounds().isNull());
    EXPECT_TRUE(pyramid->contentBoundsInDocumentSpace().isNull());
    // The filled area spans columns 400 to 699 and so lies in both tiles. The bounds are right
    // only if the parts found in each tile are joined in document coordinates.
    buffer->fillWithColorInRect(TavColor(0, 1, 0, 1), TavRect(400, 20, 300, 10));
    EXPECT_EQ(buffer->contentBounds(), TavRect(400, 20, 300, 10));
    EXPECT_EQ(buffer->trimContentBoundsWithMode(1), TavRect(400, 20, 300, 10));
    EXPECT_EQ(pyramid->contentBoundsInDocumentSpace(), TavRect(400, 20, 300, 10));

    pyramid->setBlockAutocreateStorages(true);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 0, 0));
    EXPECT_EQ(buffer->contentBounds(), TavRect::zero());
}
