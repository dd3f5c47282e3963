// The stamp-image and pattern libraries: their built-in pictures, which reader entries each takes
// from brush, tool-preset and pattern files, imports that make no group, clipboard pictures and
// group announcements.

#include "engine/brushes/TavPhotoshopPresetFiles.h"
#include "engine/image/TavMemoryPasteboard.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavImagesPresetContainer.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "engine/values/TavPatternPresetItem.h"
#include "engine/values/TavPatternsPresetContainer.h"
#include "engine/presets/TavPatternsPresetGroup.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/storageops/StorageOpsSupport.h"
#include "tests/support/TemporarySettings.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavResources.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One 2 x 1 grey picture parked in the temporary registry under the name.
QVariantMap parkedEntry(const QString& name, std::optional<bool> forBrush)
{
    // The row is the two bytes 0x10 and 0xf0, one per 8-bit pixel, which is why a picture 2 wide
    // has 2 bytes per row. Change the hexadecimal text and these sizes together.
    QVariantMap entry{{interchange::kTempName, name},        {interchange::kColorModel, 1}, {interchange::kBitsPerComponent, 8},
                      {interchange::kBytesPerRow, 2},        {interchange::kWidth, 2},      {interchange::kHeight, 1},
                      {interchange::kContainsAlpha, false}};
    // Without a value the key is left out altogether, so an entry has three states: no key for a
    // sampled tip, true or false for a pattern. The libraries' choices below rest on that
    // difference.
    if (forBrush) entry.insert(interchange::kForBrush, *forBrush);
    TavStorageManager::sharedInstance().tempDataBlock()(entry, QByteArray::fromHex("10f0"));
    return entry;
}

// Brush files with three sampled tips and two patterns (one of them not for brushes).
class LibraryPictureFiles : public TavBrushesPresetContainer::ForeignBrushFormats {
public:
    std::variant<QVariantMap, TavError> readABR(const QString&) override
    {
        // Tips and patterns alternate, so a library that chose by position instead of by the brush
        // key would fail the counts below. Each read parks the pixels again, because one test
        // imports the same file name into both libraries.
        return QVariantMap{{interchange::kSamples, QVariantList{parkedEntry("tip 1", {}), parkedEntry("pattern 1", true), parkedEntry("tip 2", {}),
                                                                parkedEntry("pattern 2", false), parkedEntry("tip 3", {})}}};
    }
    std::variant<QVariantMap, TavError> readTPL(const QString&) override
    {
        // The code 256 has to come back unchanged from the import of "Tools.tpl" further down.
        return TavError(TavError::kCocoaDomain, 256, QStringLiteral("Could not read file"));
    }
    std::shared_ptr<TavPresetItem> brushFromDictABR(const QVariantMap&, const QVariantList&) override { return nullptr; }
    std::shared_ptr<TavPresetItem> brushFromSampleDictABR(const QVariantMap&) override { return nullptr; }
    std::shared_ptr<TavPresetItem> brushFromDictTPL(const QVariantMap&, const QVariantList&) override { return nullptr; }
};

// The first channel of a picture's pixels, row by row.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<int> values;
    // Rows follow each other without gaps: in a picture 64 wide, at(3, 2) is value 2 * 64 + 3 =
    // 131. Nothing checks the range, so x and y must lie inside the picture.
    int at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

GreyPicture greyOf(TavStorage2& storage)
{
    const std::vector<uint8_t> bytes = storageops::bytesOf(storage);
    GreyPicture picture{storage.width(), storage.height(), {}};
    // Stepping by the pixel size keeps the first byte of each pixel: bytes 0, 4, 8 and so on for
    // four-byte pixels, every byte for one-byte ones. The lookup in at() needs this to give
    // exactly width values per row.
    for (size_t i = 0; i < bytes.size(); i += size_t(storage.bytesPerPixel())) picture.values.push_back(bytes[i]);
    return picture;
}

// A picture tiles when the step from its last column to its first (and last row to first) is no
// bigger than the largest step between neighbouring columns (rows) inside it: a seam stands out
// above every inner step, while a woven or cracked texture has sharp inner steps of its own.
struct SeamSteps {
    double seam = 0;
    double largestInner = 0;
};

