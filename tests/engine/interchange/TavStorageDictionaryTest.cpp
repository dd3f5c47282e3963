/*
 * Turns storages into property maps and back. The pixels travel in the map as Base64 text, of an
 * LZ4 frame or, with compress false, of the plain rows. Reading a map back has three outcomes: a
 * storage alone when the map is good, an error alone when its geometry is unusable or its data too
 * short, and both together when the pixels are missing or unreadable. Storages are released by an
 * explicit cleanup call, also those that came with an error.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageDictionary.h"
#include "engine/storage/TavStorageManager.h"
#include "util/TavDataBase64.h"

#include <gtest/gtest.h>

using namespace interchange;
using Dict = TavStorageDictionary;

TEST(StorageDictionary, WritesTheSevenEntriesAndReadsBack)
{
    auto s = storageWithPixels(1, 1, 5, {255, 0, 0, 255});
    const QVariantMap d = Dict::dictionaryValue(*s);
    EXPECT_EQ(d.size(), 7);
    EXPECT_EQ(d.value("bytesPerRow").toInt(), 4);
    EXPECT_EQ(d.value("format").toInt(), 5);
    EXPECT_EQ(d.value("width").toDouble(), 1.0);
    EXPECT_EQ(d.value("height").toDouble(), 1.0);
    EXPECT_EQ(d.value("compress").toBool(), true);
    EXPECT_EQ(d.value("name").toString(), QString(""));
    const QByteArray frame = QByteArray::fromBase64(d.value("data").toString().toLatin1());
    // The magic number that opens a standard LZ4 frame, so the entry holds a whole frame and not a
    // bare compressed block.
    EXPECT_EQ(fieldAt<uint32_t>(frame, 0), 0x184D2204u);
    EXPECT_EQ(zip::decompressLZ4(frame, false), QByteArray("\xFF\x00\x00\xFF", 4));

    const TavStorageResult back = Dict::createWithDictionary(d);
    ASSERT_TRUE(back.storage);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(pixelsOf(*back.storage), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(back.storage->name(), QString(""));
    s->cleanup();
    back.storage->cleanup();
}

TEST(StorageDictionary, MonoRowsKeepTheirPaddingAndRawDataIsAccepted)
{
    // Format 1 takes one byte per pixel and rows are padded to 4 bytes, so 3 pixels use 4 bytes
    // and two rows 8. pixelsOf leaves the padding out.
    auto s = storageWithPixels(3, 2, 1, {1, 2, 3, 4, 5, 6});
    s->setName("pattern");
    QVariantMap d = Dict::dictionaryValue(*s);
    EXPECT_EQ(d.value("bytesPerRow").toInt(), 4);
    EXPECT_EQ(zip::decompressLZ4(QByteArray::fromBase64(d.value("data").toString().toLatin1()), false)->size(), 8);

    // With compress false the entry is read as the rows themselves, padding included: the fourth
    // and eighth bytes are padding and must not appear among the six pixels.
    d.insert("compress", false);
    d.insert("data", zip::base64EncodedString(QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00", 8)));
    const TavStorageResult back = Dict::createWithDictionary(d);
    ASSERT_TRUE(back.storage);
    EXPECT_EQ(back.storage->name(), QString("pattern"));
    EXPECT_EQ(pixelsOf(*back.storage), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    s->cleanup();
    back.storage->cleanup();
}

TEST(StorageDictionary, RefusesUnusableGeometryAndTruncatedData)
{
    auto s = storageWithPixels(2, 2, 5, pattern(16));
    const QVariantMap good = Dict::dictionaryValue(*s);
    s->cleanup();
    // Copies the accepted map with one entry replaced, or removed when the value is an invalid
    // QVariant, so a refusal can be traced to that entry.
    const auto with = [&](const char* key, QVariant value) {
        QVariantMap d = good;
        if (value.isValid()) d.insert(key, value);
        else d.remove(key);
        return d;
    };
    struct Case {
        const char* what;
        QVariantMap d;
    };
    // The good map is 2 x 2 with 4 bytes per pixel: rows of 8 bytes, 16 in all. A row length of 12
    // contradicts the width, the intact frame unpacks to only 10 bytes, and the raw data is one
    // byte short.
    const Case cases[] = {
        {"format 0", with("format", 0)},
        {"no height", with("height", QVariant())},
        {"negative width", with("width", -2)},
        {"huge width", with("width", 1e9)},
        {"over the pixel budget", with("height", 20000)},
        {"wrong row length", with("bytesPerRow", 12)},
        {"import format", with("format", 12)},
        {"format 21", with("format", 21)},
        {"truncated frame data", with("data", zip::base64EncodedString(*zip::compressLZ4(QByteArray(10, 'x'))))},
        {"truncated raw data", [&] {
             QVariantMap d = with("compress", false);
             d.insert("data", zip::base64EncodedString(QByteArray(15, 'x')));
             return d;
         }()},
    };
    for (const Case& c : cases) {
        const TavStorageResult r = Dict::createWithDictionary(c.d);
        EXPECT_FALSE(r.storage) << c.what;
        EXPECT_TRUE(r.error) << c.what;
    }
}

TEST(StorageDictionary, DamagedPixelsGiveATransparentPlaceholderWithAWarning)
{
    auto s = storageWithPixels(2, 2, 5, pattern(16));
    const QVariantMap good = Dict::dictionaryValue(*s);
    s->cleanup();
    // No entry, text of Base64 letters that unpacks to no frame, and text without a single Base64
    // character. Unlike a frame that unpacks to too few bytes, these still give a storage.
    for (const QVariant& data : {QVariant(), QVariant(QString("not a frame")), QVariant(QString("!!!"))}) {
        QVariantMap d = good;
        if (data.isValid()) d.insert("data", data);
        else d.remove("data");
        const TavStorageResult r = Dict::createWithDictionary(d);
        ASSERT_TRUE(r.storage);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->code, TavStorageResult::kDamaged);
        EXPECT_EQ(r.storage->size(), TavSize(2, 2));
        EXPECT_EQ(pixelsOf(*r.storage), std::vector<uint8_t>(16, 0));
        r.storage->cleanup();
    }
}

// A few bytes of map must not cost a full-size pixel buffer: the placeholder stays plain until
// something draws into it.
TEST(StorageDictionary, MissingPixelsOfTheLargestSizeCostNoMemory)
{
    // The manager is shared by the whole process, so the count is compared with its value before
    // the call, not with zero.
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t used = manager.usedRAMMemory();
    // The row length fits the width, 16384 x 4 = 65536, so the geometry is accepted. A real buffer
    // would take 65536 x 16384 bytes, which is 1 GiB.
    const QVariantMap d{{"width", 16384}, {"height", 16384}, {"format", 5}, {"bytesPerRow", 65536}};
    const TavStorageResult r = Dict::createWithDictionary(d);
    ASSERT_TRUE(r.storage);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, TavStorageResult::kDamaged);
    EXPECT_EQ(r.storage->size(), TavSize(16384, 16384));
    // The placeholder knows its size but has neither a RAM buffer nor a texture.
    EXPECT_TRUE(r.storage->isEmpty());
    EXPECT_EQ(r.storage->data8(), nullptr);
    EXPECT_EQ(r.storage->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(manager.usedRAMMemory(), used);
    r.storage->cleanup();
}
