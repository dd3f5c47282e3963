/*
 * Checks the grid behind a tiled buffer: how tile locations become keys, when tiles are created,
 * trimmed and deleted, and which tiles a rect query finds. Changing the pyramid's rectangle does
 * not touch the tiles at once; the next geometry query on a tile brings the grid up to date.
 * Several tests therefore compare the tile count before and after such a query. Automatic creation
 * can also be blocked on the pyramid, which holds back new tiles until the block is lifted.
 */
#include "TilesTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace tilestest;

TEST(TiledBufferGrid, KeysAndTextKeys)
{
    // The numeric key is row * 100000 + column, here 2 * 100000 + 3. It is not unique for far
    // columns: (100000, 0) gives the same key as (0, 1), which the rect query test below relies
    // on.
    EXPECT_EQ(TavTiledBuffer::storageNumericKeyAtTileLocation(TavPoint(3, 2)), 200003);
    EXPECT_EQ(TavTiledBuffer::storageNumericKeyAtTileLocation(TavPoint(-1, 0)), -1);
    EXPECT_EQ(TavTiledBuffer::storageKeyAtTileLocation(TavPoint(-1, 4)), "-1_4");
}

TEST(TiledBufferGrid, TilesAreMadeOnlyWhereTheyMeetTheBufferRectangle)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    EXPECT_EQ(buffer->allStorages().size(), 2u);
    // Column 2 only touches the rectangle's edge: its trimmed rect has no width.
    EXPECT_FALSE(buffer->containsLocation(TavPoint(2, 0)));
    EXPECT_EQ(buffer->storageAtLocation(TavPoint(2, 0)), nullptr);
    // Passing false only looks a tile up and never makes one, so this also shows that the tile
    // existed already.
    EXPECT_EQ(buffer->storageAtLocationCreate(TavPoint(1, 0), false), buffer->storageAtLocation(TavPoint(1, 0)));
    EXPECT_EQ(buffer->storageAtPoint(TavPoint(600, 5))->location(), TavPoint(1, 0));
    // The rect ends exactly where tile (1, 0) begins. Sharing an edge does not count as meeting,
    // so only one tile is returned.
    EXPECT_EQ(buffer->storagesInRect(TavRect(0, 0, 512, 512)).size(), 1u);
    EXPECT_EQ(buffer->description(), "TiledBuffer name: '' level: '1' grid: {{0, 0}, {2, 1}} storages: 2");

    // A detached buffer makes nothing.
    auto detached = TavTiledBuffer::create();
    EXPECT_EQ(detached->storageAtLocation(TavPoint(0, 0)), nullptr);
    EXPECT_EQ(detached->gridRect(), TavRect::zero());
}

TEST(TiledBufferGrid, BlockedAutoCreationWaitsAndCopiesStillMakeTheirTiles)
{
    auto pyramid = makePyramid(TavRect(0, 0, 512, 512));
    auto buffer = pyramid->bufferInLevel(1);
    pyramid->setBlockAutocreateStorages(true);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1024, 512));
    EXPECT_EQ(buffer->storageAtLocation(TavPoint(1, 0)), nullptr);
    // The lazy update's creation step waits for the block to be lifted.
    EXPECT_EQ(buffer->allStorages()[0]->rectInDocumentSpace(), TavRect(0, 0, 512, 512));
    EXPECT_EQ(buffer->allStorages().size(), 1u);

    auto source = makePyramid(TavRect(0, 0, 1024, 512));
    paint(*source->bufferInLevel(1), positionColor);
    buffer->copyTilesFromTiledBuffer(*source->bufferInLevel(1));
    // The copy makes the tile it lacks in spite of the block, and the block must still be in force
    // for the caller afterwards.
    EXPECT_TRUE(pyramid->blockAutocreateStorages());
    EXPECT_EQ(buffer->allStorages().size(), 2u);
    EXPECT_EQ(tilePixel(*buffer, 900, 100), positionColor(900, 100));

    pyramid->setBlockAutocreateStorages(false);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1536, 512));
    // The result is not needed. Asking a tile for its texture coordinates is a geometry query,
    // which runs the pending update and creates the tile for columns 1024 to 1535.
    buffer->allStorages()[0]->textureCoords();
    EXPECT_EQ(buffer->allStorages().size(), 3u);
}