// Compares each column with its right neighbour and takes the mean absolute difference over the
// rows, in grey levels. Using means keeps pictures of different heights comparable, and one odd
// pixel cannot pass for a seam.
SeamSteps columnSteps(const GreyPicture& p)
{
    SeamSteps steps;
    for (int x = 0; x < p.width; ++x) {
        double sum = 0;
        for (int y = 0; y < p.height; ++y) sum += std::abs(p.at(x, y) - p.at((x + 1) % p.width, y));
        const double mean = sum / p.height;
        // For the last column the modulo above wraps to column 0, so this one step is the seam. It
        // must stay out of largestInner, or the seam could never exceed it.
        if (x == p.width - 1) steps.seam = mean;
        else steps.largestInner = std::max(steps.largestInner, mean);
    }
    return steps;
}

// Swaps rows and columns so that columnSteps() can measure the row seam too. A 64 x 4 picture
// becomes 4 x 64, and its value at (3, 2) moves to index 3 * 4 + 2 = 14, which is (2, 3) in the
// result.
GreyPicture transposed(const GreyPicture& p)
{
    GreyPicture t{p.height, p.width, std::vector<int>(p.values.size())};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) t.values[size_t(x) * size_t(p.height) + size_t(y)] = p.at(x, y);
    return t;
}

QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // The three colour channels differ and the alpha is partial, so bringing this picture down to
    // one component is a real conversion, not a copy of equal channels.
    image.fill(QColor(200, 100, 50, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureLibrariesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so the libraries are new each time, but the
    // folders on disk and the shared objects set here outlive a test. Emptying the folders keeps
    // groups saved by one test out of the next.
    void SetUp() override
    {
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        TavStorageManager::sharedInstance().setPatternStorageFactory(
            [](const QVariantMap& entry, const QByteArray& data) { return TavImagePresetItem::storageFromDictPATData(entry, data); });
        // These formats are held per process, not per library, so TearDown has to put the real
        // readers back for tests that run later in the same program.
        TavBrushesPresetContainer::setForeignBrushFormats(std::make_shared<LibraryPictureFiles>());
        TavPasteboard::setShared(pasteboard);
    }
    void TearDown() override
    {
        TavPasteboard::setShared(nullptr);
        photoshopPresetFiles::install();
    }
    QString fileNamed(const char* name)
    {
        const QString path = m_files.filePath(QString::fromLatin1(name));
        QFile file(path);
        // The content is only a filler word, as the replaced readers ignore it; for these imports
        // the name and its extension decide what happens.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("pictures") > 0);
        return path;
    }
    static std::optional<TavError> import(TavImagesPresetContainer& library, const QString& path)
    {
        // Starting from an error makes a completion that never runs count as a failure. An empty
        // result therefore means that the completion ran and reported no error. The lambda writes
        // to this local variable, so the completion has to run before the import call returns.
        std::optional<TavError> result = TavError(TavError::kDomain, -1, QStringLiteral("completion not called"));
        library.importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) { result = error; });
        return result;
    }

    // Members are constructed in the order written and destroyed in reverse, so the temporary
    // settings are in place before the libraries are created and stay until the libraries are
    // gone.
    TemporarySettings settings;
    QTemporaryDir m_files;
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();
    std::shared_ptr<TavImagesPresetContainer> images = TavImagesPresetContainer::create();
    std::shared_ptr<TavPatternsPresetContainer> patterns = TavPatternsPresetContainer::create();
};

