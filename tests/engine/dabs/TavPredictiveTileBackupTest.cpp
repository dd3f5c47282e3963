/*
 * Checks that provisional dabs can be drawn into a stroke's tiles and taken out again. The backup
 * tests save a tile, draw over it, then restore or forget and compare the pixels. The tests of
 * predicted dabs run whole batches on top of that and also follow the stroke counter and the area
 * to refresh. In both, a tile has to be saved before it is drawn on, because the backup copies the
 * pixels it finds at that moment.
 */
#include "DabTestSupport.h"

#include "engine/dabs/TavPredictedDabs.h"
#include "engine/dabs/TavPredictiveTileBackup.h"
#include "engine/gpu/TavCopyOperation.h"

#include <gtest/gtest.h>

namespace {

using dabtest::Storage;
using dabref::Rgba;

constexpr int kBackupSide = 8;
// The three colours differ by far more than the comparison's tolerance, so a failed check shows
// whether a tile holds the dab, its old content or another tile's.
const Rgba kDab{0.9f, 0.1f, 0.2f, 1.0f};
const Rgba kBefore{0.25f, 0.5f, 0.75f, 0.5f};
const Rgba kOther{0.0f, 0.0f, 1.0f, 1.0f};

// Tiles of a drawable as a stroke leaves them, with a provisional dab then drawn over them.
class PredictiveTileBackupTest : public ::testing::TestWithParam<int> {
protected:
    // Tiles and backup share the format under test.
    int format() const { return GetParam(); }
    Storage tile(const Rgba& colour) { return dabtest::makeUniform(m_jar, kBackupSide, kBackupSide, format(), colour); }
    TavPredictiveTileBackup makeBackup()
    {
        return TavPredictiveTileBackup(kBackupSide, format(), std::nullopt, TavOperation2::createOperation<TavCopyOperation>());
    }
    // A provisional dab: the tile's pixels change.
    void drawOver(const Storage& t) { overwrite(t, kDab); }
    // Copies into the existing storage instead of replacing it, so the pointer the backup was
    // given still refers to the tile whose pixels change.
    void overwrite(const Storage& t, const Rgba& colour)
    {
        Storage source = dabtest::makeUniform(m_jar, kBackupSide, kBackupSide, format(), colour);
        auto copy = TavOperation2::createOperation<TavCopyOperation>();
        copy->setInputStorage1(source);
        copy->setOutputStorage(t);
        copy->setInputRect(TavRect(0, 0, kBackupSide, kBackupSide));
        copy->setOutputRect(TavRect(0, 0, kBackupSide, kBackupSide));
        copy->process();
    }
    // One 8-bit step of tolerance covers rounding on storage: 0.25 is 63.75 / 255 and is kept as
    // 64 / 255.
    static void expectUniform(TavStorage2& s, const Rgba& colour)
    {
        for (const Rgba& p : dabtest::readPixels(s))
            for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(p[c], colour[c], 1.0 / 255) << c;
    }

