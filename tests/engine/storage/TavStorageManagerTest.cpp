/*
 * Exercises the shared storage manager from outside: identifiers and registry packets, the memory
 * budget that swaps pixels to disk, pools of lent storages, save, load and import phases, clearing
 * of temporary folders, and ownership across threads. A storage registers itself when created and
 * leaves the registry through cleanup() or when its last reference goes. The tests work on one
 * manager in one process, so counters, pools and memory use carry over from test to test. Expected
 * values are therefore mostly relative, such as a base reading taken first, and changed settings
 * are put back at the end.
 */
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavParallel.h"
#include "util/TavDirectoryUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

using Storage = std::shared_ptr<TavStorage2>;

// State left here by one test is seen by the next, so a test that creates storages has to clean
// them up or let their references go.
TavStorageManager& manager() { return TavStorageManager::sharedInstance(); }

// Format 5 takes four bytes per pixel, so 4 by 4 is 64 bytes and 10 by 20 is 800; the budget tests
// are built on these sizes. Creating a storage also registers it, which ties the call to the main
// thread.
Storage newStorage(int w, int h, int64_t format = 5)
{
    return TavStorage2::createWithSizeColorFormat(TavSize(w, h), std::nullopt, format);
}

// Gives a storage pixels that are not one colour, so swapping it writes a file.
void paint(TavStorage2& s)
{
    // A failed ASSERT in a helper returns from the helper only, so the calling test would run on
    // with an unpainted storage.
    ASSERT_TRUE(s.lockInRAMToWrite());
    // The bytes run 1, 1, 3, 3, 5, 5 and so on, wrapping at 256. None is zero, and byte 2 is 3,
    // which the locked swap test reads back.
    for (uint64_t i = 0; i < s.sizeInBytes(); ++i) s.data8()[i] = uint8_t(i | 1);
    s.unlock();
}

// Runs a test against a small budget and restores the real one afterwards.
class SmallBudget : public ::testing::Test {
protected:
    void SetUp() override { m_saved = manager().totalMemory(); }
    // TearDown also runs after a failed assertion, so a tiny budget cannot leak into later tests
    // through the shared manager.
    void TearDown() override { manager().setTotalMemoryForTesting(m_saved); }
    // Leaves exactly `room` bytes of budget free above what is in use now.
    void setRoom(uint64_t room) { manager().setTotalMemoryForTesting(manager().usedRAMMemory() + room); }
    uint64_t m_saved = 0;
};

TEST(StorageRegistry, IdentifiersAreNeverReusedAndLookUpsFindStorages)
{
    Storage a = newStorage(1, 1);
    Storage b = newStorage(1, 1);
    // Holds only while nothing else creates a storage between the two calls, because identifiers
    // come from one running counter.
    EXPECT_EQ(b->identifier(), a->identifier() + 1);
    const int64_t aId = a->identifier();
    // The test still holds a reference to this storage, so the failed lookup below shows that
    // cleanup() itself takes it out of the registry.
    a->cleanup();
    Storage c = newStorage(1, 1);
    EXPECT_EQ(c->identifier(), b->identifier() + 1);
    EXPECT_EQ(manager().storageByIdentifier(aId), nullptr);
    EXPECT_EQ(manager().storageByIdentifier(b->identifier()), b);
    // An identifier that is no longer registered is left out of the result; it does not add a null
    // entry, so three identifiers give two storages.
    const auto found = manager().storagesByIdentifiers({b->identifier(), aId, c->identifier()});
    EXPECT_EQ(found, (std::set<Storage>{b, c}));
    b->cleanup();
    c->cleanup();
}

