// Picture items: their dictionary form in group files (shared pictures written once, missing and
// damaged pictures), the natural form of fixed items, reduced levels, wrapped pattern storages and
// the storages of pattern entries from Adobe files.

#include "engine/presets/TavImagesPresetGroup.h"
#include "engine/presets/TavPatternsPresetGroup.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "tests/engine/storageops/StorageOpsSupport.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using storageops::bytesOf;
using storageops::Jar;
using storageops::Pixel;
using storageops::rgbaAt;

namespace {

// A pattern pixel that differs at every position of a 10 x 10 picture.
Pixel patternPixel(int x, int y) { return {uint8_t(20 * x + 3), uint8_t(20 * y + 7), uint8_t(x * y), 255}; }

// Parses the raw JSON, bypassing the preset classes, so tests can check which keys were really
// written. A file that can't be opened records a failure but doesn't stop the test: the list comes
// back empty, so check its size before indexing.
QList<QVariantMap> objectsOfFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QVariantMap> objects;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) objects.append(value.toObject().toVariantMap());
    return objects;
}

class PictureFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const
    {
        // Creates the parent folders but not the file itself, so the result can go to a new group
        // or to a QFile opened for writing.
        const QString file = root.filePath("User Resources/Presets/" + name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        return file;
    }
    // Both template arguments have to be named at the call: a braced list such as {first, second}
    // gives the compiler nothing to deduce Item from. The group exists only in memory until the
    // caller runs saveJSON.
    template<class G, class Item>
    std::shared_ptr<G> groupOf(const QString& name, const QList<std::shared_ptr<Item>>& items)
    {
        auto group = TavPresetGroup::createEmptyWithURLWithItemClass<G>(path(name), Item::presetItemClass());
        for (const auto& item : items) group->addItemQuiet(item);
        return group;
    }

    // Members are destroyed in reverse order, so the temporary folder is removed while these
    // settings still exist.
    TemporarySettings settings;
    QTemporaryDir root{TavDirectoryUtility::temporaryDirectory() + "/pictures-XXXXXX"};
    Jar jar;
};

TEST_F(PictureFiles, OneSharedPictureIsWrittenOnceAndReadIntoSeparateStorages)
{
    const auto picture = jar.rgba(10, 6, patternPixel);
    auto first = TavImagePresetItem::createWithStorage(*picture);
    auto second = TavImagePresetItem::createWithStorage(*picture);
    // Both items come from the same picture, so their entries must end up with the same key.
    auto group = groupOf<TavImagesPresetGroup, TavImagePresetItem>("Shared.tavlora_images", {first, second});
    ASSERT_EQ(group->saveJSON(), std::nullopt);

    const QList<QVariantMap> objects = objectsOfFile(group->url());
    ASSERT_EQ(objects.size(), 2);
    const QString key = objects[0].value("image_md5").toString();
    // The key is 32 upper-case hex digits followed by the size in pixels, here _10x6.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}_10x6$").match(key).hasMatch()) << key.toStdString();
    EXPECT_TRUE(objects[0].contains("image"));
    for (const char* storageKey : {"bytesPerRow", "format", "width", "height", "data", "name", "compress"})
        EXPECT_TRUE(objects[0].value("image").toMap().contains(storageKey)) << storageKey;
    // The second entry carries the key alone. Reading it back depends on the first entry, which
    // holds the pixels and stands earlier in the array.
    EXPECT_FALSE(objects[1].contains("image"));
    EXPECT_EQ(objects[1].value("image_md5").toString(), key);
    EXPECT_FALSE(objects[0].contains("type"));

    auto read = TavPresetGroup::createWithURLWithItemClass<TavImagesPresetGroup>(group->url(), TavImagePresetItem::presetItemClass());
    ASSERT_EQ(read->items().size(), 2);
    auto a = std::dynamic_pointer_cast<TavImagePresetItem>(read->items()[0]);
    auto b = std::dynamic_pointer_cast<TavImagePresetItem>(read->items()[1]);
    ASSERT_TRUE(a && b);
    // Equal pixels are not enough here: the two items must hold different storage objects,
    // although the file has the picture once.
    EXPECT_NE(a->storage(), b->storage());
    EXPECT_EQ(bytesOf(*a->storage()), bytesOf(*picture));
    EXPECT_EQ(bytesOf(*b->storage()), bytesOf(*picture));
}