    StorageJar m_jar;
};

TEST_P(PredictiveTileBackupTest, RestoreBringsBackEveryTileAsItWasBeforeItsFirstDab)
{
    TavPredictiveTileBackup backup = makeBackup();
    Storage a = tile(kBefore), b = tile(kOther);
    backup.saveStorageBeforePredictedDrawIfNecessary(a);
    drawOver(a);
    // A second dab into the same tile must not back up the already changed pixels.
    backup.saveStorageBeforePredictedDrawIfNecessary(a);
    // Had the second save replaced the first, restoring would bring back kDab instead of kBefore.
    // It also must not count: three saves give two backed-up tiles.
    overwrite(a, {0.1f, 0.1f, 0.1f, 1.0f});
    backup.saveStorageBeforePredictedDrawIfNecessary(b);
    drawOver(b);
    EXPECT_EQ(backup.backedUpTileCount(), 2u);
    EXPECT_EQ(backup.belowPredictiveStorages().size(), 2u);

    backup.restoreBelowPredictiveStoragesIfNecessary();
    EXPECT_FALSE(backup.hasBackups());
    expectUniform(*a, kBefore);
    expectUniform(*b, kOther);
}

TEST_P(PredictiveTileBackupTest, TheNextPredictionReusesThePoolWithoutGrowingIt)
{
    TavPredictiveTileBackup backup = makeBackup();
    std::vector<Storage> tiles{tile(kBefore), tile(kBefore), tile(kBefore)};
    for (const Storage& t : tiles) backup.saveStorageBeforePredictedDrawIfNecessary(t);
    EXPECT_EQ(backup.belowPredictiveStorages().size(), 3u);
    // Takes a copy of the list, so the later comparison shows that the second prediction uses the
    // same storages in the same order.
    const auto pool = backup.belowPredictiveStorages();
    backup.restoreBelowPredictiveStoragesIfNecessary();

    for (const Storage& t : tiles) {
        backup.saveStorageBeforePredictedDrawIfNecessary(t);
        drawOver(t);
    }
    EXPECT_EQ(backup.belowPredictiveStorages(), pool);
    backup.restoreBelowPredictiveStoragesIfNecessary();
    for (const Storage& t : tiles) expectUniform(*t, kBefore);
}

TEST_P(PredictiveTileBackupTest, ForgettingKeepsWhatWasDrawnAndTheNextPredictionBacksUpAgain)
{
    TavPredictiveTileBackup backup = makeBackup();
    Storage t = tile(kBefore);
    backup.saveStorageBeforePredictedDrawIfNecessary(t);
    drawOver(t);
    // A commit right after a predicted batch: the provisional dabs stay.
    backup.forgetBackups();
    // With the backups forgotten this has nothing to restore, so the dab stays.
    backup.restoreBelowPredictiveStoragesIfNecessary();
    expectUniform(*t, kDab);

    // The committed dab is now the content to protect: after kOther is drawn, restoring must give
    // kDab, not the older kBefore.
    backup.saveStorageBeforePredictedDrawIfNecessary(t);
    EXPECT_EQ(backup.backedUpTileCount(), 1u);
    overwrite(t, kOther);
    backup.restoreBelowPredictiveStoragesIfNecessary();
    expectUniform(*t, kDab);
}

TEST_P(PredictiveTileBackupTest, HalfPackedTilesAreCopiedAsStoredAndKeepTheirPacking)
{
    TavPredictiveTileBackup backup = makeBackup();
    Storage t = tile(kBefore);
    t->setHalfPacked(true);
    backup.saveStorageBeforePredictedDrawIfNecessary(t);
    EXPECT_TRUE(t->halfPacked());
    EXPECT_TRUE(backup.belowPredictiveStorages().front()->halfPacked());
    // Changes both the flag and the pixels, so that the restore has to bring back each of them.
    t->setHalfPacked(false);
    drawOver(t);
    backup.restoreBelowPredictiveStoragesIfNecessary();
    EXPECT_TRUE(t->halfPacked());
    t->setHalfPacked(false);
    expectUniform(*t, kBefore);
}

INSTANTIATE_TEST_SUITE_P(Formats, PredictiveTileBackupTest, ::testing::Values(5, 6));

// A drawable's batches as the stroke drawable runs them: restore, start, per dab the bound and
// the tile, finish. Each dab here fills the whole tile.
class PredictedDabsTest : public PredictiveTileBackupTest {
protected:
    // canSavePredicted comes last and has a default, so most batches can leave it out.
    struct Batch {
        bool predicted;
        bool displayed;
        Storage tile;
        TavRect bound;
        bool canSavePredicted = true;
    };
    // Plays one batch and returns the area to refresh. Restoring comes first because it can set
    // strokeNumber back, and startBatch must see the corrected value. A dabCount of 0 runs the
    // restore and the bookkeeping without drawing, which shows what a batch removes by itself.
    TavRect draw(TavPredictedDabs& dabs, const Batch& b, int dabCount = 3)
    {
        if (dabs.restoreBeforeBatch(b.predicted, strokeNumber)) ++restores;
        if (dabs.startBatch(b.predicted, b.displayed, b.canSavePredicted, strokeNumber)) ++predictionsStarted;
        for (int i = 0; i < dabCount; ++i) {
            dabs.addDabBound(b.bound);
            // Must come before drawOver, or the backup would already contain the dab.
            dabs.saveStorageBeforePredictedDrawIfNecessary(b.tile);
            drawOver(b.tile);
            ++strokeNumber;
        }
        return dabs.finishBatch(b.predicted, b.bound);
    }
    TavPredictedDabs makeDabs()
    {
        return TavPredictedDabs(kBackupSide, format(), std::nullopt, TavOperation2::createOperation<TavCopyOperation>());
    }