TEST(StorageRegistry, PacketsFillInOrderAndHolesAreReused)
{
    // Fill up whatever packets exist, then one more storage opens a new packet.
    std::vector<Storage> made;
    made.push_back(newStorage(1, 1));
    while (made.back()->storagesArrayPacket() == made.front()->storagesArrayPacket()) made.push_back(newStorage(1, 1));
    const int firstPacket = made.front()->storagesArrayPacket();
    const int nextPacket = made.back()->storagesArrayPacket();
    EXPECT_EQ(nextPacket, firstPacket + 1);
    EXPECT_EQ(manager().storageByIdentifier(made.back()->identifier()), made.back());
    EXPECT_EQ(manager().storageByIdentifier(made.front()->identifier()), made.front());

    // This opens a hole in the older packet while the newer one still has room. The filler has to
    // land in the older packet, so holes are used before the registry grows.
    made.front()->cleanup();
    Storage filler = newStorage(1, 1);
    EXPECT_EQ(filler->storagesArrayPacket(), firstPacket);
    filler->cleanup();
    // The front storage was already cleaned up above, so this loop also relies on a second
    // cleanup() being harmless.
    for (const Storage& s : made) s->cleanup();
}

TEST_F(SmallBudget, FreeMemorySwapsTheLeastRecentlyTouchedSwappableStorage)
{
    Storage s = newStorage(10, 20);   // 800 bytes
    paint(*s);
    s->moveToVRAM();
    // With 200 bytes free and 300 asked for, 100 are missing. Swapping this one storage gives back
    // enough to meet the request.
    setRoom(200);
    manager().freeMemory(300);
    EXPECT_TRUE(s->isSwapped());
    s->cleanup();
}

TEST_F(SmallBudget, LockedStoragesStayUnlessTheyMaySwapWhileLocked)
{
    Storage s = newStorage(10, 20);
    paint(*s);
    ASSERT_TRUE(s->lockInRAMToRead());
    setRoom(200);
    // The request cannot be met from this storage while it is locked, and the call still has to
    // return with the pixels left in place.
    manager().freeMemory(300);
    EXPECT_FALSE(s->isSwapped());

    // This flag lifts the protection that a RAM lock gives. The lock itself survives the swap, so
    // the holder must call unswap() before touching the pixels again and still owes one unlock().
    s->setSwapEvenWhenRam(true);
    manager().freeMemory(300);
    EXPECT_TRUE(s->isSwapped());
    EXPECT_TRUE(s->isLocked());
    s->unswap();
    ASSERT_NE(s->data8(), nullptr);
    // Byte 2 was painted as 2 | 1, which is 3, so the pixels came back from the swap with their
    // content.
    EXPECT_EQ(s->data8()[2], 3);
    s->unlock();
    s->cleanup();
}

TEST_F(SmallBudget, EqualStampsSwapInRegistryOrder)
{
    Storage first = newStorage(4, 4);
    Storage second = newStorage(4, 4);
    paint(*first);
    paint(*second);
    first->moveToVRAM();
    second->moveToVRAM();
    // A lower stamp means touched longer ago. Giving both the same value leaves only the registry
    // order to decide, and the storage registered first is picked.
    first->setTouchCounter(1);
    second->setTouchCounter(1);
    EXPECT_EQ(manager().oldestNotSwappedStorage(), first);
    setRoom(0);
    // One byte is missing and swapping the first storage frees 64, so the work must stop there and
    // leave the second one alone.
    manager().freeMemory(1);
    EXPECT_TRUE(first->isSwapped());
    EXPECT_FALSE(second->isSwapped());
    first->cleanup();
    second->cleanup();
}

TEST(StorageSwappable, UndoCopiesAlwaysAndTopMipmapLevelNeverWhenKept)
{
    Storage s = newStorage(1, 1);
    s->preventFromSwapping();
    EXPECT_FALSE(s->swappable());
    // The undo mark outranks the prevention that is still in force here, so an undo copy can go to
    // disk even when its source may not.
    s->setForUndo(true);
    EXPECT_TRUE(s->swappable());
    s->setForUndo(false);
    // The prevention has to be lifted before the pyramid checks, or they would report false for
    // the wrong reason.
    s->unpreventFromSwapping();

    const auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    const auto level4 = TavTiledBuffer::createWithLevel(4);
    const auto level3 = TavTiledBuffer::createWithLevel(3);
    level4->setMipmapBuffer(pyramid);
    level3->setMipmapBuffer(pyramid);
    // Belonging to the pyramid's top level does not block swapping by itself. It takes the
    // pyramid's flag as well, and then level 4 is held back while level 3 stays swappable.
    s->setTiledBuffer(level4);
    EXPECT_TRUE(s->swappable());
    pyramid->setDontSwapHighestMipmap(true);
    EXPECT_FALSE(s->swappable());
    s->setTiledBuffer(level3);
    EXPECT_TRUE(s->swappable());
    s->cleanup();

    // Import formats have no texture form, and swapping in goes through one.
    Storage cmyk = newStorage(1, 1, 11);
    // The undo mark is set to show that the format check wins even over the rule that lets undo
    // copies swap.
    cmyk->setForUndo(true);
    EXPECT_FALSE(cmyk->swappable());
    cmyk->cleanup();
}

