#include "DabTestSupport.h"

#include "engine/dabs/TavPredictiveTileBackup.h"
#include "engine/gpu/TavCopyOperation.h"

#include <gtest/gtest.h>

namespace {

using dabtest::Storage;
using dabref::Rgba;

constexpr int kSide = 8;

// Tiles of a drawable as a stroke leaves them, with a provisional dab then drawn over them.
class PredictiveTileBackupTest : public ::testing::TestWithParam<int> {
protected:
    int format() const { return GetParam(); }
    Storage tile(const Rgba& colour) { return dabtest::makeUniform(m_jar, kSide, kSide, format(), colour); }
    TavPredictiveTileBackup makeBackup()
    {
        return TavPredictiveTileBackup(kSide, format(), std::nullopt, TavOperation2::createOperation<TavCopyOperation>());
    }
    // A provisional dab: the tile's pixels change.
    void drawOver(const Storage& t) { overwrite(t, {0.9f, 0.1f, 0.2f, 1.0f}); }
    void overwrite(const Storage& t, const Rgba& colour)
    {
        Storage source = dabtest::makeUniform(m_jar, kSide, kSide, format(), colour);
        auto copy = TavOperation2::createOperation<TavCopyOperation>();
        copy->setInputStorage1(source);
        copy->setOutputStorage(t);
        copy->setInputRect(TavRect(0, 0, kSide, kSide));
        copy->setOutputRect(TavRect(0, 0, kSide, kSide));
        copy->process();
    }
    static void expectUniform(TavStorage2& s, const Rgba& colour)
    {
        for (const Rgba& p : dabtest::readPixels(s))
            for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(p[c], colour[c], 1.0 / 255) << c;
    }

    StorageJar m_jar;
};

const Rgba kBefore{0.25f, 0.5f, 0.75f, 0.5f};
const Rgba kOther{0.0f, 0.0f, 1.0f, 1.0f};

TEST_P(PredictiveTileBackupTest, RestoreBringsBackEveryTileAsItWasBeforeItsFirstDab)
{
    TavPredictiveTileBackup backup = makeBackup();
    Storage a = tile(kBefore), b = tile(kOther);
    backup.saveStorageBeforePredictedDrawIfNecessary(a);
    drawOver(a);
    // A second dab into the same tile must not back up the already changed pixels.
    backup.saveStorageBeforePredictedDrawIfNecessary(a);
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
    backup.restoreBelowPredictiveStoragesIfNecessary();
    expectUniform(*t, {0.9f, 0.1f, 0.2f, 1.0f});

    backup.saveStorageBeforePredictedDrawIfNecessary(t);
    EXPECT_EQ(backup.backedUpTileCount(), 1u);
    overwrite(t, kOther);
    backup.restoreBelowPredictiveStoragesIfNecessary();
    expectUniform(*t, {0.9f, 0.1f, 0.2f, 1.0f});
}

TEST_P(PredictiveTileBackupTest, HalfPackedTilesAreCopiedAsStoredAndKeepTheirPacking)
{
    TavPredictiveTileBackup backup = makeBackup();
    Storage t = tile(kBefore);
    t->setHalfPacked(true);
    backup.saveStorageBeforePredictedDrawIfNecessary(t);
    EXPECT_TRUE(t->halfPacked());
    EXPECT_TRUE(backup.belowPredictiveStorages().front()->halfPacked());
    t->setHalfPacked(false);
    drawOver(t);
    backup.restoreBelowPredictiveStoragesIfNecessary();
    EXPECT_TRUE(t->halfPacked());
    t->setHalfPacked(false);
    expectUniform(*t, kBefore);
}

INSTANTIATE_TEST_SUITE_P(Formats, PredictiveTileBackupTest, ::testing::Values(5, 6));

}  // namespace
