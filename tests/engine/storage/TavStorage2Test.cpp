#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageDictionary.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTextureRecycler.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavParallel.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

using Storage = std::shared_ptr<TavStorage2>;

Storage makeStorage(int w, int h, int64_t format, std::optional<TavColor> color = std::nullopt)
{
    return TavStorage2::createWithSizeColorFormat(TavSize(w, h), color, format);
}

std::vector<uint8_t> readAll(TavStorage2& s)
{
    EXPECT_TRUE(s.lockInRAMToRead());
    std::vector<uint8_t> bytes(s.data8(), s.data8() + s.sizeInBytes());
    s.unlock();
    return bytes;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { TavBreadcrumbs::setObserver([this](const QString& l) { breadcrumbs << l; }); }
    void TearDown() override
    {
        TavBreadcrumbs::setObserver({});
        TavPixelMemory::setFailAllocationsForTesting(false);
    }
    QStringList breadcrumbs;
};

TEST_F(StorageTest, NewStorageIsPlainTransparentAndCostsNothing)
{
    const uint64_t usedBefore = TavStorageManager::sharedInstance().usedRAMMemory();
    Storage s = makeStorage(512, 512, 5);
    EXPECT_TRUE(s->plainColor().has_value());
    EXPECT_TRUE(s->isEmpty());
    EXPECT_TRUE(s->isSwapped());
    EXPECT_TRUE(s->dirty());
    EXPECT_TRUE(s->mipmapDirty());
    EXPECT_EQ(s->bytesPerRow(), 2048);
    EXPECT_EQ(s->data8(), nullptr);
    EXPECT_EQ(s->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(s->cachedContentBounds(), TavRect::null());
    EXPECT_EQ(TavStorageManager::sharedInstance().usedRAMMemory(), usedBefore);

    ASSERT_TRUE(s->lockInRAMToRead());
    EXPECT_EQ(s->sizeInBytes(), 1048576u);
    const uint8_t* p = s->data8();
    EXPECT_TRUE(std::all_of(p, p + 1048576, [](uint8_t b) { return b == 0; }));
    s->unlock();
    EXPECT_EQ(s->data8(), nullptr);
    EXPECT_NE(s->texture(), TavStorage2::kNoGLObject);
    EXPECT_FALSE(s->isSwapped());
    s->cleanup();
}

TEST_F(StorageTest, PlainColourReadsBackInEveryPixel)
{
    Storage s = makeStorage(512, 512, 5, TavColor(1, 0, 0, 1));
    EXPECT_FALSE(s->isEmpty());
    const std::vector<uint8_t> bytes = readAll(*s);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_EQ(bytes[i], 0xFF);
        ASSERT_EQ(bytes[i + 1], 0x00);
        ASSERT_EQ(bytes[i + 2], 0x00);
        ASSERT_EQ(bytes[i + 3], 0xFF);
    }
    s->cleanup();
}

TEST_F(StorageTest, RowPaddingAndSizes)
{
    struct Case { int w, h; int64_t format; int bytesPerRow; uint64_t size; };
    const Case cases[] = {
        {3, 2, 1, 4, 8}, {5, 1, 1, 8, 8}, {1, 1, 1, 4, 4}, {10, 1, 20, 100, 100}, {3, 1, 12, 16, 16}, {3, 1, 10, 12, 12},
    };
    for (const Case& c : cases) {
        Storage s = makeStorage(c.w, c.h, c.format);
        EXPECT_EQ(s->bytesPerRow(), c.bytesPerRow) << c.w << "x" << c.h << " format " << c.format;
        EXPECT_EQ(s->sizeInBytes(), c.size) << c.w << "x" << c.h << " format " << c.format;
        s->cleanup();
    }
    EXPECT_EQ(TavStorage2::fixBytesPerRow(9), 12);
    EXPECT_EQ(TavStorage2::fixBytesPerRow(15), 16);
    EXPECT_EQ(TavStorage2::fixBytesPerRow(100), 100);
}

// Every GPU format survives an upload and a read-back byte for byte.
TEST_F(StorageTest, GPURoundTripKeepsEveryByte)
{
    for (int64_t format = 1; format <= 8; ++format) {
        Storage s = makeStorage(7, 3, format);
        ASSERT_TRUE(s->lockInRAMToWrite());
        std::vector<uint8_t> written(s->sizeInBytes());
        const int rowBytes = s->width() * s->bytesPerPixel();
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < rowBytes; ++x) {
                // Halves: keep the exponent small so every pattern is an ordinary number.
                uint8_t v = uint8_t(31 * y + 7 * x + 1);
                if ((format == 2 || format == 6) && x % 2 == 1) v &= 0x3B;
                written[size_t(y * s->bytesPerRow() + x)] = v;
            }
        std::memcpy(s->data8(), written.data(), written.size());
        s->unlock();
        EXPECT_EQ(readAll(*s), written) << "format " << format;
        s->cleanup();
    }
}

TEST_F(StorageTest, SizedFormatsKeepFullPrecision)
{
    struct Case { int64_t format; uint16_t value; };
    for (const Case c : {Case{6, 0x3555}, Case{7, 0x1234}, Case{2, 0x3555}, Case{3, 0x1234}}) {
        Storage s = makeStorage(1, 1, c.format);
        ASSERT_TRUE(s->lockInRAMToWrite());
        auto* samples = reinterpret_cast<uint16_t*>(s->data8());
        for (int i = 0; i < s->componentsPerPixel(); ++i) samples[i] = c.value;
        s->unlock();
        ASSERT_TRUE(s->lockInRAMToRead());
        samples = reinterpret_cast<uint16_t*>(s->data8());
        for (int i = 0; i < s->componentsPerPixel(); ++i) EXPECT_EQ(samples[i], c.value) << "format " << c.format;
        s->unlock();
        s->cleanup();
    }
}