// A storage whose swap file cannot be written is skipped, so the request ends instead of looping.
TEST_F(SmallBudget, UnwritableSwapFileDoesNotStallTheBudget)
{
    Storage stuck = newStorage(4, 4);
    Storage other = newStorage(4, 4);
    paint(*stuck);
    paint(*other);
    stuck->moveToVRAM();
    other->moveToVRAM();
    // The lowest stamp makes this storage the first candidate, so the failing write is met before
    // the other storage is tried.
    stuck->setTouchCounter(1);
    QDir().mkpath(stuck->swapPath());   // a folder where the file should go
    setRoom(0);
    // Exactly one 4 by 4 storage, 64 bytes, is asked for. The other storage covers that alone once
    // the stuck one has been passed over.
    manager().freeMemory(64);
    EXPECT_FALSE(stuck->isSwapped());
    EXPECT_TRUE(other->isSwapped());
    QDir().rmdir(stuck->swapPath());
    stuck->cleanup();
    other->cleanup();
}

TEST_F(SmallBudget, ReservationsAreCharged)
{
    const uint64_t base = manager().usedRAMMemory();
    manager().reserveMemory(100);
    // Adds to the standing reservation instead of replacing it: 100 and 50 make 150, and taking
    // away 30 leaves 120.
    manager().reserveAddMemory(50);
    EXPECT_EQ(manager().usedRAMMemory(), base + 150);
    manager().reserveSubtractMemory(30);
    EXPECT_EQ(manager().usedRAMMemory(), base + 120);
    // Drops the whole remaining 120 bytes at once, whatever mix of calls built them up.
    manager().unreserveMemory();
    EXPECT_EQ(manager().usedRAMMemory(), base);
}

TEST(StoragePools, SizeStoragesAreLentWhileFreeAndNamedInOrder)
{
    auto first = manager().getUnlockedSizeStorageWithFormatSizeVram(5, TavSize(100, 100), true);
    // Asking for a storage does not lock it. Until the caller takes this lock the pool counts it
    // as free and may hand the same one to the next request.
    first->auxLock();
    auto second = manager().getUnlockedSizeStorageWithFormatSizeVram(5, TavSize(100, 100), true);
    ASSERT_NE(first, second);
    // Takes everything from the third word on, so "Size Storage 7" gives 7. The number depends on
    // what earlier tests created, hence the comparison with n and n + 1.
    const int n = first->name().section(' ', 2).toInt();
    EXPECT_EQ(first->name(), QStringLiteral("Size Storage %1").arg(n));
    EXPECT_EQ(second->name(), QStringLiteral("Size Storage %1").arg(n + 1));
    second->auxLock();
    first->auxUnlock();
    second->auxUnlock();
    // Both storages are free again and match in format, size and VRAM flag, so nothing new is made
    // and the earlier one is handed out.
    EXPECT_EQ(manager().getUnlockedSizeStorageWithFormatSizeVram(5, TavSize(100, 100), true), first);
}