TEST_F(PictureFiles, DictionariesWithoutAPictureOfTheirOwn)
{
    // A key whose picture is not registered (no record open) gives the black 3 x 3 placeholder.
    auto placeholder = TavPresetItem::createWithDictionary<TavImagePresetItem>(
        {{"name", "Lost"}, {"image_md5", "0123456789ABCDEF0123456789ABCDEF_4x4"}});
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->name(), "Lost");
    EXPECT_EQ(placeholder->storage()->name(), "Item");
    EXPECT_EQ(placeholder->storage()->size(), TavSize(3, 3));
    EXPECT_EQ(placeholder->storage()->format(), 1);
    // Format 1 takes one byte per pixel, so 3 x 3 pixels make nine zero bytes.
    EXPECT_EQ(bytesOf(*placeholder->storage()), std::vector<uint8_t>(9, 0));
    // The stand-in is announced, and the key is written back rather than the stand-in's pixels.
    EXPECT_TRUE(placeholder->loadWarning());
    const QVariantMap written = placeholder->dictionaryValue();
    EXPECT_FALSE(written.contains("image"));
    EXPECT_EQ(written.value("image_md5").toString(), "0123456789ABCDEF0123456789ABCDEF_4x4");
    // Neither key: no item, whether made by the class or by the group reader.
    EXPECT_EQ(TavPresetItem::createWithDictionary<TavPatternPresetItem>({{"name", "Empty"}}), nullptr);
    EXPECT_EQ(TavImagePresetItem::presetItemClass().createWithDictionary({{"name", "Empty"}}), nullptr);
}

