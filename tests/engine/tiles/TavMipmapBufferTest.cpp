/*
 * Checks a pyramid of tiled buffers in which tiles keep 512 pixels a side while the document area
 * they cover doubles with each level above 1. The first tests cover pure geometry: tile
 * rectangles, grids, rounding and neighbour locations. The rest prepare levels and follow how
 * rectangles, colours, names and dirty or visible marks pass from the pyramid to its buffers and
 * on to their tiles. Observer and document controller are process-wide, so tests that install one
 * take it out again.
 */
#include "TilesTestSupport.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavBreadcrumbs.h"

#include <gtest/gtest.h>

using namespace tilestest;

namespace {

// Stands in for the active document: it has no image or notification centre and reports one fixed
// visible rectangle, which updateTilesVisibility reads through the shared controller.
class FixedVisibleRect : public TavDocumentControllerInterface {
public:
    explicit FixedVisibleRect(TavRect r) : m_rect(r) {}
    std::shared_ptr<TavImage3> activeImage() const override { return nullptr; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    TavRect activeDocumentVisibleRect() const override { return m_rect; }

private:
    TavRect m_rect;
};

// The level must have been prepared, since bufferInLevel gives null for one that does not exist.
size_t tileCount(TavMipmapBuffer& pyramid, int level) { return pyramid.bufferInLevel(level)->allStorages().size(); }

}  // namespace

TEST(MipmapGeometry, TileRectsAndTextureCoordsAtLevel3)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 5000, 3000));
    EXPECT_EQ(pyramid->tileSizeForLevel(0), 512);
    // Level n covers 512 * 2^(n - 1) document units, so level 3 gives 2048. Level 0 is treated as
    // level 1.
    EXPECT_EQ(pyramid->tileSizeForLevel(3), 2048);
    // 5000 / 2048 = 2.44 and 3000 / 2048 = 1.46, rounded up to 3 columns and 2 rows.
    EXPECT_EQ(pyramid->gridRectForRectLevel(pyramid->rectInDocumentSpace(), 3), TavRect(0, 0, 3, 2));
    const TavPoint at(2, 1);
    EXPECT_EQ(pyramid->untrimmedTileRectAtLocationInLevel(at, 3), TavRect(4096, 2048, 2048, 2048));
    // Trimming cuts the tile at the document edge: 5000 - 4096 = 904 and 3000 - 2048 = 952.
    EXPECT_EQ(pyramid->trimmedTileRectAtLocationInLevel(at, 3), TavRect(4096, 2048, 904, 952));
    // The used part of the tile, 904 / 2048 and 952 / 2048. Both are exact in binary, so plain
    // equality works.
    EXPECT_EQ(pyramid->textureCoordsAtLocationInLevel(at, 3), TavRect(0, 0, 0.44140625, 0.46484375));
    // Column 3 would start at 6144, beyond the document's right edge at 5000.
    EXPECT_TRUE(pyramid->trimmedTileRectAtLocationInLevel(TavPoint(3, 0), 3).isNull());

    // The grid origin moves every tile; the grid counts the columns the rect reaches.
    pyramid->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(-100, 0));
    // Column 1 starts at 512 - 100 = 412.
    EXPECT_EQ(pyramid->untrimmedTileRectAtLocationInLevel(TavPoint(1, 0), 1), TavRect(412, 0, 512, 512));
    EXPECT_EQ(pyramid->gridRectForRectLevel(TavRect(0, 0, 10, 10), 1), TavRect(0, 0, 1, 1));
    EXPECT_TRUE(pyramid->gridRectForRectLevel(TavRect(6000, 0, 10, 10), 1).isNull());
    // Measured from the grid origin, x reaches 1000 + 100 = 1100, which needs a third column.
    // Locations come row by row, left to right.
    const QList<TavPoint> rows = pyramid->storageLocationsInRectLevel(TavRect(0, 0, 1000, 600), 1);
    EXPECT_EQ(rows, (QList<TavPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(MipmapGeometry, PixelConversionsRoundHalvesAwayFromZero)
{
    struct Case {
        TavRect in;
        int level;
        TavRect pixels;
    };
    // Level 3 divides by 4: 1 / 4 = 0.25 gives 0 for an origin but at least 1 for a size, while 2
    // / 4 = 0.5 gives 1 and 6 / 4 = 1.5 gives 2. Level 1 changes nothing.
    for (const Case& c : {Case{{1, 1, 1, 1}, 3, {0, 0, 1, 1}}, Case{{2, 2, 6, 6}, 3, {1, 1, 2, 2}},
                          Case{{-2, -6, 8, 8}, 2, {-1, -3, 4, 4}}, Case{{3, 3, 5, 5}, 1, {3, 3, 5, 5}}})
        EXPECT_EQ(TavMipmapBuffer::rectInPixelsForRectInLevel(c.in, c.level), c.pixels) << c.level;
    // The way back multiplies by 4; the width 0.1 * 4 = 0.4 becomes 1, not 0.
    EXPECT_EQ(TavMipmapBuffer::rectForRectInPixelsInLevel(TavRect(1, 1, 0.1, 2), 3), TavRect(4, 4, 1, 8));
    // The size conversion keeps no minimum of one pixel.
    EXPECT_EQ(TavMipmapBuffer::sizeInPixelsForSizeInLevel(TavSize(1, 6), 3), TavSize(0, 2));
}

TEST(MipmapBuffer, PrepareMakesTheTilesOfEveryLevel)
{
    auto pyramid = makePyramid(TavRect(0, 0, 3000, 2000), 4);
    EXPECT_EQ(pyramid->levels(), 4);
    // 3000 x 2000 needs 6 x 4 tiles of 512, then 3 x 2 of 1024, 2 x 1 of 2048 and a single one of
    // 4096.
    EXPECT_EQ(tileCount(*pyramid, 1), 24u);
    EXPECT_EQ(tileCount(*pyramid, 2), 6u);
    EXPECT_EQ(tileCount(*pyramid, 3), 2u);
    EXPECT_EQ(tileCount(*pyramid, 4), 1u);
    // Level 0 is another name for level 1 and gives the same buffer, while a level past the last
    // gives null.
    EXPECT_EQ(pyramid->bufferInLevel(0), pyramid->bufferInLevel(1));
    EXPECT_EQ(pyramid->bufferInLevel(5), nullptr);
    EXPECT_EQ(pyramid->bufferInLevel(3)->gridRect(), TavRect(0, 0, 2, 1));
    EXPECT_EQ(pyramid->description(), "MipmapBuffer name: '' rect: {{0, 0}, {3000, 2000}} bufs: 1,2,3,4,");
}

TEST(MipmapBuffer, ColourForCreatedStoragesAppliesToTheInitialTilesOnly)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1024, 512));
    // The colour has to be set before preparing, because it is used up by the tiles made there.
    pyramid->setColorForCreatedStorages(TavColor(1, 0, 0, 1));
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    const auto tile = pyramid->bufferInLevel(1)->storageAtLocation(TavPoint(1, 0));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->plainColor(), TavColor(1, 0, 0, 1));
    EXPECT_EQ(tile->size(), TavSize(512, 512));
    EXPECT_TRUE(tile->dirty());
    EXPECT_EQ(tile->name(), "Storage");
    // Preparing resets the colour to clear, which is why the tile added below is empty.
    EXPECT_EQ(pyramid->colorForCreatedStorages(), TavColor::clear());

    // Widening to 1536 adds a third column at once, without another prepare call.
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 1536, 512));
    const auto later = pyramid->bufferInLevel(1)->storageAtLocation(TavPoint(2, 0));
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isEmpty());
}