TEST_F(StorageTest, WriteLockMarksDirtyAndNotPlainReadLockDoesNot)
{
    Storage s = makeStorage(4, 4, 5);
    ASSERT_TRUE(s->lockInRAMToRead());
    s->unlock();
    s->setDirty(false);
    s->setMipmapDirty(false);
    ASSERT_TRUE(s->lockInRAMToRead());
    s->unlock();
    EXPECT_FALSE(s->dirty());
    EXPECT_TRUE(s->plainColor().has_value());

    ASSERT_TRUE(s->lockInRAMToReadAndWrite());
    s->data8()[3] = 255;
    s->unlock();
    EXPECT_TRUE(s->dirty());
    EXPECT_TRUE(s->mipmapDirty());
    EXPECT_FALSE(s->plainColor().has_value());
    EXPECT_FALSE(s->cachedContentBounds().has_value());
    s->cleanup();
}

TEST_F(StorageTest, FailedAllocationRefusesTheLockAndCountsNothing)
{
    Storage s = makeStorage(16, 16, 5, TavColor(0, 1, 0, 1));
    s->moveToVRAM();
    const uint64_t used = TavStorageManager::sharedInstance().usedRAMMemory();
    TavPixelMemory::setFailAllocationsForTesting(true);
    EXPECT_FALSE(s->lockInRAMToReadAndWrite());
    EXPECT_FALSE(s->isLocked());
    EXPECT_EQ(s->lockedCount(), 0);
    EXPECT_EQ(s->data8(), nullptr);
    EXPECT_EQ(TavStorageManager::sharedInstance().usedRAMMemory(), used);
    EXPECT_TRUE(breadcrumbs.contains(QStringLiteral("lockTextureInRAM - malloc returned NULL")));
    TavPixelMemory::setFailAllocationsForTesting(false);
    const std::vector<uint8_t> bytes = readAll(*s);
    EXPECT_EQ(bytes[1], 255);   // the pixels were never touched
    s->cleanup();
}

// An overwrite lock hands out bytes that are neither zeroed nor read back; whatever the storage
// held before, with or without a texture, the written pixels are what reads back, and row
// padding is zero.
TEST_F(StorageTest, OverwriteLockKeepsExactlyTheWrittenPixels)
{
    for (const bool resident : {false, true})
        for (const int64_t format : {1, 5, 6}) {
            Storage s = makeStorage(7, 3, format, TavColor(0, 1, 0, 1));
            if (resident) s->moveToVRAM();
            ASSERT_TRUE(s->lockInRAMToOverwrite());
            std::vector<uint8_t> written(s->sizeInBytes(), 0);
            const int rowBytes = s->width() * s->bytesPerPixel();
            for (int y = 0; y < s->height(); ++y) {
                for (int x = 0; x < rowBytes; ++x)
                    written[size_t(y * s->bytesPerRow() + x)] = uint8_t((31 * y + 7 * x + 1) & 0x3B);
                for (int x = rowBytes; x < s->bytesPerRow(); ++x) EXPECT_EQ(s->data8()[y * s->bytesPerRow() + x], 0);
            }
            std::memcpy(s->data8(), written.data(), written.size());
            s->unlock();
            EXPECT_FALSE(s->isLocked());
            EXPECT_FALSE(s->isSwapped());
            EXPECT_NE(s->texture(), TavStorage2::kNoGLObject);
            EXPECT_EQ(s->data8(), nullptr);
            EXPECT_FALSE(s->plainColor().has_value());
            EXPECT_EQ(readAll(*s), written) << "format " << format << (resident ? " with a texture" : " new");
            s->cleanup();
        }
}

// A read-write lock of a plain storage that has no texture yet hands out its colour, as one with
// a texture reads it back; what is written over it is kept, the rest stays the colour.
TEST_F(StorageTest, ReadWriteLockOfAPlainStorageReadsItsColour)
{
    for (const int64_t format : {1, 5, 6}) {
        const TavColor color(0.2, 0.6, 1, 0.8);
        Storage resident = makeStorage(7, 3, format, color);
        resident->moveToVRAM();
        const std::vector<uint8_t> expected = readAll(*resident);
        Storage s = makeStorage(7, 3, format, color);
        ASSERT_TRUE(s->isSwapped());
        ASSERT_TRUE(s->lockInRAMToReadAndWrite());
        EXPECT_EQ(std::vector<uint8_t>(s->data8(), s->data8() + s->sizeInBytes()), expected) << "format " << format;
        s->data8()[0] = uint8_t(~expected[0]);
        s->unlock();
        std::vector<uint8_t> written = expected;
        written[0] = uint8_t(~expected[0]);
        EXPECT_EQ(readAll(*s), written) << "format " << format;
        EXPECT_FALSE(s->plainColor().has_value());
        resident->cleanup();
        s->cleanup();
    }
}

TEST_F(StorageTest, OverwriteLockWithoutMemoryLeavesTheStorageAsItWas)
{
    Storage s = makeStorage(16, 16, 5, TavColor(0, 1, 0, 1));
    TavPixelMemory::setFailAllocationsForTesting(true);
    EXPECT_FALSE(s->lockInRAMToOverwrite());
    EXPECT_FALSE(s->isLocked());
    EXPECT_TRUE(s->isSwapped());
    TavPixelMemory::setFailAllocationsForTesting(false);
    EXPECT_EQ(readAll(*s)[1], 255);   // still its plain colour
    s->cleanup();
}

