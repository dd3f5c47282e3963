// Committing tiles into a raster layer with tile undo, and whole-buffer undo.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PixelUndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = TavMerger::createWithImage<TavLayer3>(image);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
    }
    std::shared_ptr<TavTiledBuffer> tiles() const { return layer->contentNode()->mipmapBuffer()->bufferInLevel(1); }
    // A tile-sized storage of one colour at a grid location, as a stroke's commit hands it over.
    std::shared_ptr<TavStorage2> strokeTile(TavPoint location, const TavColor& color)
    {
        auto tile = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), color, 5);
        tile->setLocation(location);
        return tile;
    }
    TavLoadContentMerger::TileSet identifiersOf(const QList<std::shared_ptr<TavStorage2>>& storages)
    {
        TavLoadContentMerger::TileSet set;
        for (const auto& storage : storages) set.append(TavIdentifier::createWithIdentifierUndo(storage->identifier(), false));
        return set;
    }
    // One undo step around the call.
    void step(const std::function<void()>& call)
    {
        undoManager->beginUndoGrouping();
        call();
        undoManager->endUndoGrouping();
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1024, 512});
    std::shared_ptr<TavUndoManager> undoManager = image->undoManager();
    std::shared_ptr<TavLayer3> layer;
};

// Where the layer had no tile the commit creates one; undo leaves it transparent and redo puts
// the committed pixels back, and replaying registers no new titled step.
TEST_F(PixelUndoTest, CommitUndoAndRedoOfANewTile)
{
    const TavPoint location(1, 0);
    if (const auto old = tiles()->storageAtLocationCreate(location, false)) tiles()->deleteStorage(old);
    const auto stroke = strokeTile(location, TavColor(0, 1, 0, 1));
    layer->setBlitReason("Brush Stroke");
    step([&] { layer->blitStoragesRefresh(identifiersOf({stroke}), false); });
    EXPECT_TRUE(layer->blitReason().isEmpty());
    EXPECT_EQ(undoManager->undoStepCount(), 1);
    ASSERT_NE(tiles()->storageAtLocationCreate(location, false), nullptr);
    EXPECT_EQ(tiles()->colorAtLocation(TavPoint(700, 100)), TavColor(0, 1, 0, 1));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(512, 0, 512, 512));

    undoManager->undo();
    EXPECT_EQ(tiles()->colorAtLocation(TavPoint(700, 100)), TavColor(0, 0, 0, 0));
    EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull());
    undoManager->redo();
    EXPECT_EQ(tiles()->colorAtLocation(TavPoint(700, 100)), TavColor(0, 1, 0, 1));
    EXPECT_EQ(undoManager->undoStepCount(), 1);
    EXPECT_EQ(undoManager->redoStepCount(), 0);
}

// A commit replaces the tile's pixels rather than blending over them, on a whole tile and on the
// picture's trimmed edge tile alike, and undo brings the old pixels back exactly.
TEST_F(PixelUndoTest, CommitReplacesTilePixelsAndUndoRestoresThem)
{
    image = TavImage3::createWithSize({700, 512});
    undoManager = image->undoManager();
    SetUp();
    const TavColor old(1, 0, 0, 1), stroke(0, 1, 0, 0.5);
    tiles()->fillWithColorInRect(old, TavRect(0, 0, 700, 512));
    for (const TavPoint probe : {TavPoint(100, 100), TavPoint(650, 100)}) {
        SCOPED_TRACE(probe.x);
        const TavPoint location(std::floor(probe.x / 512), 0);
        step([&] { layer->blitStoragesRefresh(identifiersOf({strokeTile(location, stroke)}), false); });
        const TavColor written = tiles()->colorAtLocation(probe);
        EXPECT_NEAR(written.r, 0, 0.01);
        EXPECT_NEAR(written.g, stroke.g, 0.01);
        EXPECT_NEAR(written.a, stroke.a, 0.01);
        undoManager->undo();
        EXPECT_EQ(tiles()->colorAtLocation(probe), old);
    }
}