TEST(StoragePools, SizePoolKeepsTenFreeStoragesAndNeverTrimsLentOnes)
{
    std::vector<std::shared_ptr<TavAuxStorage>> lent;
    // Eleven distinct sizes, all free, then a twelfth: the pool trims back to ten.
    std::vector<std::shared_ptr<TavAuxStorage>> made;
    // None of these is locked, so they can be trimmed while the loop is still running. The vector
    // keeps the objects alive, and only a registry lookup tells whether the pool has let one go.
    for (int i = 0; i < 12; ++i) made.push_back(manager().getUnlockedSizeStorageWithFormatSizeVram(1, TavSize(7 + i, 3), false));
    int alive = 0;
    for (const auto& s : made) alive += manager().storageByIdentifier(s->identifier()) ? 1 : 0;
    // An upper bound and not an exact count, because free storages left by other tests share the
    // same pool and may take some of the ten places.
    EXPECT_LE(alive, 10);
    // The storage just handed out must survive the trim that its own request sets off, or the
    // caller would receive a dead one.
    EXPECT_TRUE(manager().storageByIdentifier(made.back()->identifier()));

    for (int i = 0; i < 12; ++i) {
        lent.push_back(manager().getUnlockedSizeStorageWithFormatSizeVram(1, TavSize(50 + i, 3), false));
        // Locked before the next request, since that request may trim free storages. All twelve
        // must then stay, although the pool keeps only ten free ones.
        lent.back()->auxLock();
    }
    for (const auto& s : lent) EXPECT_TRUE(manager().storageByIdentifier(s->identifier())) << s->name().toStdString();
    for (const auto& s : lent) s->auxUnlock();
}

TEST(StoragePools, AuxStoragesAndTheClearStorage)
{
    auto aux = manager().getUnlockedAuxStorageWithFormat(5);
    EXPECT_EQ(aux->size(), TavSize(512, 512));
    EXPECT_TRUE(aux->name().startsWith(QStringLiteral("Aux Storage ")));
    aux->auxLock();
    EXPECT_NE(manager().getUnlockedAuxStorageWithFormat(5), aux);
    aux->auxUnlock();
    EXPECT_EQ(manager().getUnlockedAuxStorageWithFormat(5), aux);
    // Cleared first so that the flag found set below can only come from the extra unlock.
    aux->setDirty(false);
    aux->auxUnlock();   // already free: stays at 0 but counts as changed
    EXPECT_EQ(aux->auxlockCount(), 0);
    EXPECT_TRUE(aux->dirty());
    EXPECT_TRUE(aux->isAux());
    EXPECT_FALSE(newStorage(1, 1)->isAux());

    Storage clear = manager().getClearReadOnlyStorage();
    EXPECT_EQ(clear, manager().getClearReadOnlyStorage());
    EXPECT_EQ(clear->name(), QStringLiteral("Clear Storage"));
    EXPECT_EQ(clear->size(), TavSize(512, 512));
    EXPECT_EQ(clear->format(), 5);
    EXPECT_NE(clear->texture(), TavStorage2::kNoGLObject);
    ASSERT_TRUE(clear->lockInRAMToRead());
    const uint8_t* p = clear->data8();
    // At four bytes per pixel this scans 512 * 512 * 4 = 1,048,576 bytes.
    EXPECT_TRUE(std::all_of(p, p + clear->sizeInBytes(), [](uint8_t b) { return b == 0; }));
    // Only the lock is given back. The storage is shared by its callers, so cleaning it up here
    // would take it from the others.
    clear->unlock();
}

TEST(StoragePhases, SaveAndLoadPhasesShareStoragesByContent)
{
    EXPECT_FALSE(manager().isStorageAlreadySaved(QStringLiteral("K")));
    // A mark made outside a saving phase must leave no trace. The check after startSaving() would
    // find the key if it had been kept.
    manager().markStorageSaved(QStringLiteral("K"));
    manager().startSaving();
    EXPECT_FALSE(manager().isStorageAlreadySaved(QStringLiteral("K")));
    manager().markStorageSaved(QStringLiteral("K"));
    EXPECT_TRUE(manager().isStorageAlreadySaved(QStringLiteral("K")));
    manager().endSaving();
    EXPECT_FALSE(manager().isSaving());

    Storage s = newStorage(1, 1);
    manager().addStorageToLoadedMd5Ext(s, QStringLiteral("K"));
    // Outside a loading phase the storage is not recorded. Inside one the same call makes it
    // available under its key, and endLoading() forgets the key again.
    EXPECT_EQ(manager().loadedStorage(QStringLiteral("K")), nullptr);
    manager().startLoading();
    manager().addStorageToLoadedMd5Ext(s, QStringLiteral("K"));
    EXPECT_EQ(manager().loadedStorage(QStringLiteral("K")), s);
    manager().endLoading();
    EXPECT_EQ(manager().loadedStorage(QStringLiteral("K")), nullptr);
    s->cleanup();
}