// Read and written again, a group file keeps its text, an item without a name included.
TEST_F(PictureFiles, ReadAndWrittenAgainTheTextStaysTheSame)
{
    auto unnamed = TavImagePresetItem::createWithStorage(*jar.rgba(4, 3, patternPixel));
    auto named = TavImagePresetItem::createWithStorage(*jar.rgba(3, 2, patternPixel));
    named->setName("Named");
    auto group = groupOf<TavImagesPresetGroup, TavImagePresetItem>("Again.tavlora_images", {unnamed, named});
    // Compares raw bytes rather than parsed objects, so a change in key order, number form or
    // spacing would also show. An unreadable file gives an empty array.
    const auto text = [&] {
        QFile file(group->url());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    const QByteArray first = text();
    // Each round reads what the round before it wrote, so a small drift can't hide behind a single
    // reload. The save above was the first, hence round 0 reports itself as save 2.
    for (int save = 0; save < 2; ++save) {
        auto read = TavPresetGroup::createWithURLWithItemClass<TavImagesPresetGroup>(group->url(), TavImagePresetItem::presetItemClass());
        ASSERT_EQ(read->items().size(), 2);
        ASSERT_EQ(read->saveJSON(), std::nullopt);
        EXPECT_EQ(text(), first) << "save " << save + 2;
    }
    const QVariantMap stored = objectsOfFile(group->url())[0];
    // Entry 0 is the item that was never given a name; its entry and the picture inside it must
    // still agree on one.
    EXPECT_EQ(stored.value("image").toMap().value("name"), stored.value("name"));
}

TEST_F(PictureFiles, FixedImagesAreWrittenInTheirNaturalFormAndFixedPatternsUnchanged)
{
    // Values run from 0 to 150 and differ between neighbours, so an inverted mask can't be
    // mistaken for the original.
    const auto mask = jar.mono(4, 4, [](int x, int y) { return uint8_t(40 * x + 10 * y); });
    auto image = TavImagePresetItem::createWithStorage(*mask);
    auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(*mask);
    image->setFixed(true);
    pattern->setFixed(true);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    ASSERT_EQ((groupOf<TavImagesPresetGroup, TavImagePresetItem>("Fixed.tavlora_images", {image})->saveJSON()), std::nullopt);
    ASSERT_EQ((groupOf<TavPatternsPresetGroup, TavPatternPresetItem>("Fixed.tavlora_patterns", {pattern})->saveJSON()), std::nullopt);

    // Saving changes the live image item, not just the file: its fixed flag is cleared and its
    // pixels are inverted, so 40 at (1, 0) becomes 215. The pattern item keeps both flag and
    // pixels through the same call.
    EXPECT_FALSE(image->fixed());
    EXPECT_TRUE(pattern->fixed());
    const std::vector<uint8_t> original = bytesOf(*mask);
    std::vector<uint8_t> inverted;
    for (uint8_t v : original) inverted.push_back(uint8_t(255 - v));
    EXPECT_EQ(bytesOf(*image->storage()), inverted);
    EXPECT_EQ(bytesOf(*pattern->storage()), original);
}

TEST_F(PictureFiles, AnUndecodablePictureWarnsAndIsWrittenBackUnchanged)
{
    // The size and format fields are plausible and only the data can't be decoded, so the failure
    // comes from decoding and not from a missing key.
    const QVariantMap damaged{{"bytesPerRow", 4}, {"format", 1}, {"width", 4}, {"height", 4}, {"data", "not base64 of a frame!"},
                              {"name", "Stamp"}, {"compress", true}};
    const QString key = "00112233445566778899AABBCCDDEEFF_4x4";
    const QString file = path("Damaged.tavlora_images");
    {
        // The inner block closes the file, and so flushes it, before the group reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            QJsonDocument(QJsonArray{QJsonObject::fromVariantMap(
                              {{"name", "Stamp"}, {"version", 1}, {"properties", QVariantMap{}}, {"image", damaged}, {"image_md5", key}})})
                .toJson());
    }
    auto group = TavPresetGroup::createWithURLWithItemClass<TavImagesPresetGroup>(file, TavImagePresetItem::presetItemClass());
    ASSERT_EQ(group->items().size(), 1);
    auto item = std::dynamic_pointer_cast<TavImagePresetItem>(group->items()[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->storage()->size(), TavSize(1, 1));
    EXPECT_EQ(bytesOf(*item->storage()), std::vector<uint8_t>{0});
    ASSERT_TRUE(item->loadWarning().has_value());

    // Nothing was edited after loading, so the change is announced by hand before saving.
    group->groupChanged();
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    const QList<QVariantMap> objects = objectsOfFile(file);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0].value("image").toMap(), damaged);
    EXPECT_EQ(objects[0].value("image_md5").toString(), key);
}

class PatternStorages : public ::testing::Test {
protected:
    Jar jar;
};

TEST_F(PatternStorages, AtScaleOneThePatternGetsAOnePixelWrapAroundMargin)
{
    auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(*jar.rgba(10, 10, patternPixel));
    const auto wrapped = pattern->storageForScaleMonoInvertPremultiply(1, false, false, false);
    // One extra pixel on each side turns 10 x 10 into 12 x 12.
    ASSERT_EQ(wrapped->size(), TavSize(12, 12));
    EXPECT_EQ(wrapped->format(), 5);
    EXPECT_EQ(wrapped->mipmapScale(), 1.0f);
    const std::vector<uint8_t> bytes = bytesOf(*wrapped);
    // Adding 9 modulo 10 steps back by one without going negative. Output (0, 0) is pattern pixel
    // (9, 9), output (1, 1) is (0, 0), and output 11 wraps to 0 again, so each edge shows the
    // opposite side of the pattern.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(rgbaAt(bytes, 12, x, y), patternPixel((x + 9) % 10, (y + 9) % 10)) << x << "," << y;
}