TEST_F(StorageTest, CleanupTwiceOrFromAnotherThreadFreesOnce)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t used = manager.usedRAMMemory();
    Storage s = makeStorage(8, 8, 5);
    ASSERT_TRUE(s->lockInRAMToReadAndWrite());
    s->data8()[0] = 1;
    s->data8()[3] = 1;
    s->unlock();
    ASSERT_TRUE(s->swap());
    ASSERT_TRUE(QFileInfo::exists(s->swapPath()));
    const int64_t id = s->identifier();

    std::unique_ptr<QThread> worker(QThread::create([&] { s->cleanup(); }));
    worker->start();
    worker->wait();
    // The worker hands the clean-up over without waiting; the main thread runs it.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(QFileInfo::exists(s->swapPath()));
    EXPECT_EQ(manager.storageByIdentifier(id), nullptr);

    // A second clean-up must not delete a file that now belongs to nobody, nor free anything.
    QFile stray(s->swapPath());
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    s->cleanup();
    EXPECT_TRUE(QFileInfo::exists(s->swapPath()));
    QFile::remove(s->swapPath());
    EXPECT_EQ(manager.usedRAMMemory(), used);
}

TEST_F(StorageTest, SwapFileIsTheRawRowsInThePrivateFolder)
{
    Storage s = makeStorage(3, 2, 1);
    ASSERT_TRUE(s->lockInRAMToWrite());
    const uint8_t pixels[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    std::memcpy(s->data8(), pixels, 8);
    s->unlock();
    ASSERT_TRUE(s->swap());
    EXPECT_TRUE(s->isSwapped());
    EXPECT_EQ(s->texture(), TavStorage2::kNoGLObject);

    const QString path = s->swapPath();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("swap%1").arg(s->identifier(), 9, 10, QChar('0')));
    EXPECT_EQ(QFileInfo(path).absolutePath(), TavDirectoryUtility::temporaryDirectory());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(pixels), 8));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(TavDirectoryUtility::temporaryDirectory()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::vector<uint8_t> back = readAll(*s);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), back);
    s->cleanup();
}

TEST_F(StorageTest, SwapFileNameHasNineDigits)
{
    Storage s = makeStorage(1, 1, 1);
    s->setIdentifier(42);
    EXPECT_EQ(QFileInfo(s->swapPath()).fileName(), QStringLiteral("swap000000042"));
    s->cleanup();
}

// Swapping writes no file for content that is known to be one colour: a storage never loaded
// keeps its colour, and one whose pixels turn out transparent becomes plain on the way out.
TEST_F(StorageTest, PlainStoragesSwapWithoutAFile)
{
    Storage blue = makeStorage(4, 4, 5, TavColor(0, 0, 1, 1));
    ASSERT_TRUE(blue->swap());
    const std::vector<uint8_t> bytes = readAll(*blue);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_FALSE(blue->swapfileExists());

    Storage clear = makeStorage(4, 4, 5);
    ASSERT_TRUE(clear->lockInRAMToWrite());
    std::memset(clear->data8(), 0, clear->sizeInBytes());
    clear->data8()[0] = 200;   // colour without coverage is still transparent
    clear->unlock();
    ASSERT_TRUE(clear->swap());
    EXPECT_FALSE(clear->swapfileExists());
    EXPECT_FALSE(QFileInfo::exists(clear->swapPath()));
    EXPECT_TRUE(clear->isEmpty());
    clear->unswap();
    EXPECT_NE(clear->texture(), TavStorage2::kNoGLObject);
    const std::vector<uint8_t> back = readAll(*clear);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](uint8_t b) { return b == 0; }));
    for (const Storage& s : {blue, clear}) s->cleanup();
}

// A swap file that cannot be written (here: a link planted at its name) must not cost the picture.
TEST_F(StorageTest, FailedSwapWriteKeepsThePixels)
{
    Storage s = makeStorage(2, 2, 5);
    ASSERT_TRUE(s->lockInRAMToWrite());
    std::memset(s->data8(), 0x7F, s->sizeInBytes());
    s->unlock();
    const QString target = TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/planted-target");
    ASSERT_TRUE(QFile::link(target, s->swapPath()));
    breadcrumbs.clear();

    EXPECT_FALSE(s->swap());
    EXPECT_FALSE(s->isSwapped());
    EXPECT_FALSE(s->swapfileExists());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(breadcrumbs.size(), 1);
    const std::vector<uint8_t> bytes = readAll(*s);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0x7F; }));
    QFile::remove(s->swapPath());
    s->cleanup();
}

TEST_F(StorageTest, ShortSwapFileIsReportedAndReadsAsLost)
{
    Storage s = makeStorage(2, 2, 5);
    ASSERT_TRUE(s->lockInRAMToWrite());
    std::memset(s->data8(), 0x40, s->sizeInBytes());
    s->unlock();
    ASSERT_TRUE(s->swap());
    QFile::resize(s->swapPath(), 3);
    breadcrumbs.clear();
    const std::vector<uint8_t> bytes = readAll(*s);
    EXPECT_EQ(breadcrumbs.size(), 1);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
    s->cleanup();
}

// A locked storage that may swap while locked gets its plain colour back in RAM, not zeros.
TEST_F(StorageTest, LockedSwapEvenWhenRamStorageUnswapsWithItsColour)
{
    Storage s = makeStorage(2, 1, 5, TavColor(1, 1, 0, 1));
    s->setSwapEvenWhenRam(true);
    ASSERT_TRUE(s->lockInRAMToRead());
    s->setForceNotCheckingPlainColor(true);
    s->setPlainColor(TavColor(1, 1, 0, 1));
    ASSERT_TRUE(s->swap());
    EXPECT_TRUE(s->isLocked());
    EXPECT_EQ(s->data8(), nullptr);
    s->unswap();
    ASSERT_NE(s->data8(), nullptr);
    const uint8_t expected[8] = {255, 255, 0, 255, 255, 255, 0, 255};
    EXPECT_EQ(std::memcmp(s->data8(), expected, 8), 0);
    s->unlock();
    s->cleanup();
}