    // Starts away from zero, so that going back to the value before a prediction differs from a
    // plain reset.
    int strokeNumber = 10;
    int restores = 0;
    int predictionsStarted = 0;
};

TEST_P(PredictedDabsTest, ARealBatchLeavesNoTraceOfThePredictionAndRefreshesBothAreas)
{
    TavPredictedDabs dabs = makeDabs();
    Storage near = tile(kBefore), far = tile(kOther);
    const TavRect predictedArea(0, 0, 8, 8), realArea(600, 0, 8, 8);
    EXPECT_EQ(draw(dabs, {true, true, near, predictedArea}), predictedArea);
    EXPECT_EQ(strokeNumber, 13);
    // The prediction took the counter from 10 to 13. This batch goes back to 10 and draws three
    // dabs, ending at 13 again; without the rollback it would reach 16.
    const TavRect dirty = draw(dabs, {false, true, far, realArea});
    // No new dab falls on the predicted area, but its old dabs have vanished, so it needs
    // refreshing too. The union runs from x = 0 to 608.
    EXPECT_EQ(dirty, predictedArea.unionWith(realArea));
    expectUniform(*near, kBefore);
    EXPECT_EQ(restores, 1);
    // The counter went on from its value before the prediction.
    EXPECT_EQ(strokeNumber, 13);
    EXPECT_TRUE(dabs.dirtyPredictedRect().isNull());
    // The next real batch has no prediction left to remove and reports its own area alone.
    EXPECT_EQ(draw(dabs, {false, true, far, realArea}), realArea);
}

TEST_P(PredictedDabsTest, DisplayedPredictionsReplaceEachOtherUndisplayedOnesAddUp)
{
    TavPredictedDabs dabs = makeDabs();
    Storage t = tile(kBefore);
    draw(dabs, {true, true, t, TavRect(0, 0, 4, 4)});
    draw(dabs, {true, true, t, TavRect(4, 4, 4, 4)});
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(predictionsStarted, 2);
    EXPECT_EQ(strokeNumber, 13);
    EXPECT_EQ(dabs.backup().belowPredictiveStorages().size(), 1u);

    TavPredictedDabs quiet = makeDabs();
    Storage q = tile(kBefore);
    // Both halves of the test share the fixture's counters, so they are reset here.
    strokeNumber = 10;
    restores = predictionsStarted = 0;
    // Undisplayed predictions continue one another: the counter runs 10, 13, 16, with one start
    // and no restore, and the two bounds join into one 8 x 8 area.
    draw(quiet, {true, false, q, TavRect(0, 0, 4, 4)});
    draw(quiet, {true, false, q, TavRect(4, 4, 4, 4)});
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(predictionsStarted, 1);
    EXPECT_EQ(strokeNumber, 16);
    EXPECT_EQ(quiet.dirtyPredictedRect(), TavRect(0, 0, 8, 8));
    // A real batch without dabs takes out both predictions at once and returns the counter from 16
    // to 10.
    draw(quiet, {false, true, q, TavRect(0, 0, 1, 1)}, 0);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(strokeNumber, 10);
    expectUniform(*q, kBefore);
}

TEST_P(PredictedDabsTest, ACommitKeepsThePredictedDabsAndAnUnsavableBatchIsDrawnForReal)
{
    TavPredictedDabs dabs = makeDabs();
    Storage t = tile(kBefore);
    draw(dabs, {true, true, t, TavRect(0, 0, 8, 8)});
    // After this the predicted dabs count as real content, so the following batch restores
    // nothing.
    dabs.forgetBackupsAfterCommit();
    draw(dabs, {false, true, t, TavRect(0, 0, 8, 8)}, 0);
    EXPECT_EQ(restores, 0);
    expectUniform(*t, kDab);

    Storage u = tile(kBefore);
    // The last value says that the prediction cannot be saved. The batch is then handled as a real
    // one, and the next batch leaves its dabs in place.
    draw(dabs, {true, true, u, TavRect(0, 0, 8, 8), false});
    EXPECT_FALSE(dabs.drawingPredicted());
    EXPECT_FALSE(dabs.restorePredicted());
    draw(dabs, {false, true, u, TavRect(0, 0, 8, 8)}, 0);
    EXPECT_EQ(restores, 0);
    expectUniform(*u, kDab);
}

// The values given to the base fixture's suite do not carry over to a derived one, so this suite
// needs its own.
INSTANTIATE_TEST_SUITE_P(Rgba8, PredictedDabsTest, ::testing::Values(5));

}  // namespace