TEST_F(PatternStorages, TheLastStorageIsCachedPerArguments)
{
    auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(*jar.rgba(10, 10, patternPixel));
    const auto first = pattern->storageForScaleMonoInvertPremultiply(1, false, false, false);
    // The bytes are taken out before the arguments change, so the later comparison doesn't depend
    // on what happens to the replaced storage.
    const std::vector<uint8_t> pixels = bytesOf(*first);
    EXPECT_EQ(pattern->storageForScaleMonoInvertPremultiply(1, false, false, false), first);
    // invert means nothing for four channels, but is still an argument of the cache.
    const auto rebuilt = pattern->storageForScaleMonoInvertPremultiply(1, false, true, false);
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(bytesOf(*rebuilt), pixels);
    EXPECT_EQ(pattern->copy()->className(), "TavPatternPresetItem");
    // A copy keeps the class of its source but starts without the cached storage.
    EXPECT_EQ(std::static_pointer_cast<TavPatternPresetItem>(pattern->copy())->scaledStorage(), nullptr);
}

TEST_F(PatternStorages, MonoPatternsTakeColourOverWhiteAndInvert)
{
    // Column 0 is black and column 1 is grey 200; row 0 is fully transparent and row 1 opaque.
    auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(
        *jar.rgba(2, 2, [](int x, int y) { return Pixel{uint8_t(x * 200), uint8_t(x * 200), uint8_t(x * 200), uint8_t(y ? 255 : 0)}; }));
    const auto mono = pattern->storageForScaleMonoInvertPremultiply(1, true, false, false);
    EXPECT_EQ(mono->format(), 1);
    const std::vector<uint8_t> plain = bytesOf(*mono);
    // Margin row 1 is pattern row 0, transparent, so white; margin row 2 is the opaque row 1.
    EXPECT_NEAR(plain[1 * 4 + 1], 255, 1);
    // With the margin the result is 4 x 4 at one byte per pixel, so an index is row * 4 + column.
    // Column 1 is pattern column 0 and column 2 is pattern column 1, which gives 0 and 200 in the
    // opaque row.
    EXPECT_NEAR(plain[2 * 4 + 1], 0, 1);
    EXPECT_NEAR(plain[2 * 4 + 2], 200, 1);
    const std::vector<uint8_t> inverted = bytesOf(*pattern->storageForScaleMonoInvertPremultiply(1, true, true, false));
    ASSERT_EQ(inverted.size(), plain.size());
    // Inversion applies to the finished grey, after the colour is laid over white: 200 becomes
    // about 55, and a transparent pixel goes from 255 to about 0. Inverting the colour first would
    // leave transparent pixels white.
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(inverted[i], 255 - plain[i], 1) << i;
}

TEST_F(PatternStorages, MipmapLevelsArePowerOfTwoReductionsBelowTwiceTheScale)
{
    struct Case {
        float scale;
        TavSize size;
        float levelScale;
    };
    auto image = TavImagePresetItem::createWithStorage(*jar.rgba(16, 16, [](int, int) { return Pixel{200, 100, 50, 255}; }));
    // From scale 0.5 upwards the full picture is used. Below that, the level is the largest power
    // of two under twice the scale: for 0.3 that is 0.5 (below 0.6), while for 0.25 it is 0.25,
    // because 0.5 is not below 0.5. At 0.1 the level is 0.125, and 16 pixels become 2.
    for (const Case& c : {Case{1, {16, 16}, 1}, Case{0.5f, {16, 16}, 1}, Case{0.3f, {8, 8}, 0.5f}, Case{0.25f, {4, 4}, 0.25f},
                          Case{0.2f, {4, 4}, 0.25f}, Case{0.1f, {2, 2}, 0.125f}}) {
        const auto level = image->mipmapStorageForScale(c.scale);
        EXPECT_EQ(level->size(), c.size) << c.scale;
        EXPECT_EQ(level->mipmapScale(), c.levelScale) << c.scale;
        if (c.scale >= 0.5f) {
            EXPECT_EQ(level, image->storage());
            // Here the level is the item's own storage, so it must not reach the cleanup below:
            // the remaining cases still reduce from it.
            continue;
        }
        // Straight alpha again: an opaque colour survives the premultiplied reduction.
        storageops::expectNear(rgbaAt(bytesOf(*level), level->width(), 0, 0), Pixel{200, 100, 50, 255}, "level");
        level->cleanup();
    }
    // A picture one pixel wide is not reduced, even at scale 0.1 where its height alone would
    // allow it; the caller gets the full size with mipmap scale 1.
    auto line = TavImagePresetItem::createWithStorage(*jar.mono(1, 8, [](int, int y) { return uint8_t(y); }));
    const auto full = line->mipmapStorageForScale(0.1f);
    EXPECT_EQ(full->size(), TavSize(1, 8));
    EXPECT_EQ(full->mipmapScale(), 1.0f);
}