TEST_F(StorageTest, AccountingFollowsResidency)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t base = manager.usedRAMMemory();
    Storage s = makeStorage(10, 10, 5);
    s->allocRAM();
    EXPECT_EQ(manager.usedRAMMemory(), base + 400);
    EXPECT_EQ(s->lockedCount(), 1);
    s->moveToVRAM();
    EXPECT_EQ(s->lockedCount(), 0);
    EXPECT_EQ(s->data8(), nullptr);
    EXPECT_EQ(manager.usedRAMMemory(), base + 400);
    ASSERT_TRUE(s->lockInRAMToRead());   // a locked copy counts twice
    EXPECT_EQ(manager.usedRAMMemory(), base + 800);
    s->unlock();
    s->moveToRAM();
    EXPECT_EQ(s->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(s->lockedCount(), 1);
    EXPECT_EQ(manager.usedRAMMemory(), base + 400);
    s->cleanup();
    EXPECT_EQ(manager.usedRAMMemory(), base);
}

TEST_F(StorageTest, CopiesOfALockedSource)
{
    Storage source = makeStorage(3, 2, 5);
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t(i + 1);
    source->setLocation(TavPoint(2, 3));

    Storage gpuCopy = TavStorage2::createWithStorage(*source);
    Storage ramCopy = TavStorage2::createWithRAMStorage(*source);
    EXPECT_EQ(gpuCopy->location(), TavPoint(2, 3));
    EXPECT_FALSE(gpuCopy->isLocked());
    EXPECT_TRUE(ramCopy->isLocked());
    EXPECT_EQ(ramCopy->texture(), TavStorage2::kNoGLObject);
    const std::vector<uint8_t> expected(source->data8(), source->data8() + source->sizeInBytes());
    EXPECT_EQ(std::vector<uint8_t>(ramCopy->data8(), ramCopy->data8() + ramCopy->sizeInBytes()), expected);
    EXPECT_EQ(readAll(*gpuCopy), expected);
    source->unlock();
    for (const Storage& s : {source, gpuCopy, ramCopy}) s->cleanup();
}

// A copy on the GPU takes the texture an ended storage of its size let go, and overwrites every
// old pixel in it, also for a source that is one plain colour; the kept texture costs the budget
// nothing.
TEST_F(StorageTest, GPUCopiesReuseTexturesOfEndedStorages)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    Storage painted = makeStorage(7, 5, 5);
    ASSERT_TRUE(painted->lockInRAMToWrite());
    for (uint64_t i = 0; i < painted->sizeInBytes(); ++i) painted->data8()[i] = uint8_t(3 * i + 1);
    painted->unlock();
    Storage transparent = makeStorage(7, 5, 5);
    transparent->allocVRAM();
    transparent->clear();
    for (const Storage& source : {painted, transparent}) {
        SCOPED_TRACE(source == painted ? "painted source" : "transparent source");
        const uint64_t used = manager.usedRAMMemory();
        Storage ended = makeStorage(7, 5, 5);
        ended->allocVRAM();
        ended->fillWithColor(TavColor(1, 0, 0, 1));
        const GLuint texture = ended->texture();
        ended->cleanup();
        EXPECT_EQ(manager.usedRAMMemory(), used);

        Storage copy = TavStorage2::createWithStorage(*source);
        EXPECT_EQ(copy->texture(), texture);
        EXPECT_EQ(manager.usedRAMMemory(), used + copy->sizeInBytes());
        EXPECT_EQ(readAll(*copy), readAll(*source));
        copy->cleanup();
    }
    for (const Storage& s : {painted, transparent}) s->cleanup();
}

