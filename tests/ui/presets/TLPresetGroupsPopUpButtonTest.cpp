// The groups pop-up of the editors: its entries and separators from a library's displayed groups,
// the remembered current group, and switching groups by choosing an entry. The libraries are the
// preset manager's own, on built-in groups of the test's (Brushes: "Basic" and "Inks"; Colors:
// none) and empty user folders.

#include "tests/support/TemporarySettings.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "ui/presets/TLPresetGroupsPopUpButton.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavResources.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a group file holding an empty JSON array, so a library can list the group by its file
// name although it has no presets. The folder is made first because QFile::open does not create
// missing parents. ASSERT_TRUE returns from the function it stands in, which is why this helper
// must return void.
void writeEmptyGroup(const QString& folder, const QString& name, const QString& extension)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QLatin1Char('.') + extension);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[]");
}

class PresetGroupsPopUpTest : public ::testing::Test {
protected:
    // The user folders are cleared first, since a group left there by an earlier run would show up
    // as an extra entry. The root is set and the old libraries are dropped before brushes() is
    // first called, so the library it returns belongs to this test's folders.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        TavResources::setRootForTesting(m_resources.path());
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        writeEmptyGroup(m_resources.path() + QStringLiteral("/Presets/Brushes"), QStringLiteral("Basic"), brushes()->fileExtension());
        writeEmptyGroup(m_resources.path() + QStringLiteral("/Presets/Brushes"), QStringLiteral("Inks"), brushes()->fileExtension());
    }
    // The libraries go before the root is withdrawn, because m_resources is deleted together with
    // the fixture.
    void TearDown() override
    {
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        TavResources::setRootForTesting(QString());
    }

    static std::shared_ptr<TavPresetContainer> brushes() { return TavPresetManager::sharedInstance().brushesContainer(); }
    static std::shared_ptr<TavPresetContainer> colors() { return TavPresetManager::sharedInstance().colorsContainer(); }
    // Only writes the file and posts nothing. A pop-up that is already filled shows the new group
    // after loadItems() or a group change notification.
    static void addUserGroup(const std::shared_ptr<TavPresetContainer>& library, const QString& name)
    {
        writeEmptyGroup(library->customContainersURL(), name, library->fileExtension());
    }
    // Each entry as its title and tag; a separator as "-".
    static QStringList entries(const TLPresetGroupsPopUpButton& popUp)
    {
        QStringList all;
        for (const QAction* item : popUp.itemArray())
            all.append(item->isSeparator() ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(item->text()).arg(TLPlatformPopUpButton::tagOfItem(item)));
        return all;
    }
    // Replaces the whole dictionary with this one pair, so a group remembered earlier for another
    // library is dropped. Call it before setContainerName(), or call loadItems() afterwards.
    static void rememberGroup(const std::shared_ptr<TavPresetContainer>& library, const QString& uniqId)
    {
        TLSettings::setDictionaryForKey(QVariantMap{{library->name(), uniqId}}, TLSettingPresetGroupSourceIdentsKey);
    }

    // Both members are constructed before SetUp and destroyed after TearDown, so the settings and
    // the folder are there for the whole test.
    TemporarySettings settings;
    QTemporaryDir m_resources;
};

TEST_F(PresetGroupsPopUpTest, WithoutAKnownLibraryThereAreNoEntries)
{
    TLPresetGroupsPopUpButton popUp;
    EXPECT_EQ(popUp.numberOfItems(), 0);
    popUp.setContainerName(QStringLiteral("noSuchContainer"));
    EXPECT_EQ(popUp.container(), nullptr);
    EXPECT_EQ(popUp.numberOfItems(), 0);
    EXPECT_TRUE(popUp.getGroupNames().isEmpty());
}

