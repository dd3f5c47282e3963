// The image-size list: recent sizes recorded in the settings and shown as a section of the loaded
// built-in group, newest first, and a built-in group too short for its fixed head.

#include "engine/presets/TavImageSizePresetItem.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records sizes through the container's static methods and checks both ends of the path: the array
// in the settings, where the newest entry is last, and the loaded group, where it comes first. An
// option's number ties the two together, being 1000 plus the entry's index in the stored array.
// Each load goes through a new container, so sizes recorded since the previous load show up.
// Settings are temporary for each test, and the resource root is reset afterwards because it is
// shared by the whole process.
QVariantMap size(int width, int height, int resolution, int background = 5, int profile = 2, int unit = 0)
{
    return {{"TLDocumentPresetWidth", width},           {"TLDocumentPresetHeight", height},
            {"TLDocumentPresetResolution", resolution}, {"TLDocumentPresetBackground", background},
            {"TLDocumentPresetColorProfile", profile},  {"TLDocumentPresetUnit", unit}};
}

// A setting that was never written reads as an empty list, so a size check fails cleanly instead
// of reaching into an empty optional.
QVariantList stored() { return TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey).value_or(QVariantList()); }

const TavPresetKeyNumberItem& sizeOption(const std::shared_ptr<TavPresetItem>& item)
{
    return dynamic_cast<const TavPresetKeyNumberItem&>(*item);
}

class ImageSizesTest : public ::testing::Test {
protected:
    void TearDown() override { TavResources::setRootForTesting(QString()); }

    std::shared_ptr<TavPresetGroup> loadedList() { return TavImageSizesPresetContainer::create()->currentGroup(); }

    TemporarySettings m_settings;
};

}  // namespace

TEST_F(ImageSizesTest, RecentSizesAreNamedForTheModelAndShownNewestFirstAfterTheFixedHead)
{
    // Loaded before anything is recorded, as the baseline for the count below.
    const auto builtin = loadedList();
    ASSERT_GE(builtin->count(), 6);
    // Indices 0 to 4 are the fixed head and index 5 is the separator that closes it; the recent
    // section starts right after, at 6.
    EXPECT_TRUE(sizeOption(builtin->itemAtIndex(5)).isSeparator());
    const auto container = TavImageSizesPresetContainer::create();
    EXPECT_EQ(container->headerTitles().size(), 6);
    EXPECT_EQ(container->preferredControllerWidth(), 300);

    TavImageSizesPresetContainer::addToRecent(size(100, 100, 72));
    TavImageSizesPresetContainer::addToRecent(size(200, 200, 72));
    TavImageSizesPresetContainer::addToRecent(size(1920, 1080, 72, 5, 2, 0));
    const auto list = loadedList();
    // Three sizes and one more separator make four: the sizes take indices 6 to 8 and the second
    // separator index 9.
    ASSERT_EQ(list->count(), builtin->count() + 4);
    EXPECT_TRUE(sizeOption(list->itemAtIndex(5)).isSeparator());
    // 1920 x 1080 was recorded third, so its stored index is 2 and its number 1000 + 2.
    EXPECT_EQ(sizeOption(list->itemAtIndex(6)).number(), 1002);
    EXPECT_EQ(sizeOption(list->itemAtIndex(6)).key(), "1920 x 1080px @ 72ppi");
    // The name packs the whole record in the order width, height, resolution, background, profile,
    // unit.
    EXPECT_EQ(sizeOption(list->itemAtIndex(6)).name(), "1920|1080|72|5|2|0");
    EXPECT_EQ(sizeOption(list->itemAtIndex(7)).number(), 1001);
    EXPECT_EQ(sizeOption(list->itemAtIndex(8)).number(), 1000);
    EXPECT_TRUE(sizeOption(list->itemAtIndex(9)).isSeparator());
    // This container was created before the sizes were recorded, yet it now reports the extra
    // title, so the titles follow the settings at the time of the call.
    EXPECT_EQ(container->headerTitles().size(), 7);
    EXPECT_EQ(container->headerTitles()[2], "Recent");

    // 1000 is the first recent number and gives the oldest size's packed name, 2 belongs to the
    // built-in options, and 999, just below the recent range, gives a null string.
    EXPECT_EQ(container->presetNameForIntValue(1000).split('|').size(), 6);
    EXPECT_EQ(container->presetNameForIntValue(2), "Current Document");
    EXPECT_TRUE(container->presetNameForIntValue(999).isNull());
    // The option loaded from the resources is read as the list's class, the inserted ones are plain.
    EXPECT_NE(dynamic_cast<const TavImageSizePresetItem*>(list->itemAtIndex(0).get()), nullptr);
}

TEST_F(ImageSizesTest, RecordingKeepsSixSizesReplacesSimilarOnesAndNeverStoresTheName)
{
    for (int i = 1; i <= 6; ++i) TavImageSizesPresetContainer::addToRecent(size(i, i, 72));
    // The seventh size pushes out the oldest, 1 x 1, which leaves 2 to 7 with 2 x 2 in front.
    TavImageSizesPresetContainer::addToRecent(size(7, 7, 72));
    ASSERT_EQ(stored().size(), 6);
    EXPECT_EQ(stored().first().toMap(), size(2, 2, 72));

    // Differs from the stored 4 x 4 entry only in its background, 1 instead of 5, and in carrying
    // a name. It must end up last, with the new background and without the name.
    QVariantMap named = size(4, 4, 72, 1);
    named["TLDocumentPresetName"] = "Untitled";
    TavImageSizesPresetContainer::addToRecent(named);
    ASSERT_EQ(stored().size(), 6);
    EXPECT_EQ(stored().last().toMap(), size(4, 4, 72, 1));
    for (const QVariant& entry : stored()) EXPECT_FALSE(entry.toMap().contains("TLDocumentPresetName"));
    EXPECT_EQ(TavImageSizesPresetContainer::recentCount(), 6);
    // No size at all is accepted and leaves the list as it was.
    TavImageSizesPresetContainer::addToRecent(std::nullopt);
    EXPECT_EQ(TavImageSizesPresetContainer::recentCount(), 6);
}

TEST_F(ImageSizesTest, ABuiltInGroupShorterThanItsHeadOrMissingStillTakesTheRecentSection)
{
    // Recorded before the resource root changes; the size lives in the settings, so it is still
    // there for both passes.
    TavImageSizesPresetContainer::addToRecent(size(640, 480, 72));
    QTemporaryDir resources;
    TavResources::setRootForTesting(resources.path());
    // QFile does not create missing folders, so the path must exist before the group is written.
    ASSERT_TRUE(QDir(resources.path()).mkpath("Presets/Image Sizes"));
    // No options and one option: both are shorter than the head of five, so the section cannot go
    // in at its usual index.
    for (const char* contents : {"[]", "[{\"key\": \"Custom\", \"name\": \"Custom\", \"number\": 1}]"}) {
        QFile group(resources.filePath("Presets/Image Sizes/Basic.json"));
        ASSERT_TRUE(group.open(QIODevice::WriteOnly | QIODevice::Truncate));
        group.write(contents);
        group.close();
        const auto list = loadedList();
        // Stops the test before count() - 2 could become a negative index.
        ASSERT_GE(list->count(), 2) << contents;
        EXPECT_TRUE(sizeOption(list->itemAtIndex(list->count() - 2)).isSeparator());
        EXPECT_EQ(sizeOption(list->items().last()).number(), 1000);
    }
}