// A plain tile without pixels is copied by its colour alone; and a plain tile that gets its
// texture takes a kept one, filled with its colour over whatever the old one held.
TEST_F(StorageTest, PlainStoragesNeedNoFreshTexture)
{
    Storage white = makeStorage(7, 5, 5, TavColor(1, 1, 1, 1));
    Storage copy = TavStorage2::createWithStorage(*white);
    EXPECT_TRUE(copy->isSwapped());
    EXPECT_EQ(copy->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(copy->plainColor(), white->plainColor());

    Storage ended = makeStorage(7, 5, 5);
    ended->allocVRAM();
    ended->fillWithColor(TavColor(1, 0, 0, 1));
    const GLuint texture = ended->texture();
    ended->cleanup();
    copy->loadToVRAMForReadingAndWriting();
    EXPECT_EQ(copy->texture(), texture);
    EXPECT_EQ(readAll(*copy), std::vector<uint8_t>(copy->sizeInBytes(), 0xFF));
    for (const Storage& s : {white, copy}) s->cleanup();
}

// A storage without texture that a caller overwrites whole (a texture copy, a pass over every
// pixel) takes a kept texture; a blended pass reads what it draws over, so its output gets its
// plain colour first, not the kept texture's old pixels.
TEST_F(StorageTest, OverwrittenStoragesTakeAKeptTexture)
{
    Storage source = makeStorage(7, 5, 5);
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t(3 * i + 1);
    source->unlock();
    const auto endedTexture = [] {
        Storage ended = makeStorage(7, 5, 5);
        ended->allocVRAM();
        ended->fillWithColor(TavColor(1, 0, 0, 1));
        const GLuint texture = ended->texture();
        ended->cleanup();
        return texture;
    };

    GLuint texture = endedTexture();
    Storage copy = makeStorage(7, 5, 5);
    ASSERT_TRUE(source->copyTextureTo(*copy));
    EXPECT_EQ(copy->texture(), texture);
    EXPECT_EQ(readAll(*copy), readAll(*source));

    texture = endedTexture();
    Storage blended = makeStorage(7, 5, 5, TavColor(0, 0, 1, 1));
    auto pass = TavOperation2::createOperation<TavPassthroughOperation>();
    pass->setParameterForName(0, QStringLiteral("inputAlpha"));
    pass->setGlBlending(true);
    pass->setInputStorage1(source);
    pass->setOutputStorage(blended);
    pass->setInputRect(TavRect(0, 0, 7, 5));
    pass->setOutputRect(TavRect(0, 0, 7, 5));
    pass->process();
    pass->setInputStorage1(nullptr);
    pass->setOutputStorage(nullptr);
    EXPECT_EQ(blended->texture(), texture);
    // Nothing drawn over blue: blue, none of the ended storage's red.
    std::vector<uint8_t> blue(blended->sizeInBytes(), 0);
    for (size_t i = 2; i < blue.size(); i += 4) blue[i] = blue[i + 1] = 0xFF;
    EXPECT_EQ(readAll(*blended), blue);
    for (const Storage& s : {source, copy, blended}) s->cleanup();
}

// Every take asks for a spare of its kind: once the event loop is free, as many are made ahead
// as were asked for, and the next copies of that kind take them.
TEST_F(StorageTest, TakenKindsAreMadeAheadWhileIdle)
{
    TavTextureRecycler& recycler = TavTextureRecycler::sharedInstance();
    QCoreApplication::processEvents();
    const TavSize kind(13, 11);
    const uint64_t kept = recycler.keptBytes();
    EXPECT_FALSE(recycler.take(kind, 5));
    EXPECT_FALSE(recycler.take(kind, 5));
    Storage source = makeStorage(13, 11, 5);
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t(7 * i + 2);
    source->unlock();
    EXPECT_EQ(recycler.keptBytes(), kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(recycler.keptBytes(), kept + 2 * source->sizeInBytes());
    Storage copy = TavStorage2::createWithStorage(*source);
    EXPECT_EQ(recycler.keptBytes(), kept + source->sizeInBytes());
    EXPECT_EQ(readAll(*copy), readAll(*source));
    for (const Storage& s : {source, copy}) s->cleanup();
}

// While refills are held, takes still count: the spares are made only in the turn after the
// hold ends.
TEST_F(StorageTest, HeldRefillsWaitUntilLetGo)
{
    TavTextureRecycler& recycler = TavTextureRecycler::sharedInstance();
    QCoreApplication::processEvents();
    const TavSize kind(17, 3);
    const uint64_t kept = recycler.keptBytes();
    recycler.holdRefills();
    EXPECT_FALSE(recycler.take(kind, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(recycler.keptBytes(), kept);
    recycler.releaseRefills();
    EXPECT_EQ(recycler.keptBytes(), kept);
    QCoreApplication::processEvents();
    Storage spare = makeStorage(17, 3, 5);
    EXPECT_EQ(recycler.keptBytes(), kept + spare->sizeInBytes());
    spare->cleanup();
}

// A tile only partly visible is copied as the copy pass copies it: its visible pixels, with the
// rest of the destination transparent.
TEST_F(StorageTest, PartlyVisibleTilesCopyTheirVisiblePixels)
{
    const auto tile = [] {
        Storage s = makeStorage(7, 5, 5);
        s->setLevel(1);
        s->setTextureCoords(TavRect(0, 0, 4.0 / 7, 3.0 / 5));
        return s;
    };
    Storage source = tile();
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t(5 * i + 3);
    source->unlock();
    const std::vector<uint8_t> pixels = readAll(*source);
    Storage destination = tile();
    destination->fillWithColor(TavColor(1, 0, 0, 1));
    source->copyTo(*destination);
    std::vector<uint8_t> expected(pixels.size(), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4 * 4; ++x) expected[size_t(y * source->bytesPerRow() + x)] = pixels[size_t(y * source->bytesPerRow() + x)];
    EXPECT_EQ(readAll(*destination), expected);
    EXPECT_FALSE(destination->plainColor().has_value());
    for (const Storage& s : {source, destination}) s->cleanup();
}

// Whole textures of one size and format are copied byte for byte in every GPU format; any other
// pair is left to the drawn copy.
TEST_F(StorageTest, TextureCopiesKeepEveryByte)
{
    for (int64_t format = 1; format <= 8; ++format) {
        Storage source = makeStorage(7, 3, format);
        ASSERT_TRUE(source->lockInRAMToWrite());
        for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t((5 * i + 3) & 0x3B);
        source->unlock();
        Storage destination = makeStorage(7, 3, format, TavColor(0, 1, 0, 1));
        ASSERT_TRUE(source->copyTextureTo(*destination)) << "format " << format;
        EXPECT_FALSE(destination->plainColor().has_value());
        EXPECT_EQ(readAll(*destination), readAll(*source)) << "format " << format;
        for (const Storage& s : {source, destination}) s->cleanup();
    }
    Storage source = makeStorage(7, 3, 5);
    source->allocVRAM();
    source->clear();
    const struct {
        const char* what;
        Storage destination;
    } refused[] = {{"another size", makeStorage(8, 3, 5)}, {"another format", makeStorage(7, 3, 7)}};
    for (const auto& c : refused) {
        EXPECT_FALSE(source->copyTextureTo(*c.destination)) << c.what;
        EXPECT_TRUE(c.destination->isSwapped()) << c.what;
        c.destination->cleanup();
    }
    Storage plain = makeStorage(7, 3, 5, TavColor(1, 1, 1, 1));
    Storage destination = makeStorage(7, 3, 5);
    EXPECT_FALSE(plain->copyTextureTo(*destination)) << "a source without texture";
    for (const Storage& s : {source, plain, destination}) s->cleanup();
}

// A destination without pixels takes the source's texture itself, and the source gets another;
// a destination that holds pixels, or of another size, is refused and left alone.
TEST_F(StorageTest, TexturesAreHandedToStoragesWithoutPixels)
{
    Storage source = makeStorage(7, 3, 5);
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (uint64_t i = 0; i < source->sizeInBytes(); ++i) source->data8()[i] = uint8_t(5 * i + 3);
    source->unlock();
    const std::vector<uint8_t> pixels = readAll(*source);
    const GLuint texture = source->texture();

    Storage painted = makeStorage(7, 3, 5);
    painted->allocVRAM();
    painted->fillWithColor(TavColor(0, 1, 0, 1));
    Storage wider = makeStorage(8, 3, 5);
    for (const Storage& refused : {painted, wider}) {
        EXPECT_FALSE(source->handTextureTo(*refused));
        EXPECT_EQ(source->texture(), texture);
    }
    EXPECT_TRUE(wider->isSwapped());

    Storage destination = makeStorage(7, 3, 5);
    ASSERT_TRUE(source->handTextureTo(*destination));
    EXPECT_EQ(destination->texture(), texture);
    EXPECT_FALSE(destination->isSwapped());
    EXPECT_FALSE(destination->plainColor().has_value());
    EXPECT_EQ(readAll(*destination), pixels);
    EXPECT_NE(source->texture(), TavStorage2::kNoGLObject);
    EXPECT_NE(source->texture(), texture);
    for (const Storage& s : {source, painted, wider, destination}) s->cleanup();
}

// A 16-bit tile narrowed into an 8-bit one on the CPU holds what the drawn copy gives, within
// one step of 8 bits, and knows its content bounds without reading them back; other pairs are
// refused and left alone.
TEST_F(StorageTest, NarrowedTextureCopiesMatchTheDrawnCopy)
{
    // 13 pixels a row: whole registers of components and a remainder.
    constexpr int kWidth = 13, kHeight = 6;
    Storage source = makeStorage(kWidth, kHeight, 7);
    ASSERT_TRUE(source->lockInRAMToWrite());
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(source->data8() + size_t(y) * size_t(source->bytesPerRow()));
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 3 && x < 11 && y >= 1 && y < 4;
            for (int c = 0; c < 4; ++c) row[4 * x + c] = inside ? uint16_t(977 * (x + 3 * y) + 4111 * c + 128) : 0;
        }
    }
    source->unlock();
    Storage narrowed = makeStorage(kWidth, kHeight, 5, TavColor(0, 1, 0, 1));
    Storage drawn = makeStorage(kWidth, kHeight, 5);
    ASSERT_TRUE(source->copyTextureNarrowedTo(*narrowed));
    source->copyTo(*drawn);
    const std::vector<uint8_t> got = readAll(*narrowed), want = readAll(*drawn);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1) << "byte " << i;
    ASSERT_TRUE(narrowed->cachedContentBounds().has_value());
    EXPECT_EQ(*narrowed->cachedContentBounds(), TavRect(3, 1, 8, 3));

    const struct {
        const char* what;
        Storage destination;
    } refused[] = {{"another size", makeStorage(kWidth + 1, kHeight, 5)}, {"the same format", makeStorage(kWidth, kHeight, 7)}};
    for (const auto& c : refused) {
        EXPECT_FALSE(source->copyTextureNarrowedTo(*c.destination)) << c.what;
        EXPECT_TRUE(c.destination->isSwapped()) << c.what;
        c.destination->cleanup();
    }
    for (const Storage& s : {source, narrowed, drawn}) s->cleanup();
}

// A copy of a tile that is overwritten next takes the tile's texture with its pixels; the tile
// goes on with another texture. A tile without a texture of its own is copied as usual.
TEST_F(StorageTest, CopiesTakingTheTextureKeepThePixels)
{
    Storage tile = makeStorage(7, 5, 5);
    ASSERT_TRUE(tile->lockInRAMToWrite());
    for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(11 * i + 5);
    tile->unlock();
    const std::vector<uint8_t> before = readAll(*tile);
    const GLuint texture = tile->texture();
    Storage copy = TavStorage2::createTakingTextureOf(*tile);
    EXPECT_EQ(copy->texture(), texture);
    EXPECT_EQ(readAll(*copy), before);
    EXPECT_NE(tile->texture(), texture);
    EXPECT_NE(tile->texture(), TavStorage2::kNoGLObject);
    EXPECT_FALSE(tile->plainColor().has_value());

    Storage white = makeStorage(7, 5, 5, TavColor(1, 1, 1, 1));
    Storage whiteCopy = TavStorage2::createTakingTextureOf(*white);
    EXPECT_EQ(whiteCopy->plainColor(), white->plainColor());
    EXPECT_EQ(readAll(*whiteCopy), std::vector<uint8_t>(whiteCopy->sizeInBytes(), 0xFF));
    for (const Storage& s : {tile, copy, white, whiteCopy}) s->cleanup();
}

// A clear by upload leaves every byte zero and the storage plain transparent, in RAM as on the GPU.
TEST_F(StorageTest, ClearsByUploadZeroEveryByte)
{
    for (const bool inRAM : {false, true}) {
        SCOPED_TRACE(inRAM ? "RAM pixels" : "texture");
        Storage tile = makeStorage(9, 4, 7);
        ASSERT_TRUE(tile->lockInRAMToWrite());
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(13 * i + 7);
        if (!inRAM) tile->unlock();
        tile->clearByUpload();
        if (inRAM) tile->unlock();
        EXPECT_EQ(tile->plainColor(), std::optional<TavColor>(TavColor::clear()));
        EXPECT_EQ(readAll(*tile), std::vector<uint8_t>(tile->sizeInBytes(), 0));
        tile->cleanup();
    }
}

TEST_F(StorageTest, GeometryQueries)
{
    EXPECT_EQ(TavStorage2::pixelsRectForLocation(TavPoint(-1, 2)), TavRect(-512, 1024, 512, 512));
    Storage s = makeStorage(512, 512, 5);
    s->setTextureCoords(TavRect(0, 0, 1, 0.5));
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->isFullyVisible());
    s->setTextureCoords(TavRect(0, 0, 0, 0));
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(s->isFullyVisible());
    s->setTextureCoords(TavRect(0, 0, 1, 1));
    EXPECT_TRUE(s->isFullyVisible());
    s->setLevel(3);
    s->setRectInDocumentSpace(TavRect(2, 2, 6, 6));
    EXPECT_EQ(s->rectInPixels(), TavRect(1, 1, 2, 2));
    s->cleanup();
}