// Tags number the groups and skip separators: "Mine" in the brushes menu stands at index 5 but has
// tag 4. Colors has user groups alone, so no separator appears there.
TEST_F(PresetGroupsPopUpTest, SeparatorsStandWhereTheKindOfGroupChanges)
{
    addUserGroup(colors(), QStringLiteral("Mine"));
    addUserGroup(colors(), QStringLiteral("Yours"));
    TLPresetGroupsPopUpButton userGroupsOnly;
    userGroupsOnly.setContainerName(QStringLiteral("colorsContainer"));
    EXPECT_EQ(entries(userGroupsOnly), (QStringList{"Mine 1", "Yours 2"}));

    addUserGroup(brushes(), QStringLiteral("Mine"));
    TLPresetGroupsPopUpButton all;
    all.setContainerName(QStringLiteral("brushesContainer"));
    EXPECT_EQ(entries(all), (QStringList{"-", "Recent 1", "Basic 2", "Inks 3", "-", "Mine 4"}));
    EXPECT_EQ(all.getGroupNames(), (QStringList{"Recent", "Basic", "Inks", "Mine"}));
}

TEST_F(PresetGroupsPopUpTest, TheRememberedGroupIsSelectedAndAnUnknownOneSelectsNothing)
{
    addUserGroup(brushes(), QStringLiteral("Mine"));
    // The identifier is "custom/" and the file's name without its extension.
    rememberGroup(brushes(), QStringLiteral("custom/Mine"));
    TLPresetGroupsPopUpButton popUp;
    popUp.setContainerName(QStringLiteral("brushesContainer"));
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Mine"));

    // No file named "Gone" exists. Changing the setting does not refill the menu here, so the test
    // reloads it by hand, and expects no selection instead of a fallback to the first entry.
    rememberGroup(brushes(), QStringLiteral("custom/Gone"));
    popUp.loadItems();
    EXPECT_EQ(popUp.selectedItem(), nullptr);
}

TEST_F(PresetGroupsPopUpTest, ChoosingAnEntrySwitchesTheLibraryAndAnyGroupChangeRebuildsTheMenu)
{
    rememberGroup(brushes(), QStringLiteral("builtint/Basic"));
    TLPresetGroupsPopUpButton popUp;
    popUp.setContainerName(QStringLiteral("brushesContainer"));
    // Tag 3 is the third listed group, whatever separators stand before it.
    popUp.itemArray().at(3)->trigger();
    EXPECT_TRUE(brushes()->currentGroup()->url().endsWith(QStringLiteral("/Inks.") + brushes()->fileExtension()));
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Inks")) << "the library's own notification rebuilt the menu";

    // Another library's group change rebuilds it too.
    addUserGroup(brushes(), QStringLiteral("Later"));
    // The notification names the Colors library while the pop-up shows Brushes. "Later" was
    // written to disk without notice, so its appearance proves that the menu was filled again.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification, colors());
    EXPECT_EQ(entries(popUp), (QStringList{"-", "Recent 1", "Basic 2", "Inks 3", "-", "Later 4"}));
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Inks"));
}

TEST_F(PresetGroupsPopUpTest, AGroupThatCannotBeLeftStaysShown)
{
    addUserGroup(brushes(), QStringLiteral("Mine"));
    const QString mine = brushes()->customContainersURL() + QStringLiteral("/Mine.") + brushes()->fileExtension();
    // The returned optional holds an error, so an empty one means that the switch worked.
    ASSERT_FALSE(brushes()->changeGroupWithURL(mine).has_value());
    const auto current = brushes()->currentGroup();
    current->addItem(TavBrushPresetItem::defaultBrush());
    TLPresetGroupsPopUpButton popUp;
    popUp.setContainerName(QStringLiteral("brushesContainer"));
    ASSERT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Mine"));
    // The file's place is taken by a folder: the changed group cannot be saved, so it stays current.
    QFile::remove(mine);
    // A folder at the file's path makes opening it for writing fail whatever the user's
    // permissions are.
    QDir().mkpath(mine);
    // Index 3 is "Inks", after the leading separator, "Recent" and "Basic".
    popUp.itemArray().at(3)->trigger();
    EXPECT_EQ(brushes()->currentGroup(), current);
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Mine")) << "the chosen entry gives way to the group still current";
}

}  // namespace