TEST_F(PictureLibrariesTest, BuiltinGroupsHoldTheApplicationsStampsDarkOnWhiteAndPatternsThatTile)
{
    // The names are compared as an ordered list, so a moved picture fails as well as a lost one.
    // "Strokes" stands here twice because the group is expected to hold two items of that name.
    const QStringList stampNames{
        "Abstract1", "Acryl",   "Acryl2",        "Chalk",    "Circle1",      "Circle2",  "Circle3",      "Circle4",    "Circle4RoughTransp",
        "Circle4SemiTransp", "Circle4Transp", "Circle5", "Circle6", "Circle7",   "Circle8",  "Cloud",        "Coal",       "Diamond",
        "Dots",      "Dots10",  "Dots2",         "Dots3",    "Dots4",        "Dots5",    "Dots6",        "Dots7",      "Dots8",
        "Dots9",     "Dust1",   "EmptyPattern",  "Empty",    "Flame",        "Fur",      "Grunge",       "Grunge2",    "Grunge3",
        "Grunge4",   "Grunge5", "Grunge6",       "Grunge7",  "Grunge8",      "InkingAux", "Inking",      "Leaves",     "Legacy",
        "Marker1",   "Marker2", "Marker3",       "Marker4",  "MediumRect",   "Mess1",    "Mess2",        "Noise1",     "Noise2",
        "Pencil1",   "Pencil2", "Quads",         "Rake",     "ShadingPencil", "Shading", "SmallRect",    "SmallRoundGray", "Specks1",
        "Specks1Rough", "Specks2", "Specks2Rough", "Specks3", "Specks3Rough", "Specks4",  "Specks4Rough", "Specks5",    "Specks6",
        "Specks7",   "Splat",   "Splatter",      "SpongeAux", "Sponge",      "Stain",    "Stains",       "Strokes",    "Strokes",
        "ThinFlame2"};
    const QStringList patternNames{"PerlinNoise", "PerlinStretch", "Noise",   "Paper2",  "Fabric",  "PerlinGainedWithDust",
                                   "Empty",       "Grunge",        "Grunge2", "Grunge3", "Grunge4", "Grunge5",
                                   "Grunge6",     "Grunge7",       "Grunge9", "PerlinGained2"};
    ASSERT_EQ(stampNames.size(), 82);
    ASSERT_EQ(patternNames.size(), 16);

    struct Case {
        TavImagesPresetContainer& library;
        const QStringList& names;
    };
    // The pattern library binds to a reference to the image library type, so both go through the
    // same checks.
    for (const Case& c : {Case{*images, stampNames}, Case{*patterns, patternNames}}) {
        const auto group = c.library.currentGroup();
        QStringList names;
        for (const auto& item : group->items()) {
            names << item->name();
            const auto picture = std::dynamic_pointer_cast<TavImagePresetItem>(item);
            ASSERT_TRUE(picture && picture->storage()) << item->name().toStdString();
            EXPECT_GE(picture->storage()->width(), 128) << item->name().toStdString();
            // One line checks both directions: each item of the pattern library must be a pattern
            // item, and no item of the image library may be one.
            EXPECT_EQ(&c.library == patterns.get(), std::dynamic_pointer_cast<TavPatternPresetItem>(item) != nullptr);
        }
        EXPECT_EQ(names, c.names);
        // The pictures come with the group: nothing to copy into the user's folder.
        EXPECT_FALSE(group->canSave());
    }

    for (const auto& item : images->currentGroup()->items()) {
        // The tip paints where the picture is dark: outside its mark a stamp is white.
        if (item->name() == "Empty") continue;
        const GreyPicture stamp = greyOf(*std::static_pointer_cast<TavImagePresetItem>(item)->storage());
        // Only the four corner pixels stand for the area outside the mark. The bound of 250 lets a
        // corner fall five levels short of full white, 255.
        for (const auto& [x, y] : {std::pair{0, 0}, {stamp.width - 1, 0}, {0, stamp.height - 1}, {stamp.width - 1, stamp.height - 1}})
            EXPECT_GE(stamp.at(x, y), 250) << item->name().toStdString();
    }
    for (const auto& item : patterns->currentGroup()->items()) {
        const GreyPicture pattern = greyOf(*std::static_pointer_cast<TavPatternPresetItem>(item)->storage());
        // The first measure covers the left and right edges, the second, on the transposed
        // picture, the top and bottom ones. Both must hold for a pattern to tile in the two
        // directions.
        for (const SeamSteps& steps : {columnSteps(pattern), columnSteps(transposed(pattern))})
            EXPECT_LE(steps.seam, steps.largestInner) << item->name().toStdString();
    }

    // A pattern that does not repeat shows its seam.
    GreyPicture ramp{64, 4, {}};
    // Values are appended row by row, the order at() expects; each row runs from 0 to 63 * 4 =
    // 252.
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x) ramp.values.push_back(x * 4);
    // Shows that the measure can fail: neighbouring columns of the ramp differ by 4, while the
    // step from the last column back to the first is 252.
    EXPECT_GT(columnSteps(ramp).seam, columnSteps(ramp).largestInner);
}