TEST(StoragePhases, TemporaryPhaseHoldsImportedStoragesByName)
{
    Storage fromPattern;
    // The factory writes to a local variable by reference, so it has to be removed from the
    // manager before this test returns.
    manager().setPatternStorageFactory([&](const QVariantMap&, const QByteArray&) { return fromPattern = newStorage(2, 2); });
    manager().setPhotoshopStorageFactory([](const QVariantMap&, const QByteArray&) { return newStorage(3, 3); });
    const TavTempDataBlock block = manager().tempDataBlock();

    block({{"tempName", "outside"}}, QByteArray("x"));
    EXPECT_FALSE(manager().tempStorageWithName(QStringLiteral("outside")).has_value());

    manager().startTemp();
    block({{"tempName", "pattern"}}, QByteArray("abc"));
    // The colour mode key sends the data to the second factory. The sizes tell which one ran: 2 by
    // 2 for the pattern, 3 by 3 for the layer.
    block({{"tempName", "layer"}, {"psdColorMode", 3}}, QByteArray("abc"));
    // Empty data still records the name, with a null placeholder in place of a storage. A reader
    // can thus tell an empty layer from a name that was never delivered, which gives no value at
    // all.
    block({{"tempName", "empty layer"}, {"psdColorMode", 3}}, QByteArray());
    const auto pattern = manager().tempStorageWithName(QStringLiteral("pattern"));
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->storage, fromPattern);
    // Imported storages are marked so that they may be swapped out even while locked in RAM.
    EXPECT_TRUE(fromPattern->swapEvenWhenRam());
    EXPECT_EQ(manager().tempStorageWithName(QStringLiteral("layer"))->storage->size(), TavSize(3, 3));
    ASSERT_TRUE(manager().tempStorageWithName(QStringLiteral("empty layer")).has_value());
    EXPECT_TRUE(manager().tempStorageWithName(QStringLiteral("empty layer"))->isNullPlaceholder());
    EXPECT_FALSE(manager().tempStorageWithName(QStringLiteral("missing")).has_value());

    const int64_t id = fromPattern->identifier();
    manager().endTemp();
    EXPECT_FALSE(manager().isTemp());
    // The local reference still keeps the object alive, so ending the phase must clean its
    // storages up and not just let go of them.
    EXPECT_EQ(manager().storageByIdentifier(id), nullptr);
    manager().setPatternStorageFactory({});
    manager().setPhotoshopStorageFactory(TavStorageManager::defaultPhotoshopStorageFactory());
}

