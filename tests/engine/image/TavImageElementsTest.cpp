// Storage identifiers of undo steps free their tile copies with the step.

#include "LayerTreeFixture.h"

#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"

namespace {

TavStorageManager& manager() { return TavStorageManager::sharedInstance(); }

// The identifier the next storage will get.
int64_t nextStorageIdentifier()
{
    return TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, 5)->identifier() + 1;
}

// The storages made from `first` up to before `end` that are still registered.
int liveStoragesBetween(int64_t first, int64_t end)
{
    int live = 0;
    for (int64_t identifier = first; identifier < end; ++identifier)
        if (manager().storageByIdentifier(identifier)) ++live;
    return live;
}

}  // namespace

TEST(StorageIdentifier, ReleasingAnIdentifierWhoseStorageWasCleanedElsewhereDoesNothing)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(8, 8), TavColor(1, 0, 0, 1), 5);
    const int64_t identifier = storage->identifier();
    auto handle = TavIdentifier::createWithIdentifierUndo(identifier, true);
    storage->cleanup();
    storage.reset();
    EXPECT_EQ(manager().storageByIdentifier(identifier), nullptr);
    handle.reset();
    EXPECT_EQ(manager().storageByIdentifier(identifier), nullptr);
}

// The undo manager keeps three steps: the fourth pixel step drops the first, and with it the tile
// copies it held.
TEST_F(LayerTreeTest, UndoLevelsDropTheTileCopiesOfTheOldestStep)
{
    const auto painted = layer("painted", nullptr, TavColor(0, 0, 1, 1), TavRect(0, 0, 1024, 512));
    image->undoManager()->setLevelsOfUndo(3);
    const TavRect twoTiles(0, 0, 1024, 512);
    QList<int64_t> firstOfStep;
    for (int step = 0; step < 4; ++step) {
        firstOfStep.append(nextStorageIdentifier());
        painted->addUndoInRectWithTitle(twoTiles, QStringLiteral("Stroke %1").arg(step));
        endTurn();
    }
    EXPECT_EQ(undoSteps(), 3);
    firstOfStep.append(nextStorageIdentifier());
    EXPECT_EQ(liveStoragesBetween(firstOfStep[0], firstOfStep[1]), 0);
    for (int step = 1; step < 4; ++step) EXPECT_EQ(liveStoragesBetween(firstOfStep[step], firstOfStep[step + 1]), 2) << step;
    image->undoManager()->removeAllActions();
    EXPECT_EQ(liveStoragesBetween(firstOfStep[1], firstOfStep[4]), 0);
}
