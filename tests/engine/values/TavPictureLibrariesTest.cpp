// The stamp-image and pattern libraries: which reader entries each takes from brush, tool-preset
// and pattern files, imports that make no group, clipboard pictures and group announcements.

#include "engine/image/TavMemoryPasteboard.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavImagesPresetContainer.h"
#include "formats/TavInterchangeDictionaries.h"
#include "engine/values/TavPatternPresetItem.h"
#include "engine/values/TavPatternsPresetContainer.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/storageops/StorageOpsSupport.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One 2 x 1 grey picture parked in the temporary registry under the name.
QVariantMap parkedEntry(const QString& name, std::optional<bool> forBrush)
{
    QVariantMap entry{{interchange::kTempName, name},        {interchange::kColorModel, 1}, {interchange::kBitsPerComponent, 8},
                      {interchange::kBytesPerRow, 2},        {interchange::kWidth, 2},      {interchange::kHeight, 1},
                      {interchange::kContainsAlpha, false}};
    if (forBrush) entry.insert(interchange::kForBrush, *forBrush);
    TavStorageManager::sharedInstance().tempDataBlock()(entry, QByteArray::fromHex("10f0"));
    return entry;
}

// Brush files with three sampled tips and two patterns (one of them not for brushes).
class LibraryPictureFiles : public TavBrushesPresetContainer::ForeignBrushFormats {
public:
    std::variant<QVariantMap, TavError> readABR(const QString&) override
    {
        return QVariantMap{{interchange::kSamples, QVariantList{parkedEntry("tip 1", {}), parkedEntry("pattern 1", true), parkedEntry("tip 2", {}),
                                                                parkedEntry("pattern 2", false), parkedEntry("tip 3", {})}}};
    }
    std::variant<QVariantMap, TavError> readTPL(const QString&) override
    {
        return TavError(TavError::kCocoaDomain, 256, QStringLiteral("Could not read file"));
    }
    std::shared_ptr<TavPresetItem> brushFromDictABR(const QVariantMap&, const QVariantList&) override { return nullptr; }
    std::shared_ptr<TavPresetItem> brushFromSampleDictABR(const QVariantMap&) override { return nullptr; }
    std::shared_ptr<TavPresetItem> brushFromDictTPL(const QVariantMap&, const QVariantList&) override { return nullptr; }
};

QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(200, 100, 50, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        TavStorageManager::sharedInstance().setPatternStorageFactory(
            [](const QVariantMap& entry, const QByteArray& data) { return TavImagePresetItem::storageFromDictPATData(entry, data); });
        TavBrushesPresetContainer::setForeignBrushFormats(std::make_shared<LibraryPictureFiles>());
        TavPasteboard::setShared(pasteboard);
    }
    void TearDown() override
    {
        TavPasteboard::setShared(nullptr);
        TavBrushesPresetContainer::setForeignBrushFormats(nullptr);
        TavPatternsPresetContainer::setPatternReader(nullptr);
        TavStorageManager::sharedInstance().setPatternStorageFactory(nullptr);
    }
    QString fileNamed(const char* name)
    {
        const QString path = m_files.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("pictures") > 0);
        return path;
    }
    static std::optional<TavError> import(TavImagesPresetContainer& library, const QString& path)
    {
        std::optional<TavError> result = TavError(TavError::kDomain, -1, QStringLiteral("completion not called"));
        library.importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) { result = error; });
        return result;
    }

    TemporarySettings settings;
    QTemporaryDir m_files;
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();
    std::shared_ptr<TavImagesPresetContainer> images = TavImagesPresetContainer::create();
    std::shared_ptr<TavPatternsPresetContainer> patterns = TavPatternsPresetContainer::create();
};

TEST_F(PictureLibrariesTest, SampledTipsGoToImagesInvertedAndEveryPatternEntryToPatterns)
{
    EXPECT_FALSE(import(*images, fileNamed("Brushes.abr")));
    const auto stamps = images->currentGroup();
    EXPECT_EQ(images->currentGroupName(), "Brushes");
    ASSERT_EQ(stamps->count(), 3);
    const auto stamp = std::dynamic_pointer_cast<TavImagePresetItem>(stamps->itemAtIndex(0));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(storageops::bytesOf(*stamp->storage()), (std::vector<uint8_t>{0xef, 0x0f}));

    EXPECT_FALSE(import(*patterns, fileNamed("Brushes.abr")));
    ASSERT_EQ(patterns->currentGroup()->count(), 2);
    const auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(patterns->currentGroup()->itemAtIndex(1));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(storageops::bytesOf(*pattern->storage()), (std::vector<uint8_t>{0x10, 0xf0}));
}

TEST_F(PictureLibrariesTest, PatternFilesAreKnownInAnyCaseAndFailedReadsMakeNoGroup)
{
    int patternReads = 0;
    TavPatternsPresetContainer::setPatternReader([&](const QString&) -> std::variant<QVariantList, TavError> {
        ++patternReads;
        return QVariantList{parkedEntry("grain", true)};
    });
    EXPECT_FALSE(import(*patterns, fileNamed("Grains.PAT")));
    EXPECT_EQ(patternReads, 1);
    EXPECT_EQ(patterns->currentGroup()->count(), 1);

    const QString imagesGroup = images->currentGroupName();
    struct Case {
        const char* file;
        int code;
    };
    for (const Case& c : {Case{"Tools.tpl", 256}, Case{"Stamps.png", 259}, Case{"Stamps.pat", 259}}) {
        const auto error = import(*images, fileNamed(c.file));
        ASSERT_TRUE(error) << c.file;
        EXPECT_EQ(error->code, c.code) << c.file;
        EXPECT_EQ(images->currentGroupName(), imagesGroup) << c.file;
    }
}

TEST_F(PictureLibrariesTest, ClipboardPicturesAreSizedBeforeDecodingAndStampsBecomeOneComponent)
{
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
    EXPECT_NE(pattern->storage()->format(), 1);
}

TEST_F(PictureLibrariesTest, AGroupChangeIsAnnouncedByItsOwnLibraryOnly)
{
    auto& manager = TavPresetManager::sharedInstance();
    QList<std::shared_ptr<TavPresetContainer>> senders;
    const auto observer = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(observer), [&](const TavNotification& n) { senders.append(n.object<TavPresetContainer>()); },
        TavPresetGroupChangedNotification);
    manager.imagesContainer()->currentGroup()->groupChanged();
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(observer));
    EXPECT_TRUE(senders.contains(manager.imagesContainer()));
    EXPECT_FALSE(senders.contains(manager.patternsContainer()));
}

}  // namespace