TEST(MipmapBuffer, ChildAndRetileLocations)
{
    const TavPoint at(3, -2);
    // A tile covers 2 x 2 tiles of the level below, so its location is doubled: (3, -2) gives (6,
    // -4). Right adds one to x and bottom one to y, for negative locations too.
    EXPECT_EQ(TavMipmapBuffer::topLeftMipmapLocationForLocationInLevel(at, 2), TavPoint(6, -4));
    EXPECT_EQ(TavMipmapBuffer::topRightMipmapLocationForLocationInLevel(at, 2), TavPoint(7, -4));
    EXPECT_EQ(TavMipmapBuffer::bottomLeftMipmapLocationForLocationInLevel(at, 2), TavPoint(6, -3));
    EXPECT_EQ(TavMipmapBuffer::bottomRightMipmapLocationForLocationInLevel(at, 2), TavPoint(7, -3));

    auto pyramid = makePyramid(TavRect(0, 0, 4096, 4096));
    // Tile 5 starts at 2560. Less the offset that is 2460 and 1530, which divided by 512 falls in
    // column 4 and row 2. The shifted tile straddles its neighbours, so its bottom right corner
    // lies in (5, 3).
    EXPECT_EQ(pyramid->retileLocationForLocationWithOffset(TavPoint(5, 5), TavPoint(100, 1030)), TavPoint(4, 2));
    EXPECT_EQ(pyramid->bottomRightRetileLocationForLocationWithOffset(TavPoint(5, 5), TavPoint(100, 1030)),
              TavPoint(5, 3));
    // Outside the buffer rectangle no tile can be had.
    EXPECT_EQ(pyramid->retileLocationForLocationWithOffset(TavPoint(20, 0), TavPoint()),
              TavPoint(TavMipmapBuffer::kNoRetileLocation, TavMipmapBuffer::kNoRetileLocation));
}

TEST(MipmapBuffer, OnlySizesThatAreNotWholeAreLogged)
{
    QStringList lines;
    TavBreadcrumbs::setObserver([&lines](const QString& l) { lines << l; });
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(TavRect(0.5, 0, 100, 100));
    // A fractional origin passes silently; only width and height are checked.
    EXPECT_TRUE(lines.isEmpty());
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 100.5, 100));
    // The observer holds a reference to the local list, so it is removed before the ASSERT below
    // can leave the test early.
    TavBreadcrumbs::setObserver({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "TavMipmapBuffer setRectInDocumentSpace (not integral): {{0, 0}, {100.5, 100}}");
    // The size is only reported, not rounded: the rectangle is stored as given.
    EXPECT_EQ(pyramid->rectInDocumentSpace(), TavRect(0, 0, 100.5, 100));
}

