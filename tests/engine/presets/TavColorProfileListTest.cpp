// The colour-profile list: built from the application's property list in order, found by number
// and by profile name, and empty rather than broken when the property list is missing.

#include "engine/presets/TavPredefinedColorProfileItem.h"
#include "engine/presets/TavPredefinedColorProfilesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/storage/ColorProfileUtils.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavResources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the profile list twice over: first as the built-in resources give it, then from a
// temporary resource root which the test fills itself. The resource root is process-wide, so
// TearDown resets it after each test; otherwise a later test would look for resources in a folder
// that QTemporaryDir has already deleted. The fixture also gives each test its own settings and a
// scratch folder for the written group.
class ColorProfileListTest : public ::testing::Test {
protected:
    void TearDown() override { TavResources::setRootForTesting(QString()); }

    // Creates a new container on each call, so the group is built under the resource root set at
    // that moment. An empty array alone could also come from unreadable JSON or an absent file;
    // the check on open() rules out the absent file.
    QJsonArray writtenDefaultGroup()
    {
        const QString url = m_folder.filePath(QStringLiteral("Color Profiles.json"));
        TavPredefinedColorProfilesPresetContainer::create()->createDefaultGroupAtURL(url);
        QFile file(url);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    TemporarySettings m_settings;
    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(ColorProfileListTest, TheBuiltInListIsFoundByNumberAndByProfileName)
{
    const auto container = TavPredefinedColorProfilesPresetContainer::create();
    EXPECT_EQ(container->type(), 1);
    EXPECT_EQ(container->folderName(), "Color Profiles");
    EXPECT_EQ(container->preferredControllerWidth(), 380);

    const auto group = container->currentGroup();
    ASSERT_NE(dynamic_cast<const TavPresetKeyNumberGroup*>(group.get()), nullptr);
    EXPECT_TRUE(group->supportsItemsSelection());
    const auto none = group->itemByName("None");
    ASSERT_TRUE(none);
    // The cast to a reference throws std::bad_cast if the item is of another class, so the test
    // fails here rather than reading a wrong object.
    EXPECT_EQ(dynamic_cast<const TavPredefinedColorProfileItem&>(*none).colorProfile(), 1);

    // The sRGB option shows a short title and hands the document the profile's own name.
    const auto srgb = std::dynamic_pointer_cast<TavPresetKeyNumberItem>(group->itemByName(ColorProfileUtils::srgbProfileName()));
    ASSERT_TRUE(srgb);
    EXPECT_EQ(srgb->number(), 3);
    EXPECT_EQ(srgb->key(), "sRGB");
    for (const char* name : {"Generic RGB", "Generic CMYK", "DCI P3", "Linear sRGB"}) {
        const auto item = std::dynamic_pointer_cast<TavPresetKeyNumberItem>(group->itemByName(name));
        ASSERT_TRUE(item) << name;
        // For these four only the range 1 to 25 is required, not the exact number.
        EXPECT_GE(item->number(), 1);
        EXPECT_LE(item->number(), 25);
    }
}

TEST_F(ColorProfileListTest, TheDefaultGroupTakesThePropertyListInOrderAndAMissingOneGivesAnEmptyGroup)
{
    QTemporaryDir resources;
    TavResources::setRootForTesting(resources.path());
    EXPECT_TRUE(writtenDefaultGroup().isEmpty());

    // The numbers run 7, 1, 25 on purpose: a group sorted by number would start with 1, one sorted
    // by key with None, and both would fail the comparison below.
    const QJsonArray profiles = {
        QJsonObject{{"key", "Wide"}, {"name", "Wide Gamut RGB"}, {"number", 7}},
        QJsonObject{{"key", "None"}, {"name", "None"}, {"number", 1}},
        QJsonObject{{"key", "Print"}, {"name", "Generic CMYK"}, {"number", 25}},
    };
    QFile list(resources.filePath(QStringLiteral("PredefinedColorProfiles.json")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QJsonDocument(profiles).toJson());
    // Closing flushes the buffered text, which has to be on disk before the container reads the
    // list.
    list.close();
    EXPECT_EQ(writtenDefaultGroup(), profiles);
}