TEST_F(StorageTest, IdentityTexts)
{
    Storage s = makeStorage(2, 2, 5);
    s->setName(QStringLiteral("Item"));
    s->setLocation(TavPoint(1, 2));
    s->setIdentifier(7);
    EXPECT_EQ(s->description(), QStringLiteral("Storage 7 name: 'Item' loc: 1,2 PLAIN  pix: SWAPPED"));
    EXPECT_TRUE(s->md5ExtString().endsWith(QStringLiteral("_2x2")));
    // MD5 of 16 zero bytes: equal pictures (padding included) give equal keys.
    EXPECT_EQ(s->md5String(), QStringLiteral("4AE71336E44BF9BF79D2752E234818A5"));
    ASSERT_TRUE(s->lockInRAMToRead());
    EXPECT_EQ(s->dataLog1(), QStringLiteral("C[000,000,000,000]"));
    s->unlock();
    s->cleanup();
}

// Row padding is never uninitialised: it would leak heap bytes into files and content keys.
TEST_F(StorageTest, RowPaddingIsZeroed)
{
    Storage a = makeStorage(3, 3, 1);
    Storage b = makeStorage(3, 3, 1);
    for (const Storage& s : {a, b}) {
        ASSERT_TRUE(s->lockInRAMToWrite());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) s->data8()[y * s->bytesPerRow() + x] = uint8_t(10 * y + x + 1);
        for (int y = 0; y < 3; ++y) EXPECT_EQ(s->data8()[y * s->bytesPerRow() + 3], 0);
        s->unlock();
    }
    EXPECT_EQ(a->md5ExtString(), b->md5ExtString());
    a->cleanup();
    b->cleanup();
}