// The start-up purge keeps to our private folder: it removes left-overs and the folders of
// instances that are gone, and keeps "reference_image" and every running instance's folder.
TEST(StorageHousekeeping, PurgeRemovesOnlyStaleItemsOfThePrivateFolder)
{
    const QString root = TavDirectoryUtility::temporaryDirectoryToPurgeAtStart();
    const QString ours = TavDirectoryUtility::temporaryDirectory();
    QTemporaryDir outside;
    const QString outsideFile = outside.path() + QStringLiteral("/keep-me");
    // The temporary QFile creates an empty file and closes it again when it is destroyed at the
    // end of the statement.
    QFile(outsideFile).open(QIODevice::WriteOnly);

    QDir(root).mkpath(QStringLiteral("reference_image"));
    QFile(root + QStringLiteral("/leftover")).open(QIODevice::WriteOnly);
    // The nested folder means that a plain rmdir would fail; the stale folder must be removed with
    // its contents.
    QDir(root).mkpath(QStringLiteral("instance-stale/sub"));
    // The purge has to delete the link itself. Following it would empty a folder that lies
    // elsewhere, which the check on the outside file would reveal.
    QFile::link(outside.path(), root + QStringLiteral("/link-to-outside"));
    QDir(root).mkpath(QStringLiteral("instance-live"));
    QLockFile liveLock(root + QStringLiteral("/instance-live/") + TavDirectoryUtility::instanceLockName());
    // The held lock is what marks this folder as belonging to a running instance; the stale folder
    // has no lock file. A timeout of 0 tries once without waiting.
    ASSERT_TRUE(liveLock.tryLock(0));
    QFile(ours + QStringLiteral("/swap000000001")).open(QIODevice::WriteOnly);

    manager().deleteTempFiles();

    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/reference_image")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/leftover")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/instance-stale")));
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/link-to-outside")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/instance-live")));
    EXPECT_TRUE(QFileInfo::exists(ours + QStringLiteral("/swap000000001")));

    // Unlocking deletes the lock file, so it comes before the folder is removed.
    liveLock.unlock();
    QDir(root + QStringLiteral("/instance-live")).removeRecursively();
    QDir(root + QStringLiteral("/reference_image")).removeRecursively();
    QFile::remove(ours + QStringLiteral("/swap000000001"));
}

TEST(StorageHousekeeping, ReplacementFoldersNeedTheNameAndADigit)
{
    const QDir items(TavDirectoryUtility::temporaryItemsDirectory());
    // The four names cover each combination: two have the name and a digit and must go, "Tavlora"
    // lacks the digit, and "Other 4" lacks the name.
    for (const char* name : {"Tavlora 3", "(A Document Being Saved By Tavlora 12)", "Tavlora", "Other 4"}) items.mkpath(name);
    manager().deleteReplacementDirectories();
    EXPECT_FALSE(items.exists(QStringLiteral("Tavlora 3")));
    EXPECT_FALSE(items.exists(QStringLiteral("(A Document Being Saved By Tavlora 12)")));
    EXPECT_TRUE(items.exists(QStringLiteral("Tavlora")));
    EXPECT_TRUE(items.exists(QStringLiteral("Other 4")));
    QDir(items.filePath(QStringLiteral("Tavlora"))).removeRecursively();
    QDir(items.filePath(QStringLiteral("Other 4"))).removeRecursively();
}

}  // namespace