TEST_F(PatternStorages, TheDefaultPatternIsOurArtwork)
{
    auto pattern = TavPatternPresetItem::defaultPattern();
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->storage()->format(), 5);
    EXPECT_GT(pattern->storage()->width(), 1);
    EXPECT_FALSE(pattern->thumbnail().isNull());
}

TEST_F(PatternStorages, ThumbnailsShowMarksWhiteAndLargePatternsAsADetail)
{
    // A dark mark on light ground: the thumbnail shows the mark white on transparent.
    auto image = TavImagePresetItem::createWithStorage(*jar.mono(2, 2, [](int x, int) { return uint8_t(x ? 255 : 0); }));
    const QImage small = image->thumbnailWithSize({2, 2}).bitmap();
    ASSERT_EQ(small.size(), QSize(2, 2));
    // Darkness becomes opacity: value 0 gives opaque white, and value 255 in the next column gives
    // alpha 0.
    EXPECT_EQ(small.pixelColor(0, 0), QColor(255, 255, 255, 255));
    EXPECT_EQ(small.pixelColor(1, 0).alpha(), 0);
    // The fixed flag reverses the reading of the mask, so the same dark pixel is now transparent.
    // Asking again at the same size must reflect the new flag and not an earlier thumbnail.
    image->setFixed(true);
    EXPECT_EQ(image->thumbnailWithSize({2, 2}).bitmap().pixelColor(0, 0).alpha(), 0);

    // A pattern larger than the thumbnail: an unscaled crop at its origin.
    auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(*jar.rgba(10, 10, patternPixel));
    const QImage detail = pattern->thumbnailWithSize({4, 4}).bitmap();
    ASSERT_EQ(detail.size(), QSize(4, 4));
    // Pixel (3, 2) is 63, 47, 6. Scaling 10 x 10 down to 4 x 4 would bring another colour here,
    // and unequal coordinates also expose swapped axes.
    const Pixel corner = patternPixel(3, 2);
    EXPECT_EQ(detail.pixelColor(3, 2), QColor(corner[0], corner[1], corner[2]));
}

// ---- Pattern entries of Adobe files ----

QByteArray bigEndian16(std::initializer_list<uint16_t> samples)
{
    QByteArray bytes;
    // The high byte goes first whatever the machine's byte order: 16384 is stored as 40 00.
    for (uint16_t v : samples) bytes.append(char(v >> 8)).append(char(v & 0xff));
    return bytes;
}

TEST(PatternEntries, SixteenBitSamplesBecomeBytesAndNeverWrap)
{
    // Full intensity is 32768, not 65535. 16384 * 255 / 32768 is 127.5, cut to 127 (7f). Samples
    // above 32768 are held at 255; 40000 would scale to 311 and wrap if it were simply cast to a
    // byte.
    EXPECT_EQ(TavImagePresetItem::getBytesFrom16BitPATData(bigEndian16({0, 16384, 32768, 65535, 40000})),
              QByteArray::fromHex("007fffffff"));
}