TEST_F(PictureLibrariesTest, TheWrittenBuiltinGroupReadsBackAsTheLibrarysItemsWithoutMissingPictures)
{
    // Resources holding two of the patterns' pictures.
    QDir(m_files.path()).mkpath("resources/images");
    QImage picture(8, 8, QImage::Format_Grayscale8);
    picture.fill(200);
    // The picture files carry the item's name with "Pattern" after it, so these two belong to the
    // items "Empty" and "PerlinStretch".
    for (const char* name : {"EmptyPattern", "PerlinStretchPattern"})
        ASSERT_TRUE(picture.save(m_files.filePath(QString("resources/images/%1.png").arg(name))));
    TavResources::setRootForTesting(m_files.filePath("resources"));
    const QString url = m_files.filePath("Patterns.json");
    patterns->createDefaultGroupAtURL(url);
    // The root is put back before the group is read, so the other tests see the usual resources
    // again and the check below depends on the written file.
    TavResources::setRootForTesting({});

    const auto written = TavPresetGroup::createWithURLWithItemClass<TavPatternsPresetGroup>(url, TavPatternPresetItem::presetItemClass());
    // Of the sixteen built-in names only the two with a picture under the test's root are written;
    // the other fourteen are left out instead of becoming items without a picture.
    ASSERT_EQ(written->count(), 2);
    // The order is that of the built-in list, where "PerlinStretch" comes before "Empty", not the
    // order in which the picture files were made above.
    EXPECT_EQ(written->itemAtIndex(0)->name(), "PerlinStretch");
    EXPECT_EQ(written->itemAtIndex(1)->name(), "Empty");
    EXPECT_TRUE(std::dynamic_pointer_cast<TavPatternPresetItem>(written->itemAtIndex(0)));
    written->cleanup();
}

TEST_F(PictureLibrariesTest, SampledTipsGoToImagesInvertedAndEveryPatternEntryToPatterns)
{
    EXPECT_FALSE(import(*images, fileNamed("Brushes.abr")));
    const auto stamps = images->currentGroup();
    EXPECT_EQ(images->currentGroupName(), "Brushes");
    ASSERT_EQ(stamps->count(), 3);
    const auto stamp = std::dynamic_pointer_cast<TavImagePresetItem>(stamps->itemAtIndex(0));
    ASSERT_TRUE(stamp);
    // A tip's samples are inverted on the way in: 0xff - 0x10 = 0xef and 0xff - 0xf0 = 0x0f. High
    // samples thus become dark pixels, in line with stamps that paint where they are dark.
    EXPECT_EQ(storageops::bytesOf(*stamp->storage()), (std::vector<uint8_t>{0xef, 0x0f}));

    EXPECT_FALSE(import(*patterns, fileNamed("Brushes.abr")));
    ASSERT_EQ(patterns->currentGroup()->count(), 2);
    // Index 1 is "pattern 2", the entry marked as not for brushes. It is taken all the same, and
    // its pixels stay as they were read.
    const auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(patterns->currentGroup()->itemAtIndex(1));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(storageops::bytesOf(*pattern->storage()), (std::vector<uint8_t>{0x10, 0xf0}));
}

TEST_F(PictureLibrariesTest, PatternFilesAreKnownInAnyCaseAndFailedReadsMakeNoGroup)
{
    int patternReads = 0;
    // The lambda refers to the local counter, so it must not be called once this test has ended.
    TavPatternsPresetContainer::setPatternReader([&](const QString&) -> std::variant<QVariantList, TavError> {
        ++patternReads;
        return QVariantList{parkedEntry("grain", true)};
    });
    // The extension is in capitals; the counter shows that the import really reached the pattern
    // reader.
    EXPECT_FALSE(import(*patterns, fileNamed("Grains.PAT")));
    EXPECT_EQ(patternReads, 1);
    EXPECT_EQ(patterns->currentGroup()->count(), 1);

    const QString imagesGroup = images->currentGroupName();
    struct Case {
        const char* file;
        int code;
    };
    // The 256 is the reader's own error passed on, while 259 is the library's answer to a type it
    // does not take. "Stamps.pat" gets it too, although the pattern library has just accepted that
    // type.
    for (const Case& c : {Case{"Tools.tpl", 256}, Case{"Stamps.png", 259}, Case{"Stamps.pat", 259}}) {
        const auto error = import(*images, fileNamed(c.file));
        // The assertion has to come first, as the next line reads through the optional.
        ASSERT_TRUE(error) << c.file;
        EXPECT_EQ(error->code, c.code) << c.file;
        // An unchanged current group is how the test sees that the failed import made none.
        EXPECT_EQ(images->currentGroupName(), imagesGroup) << c.file;
    }
}