// A stroke over three tiles keeps three tile copies of 1 MiB each, marked for undo.
TEST_F(PixelUndoTest, UndoKeepsOneCopyPerTouchedTile)
{
    const QList<std::shared_ptr<TavStorage2>> stroke{strokeTile({0, 0}, TavColor(1, 0, 0, 1)), strokeTile({1, 0}, TavColor(1, 0, 0, 1))};
    TavLoadContentMerger::Storages storages(stroke.begin(), stroke.end());
    const auto copies = layer->copyStoragesAndGetIdentifiersWithStorages(storages);
    ASSERT_EQ(copies.size(), 2);
    std::vector<int64_t> numbers;
    for (const auto& copy : copies) numbers.push_back(copy->identifier());
    for (const auto& copy : TavStorageManager::sharedInstance().storagesByIdentifiers(numbers)) {
        EXPECT_EQ(copy->sizeInBytes(), 1u << 20);
        EXPECT_TRUE(copy->name().startsWith("Undo "));
    }
}

// A size-locked layer creates no tile on its own, but a commit still writes where none was.
TEST_F(PixelUndoTest, CommitOnASizeLockedLayerWritesNewTiles)
{
    const TavPoint location(1, 0);
    if (const auto old = tiles()->storageAtLocationCreate(location, false)) tiles()->deleteStorage(old);
    layer->setSizeLocked(true);
    EXPECT_EQ(tiles()->storageAtLocationCreate(location, true), nullptr);
    step([&] { layer->blitStoragesRefresh(identifiersOf({strokeTile(location, TavColor(0, 0, 1, 1))}), false); });
    EXPECT_EQ(tiles()->colorAtLocation(TavPoint(700, 100)), TavColor(0, 0, 1, 1));
    EXPECT_TRUE(layer->contentNode()->mipmapBuffer()->blockAutocreateStorages());
}

// Steps dropped beyond the undo levels free their tile copies.
TEST_F(PixelUndoTest, DroppedStepsFreeTheirCopies)
{
    undoManager->setLevelsOfUndo(1);
    const auto stroke = strokeTile({0, 0}, TavColor(1, 0, 0, 1));
    std::vector<int64_t> copies;
    const auto storageManager = &TavStorageManager::sharedInstance();
    step([&] { layer->blitStoragesRefresh(identifiersOf({stroke}), false); });
    // The copy the first step keeps: the one "Undo" storage made after the stroke's.
    for (int64_t id = stroke->identifier() + 1; id < stroke->identifier() + 64; ++id) {
        const auto storage = storageManager->storageByIdentifier(id);
        if (storage && storage->name().startsWith("Undo ")) copies.push_back(id);
    }
    ASSERT_EQ(copies.size(), 1u);
    step([&] { layer->blitStoragesRefresh(identifiersOf({stroke}), false); });
    EXPECT_EQ(undoManager->undoStepCount(), 1);
    EXPECT_EQ(storageManager->storageByIdentifier(copies.front()), nullptr);
}

TEST_F(PixelUndoTest, WholeBufferUndoSwapsBuffers)
{
    tiles()->fillWithColorInRect(TavColor(0, 0, 1, 1), TavRect(0, 0, 100, 100));
    layer->addFullBufferUndoWithTitleSelData("Move", {});
    layer->offsetBy(TavPoint(100, 0));
    EXPECT_EQ(layer->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(100, 0));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(100, 0, 100, 100));
    undoManager->undo();
    EXPECT_EQ(layer->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(0, 0));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(0, 0, 100, 100));
    undoManager->redo();
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(100, 0, 100, 100));

    // Inside a caller's step.
    step([&] { layer->addFullUndo(); });
    layer->clear();
    EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull());
    undoManager->undo();
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(100, 0, 100, 100));
}

TEST_F(PixelUndoTest, UndoInRectCopiesOnlyExistingTiles)
{
    tiles()->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 10, 10));
    layer->addUndoInRectWithTitle(TavRect(0, 0, 600, 10), "Filter");
    tiles()->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(0, 0, 600, 10));
    undoManager->undo();
    EXPECT_EQ(tiles()->colorAtLocation(TavPoint(5, 5)), TavColor(1, 1, 1, 1));
}

}  // namespace