TEST(PatternEntries, SixteenBitGreyWithAlphaIsReadAtHalfTheRowLength)
{
    // The row length counts 16-bit samples: 2 pixels * 2 channels * 2 bytes = 8. Once the samples
    // are single bytes a row takes only 4, so using the stated length unchanged would misplace or
    // overrun rows.
    const QVariantMap entry{{"colorModel", 1}, {"bitsPerComponent", 16}, {"bytesPerRow", 8}, {"width", 2},
                            {"height", 1},     {"containsAlpha", true},  {"forBrush", false}};
    // Grey and alpha alternate per pixel: the pairs are (32768, 65535) and (16384, 32768). Both
    // alphas come out as 255, and the grey value is repeated in red, green and blue.
    const auto storage = TavImagePresetItem::storageFromDictPATData(entry, bigEndian16({32768, 65535, 16384, 32768}));
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->size(), TavSize(2, 1));
    EXPECT_EQ(storage->format(), 5);
    const std::vector<uint8_t> bytes = bytesOf(*storage);
    EXPECT_EQ(rgbaAt(bytes, 2, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(rgbaAt(bytes, 2, 1, 0), (Pixel{127, 127, 127, 255}));
    storage->cleanup();
}

TEST(PatternEntries, UnusableEntriesGiveNoStorage)
{
    // Three one-byte channels and two pixels need exactly 6 bytes per row, and two rows need the
    // 12 bytes of data. The entry has no slack, so a small change makes it unusable.
    const QVariantMap good{{"colorModel", 3}, {"bitsPerComponent", 8}, {"bytesPerRow", 6}, {"width", 2},
                           {"height", 2},     {"containsAlpha", false}, {"forBrush", false}};
    const QByteArray data(12, char(90));
    // Shows that the unchanged entry works; otherwise the rejections below could have a cause
    // other than the change under test.
    const auto made = TavImagePresetItem::storageFromDictPATData(good, data);
    ASSERT_TRUE(made);
    made->cleanup();
    // A side beyond the largest picture is reduced to it.
    const QVariantMap wide{{"colorModel", 1}, {"bitsPerComponent", 8}, {"bytesPerRow", 8000}, {"width", 8000},
                           {"height", 2},     {"containsAlpha", false}, {"forBrush", true}};
    const auto reduced = TavImagePresetItem::storageFromDictPATData(wide, QByteArray(16000, char(7)));
    ASSERT_TRUE(reduced);
    // Both sides shrink together: halving 8000 to 4000 takes the height from 2 to 1.
    EXPECT_EQ(reduced->size(), TavSize(4000, 1));
    reduced->cleanup();

    struct Case {
        const char* what;
        QVariantMap changes;
        QByteArray data;
    };
    // The limits are tested just past the edge: 11 bytes where 12 are needed, and a row of 5 where
    // the pixels take 6. The text "2" must be refused although QVariant could convert it to a
    // number.
    const QList<Case> cases{
        {"colour model 2", {{"colorModel", 2}}, data},
        {"depth 32", {{"bitsPerComponent", 32}}, data},
        {"zero width", {{"width", 0}}, data},
        {"negative height", {{"height", -2}}, data},
        {"data shorter than the rows", {}, data.left(11)},
        {"row shorter than its pixels", {{"bytesPerRow", 5}}, data},
        {"absurd size", {{"width", 1 << 30}, {"height", 1 << 30}, {"bytesPerRow", 3 << 30}}, data},
        {"width as text", {{"width", "2"}}, data},
    };
    for (const Case& c : cases) {
        QVariantMap entry = good;
        // Inserting an existing key replaces its value, so each case differs from the good entry
        // only in what it lists.
        for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it) entry.insert(it.key(), it.value());
        EXPECT_EQ(TavImagePresetItem::storageFromDictPATData(entry, c.data), nullptr) << c.what;
    }
}