TEST(MipmapBuffer, NamesPassToLevelsAndTiles)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512), 2);
    pyramid->setName("Paint Mipmap Buffer");
    EXPECT_EQ(pyramid->name(), "Paint Mipmap Buffer");
    // Levels drop the word Mipmap from the pyramid's name, and tiles append their level and signed
    // location.
    EXPECT_EQ(pyramid->bufferInLevel(2)->name(), "Paint Buffer");
    EXPECT_EQ(pyramid->bufferInLevel(1)->storageAtLocation(TavPoint(1, 0))->name(), "Paint Buffer l1 #loc#+1x+0");

    auto level = TavTiledBuffer::create();
    pyramid->attachBufferToLevel(level, 3);
    // A buffer attached afterwards takes the pyramid's name unchanged. Attaching also raises the
    // level count and makes its tiles: one of 2048 covers the whole 1024 x 512.
    EXPECT_EQ(level->name(), "Paint Mipmap Buffer");
    EXPECT_EQ(pyramid->levels(), 3);
    EXPECT_EQ(level->allStorages().size(), 1u);
}

TEST(MipmapBuffer, DirtyVisibleAndMipmapDirtyMarksReachEveryLevel)
{
    auto pyramid = makePyramid(TavRect(0, 0, 2048, 1024), 2);
    // Marks are cleared first so that the counts below come only from the calls under test.
    for (int level : {1, 2})
        for (const auto& tile : pyramid->bufferInLevel(level)->allStorages()) {
            tile->setDirty(false);
            tile->setMipmapDirty(false);
        }
    // x = 600 lies in column 1 at level 1 and in column 0 of the 1024-wide tiles at level 2. The
    // call sets both the dirty and the mipmap-dirty mark.
    pyramid->dirtyTilesInRect(TavRect(600, 10, 10, 10));
    EXPECT_EQ(pyramid->bufferInLevel(1)->dirtyStorages().size(), 1u);
    EXPECT_EQ(pyramid->bufferInLevel(1)->dirtyStorages()[0]->location(), TavPoint(1, 0));
    EXPECT_TRUE(pyramid->bufferInLevel(1)->dirtyStorages()[0]->mipmapDirty());
    EXPECT_EQ(pyramid->bufferInLevel(2)->dirtyStorages().size(), 1u);

    // 1500 / 512 gives column 2 and 600 / 512 row 1. Only the mipmap mark is set here.
    pyramid->mipmapDirtyTilesInRect(TavRect(1500, 600, 10, 10));
    EXPECT_TRUE(pyramid->bufferInLevel(1)->storageAtLocation(TavPoint(2, 1))->mipmapDirty());
    EXPECT_FALSE(pyramid->bufferInLevel(1)->storageAtLocation(TavPoint(2, 1))->dirty());

    TavDocumentControllerInterface::setSharedDocumentController(std::make_shared<FixedVisibleRect>(TavRect(0, 0, 600, 100)));
    pyramid->updateTilesVisibility();
    // Visibility is stored on the tiles by the last update, so the counts below hold although the
    // controller is already gone.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    EXPECT_EQ(pyramid->bufferInLevel(1)->visibleStorages().size(), 2u);
    EXPECT_EQ(pyramid->bufferInLevel(2)->visibleStorages().size(), 1u);
    EXPECT_TRUE(pyramid->bufferInLevel(1)->isAnyVisibleStorageDirty());
    // The dirty visible tile (1, 0) and its neighbours would be 3 x 3, but the row above lies
    // outside the 4 x 2 grid, leaving 6.
    EXPECT_EQ(pyramid->bufferInLevel(1)->dirtyVisibleStoragesWithSurroundingStorages().size(), 6u);

    // Without an active document nothing is visible.
    pyramid->updateTilesVisibility();
    EXPECT_TRUE(pyramid->bufferInLevel(1)->visibleStorages().empty());
}

TEST(MipmapBuffer, CopyKeepsGeometryAndCopiesTiles)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    pyramid->setName("Layer");
    paint(*pyramid->bufferInLevel(1), positionColor);
    const auto copy = pyramid->copyWithZone();
    EXPECT_EQ(copy->rectInDocumentSpace(), pyramid->rectInDocumentSpace());
    EXPECT_EQ(copy->levels(), 1);
    const auto level = copy->bufferInLevel(1);
    ASSERT_TRUE(level);
    // The copied level has to point back to the new pyramid, not to the one it was copied from.
    EXPECT_EQ(level->mipmapBuffer(), copy);
    EXPECT_NE(level, pyramid->bufferInLevel(1));
    EXPECT_EQ(level->allStorages().size(), 2u);
    // x = 700 is in the second tile, so the copy has to reach beyond the first.
    EXPECT_EQ(tilePixel(*level, 700, 300), positionColor(700, 300));
    // The copy owns its pixels.
    pyramid->bufferInLevel(1)->fillWithColor(TavColor::clear());
    EXPECT_EQ(tilePixel(*level, 700, 300), positionColor(700, 300));
}
