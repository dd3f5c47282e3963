#include "TilesTestSupport.h"

#include <gtest/gtest.h>

using namespace tilestest;

TEST(WholeBuffer, ColourQueriesReadTheTileUnderThePoint)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, [](int x, int) { return x < 512 ? rgba(255, 0, 0, 255) : rgba(0, 0, 255, 255); });
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(511.9, 0)), TavColor(1, 0, 0, 1));
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(512, 0)), TavColor(0, 0, 1, 1));
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(-1, 0)), TavColor::clear());
    EXPECT_EQ(buffer->colorsInArea(TavRect(511, 0, 2, 1)), (QList<TavColor>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(buffer->colorsInArea(TavRect(1023, 0, 2, 1)), (QList<TavColor>{{0, 0, 1, 1}, TavColor::clear()}));
    EXPECT_TRUE(buffer->isOpaque());
}

TEST(WholeBuffer, AverageWeighsColoursByAlpha)
{
    auto pyramid = makePyramid(TavRect(0, 0, 512, 512));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, [](int x, int) { return x == 0 ? rgba(255, 0, 0, 255) : x == 1 ? rgba(0, 0, 255, 0) : 0; });
    EXPECT_EQ(buffer->averageColorInArea(TavRect(0, 0, 2, 1)), TavColor(1, 0, 0, 1));
    EXPECT_EQ(buffer->averageColorInArea(TavRect(10, 0, 2, 1)), TavColor::clear());
    // The area's centre lies outside every tile, though the area reaches the red pixel.
    EXPECT_EQ(buffer->averageColorInArea(TavRect(-10, 0, 12, 1)), TavColor::clear());
    EXPECT_FALSE(buffer->isOpaque());
}

TEST(WholeBuffer, BufferWithoutTilesIsClearAndNotOpaque)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 512, 512));
    pyramid->setBlockAutocreateStorages(true);
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    auto buffer = pyramid->bufferInLevel(1);
    EXPECT_TRUE(buffer->allStorages().empty());
    EXPECT_EQ(buffer->colorAtLocation(TavPoint(3, 3)), TavColor::clear());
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