TEST(PatternEntries, ParkedPicturesAreCopiedFromTheTemporaryRegistry)
{
    // The manager is one object shared by the whole process, so the factory and the open registry
    // set up here would carry over into other tests.
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.setPatternStorageFactory(
        [](const QVariantMap& entry, const QByteArray& data) { return TavImagePresetItem::storageFromDictPATData(entry, data); });
    manager.startTemp();
    const QVariantMap entry{{"tempName", "sample 1"}, {"colorModel", 1}, {"bitsPerComponent", 8}, {"bytesPerRow", 2},
                            {"width", 2},             {"height", 1},     {"containsAlpha", false},  {"forBrush", true}};
    // Hands the pixels over under the entry's tempName; the item below finds them by that name,
    // since its dictionary holds no pixels.
    manager.tempDataBlock()(entry, QByteArray::fromHex("10f0"));
    auto item = TavImagePresetItem::createWithDictPATInvert(entry, true);
    // Nothing was parked under this name, so no item is made, not even one with a placeholder.
    auto missing = TavImagePresetItem::createWithDictPATInvert({{"tempName", "sample 2"}}, false);
    // The shared state is put back before the assertions, because a failing ASSERT returns at once
    // and would skip this.
    manager.endTemp();
    manager.setPatternStorageFactory(nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(missing, nullptr);
    // The tempName only serves the lookup and does not become the item's name.
    EXPECT_EQ(item->name(), QString());
    EXPECT_EQ(item->storage()->name(), "ImagePresetItem");
    // Inversion turns 10 into ef and f0 into 0f. The pixels are read after the registry was
    // closed, so the item can't depend on the parked storage.
    EXPECT_EQ(bytesOf(*item->storage()), (std::vector<uint8_t>{0xef, 0x0f}));
}

TEST(PatternEntries, ChannelFilesAreReadOnlyInsideThePrivateTemporaryFolder)
{
    QTemporaryDir inside(TavDirectoryUtility::temporaryDirectory() + "/pat-XXXXXX");
    QFile file(inside.filePath("channels"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4, char(128)));
    // Closing flushes the four bytes, so that the reader, which opens the file by its path, finds
    // them.
    file.close();
    QVariantMap entry{{"name", "$$$/Pattern/Name=Grain"}, {"colorModel", 1}, {"bitsPerComponent", 8}, {"bytesPerRow", 2},
                      {"width", 2}, {"height", 2}, {"containsAlpha", false}, {"forBrush", true}, {"channelsDataPath", file.fileName()}};
    auto item = TavImagePresetItem::createWithDictPATInvert<TavPatternPresetItem>(entry, false);
    ASSERT_TRUE(item);
    // Only the part after the equals sign of the localisation-style name is kept.
    EXPECT_EQ(item->name(), "Grain");
    EXPECT_EQ(item->storage()->format(), 1);
    auto sample = TavImagePresetItem::createWithSampleDictABR(entry);
    ASSERT_TRUE(sample);
    // The sample form takes no invert argument and inverts by itself: 255 - 128 = 127.
    EXPECT_EQ(bytesOf(*sample->storage()), std::vector<uint8_t>(4, 127));

    // Without a template the folder is made in the system's temporary location instead of the
    // application's own one. File content and entry stay the same, so the refusal can only come
    // from where the file lies.
    QTemporaryDir outside;
    QFile foreign(outside.filePath("channels"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4, char(128)));
    foreign.close();
    entry.insert("channelsDataPath", foreign.fileName());
    EXPECT_EQ(TavImagePresetItem::createWithDictPATInvert(entry, false), nullptr);
    // The path reader itself refuses the file, so direct callers meet the same rule as the item
    // constructors.
    EXPECT_EQ(TavImagePresetItem::readPATDataFromPath(foreign.fileName()), std::nullopt);
}

}  // namespace