namespace {

// Whoever keeps a storage holds a reference; the registry only watches. A storage that its
// owners drop without cleanup() still gives back its memory, texture, swap file and identifier.
TEST(StorageOwnership, StorageDroppedWithoutCleanupFreesEverything)
{
    const uint64_t base = manager().usedRAMMemory();
    std::weak_ptr<TavStorage2> watch;
    int64_t id = 0;
    QString swapFile;
    {
        Storage s = newStorage(64, 64);
        paint(*s);
        ASSERT_TRUE(s->swap());
        s->unswap();   // texture back, swap file kept
        ASSERT_TRUE(s->lockInRAMToRead());   // RAM copy as well
        ASSERT_NE(s->texture(), TavStorage2::kNoGLObject);
        ASSERT_TRUE(QFileInfo::exists(s->swapPath()));
        // At this point the storage has a texture, a RAM copy and a swap file together, so the
        // checks after the block can catch any of them being left behind.
        ASSERT_GT(manager().usedRAMMemory(), base);
        watch = s;
        // The identifier and path are copied out because the storage is gone when they are
        // checked.
        id = s->identifier();
        swapFile = s->swapPath();
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(manager().usedRAMMemory(), base);
    EXPECT_FALSE(QFileInfo::exists(swapFile));
    EXPECT_EQ(manager().storageByIdentifier(id), nullptr);
}

// An undo step's handle is an owner: the storage lives as long as the step, however the code that
// made it lets go. A handle made without undo only names its storage.
TEST(StorageOwnership, UndoHandleKeepsItsStorageUntilTheStepIsDropped)
{
    const uint64_t base = manager().usedRAMMemory();
    std::weak_ptr<TavStorage2> kept, named;
    std::shared_ptr<TavIdentifier> step, plain;
    {
        Storage undoCopy = newStorage(8, 8);
        paint(*undoCopy);
        undoCopy->moveToVRAM();
        Storage other = newStorage(8, 8);
        kept = undoCopy;
        named = other;
        // The undo flag makes this handle an owner, and it becomes the only one when the block
        // ends. The handle on the next line is made without the flag, so its storage dies there.
        step = TavIdentifier::createWithIdentifierUndo(undoCopy->identifier(), true);
        plain = TavIdentifier::createWithIdentifierUndo(other->identifier(), false);
    }
    ASSERT_FALSE(kept.expired());
    EXPECT_TRUE(named.expired());
    // The plain handle still reports its old identifier, but the lookup skips it because the
    // storage behind it is gone.
    EXPECT_EQ(manager().storagesByIdentifiers({step->identifier(), plain->identifier()}),
              (std::set<Storage>{kept.lock()}));
    // The surviving pixels were moved to VRAM, yet they still count in the manager's memory
    // figure.
    EXPECT_GT(manager().usedRAMMemory(), base);

    // The references made by the lookup and by lock() ended with their statement, so this drops
    // the last one.
    step.reset();
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(manager().usedRAMMemory(), base);
}

// Workers of a parallel loop may end a storage or drop its last reference while the main thread
// waits for the loop: both are handed to the main thread, which frees the storage afterwards.
TEST(StorageOwnership, WorkersHandEndingsToTheMainThreadWithoutWaiting)
{
    const uint64_t base = manager().usedRAMMemory();
    Storage cleaned = newStorage(16, 16);
    Storage released = newStorage(16, 16);
    // The braces copy both pointers, but the copies end with the loop. Otherwise the worker's
    // reset() below would not release the last reference.
    for (const Storage& s : {cleaned, released}) {
        paint(*s);
        s->moveToVRAM();
    }
    const int64_t releasedId = released->identifier();
    TavParallel::setWorkerCount(2);
    TavParallel::apply(2, [&](size_t i) {
        if (i == 0) return;   // index 1 runs on a pool worker
        // The main thread still holds this storage, so only its cleanup is handed over. The one on
        // the next line loses its last owner on the worker.
        cleaned->cleanup();
        released.reset();
    });
    TavParallel::setWorkerCount(0);
    // Dropped references count at once: nobody can look the storage up any more.
    EXPECT_EQ(manager().storageByIdentifier(releasedId), nullptr);

    // Runs the work that the worker queued for the main thread. Only after this are the texture,
    // the registry entry and the memory of the cleaned storage expected to be gone.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(cleaned->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(manager().storageByIdentifier(cleaned->identifier()), nullptr);
    EXPECT_EQ(manager().usedRAMMemory(), base);
}

#ifndef NDEBUG
// The registry and the budget are the main thread's: a call from another thread is a programming
// error that stops the process at once instead of racing.
TEST(StorageOwnershipDeathTest, RegistryAndBudgetRefuseOtherThreads)
{
    // The fast style runs the death statement in a forked child without starting the test program
    // again, so the parent survives to test the next entry.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Each call is harmless on the main thread, so a death points to the thread check.
    // Registration has no direct call here and is reached by creating a storage.
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"storageByIdentifier", [] { manager().storageByIdentifier(1); }},
        {"freeMemory", [] { manager().freeMemory(0); }},
        {"reserveMemory", [] { manager().reserveMemory(0); }},
        {"registerStorage", [] { newStorage(1, 1); }},
        {"getUnlockedAuxStorageWithFormat", [] { manager().getUnlockedAuxStorageWithFormat(5); }},
    };
    // Each entry gets its own thread, and the error output must contain "isMainThread", so a crash
    // for another reason does not pass.
    for (const auto& [name, call] : entries)
        EXPECT_DEATH(std::thread(call).join(), "isMainThread") << name;
}
#endif

}  // namespace