TEST(TiledBufferGrid, ShrinkingTheRectangleDeletesAndClearsAtTheNextGeometryQuery)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 1024));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, positionColor);
    const auto kept = buffer->storageAtLocation(TavPoint(0, 0));
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 300, 200));
    EXPECT_EQ(buffer->allStorages().size(), 4u);   // nothing happens before a query
    // This query triggers the update: the three tiles outside 300 x 200 are dropped, and the kept
    // tile is trimmed and its pixels beyond the new edge are cleared.
    EXPECT_EQ(kept->rectInDocumentSpace(), TavRect(0, 0, 300, 200));
    EXPECT_EQ(buffer->allStorages().size(), 1u);
    EXPECT_EQ(kept->textureCoords(), TavRect(0, 0, 300.0 / 512, 200.0 / 512));
    EXPECT_EQ(tilePixel(*buffer, 299, 199), positionColor(299, 199));
    EXPECT_EQ(tilePixel(*buffer, 300, 0), 0u);
    EXPECT_EQ(tilePixel(*buffer, 0, 200), 0u);
}

TEST(TiledBufferGrid, DetachedCopyKeepsTilesAndTakesTheCopyName)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    buffer->setName("Layer");
    paint(*buffer, positionColor);
    auto copy = TavTiledBuffer::createWithTiledBuffer(*buffer);
    EXPECT_EQ(copy->name(), "Layercpy");
    EXPECT_EQ(copy->level(), 1);
    EXPECT_EQ(copy->mipmapBuffer(), nullptr);
    ASSERT_EQ(copy->allStorages().size(), 2u);
    // The copy has no pyramid to create tiles from, so the lookup is made without creation. The
    // tile still knows its place in the document.
    EXPECT_EQ(copy->storageAtLocationCreate(TavPoint(1, 0), false)->untrimmedRectInDocumentSpace(),
              TavRect(512, 0, 512, 512));
    EXPECT_EQ(tilePixel(*copy, 1000, 500), positionColor(1000, 500));

    buffer->setLevel(2);
    EXPECT_EQ(buffer->allStorages()[0]->level(), 2);
    // A tile keeps its pixel size, so at level 2 each one spans twice the document length: 512 * 2
    // = 1024.
    EXPECT_EQ(buffer->tileSizeInDocumentSpace(), 1024);
}

TEST(TiledBufferGrid, RectQueriesFindExactlyTheTilesTheRectMeets)
{
    // A grid shifted off the origin, trimmed on the right and bottom, over two levels.
    auto pyramid = makePyramid(TavRect(-300, -200, 1700, 1300), 2);
    // The grid starts at the offset, so at level 1 the first tile borders lie at x = -300 + 512 =
    // 212 and y = -200 + 512 = 312. The cases below are placed around that corner and around the
    // trimmed end at (1400, 1100).
    pyramid->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(-300, -200));
    // The aliasing case begins at column 51200000 / 512 = 100000 of level 1, whose key in row 0
    // equals that of tile (0, 1). A query that trusted the key alone would return that tile
    // wrongly.
    const TavRect cases[] = {
        TavRect(0, 0, 10, 10),           // inside one tile
        TavRect(212, 312, 0, 0),         // a point on a tile corner meets nothing
        TavRect(100, 100, 0, 0),         // a point inside a tile
        TavRect(212, 0, 0, 50),          // a line along a tile edge
        TavRect(212, 312, 1, 1),         // just past a corner
        TavRect(700, 700, -500, -600),   // negative size
        TavRect(1390, 1090, 500, 500),   // past the trimmed edge
        TavRect(-300, -200, 1700, 1300), // the whole buffer
        TavRect(1e12, 0, 1, 1),          // far away
        TavRect(51200000 - 300, 0, 600, 10),  // locations whose keys alias the first columns
        TavRect::infinite(),
        TavRect::null(),
    };
    for (int32_t level = 1; level <= 2; ++level) {
        auto buffer = pyramid->bufferInLevel(level);
        ASSERT_GT(buffer->allStorages().size(), 1u);
        for (const TavRect& rect : cases) {
            // The expected set comes from testing every tile's trimmed rect directly, so the
            // faster query is held to the plain definition of meeting.
            std::set<TavStorage2*> expected;
            for (const auto& tile : buffer->allStorages())
                if (TavTiledBuffer::rectsMeet(tile->rectInDocumentSpace(), rect)) expected.insert(tile.get());
            std::set<TavStorage2*> found;
            // The insertion reports false for a tile already in the set, so a tile returned twice
            // fails here even though the sets would compare equal.
            for (const auto& tile : buffer->storagesInRect(rect)) EXPECT_TRUE(found.insert(tile.get()).second);
            EXPECT_EQ(found, expected) << "level " << level << " rect " << rect.origin.x << "," << rect.origin.y << " "
                                       << rect.size.width << "x" << rect.size.height;

            // All flags are reset first, so that afterwards exactly the tiles in the expected set
            // may be dirty. Marking and querying must agree on which tiles a rect meets.
            for (const auto& tile : buffer->allStorages()) tile->setDirty(false);
            buffer->dirtenStoragesInRect(rect);
            for (const auto& tile : buffer->allStorages()) EXPECT_EQ(tile->dirty(), expected.count(tile.get()) == 1);
        }
    }
}