// When the GL driver cannot make a texture (out of memory, or a size it refuses), the storage has
// no pixels to hand out: locks refuse, nothing stays charged, and the dictionary form stays empty
// instead of carrying whatever the heap held. Every driver refuses a side beyond its largest.
TEST_F(StorageTest, TextureThatCannotBeMadeRefusesLocksInsteadOfHandingOutGarbage)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t used = manager.usedRAMMemory();
    Storage s = makeStorage(TavGPUContext::maxTextureSize() + 1, 1, 5);
    s->allocVRAM();
    EXPECT_EQ(s->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(s->framebuffer(), TavStorage2::kNoGLObject);
    EXPECT_EQ(manager.usedRAMMemory(), used);
    EXPECT_TRUE(std::any_of(breadcrumbs.begin(), breadcrumbs.end(),
                            [](const QString& line) { return line.contains(QStringLiteral("texture allocation failed")); }));

    for (const auto lock : {&TavStorage2::lockInRAMToRead, &TavStorage2::lockInRAMToWrite,
                            &TavStorage2::lockInRAMToReadAndWrite, &TavStorage2::lockInRAMToOverwrite}) {
        EXPECT_FALSE(((*s).*lock)());
        EXPECT_FALSE(s->isLocked());
        EXPECT_EQ(s->data8(), nullptr);
    }
    EXPECT_TRUE(TavStorageDictionary::dictionaryValue(*s).isEmpty());
    EXPECT_EQ(manager.usedRAMMemory(), used);
    s->cleanup();
}

// Every scoped lock is released when the scope is left by an exception, also one thrown by the
// body of a parallel loop.
TEST_F(StorageTest, ScopedLocksEndWhenAParallelBodyThrows)
{
    Storage s = makeStorage(4, 4, 5);
    for (const auto kind : {TavStorageLock::Kind::Read, TavStorageLock::Kind::Write, TavStorageLock::Kind::ReadAndWrite}) {
        EXPECT_THROW(
            {
                const TavStorageLock lock(*s, kind);
                ASSERT_TRUE(lock.hasPixels());
                TavParallel::apply(4, [](size_t i) {
                    if (i == 3) throw std::runtime_error("body failed");
                });
            },
            std::runtime_error);
        EXPECT_FALSE(s->isLocked());
        EXPECT_EQ(s->data8(), nullptr);
    }
    // A storage locked by its caller stays locked: the scope only ends what it began.
    ASSERT_TRUE(s->lockInRAMToRead());
    { const TavStorageLock lock(*s, TavStorageLock::Kind::ReadAndWrite); }
    EXPECT_TRUE(s->isLocked());
    s->unlock();
    s->cleanup();
}