TEST_F(PictureLibrariesTest, PatternAndBrushFilesBringTheirPictures)
{
    using namespace adobePresetFixtures;
    photoshopPresetFiles::install();
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = m_files.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    const PatternRecord rgb{3, 2, 1, QStringLiteral("Brick"), "brick", {},
                            {patternChannelArray({8, QByteArray("\x10\x20", 2), 0}, 2, 1), patternChannelArray({8, QByteArray("\x30\x40", 2), 1}, 2, 1),
                             patternChannelArray({8, QByteArray("\x50\x60", 2), 0}, 2, 1)}};
    EXPECT_FALSE(import(*patterns, write("Bricks.pat", patternFile({patternRecord(rgb)}))));
    ASSERT_EQ(patterns->currentGroup()->count(), 1);
    const auto brick = std::dynamic_pointer_cast<TavPatternPresetItem>(patterns->currentGroup()->itemAtIndex(0));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->storage()->size(), TavSize(2, 1));

    // The samples equal those of the parked entries above, so the real reader must lead to the
    // same inverted stamp, 0xef and 0x0f.
    const Tip tip{QByteArray(), 2, 1, 8, QByteArray("\x10\xf0", 2)};
    EXPECT_FALSE(import(*images, write("Tips.abr", brushFileVersion1Or2(2, {sampledBrushRecord(tip, 2)}))));
    ASSERT_EQ(images->currentGroup()->count(), 1);
    const auto stamp = std::dynamic_pointer_cast<TavImagePresetItem>(images->currentGroup()->itemAtIndex(0));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(storageops::bytesOf(*stamp->storage()), (std::vector<uint8_t>{0xef, 0x0f}));
}

TEST_F(PictureLibrariesTest, ClipboardPicturesAreSizedBeforeDecodingAndStampsBecomeOneComponent)
{
    // This picture has only 40,010 pixels and is refused, while the next one has 16 million and is
    // accepted: the limit applies to each side, with 4000 still allowed.
    pasteboard->setDataForType(pngOfSize(4001, 10), TavPasteboard::kPNGType);
    EXPECT_FALSE(images->pasteImageFromClipboard());

    pasteboard->setDataForType(pngOfSize(4000, 4000), TavPasteboard::kPNGType);
    const qsizetype before = images->currentGroup()->count();
    const auto stamp = std::dynamic_pointer_cast<TavImagePresetItem>(images->pasteImageFromClipboard());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(images->currentGroup()->count(), before + 1);
    EXPECT_TRUE(stamp->selected());
    EXPECT_EQ(stamp->storage()->format(), 1);

    pasteboard->setDataForType(pngOfSize(8, 8), TavPasteboard::kPNGType);
    const auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(patterns->itemFromClipboard());
    ASSERT_TRUE(pattern);
    // A pattern must not be reduced to the one-component format that the stamp above was given.
    EXPECT_NE(pattern->storage()->format(), 1);
}

TEST_F(PictureLibrariesTest, AGroupChangeIsAnnouncedByItsOwnLibraryOnly)
{
    auto& manager = TavPresetManager::sharedInstance();
    QList<std::shared_ptr<TavPresetContainer>> senders;
    const auto observer = std::make_shared<int>(0);
    // No sender is named here, so announcements from every library arrive. That gives the last
    // expectation its meaning: the pattern library would be recorded if it announced anything.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(observer), [&](const TavNotification& n) { senders.append(n.object<TavPresetContainer>()); },
        TavPresetGroupChangedNotification);
    manager.imagesContainer()->currentGroup()->groupChanged();
    // The selector writes to the local list, so the observer has to be gone before the test
    // returns.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(observer));
    EXPECT_TRUE(senders.contains(manager.imagesContainer()));
    EXPECT_FALSE(senders.contains(manager.patternsContainer()));
}

}  // namespace