// CPU drawing on the texture's copy in RAM: what the CPU wrote reaches every GL reader (a GPU
// copy, which leaves the copy as it only reads, a lock, a read-back), and what GL wrote after the
// copy was made reaches the CPU. Rows of a whole number of 4 KiB are a cache line longer in the
// copy than in RAM.
TEST_F(StorageTest, TextureCopyInRAMAndTextureSeeEachOthersWrites)
{
    for (const int width : {9, 1024}) {
        SCOPED_TRACE(width);
        Storage s = makeStorage(width, 6, 5);
        ASSERT_TRUE(s->lockInRAMToWrite());
        for (uint64_t i = 0; i < s->sizeInBytes(); ++i) s->data8()[i] = uint8_t(5 * i + 3);
        s->unlock();
        std::vector<uint8_t> expected = readAll(*s);
        const size_t rowBytes = size_t(s->bytesPerRow());
        uint8_t* copy = s->textureCopyInRAM();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(s->textureCopyBytesPerRow(), width == 1024 ? 4096 + 64 : 36);
        const auto copyRow = [&](int y) { return copy + size_t(y) * size_t(s->textureCopyBytesPerRow()); };
        for (int y = 0; y < s->height(); ++y)
            ASSERT_TRUE(std::equal(copyRow(y), copyRow(y) + rowBytes, expected.begin() + ptrdiff_t(y * rowBytes))) << y;
        const auto paint = [&](int x, int y, int w, int h, uint8_t value) {
            for (int row = y; row < y + h; ++row) {
                std::memset(copyRow(row) + size_t(x) * 4, value, size_t(w) * 4);
                std::memset(expected.data() + size_t(row) * rowBytes + size_t(x) * 4, value, size_t(w) * 4);
            }
            s->markTextureCopyChanged(x, y, w, h);
        };

        paint(1, 1, 2, 2, 0x11);
        paint(6, 3, 3, 3, 0x22);
        Storage gpuCopy = makeStorage(width, 6, 5);
        s->copyTo(*gpuCopy);
        EXPECT_TRUE(s->hasTextureCopy());
        EXPECT_EQ(readAll(*gpuCopy), expected);
        EXPECT_EQ(readAll(*s), expected);

        // Uploading a batch keeps the copy, and the texture has the batch.
        copy = s->textureCopyInRAM();
        ASSERT_NE(copy, nullptr);
        paint(0, 5, 9, 1, 0x33);
        s->uploadTextureCopyChanges();
        EXPECT_TRUE(s->hasTextureCopy());
        std::vector<uint8_t> row(9 * 4);
        ASSERT_TRUE(s->readBackBoxTo(0, 5, 9, 1, row.data(), 9 * 4));
        EXPECT_EQ(row, std::vector<uint8_t>(9 * 4, 0x33));

        // GL writes over unsent CPU changes: the CPU's next copy holds GL's pixels.
        copy = s->textureCopyInRAM();
        ASSERT_NE(copy, nullptr);
        paint(2, 2, 4, 2, 0x44);
        s->fillWithColor(TavColor(0, 0, 1, 1));
        // Rows are read back as they are asked for, a band at a time.
        ASSERT_NE(s->textureCopyInRAM(1, 2), nullptr);
        ASSERT_NE(s->textureCopyInRAM(4, 1), nullptr);
        copy = s->textureCopyInRAM();
        ASSERT_NE(copy, nullptr);
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < s->width(); ++x) {
                const uint8_t* pixel = copyRow(y) + size_t(x) * 4;
                ASSERT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 0, 255, 255})) << x << ", " << y;
            }

        // The copy goes with the texture.
        s->cleanupVRAMContent();
        EXPECT_FALSE(s->hasTextureCopy());
        for (const Storage& storage : {s, gpuCopy}) storage->cleanup();
    }
}

// Pixels a caller wrote whole or read and asked to keep stay beside the texture, until a lock to
// read takes them or GL is handed the texture, which only then receives written ones; rows a
// cache line longer than the pixels' (4 KiB ones) are not kept.
TEST_F(StorageTest, PixelsWrittenWholeStayAsTheCopyUntilReadOrHandedToGL)
{
    for (const int width : {9, 1024}) {
        SCOPED_TRACE(width);
        const bool kept = width == 9;
        Storage s = makeStorage(width, 6, 5);
        const auto writeWhole = [&](uint8_t seed) {
            EXPECT_TRUE(s->lockInRAMToOverwrite());
            for (uint64_t i = 0; i < s->sizeInBytes(); ++i) s->data8()[i] = uint8_t(7 * i + seed);
            s->keepPixelsAsTextureCopy();
            s->unlock();
            std::vector<uint8_t> written(s->sizeInBytes());
            for (size_t i = 0; i < written.size(); ++i) written[i] = uint8_t(7 * i + seed);
            return written;
        };
        std::vector<uint8_t> written = writeWhole(1);
        EXPECT_EQ(s->hasTextureCopy(), kept);
        EXPECT_EQ(s->data8(), nullptr);
        // The texture has them too, and a lock to read takes them once.
        std::vector<uint8_t> texture(written.size());
        ASSERT_TRUE(s->readBackBoxTo(0, 0, width, 6, texture.data(), s->bytesPerRow()));
        EXPECT_EQ(texture, written);
        written = writeWhole(2);
        EXPECT_EQ(readAll(*s), written);
        EXPECT_FALSE(s->hasTextureCopy());
        // Pixels read back and asked to keep stay as well.
        ASSERT_TRUE(s->lockInRAMToRead());
        s->keepPixelsAsTextureCopy();
        s->unlock();
        EXPECT_EQ(s->hasTextureCopy(), kept);
        EXPECT_EQ(readAll(*s), written);

        // Written pixels a lock to read takes before GL has them reach the texture when that
        // lock ends, whether it keeps them as the copy again or lets them go.
        const auto textureHolds = [&](const std::vector<uint8_t>& expected) {
            std::vector<uint8_t> texture(expected.size());
            ASSERT_TRUE(s->readBackBoxTo(0, 0, width, 6, texture.data(), s->bytesPerRow()));
            EXPECT_EQ(texture, expected);
        };
        for (const bool keepAgain : {false, true}) {
            SCOPED_TRACE(keepAgain);
            written = writeWhole(keepAgain ? 4 : 5);
            ASSERT_TRUE(s->lockInRAMToRead());
            EXPECT_EQ(std::vector<uint8_t>(s->data8(), s->data8() + s->sizeInBytes()), written);
            if (keepAgain) s->keepPixelsAsTextureCopy();
            s->unlock();
            EXPECT_EQ(s->hasTextureCopy(), kept && keepAgain);
            textureHolds(written);
        }
        // Pixels written over unsent ones replace them.
        writeWhole(6);
        textureHolds(writeWhole(7));

        // GL drawing into the texture after the write is what the next lock reads.
        writeWhole(3);
        s->fillWithColor(TavColor(0, 0, 1, 1));
        EXPECT_FALSE(s->hasTextureCopy());
        const std::vector<uint8_t> filled = readAll(*s);
        for (size_t i = 0; i < filled.size(); i += 4)
            ASSERT_EQ(std::vector<uint8_t>(filled.begin() + ptrdiff_t(i), filled.begin() + ptrdiff_t(i) + 4),
                      (std::vector<uint8_t>{0, 0, 255, 255})) << i;
        s->cleanup();
    }
}

}  // namespace
