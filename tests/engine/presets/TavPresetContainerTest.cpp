// Preset containers: group locations and identities, the current group across restarts, saving
// (copy-on-write into the user's folder, never into the built-in resources), group management,
// the group caches, item editing with the private clipboard, import, and the brushes library's
// groups per tool and recent brushes.
//
// The user's Documents and data folders are redirected into the test's scratch folder for the
// whole process; every test starts with empty user folders, fresh settings and its own built-in
// groups (Brushes: "Basic" with brushes b1 and b2, "Inks" with i1).

#include "tests/engine/presets/PresetTestFiles.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/presets/PresetTestContainers.h"
#include "tests/engine/presets/PresetTestKinds.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavResources.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Writes a group file by hand, so that a test can set up content without using the saving code it
// checks. A fatal assertion is allowed only in a function returning void, and it leaves just this
// function, not the calling test.
void writeGroupFile(const QString& path, const QList<QVariantMap>& objects)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes = "[\n";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0) bytes += ",\n";
        // Indented JSON ends with a line break. It is cut off so that the comma follows the
        // closing brace directly. With no objects the result is "[", two line breaks and "]", the
        // same bytes the tests expect from a fresh recent group.
        bytes += QJsonDocument(QJsonObject::fromVariantMap(objects[i])).toJson(QJsonDocument::Indented).chopped(1);
    }
    bytes += objects.isEmpty() ? "\n]" : "\n]";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The identifiers keep the group's order, so comparing them checks where merged items were placed
// as well as which ones are there.
QStringList identifiersOf(const TavPresetGroup& group)
{
    QStringList identifiers;
    for (const auto& item : group.items()) identifiers.append(item->storedIdentifier());
    return identifiers;
}

QStringList filenamesOf(const TavPresetContainer::GroupDicts& dicts)
{
    QStringList names;
    for (const QVariantMap& dict : dicts) names.append(dict.value("filename").toString());
    return names;
}

std::shared_ptr<TavPresetItem> brush(const QString& name)
{
    auto item = TavPresetItem::create<TestBrush>();
    item->setNameQuiet(name);
    return item;
}

// Counts "TavPresetGroupChangedNotification".
struct GroupChangeCounter {
    // The notification centre knows an observer by an object reference. The counter itself usually
    // lives on the stack, so this shared pointer serves as its identity for adding and removing.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int count = 0;
    GroupChangeCounter()
    {
        // The callback holds a plain pointer to the counter, so the counter must stay where it was
        // built. Counting starts here: a test that wants to leave out the first load of a group
        // creates the counter after it.
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification&) { ++count; }, TavPresetGroupChangedNotification);
    }
    // Without the removal, a later notification would write into a counter that no longer exists.
    ~GroupChangeCounter() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
};

class PresetContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed default locale keeps the results from depending on the machine the tests run on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The folders are shared by the whole process, so groups saved by an earlier test would
        // show up in this one. The deletions depend on the redirection into the scratch folder;
        // without it they would hit the user's real files.
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        // The option list writes its code-made group to the temporary folder, which the two
        // deletions above do not cover.
        QFile::remove(TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/Test Options.json"));
        TavResources::setRootForTesting(m_resources.path());
        writeGroupFile(builtin("Basic"), {brushDictionary("One", "b1"), brushDictionary("Two", "b2")});
        writeGroupFile(builtin("Inks"), {brushDictionary("Ink", "i1")});
        // Created last, when the resource root and the built-in files are in place.
        library = TestLibrary::create();
    }
    // The resource root is global to the process, while the folder it points to is deleted with
    // the fixture, so it must not stay set for the next test.
    void TearDown() override { TavResources::setRootForTesting(QString()); }

    QString builtin(const QString& name) const
    {
        return m_resources.path() + QStringLiteral("/Presets/Brushes/") + name + QStringLiteral(".tavlora_brushes");
    }
    // Same subfolder and extension as builtin(); only the root differs. A group and its modified
    // copy are therefore matched by file name.
    static QString custom(const QString& name)
    {
        return TavDirectoryUtility::userResourcesDirectory() + QStringLiteral("/Presets/Brushes/") + name + QStringLiteral(".tavlora_brushes");
    }
    // Each of these settings is one dictionary with an entry per container or per tool. A missing
    // dictionary or entry gives an invalid QVariant, which tests can check with isValid().
    static QVariant stored(const QString& key, const QString& name = QStringLiteral("Brushes"))
    {
        return TLSettings::dictionaryForKey(key).value_or(QVariantMap()).value(name);
    }
    // Selects the item at the index of the current group.
    std::shared_ptr<TavPresetItem> select(qsizetype index)
    {
        const auto item = library->currentGroup()->itemAtIndex(index);
        library->currentGroup()->selectItem(item);
        return item;
    }
    // Runs the event loop until the completion has come back from the file manager's thread.
    static void waitFor(const bool& done)
    {
        const QDeadlineTimer deadline(30000);
        while (!done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        // This leaves only the helper, so callers assert the flag again before they use the
        // result.
        ASSERT_TRUE(done) << "the completion never came back";
    }

    // Members are destroyed in reverse order: the library goes first, then the resource folder it
    // reads from, then the settings.
    TemporarySettings settings;
    QTemporaryDir m_resources;
    std::shared_ptr<TestLibrary> library;
};

}  // namespace

TEST_F(PresetContainerTest, GroupIdentitiesAndTheDisplayedList)
{
    // The identity is the kind of location plus the file name without extension. The prefix
    // "builtint" is the spelling used in stored settings, so changing it would leave existing
    // records without a match.
    EXPECT_EQ(TavPresetContainer::groupUniqIdFromURL(builtin("Basic")), "builtint/Basic");
    EXPECT_EQ(TavPresetContainer::groupUniqIdFromURL(custom("Basic")), "custom/Basic");
    EXPECT_EQ(TavPresetContainer::groupUniqIdFromURL(library->recentGroupFileURL()), "recent/Brushes");
    EXPECT_TRUE(library->recentGroupFileURL().endsWith("User Resources/Presets/Recent/Brushes.tavlora_brushes"));

    // Four files in the user's folder, of which only two may be listed: the dot file and the one
    // with a foreign extension have to be ignored.
    writeGroupFile(custom("Basic"), {});
    writeGroupFile(custom("aquarelle"), {});
    writeGroupFile(custom(".Hidden"), {});
    writeGroupFile(TavDirectoryUtility::userResourcesDirectory() + "/Presets/Brushes/x.json", {});
    writeGroupFile(builtin("basic"), {});  // file names are case-sensitive: another group

    const auto displayed = library->displayedGroupsDicts();
    // The recent group comes first, then the built-in groups, then the user's own. The custom
    // "Basic" takes the place of the built-in one instead of appearing twice.
    EXPECT_EQ(filenamesOf(displayed), QStringList({"Brushes", "Basic", "basic", "Inks", "aquarelle"}));
    const QVariantMap recent = displayed[0];
    EXPECT_EQ(recent.value("title"), "Recent");
    // QVariantMap returns its keys sorted, so this compares the exact set of keys. The "recent"
    // key is missing from the ordinary built-in entry checked below.
    EXPECT_EQ(QStringList(recent.keys()), QStringList({"custom", "filename", "recent", "title", "uniqId", "url"}));
    const QVariantMap modified = displayed[1];
    EXPECT_EQ(modified.value("uniqId"), "custom/Basic");
    EXPECT_TRUE(modified.value("customFromBuiltin").toBool());
    EXPECT_TRUE(modified.value("custom").toBool());
    EXPECT_EQ(QStringList(displayed[2].keys()), QStringList({"custom", "filename", "title", "uniqId", "url"}));
    EXPECT_FALSE(displayed[2].value("custom").toBool());
    EXPECT_EQ(displayed[4].value("uniqId"), "custom/aquarelle");

    // Two things are needed: the file lies in the custom folder, and a built-in group has the same
    // name. Each of the two negative cases lacks one of them.
    EXPECT_TRUE(library->isURLModifiedBuiltin(custom("Basic")));
    EXPECT_FALSE(library->isURLModifiedBuiltin(builtin("Basic")));
    EXPECT_FALSE(library->isURLModifiedBuiltin(custom("aquarelle")));
}

TEST_F(PresetContainerTest, TheCurrentGroupIsFoundAgainFromTheSettings)
{
    GroupChangeCounter changes;
    // The library already exists, but it loads its group only when currentGroup() is first called,
    // so a setting changed here still takes effect. That first load posts the one notification
    // counted below.
    TLSettings::setDictionaryForKey(QVariantMap{{"Brushes", "builtint/Inks"}}, TLSettingPresetGroupSourceIdentsKey);
    EXPECT_EQ(identifiersOf(*library->currentGroup()), QStringList({"i1"}));
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(library->currentGroup()->supportsItemsSelection());

    // A stored group whose file has gone gives the default group.
    TLSettings::setDictionaryForKey(QVariantMap{{"Brushes", "custom/Gone"}}, TLSettingPresetGroupSourceIdentsKey);
    // A new library stands in for a restart, because the old one would keep the group it has
    // already loaded.
    auto fresh = TestLibrary::create();
    EXPECT_EQ(fresh->currentGroupName(), "Basic");
    // The useless record is replaced by the group actually opened, so the next start does not
    // stumble over it again.
    EXPECT_EQ(stored(TLSettingPresetGroupSourceIdentsKey), "builtint/Basic");

    // A built-in entry with a custom copy loads the copy, which gains the built-in items it lacks.
    writeGroupFile(custom("Basic"), {brushDictionary("Two changed", "b2"), brushDictionary("Mine", "m1")});
    fresh = TestLibrary::create();
    // The settings still say "builtint/Basic" from the step before, yet the custom file is the one
    // opened.
    EXPECT_EQ(fresh->currentGroup()->url(), custom("Basic"));
    // The copy holds b2 and m1 only. The missing b1 is put back at its built-in place in front,
    // and the user's m1 stays at the end.
    EXPECT_EQ(identifiersOf(*fresh->currentGroup()), QStringList({"b1", "b2", "m1"}));
}

TEST_F(PresetContainerTest, ListsOfTypesZeroAndOneNeverWriteTheirBuiltinGroups)
{
    // An option list without built-in groups writes its code-made group to the temporary folder.
    auto options = TestOptionList::create();
    const auto group = options->currentGroup();
    // With no built-in file and no custom file, the group still needs a location, and the
    // temporary folder provides one.
    EXPECT_EQ(group->url(), TavDirectoryUtility::temporaryDirectory() + "/Test Options.json");
    EXPECT_EQ(group->allNames(), QStringList({"First", "Second"}));
    EXPECT_FALSE(group->supportsItemsSelection());

    // A colour-profile list merges its one custom group into the built-in group.
    const QString builtinProfiles = m_resources.path() + "/Presets/Test Profiles/Basic.json";
    // The custom file has another name than the built-in one, so for this kind of list the merge
    // does not go by matching file names.
    const QString customProfiles = TavDirectoryUtility::userResourcesDirectory() + "/Presets/Test Profiles/Mine.json";
    writeGroupFile(builtinProfiles, {brushDictionary("sRGB", "p1")});
    writeGroupFile(customProfiles, {brushDictionary("Printer", "p2")});
    auto profiles = TestProfileList::create();
    EXPECT_EQ(identifiersOf(*profiles->currentGroup()), QStringList({"p1", "p2"}));

    // Changes go to the custom group, never into the built-in location.
    const QByteArray builtinBytes = readBytes(builtinProfiles);
    profiles->currentGroup()->addItem(brush("Added"));
    // Saving, switching and the other group operations return an optional error: an empty result
    // means success.
    EXPECT_FALSE(profiles->saveCurrentGroup().has_value());
    EXPECT_EQ(readBytes(builtinProfiles), builtinBytes);
    // The custom file began with p2 alone. Three items mean that the whole merged group was
    // written to it: p1, p2 and the added one.
    EXPECT_EQ(identifiersOf(*TavPresetGroup::createWithURLWithItemClass(customProfiles, TestBrush::presetItemClass())).size(), 3);

    writeGroupFile(m_resources.path() + "/Presets/Test Options/Basic.json", {brushDictionary("Option", "o1")});
    const QByteArray optionBytes = readBytes(m_resources.path() + "/Presets/Test Options/Basic.json");
    // A new container is needed because the earlier one has already loaded its code-made group and
    // would not look at the built-in file.
    options = TestOptionList::create();
    options->currentGroup()->addItem(brush("Added"));
    // The save reports no error, but the built-in file must keep its bytes.
    EXPECT_FALSE(options->saveCurrentGroup().has_value());
    EXPECT_EQ(readBytes(m_resources.path() + "/Presets/Test Options/Basic.json"), optionBytes);
}

TEST_F(PresetContainerTest, AChangedBuiltinGroupIsCopiedToTheUsersFolder)
{
    const QByteArray builtinBytes = readBytes(builtin("Basic"));
    library->currentGroup()->addItem(brush("Mine"));
    // Created after the group was first loaded, so only the notification caused by the save is
    // counted.
    GroupChangeCounter changes;
    EXPECT_FALSE(library->saveCurrentGroupIfBuiltNecessary().has_value());
    // The save moves the same group object to its new file. Its location and the stored identity
    // have to change together, or a restart would look for the group under the old identity.
    EXPECT_EQ(library->currentGroup()->url(), custom("Basic"));
    EXPECT_EQ(stored(TLSettingPresetGroupSourceIdentsKey), "custom/Basic");
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(readBytes(builtin("Basic")), builtinBytes);
    // Read back from disk, not from memory: two built-in items plus the added one.
    EXPECT_EQ(TavPresetGroup::createWithURLWithItemClass(custom("Basic"), TestBrush::presetItemClass())->count(), 3);

    // A second object read from the built-in file finds the custom copy taken: it goes to the
    // next free name instead of the built-in location.
    const auto second = library->groupWithURL(builtin("Basic"));
    second->addItem(brush("Other"));
    EXPECT_FALSE(library->saveGroup(second).has_value());
    EXPECT_EQ(second->url(), custom("Basic 2"));
    EXPECT_EQ(readBytes(builtin("Basic")), builtinBytes);
    // Still three items, so the second save has not overwritten the first copy.
    EXPECT_EQ(TavPresetGroup::createWithURLWithItemClass(custom("Basic"), TestBrush::presetItemClass())->count(), 3);
}

TEST_F(PresetContainerTest, TheRecentGroupIsSavedOnlyOnRequest)
{
    const auto recent = library->recentGroup();
    // Asking for the recent group is enough to create its file with an empty list.
    EXPECT_EQ(readBytes(recent->url()), "[\n\n]");
    ASSERT_FALSE(library->changeGroupWithURL(recent->url()).has_value());
    EXPECT_EQ(library->currentGroup(), recent);
    recent->addItem(brush("Recent"));
    // For the recent group the ordinary save succeeds without writing, so the file stays empty
    // until saveRecentGroup() is called.
    EXPECT_FALSE(library->saveCurrentGroup().has_value());
    EXPECT_EQ(readBytes(recent->url()), "[\n\n]");
    EXPECT_FALSE(library->saveRecentGroup().has_value());
    EXPECT_EQ(TavPresetGroup::createWithURLWithItemClass(recent->url(), TestBrush::presetItemClass())->count(), 1);
}

TEST_F(PresetContainerTest, AGroupThatCannotBeSavedStaysCurrent)
{
    writeGroupFile(custom("Mine"), {brushDictionary("Mine", "m1")});
    ASSERT_FALSE(library->changeGroupWithURL(custom("Mine")).has_value());
    const auto mine = library->currentGroup();
    // The unsaved item matters: switching groups saves the current one first, and that save is
    // what has to fail here.
    mine->addItem(brush("Unsaved"));
    // The file's place is taken by a folder: no write can succeed.
    QFile::remove(custom("Mine"));
    QDir().mkpath(custom("Mine"));
    EXPECT_TRUE(library->changeGroupWithURL(builtin("Inks")).has_value());
    // If the switch went ahead despite the error, the unsaved item would be lost. The old group
    // stays current with both items and can still be saved later.
    EXPECT_EQ(library->currentGroup(), mine);
    EXPECT_TRUE(mine->canSave());
    EXPECT_EQ(mine->count(), 2);
}

TEST_F(PresetContainerTest, NewGroupsAreNumberedAndEnteredInTheSortingList)
{
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(library->createEmptyGroup().has_value());
    // A newly created group file holds just the two brackets, without the line breaks found in a
    // fresh recent group.
    for (const char* name : {"Group", "Group 2", "Group 3"}) EXPECT_EQ(readBytes(custom(name)), "[]") << name;
    EXPECT_EQ(library->currentGroupName(), "Group 3");
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2).toStringList(),
              QStringList({"Brushes", "Basic", "Inks", "Group", "Group 2", "Group 3"}));
    // The sorting list is kept, not applied.
    EXPECT_EQ(filenamesOf(library->displayedGroupsDicts()), QStringList({"Brushes", "Basic", "Inks", "Group", "Group 2", "Group 3"}));

    // The list has six entries, indexes 0 to 5, so a move from 6 is out of range and must leave
    // the order alone.
    library->moveDisplayedGroupFromIndexToIndex(6, 0);
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2).toStringList().first(), "Brushes");
    // Index 5 is the last entry, "Group 3", which moves to the front.
    library->moveDisplayedGroupFromIndexToIndex(5, 0);
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2).toStringList().first(), "Group 3");
}

TEST_F(PresetContainerTest, DuplicatesTakeTheNextFreeName)
{
    ASSERT_FALSE(library->duplicateCurrentGroup().has_value());  // built-in Basic
    // The built-in group already uses the name "Basic", so the copy in the user's folder starts at
    // 2.
    EXPECT_EQ(library->currentGroup()->url(), custom("Basic 2"));
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"One", "Two"}));
    // The copies need identifiers of their own; with the old ones they could not be told apart
    // from the built-in items.
    for (const QString& identifier : identifiersOf(*library->currentGroup())) EXPECT_FALSE(QStringList({"b1", "b2"}).contains(identifier));
    EXPECT_TRUE(QFileInfo(custom("Basic 2")).permissions() & QFileDevice::WriteOwner);

    ASSERT_FALSE(library->duplicateCurrentGroup().has_value());  // custom Basic 2
    // The counter of "Basic 2" is removed before the next one is looked for, so the result is
    // "Basic 3" and not "Basic 2 2".
    EXPECT_EQ(library->currentGroupName(), "Basic 3");
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Basic")).has_value());
    ASSERT_FALSE(library->duplicateCurrentGroup().has_value());
    // Starting again from the built-in group, 2 and 3 are taken, which leaves 4.
    EXPECT_EQ(library->currentGroupName(), "Basic 4");

    writeGroupFile(custom("Sketch"), {brushDictionary("S", "s1")});
    ASSERT_FALSE(library->changeGroupWithURL(custom("Sketch")).has_value());
    ASSERT_FALSE(library->duplicateCurrentGroup().has_value());
    EXPECT_EQ(library->currentGroupName(), "Sketch 2");
}

TEST_F(PresetContainerTest, AFailedDuplicateStaysOnTheCurrentGroup)
{
    writeGroupFile(custom("Sketch"), {brushDictionary("S", "s1")});
    ASSERT_FALSE(library->changeGroupWithURL(custom("Sketch")).has_value());
    const auto sketch = library->currentGroup();
    const QVariant sortingBefore = stored(TLSettingPresetGroupSortedNamesKey2);
    // The group is still complete in memory, but the duplicate is made from the file, so it has to
    // fail.
    QFile::remove(custom("Sketch"));  // the file went away behind the container's back
    EXPECT_TRUE(library->duplicateCurrentGroup().has_value());
    EXPECT_EQ(library->currentGroup(), sketch);
    // The new name may enter the sorting list only once the copy exists. Otherwise the list would
    // name a group that was never made.
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2), sortingBefore);
    EXPECT_TRUE(library->customGroupsDicts().isEmpty());
}

TEST_F(PresetContainerTest, RenamingStaysInsideTheCustomFolder)
{
    writeGroupFile(custom("Mine"), {brushDictionary("M", "m1")});
    writeGroupFile(custom("Other"), {});
    ASSERT_FALSE(library->changeGroupWithURL(custom("Mine")).has_value());
    library->updateDisplayedGroupSorting({"Mine", "Basic"});

    // Its own name, a built-in name and another custom name: none of them is an error, but the
    // group keeps its name and nothing is overwritten.
    for (const char* name : {"Mine", "Inks", "Other"}) {
        EXPECT_FALSE(library->renameCurrentGroupTo(name).has_value()) << name;
        EXPECT_EQ(library->currentGroupName(), "Mine");
    }
    // Names that contain a path separator or begin with a dot are refused with an error, because
    // the name becomes part of a file path.
    for (const char* name : {"../evil", "../../x", "a/b", ".x", ".", ".."}) {
        EXPECT_TRUE(library->renameCurrentGroupTo(name).has_value()) << name;
        EXPECT_TRUE(QFileInfo::exists(custom("Mine"))) << name;
    }
    // This is where "../evil" would end up: one level above the Brushes folder, with the extension
    // added.
    EXPECT_FALSE(QFileInfo::exists(TavDirectoryUtility::userResourcesDirectory() + "/Presets/evil.tavlora_brushes"));

    ASSERT_FALSE(library->renameCurrentGroupTo("Renamed").has_value());
    EXPECT_FALSE(QFileInfo::exists(custom("Mine")));
    EXPECT_EQ(library->currentGroup()->url(), custom("Renamed"));
    // The new name takes the place of the old one in the sorting list, so the group does not move
    // when it is renamed.
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2).toStringList(), QStringList({"Renamed", "Basic"}));
    EXPECT_EQ(stored(TLSettingPresetGroupSourceIdentsKey), "custom/Renamed");
}

TEST_F(PresetContainerTest, DeletingChoosesTheNextGroup)
{
    writeGroupFile(custom("Zeta"), {});
    writeGroupFile(custom("Basic"), {brushDictionary("Mine", "m1")});
    struct Case {
        const char* current;
        bool canDelete, canReset, canRename;
    };
    // One case for each kind of group. A purely custom group can be deleted and renamed, a
    // modified built-in one can only be reset, and an untouched built-in one allows none of the
    // three.
    for (const Case& c : {Case{"Zeta", true, false, true}, Case{"Basic", false, true, false}, Case{"Inks", false, false, false}}) {
        const QString url = QString(c.current) == "Inks" ? builtin("Inks") : custom(c.current);
        ASSERT_FALSE(library->changeGroupWithURL(url).has_value());
        EXPECT_EQ(library->canDeleteSelectedGroup(), c.canDelete) << c.current;
        EXPECT_EQ(library->canResetSelectedGroup(), c.canReset) << c.current;
        EXPECT_EQ(library->canRenameCurrentGroup(), c.canRename) << c.current;
    }

    // The last displayed group: the one before it becomes current.
    ASSERT_FALSE(library->changeGroupWithURL(custom("Zeta")).has_value());
    // An unsaved change is pending on purpose: saving it while switching away would bring the
    // deleted file back.
    library->currentGroup()->addItem(brush("Unsaved"));
    ASSERT_FALSE(library->deleteSelectedGroup().has_value());
    EXPECT_FALSE(QFileInfo::exists(custom("Zeta")));
    // The displayed list is Brushes, Basic, Inks, Zeta. Nothing follows Zeta, so Inks before it is
    // chosen.
    EXPECT_EQ(library->currentGroup()->url(), builtin("Inks"));

    // A modified built-in group: the built-in group comes back.
    ASSERT_FALSE(library->changeGroupWithURL(custom("Basic")).has_value());
    ASSERT_FALSE(library->resetSelectedGroup().has_value());
    // Resetting removes the custom file as a whole, which uncovers the built-in group of the same
    // name with its original items.
    EXPECT_FALSE(QFileInfo::exists(custom("Basic")));
    EXPECT_EQ(library->currentGroup()->url(), builtin("Basic"));
    EXPECT_EQ(identifiersOf(*library->currentGroup()), QStringList({"b1", "b2"}));
}

TEST_F(PresetContainerTest, DeletingTheOnlyDisplayedGroupLoadsTheStoredGroupAgain)
{
    auto options = TestOptionList::create();  // no recent group, no built-in group
    const QString folder = options->customContainersURL();
    // This file is the only group on display, so after its deletion there is no neighbour to
    // switch to.
    writeGroupFile(folder + "/Only.json", {});
    ASSERT_FALSE(options->changeGroupWithURL(folder + "/Only.json").has_value());
    ASSERT_FALSE(options->deleteSelectedGroup().has_value());
    EXPECT_FALSE(QFileInfo::exists(folder + "/Only.json"));
    // With no group left on disk, the container comes back to the list made in code.
    EXPECT_EQ(options->currentGroup()->allNames(), QStringList({"First", "Second"}));
}

TEST_F(PresetContainerTest, ItemCommandsOnABuiltinGroupWriteItsCustomCopy)
{
    // The writes field says whether the command has to create the custom copy. Deleting does not,
    // because items of a built-in group cannot be deleted.
    struct Case {
        const char* command;
        std::function<void(TavPresetContainer&)> run;
        bool writes;
    };
    const std::vector<Case> cases = {
        {"delete", [](TavPresetContainer& c) { c.deleteSelectedItem(); }, false},
        {"duplicate", [](TavPresetContainer& c) { c.duplicateSelectedItem(); }, true},
        {"paste",
         [](TavPresetContainer& c) {
             // Both steps run in one case, since pasting needs something on the clipboard first.
             c.copySelectedItemToClipboard();
             c.pasteItemsFromClipboard();
         },
         true},
        {"move", [](TavPresetContainer& c) { c.moveItemsAtIndexesToIndex({1}, 0); }, true},
        {"overwrite", [](TavPresetContainer& c) { c.overwriteSelectedWithItem(brush("New")); }, true},
    };
    for (const Case& c : cases) {
        // Each command has to start on the untouched built-in group. The copy left by the previous
        // case, the library that has it open and the stored identity are therefore all replaced.
        QFile::remove(custom("Basic"));
        library = TestLibrary::create();
        TLSettings::setDictionaryForKey(QVariantMap(), TLSettingPresetGroupSourceIdentsKey);
        select(0);
        c.run(*library);
        EXPECT_EQ(QFileInfo::exists(custom("Basic")), c.writes) << c.command;
        // The file on disk and the group in memory must agree: after a write the current group is
        // the custom copy, otherwise it is still the built-in one.
        EXPECT_EQ(library->currentGroup()->isBuiltin(), !c.writes) << c.command;
    }
}

TEST_F(PresetContainerTest, ClipboardDefaultItemAndDeletability)
{
    // Copying an empty selection leaves the clipboard without items.
    library->copyToClipboard({});
    EXPECT_FALSE(library->clipboardContainsItems());
    select(0);
    library->copySelectedItemToClipboard();
    EXPECT_TRUE(library->clipboardContainsItems());
    library->pasteItemsFromClipboard();
    library->pasteItemsFromClipboard();
    // Two pastes add only one copy, placed directly after the selected item: the two built-in
    // brushes and the copy make three.
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"One", "One", "Two"}));

    library->useAsDefault(*library->currentGroup()->itemAtIndex(1));
    EXPECT_TRUE(library->isDefaultItemSet());
    // The default is a separate object, so editing the brush in the group later does not change
    // it.
    EXPECT_NE(library->itemDefault(), library->currentGroup()->itemAtIndex(1));

    // Now the modified built-in group "Basic": its built-in items stay, the user's can go.
    const auto group = library->currentGroup();
    // Pasting has already turned the built-in group into its custom copy.
    ASSERT_EQ(group->url(), custom("Basic"));
    const auto pasted = group->itemAtIndex(1);
    library->currentGroup()->addItem(brush("Mine"));
    ASSERT_FALSE(library->saveCurrentGroup().has_value());
    // Drops the group held in memory, so the next call reads the saved file and the checks run on
    // items as they are after a restart.
    library->invalidateCurrentGroup();
    const auto reloaded = library->currentGroup();
    EXPECT_FALSE(library->canDeleteItem(*reloaded->itemAtIndex(0)));
    // The order is now One, its copy, Two, Mine, so index 3 is the user's own brush.
    EXPECT_TRUE(library->canDeleteItem(*reloaded->itemAtIndex(3)));
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Inks")).has_value());
    EXPECT_FALSE(library->canDeleteItem(*library->currentGroup()->itemAtIndex(0)));
}

TEST_F(PresetContainerTest, ResettingAnItemReadsTheBuiltinFileWithoutTheCounter)
{
    // "Basic 2" matches no built-in file by its full name. Without the counter it leads to
    // "Basic", where b2 is called "Two".
    writeGroupFile(custom("Basic 2"), {brushDictionary("Changed", "b2"), brushDictionary("Mine", "m1")});
    ASSERT_FALSE(library->changeGroupWithURL(custom("Basic 2")).has_value());
    select(0);
    library->resetSelectedItem();
    // Only the selected item is replaced. The missing b1 is not added, unlike when a custom copy
    // named exactly "Basic" is loaded.
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Two", "Mine"}));
    select(1);
    library->resetSelectedItem();  // not in the built-in file: unchanged
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Two", "Mine"}));
}

TEST_F(PresetContainerTest, TheKeyedCacheSharesOneObjectPerGroup)
{
    // The key remembers the group object that is current at this moment, not just its location.
    library->storeCurrentGroupInCacheWithKey("Paint");
    const auto basic = library->currentGroup();
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Inks")).has_value());
    library->storeCurrentGroupInCacheWithKey("Eraser");
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Basic")).has_value());
    const auto second = library->currentGroup();
    // Returning to Basic by its location has read the file again, so two objects now stand for one
    // group. The next step has to settle which of them counts.
    ASSERT_NE(second, basic);
    // Storing the same group under a second key makes every key of it hold the current object.
    library->storeCurrentGroupInCacheWithKey("Smudge");
    EXPECT_TRUE(library->changeToCachedGroupWithKey("Eraser"));
    EXPECT_EQ(library->currentGroupName(), "Inks");
    EXPECT_TRUE(library->changeToCachedGroupWithKey("Paint"));
    // "Paint" was stored with the first object but now returns the second. Otherwise two tools
    // could edit the same file through different objects and overwrite each other's changes.
    EXPECT_EQ(library->currentGroup(), second);

    GroupChangeCounter changes;
    // Smudge holds the group that is already current, so the answer is false. The change
    // notification is posted all the same, once.
    EXPECT_FALSE(library->changeToCachedGroupWithKey("Smudge"));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(stored(TLSettingPresetGroupSourceIdentsKey), "builtint/Basic");
    EXPECT_FALSE(library->changeToCachedGroupWithKey("Pencil"));
    EXPECT_FALSE(library->changeToCachedGroupWithGroupDict({{"uniqId", "custom/None"}}));
    // A cached group can also be found by its identity, whatever key it was stored under; Inks was
    // stored as "Eraser".
    EXPECT_TRUE(library->changeToCachedGroupWithGroupDict({{"uniqId", "builtint/Inks"}}));
    EXPECT_EQ(library->currentGroupName(), "Inks");
}

TEST_F(PresetContainerTest, TheAllGroupsCacheKeepsOneObjectPerFile)
{
    // Switched on before the first group is loaded, so that the current group enters the cache
    // too.
    library->cachesAllGroups = true;
    const auto current = library->currentGroup();
    const auto groups = library->displayedGroups();
    ASSERT_TRUE(groups.has_value());
    // Recent, Basic and Inks, in the order of the displayed list. The indexes below depend on this
    // order.
    ASSERT_EQ(groups->size(), 3);
    EXPECT_EQ(groups->at(1), current);
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Inks")).has_value());
    // Switching by location now returns the cached object. Without the cache, the file would be
    // read into a second one, as the keyed cache test shows.
    EXPECT_EQ(library->currentGroup(), groups->at(2));
    EXPECT_EQ(library->groupFromAllGroupsCacheWithURL(library->recentGroupFileURL()), library->recentGroup());
}

TEST_F(PresetContainerTest, ImportingOwnAndForeignFiles)
{
    // The extension is compared without regard to case.
    EXPECT_TRUE(library->canImportFileNamed("set.ABR"));
    EXPECT_TRUE(library->canImportFileNamed("a.tavlora_brushes"));
    EXPECT_FALSE(library->canImportFileNamed("set.grd"));
    EXPECT_TRUE(library->importDocumentTypes().contains("application/x-tavlora-brushes"));

    // Appending the own format merges, copies the built-in group to its custom file, completes at once.
    QTemporaryDir outside;
    const QString own = outside.filePath("More.tavlora_brushes");
    writeGroupFile(own, {brushDictionary("Extra", "e1")});
    bool completed = false;
    // The completion runs before the call returns, so the local flag can be checked on the next
    // line without an event loop.
    library->importWithURLAppendCompletion(own, true, [&](const std::optional<TavError>& error) {
        EXPECT_FALSE(error.has_value());
        completed = true;
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(library->currentGroup()->url(), custom("Basic"));
    // Read from disk to show that the merged group has been saved and not only changed in memory.
    EXPECT_EQ(identifiersOf(*TavPresetGroup::createWithURLWithItemClass(custom("Basic"), TestBrush::presetItemClass())),
              QStringList({"b1", "b2", "e1"}));

    // A foreign file as a new group, named after a built-in group: "Inks 2".
    library->importWithURLAppendCompletion(outside.filePath("Inks.abr"), false, nullptr);
    EXPECT_EQ(library->currentGroup()->url(), custom("Inks 2"));
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Imported 1", "Imported 2"}));
    EXPECT_EQ(TavPresetGroup::createWithURLWithItemClass(custom("Inks 2"), TestBrush::presetItemClass())->count(), 2);
    EXPECT_FALSE(library->preparingToImport());

    // An appending foreign import that reads nothing writes nothing.
    library->foreignItemCount = 0;
    // The bytes are compared, not the items, because a needless rewrite with the same items could
    // still change the file.
    const QByteArray before = readBytes(custom("Inks 2"));
    library->importWithURLAppendCompletion(outside.filePath("empty.abr"), true, nullptr);
    EXPECT_EQ(readBytes(custom("Inks 2")), before);
}

TEST_F(PresetContainerTest, NativeImportAsANewGroupCopiesTheFile)
{
    QTemporaryDir outside;
    const QString own = outside.filePath("Basic.tavlora_brushes");
    writeGroupFile(own, {brushDictionary("Extra", "e1")});
    bool done = false;
    std::optional<TavError> result;
    // The completion arrives later and writes into these locals by reference, so the test must not
    // leave the function before it has run.
    library->importWithURLAppendCompletion(own, false, [&](const std::optional<TavError>& error) {
        result = error;
        done = true;
    });
    waitFor(done);
    ASSERT_TRUE(done);
    EXPECT_FALSE(result.has_value());
    // A built-in group is already called "Basic", so the imported file gets the next free name.
    EXPECT_EQ(library->currentGroup()->url(), custom("Basic 2"));
    // Only the imported item is there: a new group takes the file as it is and is not filled up
    // with the items of the built-in "Basic".
    EXPECT_EQ(identifiersOf(*library->currentGroup()), QStringList({"e1"}));

    // A copy that fails reports the error and changes nothing.
    const auto current = library->currentGroup();
    const QVariant sortingBefore = stored(TLSettingPresetGroupSortedNamesKey2);
    // Reset before the second import; otherwise waitFor() would return at once and the old result
    // would be checked.
    done = false;
    library->importWithURLAppendCompletion(outside.filePath("Missing.tavlora_brushes"), false, [&](const std::optional<TavError>& error) {
        result = error;
        done = true;
    });
    waitFor(done);
    ASSERT_TRUE(done);
    EXPECT_TRUE(result.has_value());
    // The group, the sorting list and the folder must all be untouched, so none of them may change
    // before the copy has succeeded.
    EXPECT_EQ(library->currentGroup(), current);
    EXPECT_EQ(stored(TLSettingPresetGroupSortedNamesKey2), sortingBefore);
    EXPECT_FALSE(QFileInfo::exists(custom("Missing")));
}

TEST_F(PresetContainerTest, TheApplicationAndFavouriteGroupsLiveInTheUsersFolders)
{
    const QString bundled = m_resources.path() + "/Presets/App/Brushes/AppGroupOSX.tavlora_brushes";
    writeGroupFile(bundled, {brushDictionary("App", "a1")});
    // QFile::copy() takes the permissions along, so the copy in the user's folder must be made
    // writable separately or it could never be saved.
    QFile::setPermissions(bundled, QFileDevice::ReadOwner);  // as read-only as a built-in resource
    const auto app = library->currentAppGroup();
    EXPECT_EQ(app->url(), TavDirectoryUtility::applicationSupportDirectory() + "/PresetsCurrent/Brushes/AppGroupOSX.tavlora_brushes");
    EXPECT_EQ(identifiersOf(*app), QStringList({"a1"}));
    EXPECT_TRUE(QFileInfo(app->url()).permissions() & QFileDevice::WriteOwner);
    app->addItem(brush("Added"));
    EXPECT_FALSE(app->saveJSON().has_value());
    // The bundled group still has one item: the addition went to the user's copy only.
    EXPECT_EQ(library->defaultAppGroup()->count(), 1);

    const auto favourites = library->favouriteGroup();
    EXPECT_TRUE(favourites->url().endsWith("User Resources/Presets/Favourites/Brushes.tavlora_brushes"));
    EXPECT_EQ(readBytes(favourites->url()), "[\n\n]");
    // A second call returns the same object, so changes made through one caller are seen by the
    // others.
    EXPECT_EQ(library->favouriteGroup(), favourites);
}

TEST_F(PresetContainerTest, TheBrushesLibraryRemembersAGroupPerTool)
{
    // The brushes library opens "Pencils" as its default group, so the test has to provide that
    // file besides the two from the fixture.
    writeGroupFile(builtin("Pencils"), {brushDictionary("Pencil", "p1")});
    const auto brushes = TavBrushesPresetContainer::create();
    const auto paint = TestTool::createWithTypeNeedsBrush(2, true);
    // Nothing remembered: the library's default built-in group, recorded for the tool.
    brushes->loadGroupForTool(*paint);
    EXPECT_EQ(brushes->currentGroupName(), "Pencils");
    // The record is kept per tool type: type 2 is stored under "tool2".
    EXPECT_EQ(stored(TLSettingBrushGroupIdentForToolKey, "tool2"), "builtint/Pencils");

    ASSERT_FALSE(brushes->changeGroupWithURL(builtin("Inks")).has_value());
    brushes->saveGroupForToolForce(*paint, true);
    EXPECT_EQ(stored(TLSettingBrushGroupIdentForToolKey, "tool2"), "builtint/Inks");
    // Switching groups alone leaves the tool's record unchanged, so loading for the tool
    // afterwards leads back to Inks.
    ASSERT_FALSE(brushes->changeGroupWithURL(builtin("Basic")).has_value());
    brushes->loadGroupForTool(*paint);
    EXPECT_EQ(brushes->currentGroupName(), "Inks");

    // A tool without brush has no group of its own; nothing moves while the library activates a tool.
    const auto hand = TestTool::createWithTypeNeedsBrush(10, false);
    brushes->saveGroupForToolForce(*hand, true);
    // An invalid value means that no entry was made at all, not that an empty one was stored.
    EXPECT_FALSE(stored(TLSettingBrushGroupIdentForToolKey, "tool10").isValid());
    ASSERT_FALSE(brushes->changeGroupWithURL(builtin("Basic")).has_value());
    // While this flag is set, loading for a tool does nothing: Inks is on record, but Basic stays
    // current. It is cleared again below so that later steps are not blocked.
    brushes->setToolActivating(true);
    brushes->loadGroupForTool(*paint);
    EXPECT_EQ(brushes->currentGroupName(), "Basic");
    brushes->setToolActivating(false);

    // A load an earlier run never finished forgets every record: a new library opens the default group.
    ASSERT_FALSE(brushes->changeGroupWithURL(builtin("Inks")).has_value());
    brushes->saveGroupForToolForce(*paint, true);
    // The flag marks a load in progress. Left set, it looks as if the program had ended in the
    // middle of one, perhaps because of the very group on record.
    TLSettings::setBoolForKey(true, TLSettingBrushesBeingOpenedKey);
    const auto restarted = TavBrushesPresetContainer::create();
    restarted->loadGroupForTool(*paint);
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingBrushesBeingOpenedKey));
    EXPECT_EQ(restarted->currentGroupName(), "Pencils");
    // The Inks record is gone and the default group has been recorded in its place. The flag is
    // cleared too, so the next start is an ordinary one.
    EXPECT_EQ(stored(TLSettingBrushGroupIdentForToolKey, "tool2"), "builtint/Pencils");
}

TEST_F(PresetContainerTest, EndingAToolGestureRecordsTheActiveToolsBrushAsRecent)
{
    // The manager and its containers are shared by the whole process, so the tools set here are
    // taken out again at the end of the test.
    auto& manager = TavPresetManager::sharedInstance();
    const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(manager.brushesContainer());
    ASSERT_TRUE(brushes);
    const auto tools = manager.toolsContainer();
    const auto paint = TestTool::createWithTypeNeedsBrush(2, true);
    paint->brush = TavBrushPresetItem::defaultBrush();
    paint->brush->setNameQuiet(QStringLiteral("Gesture Ink"));
    tools->setTools({paint});
    tools->setActiveTool(paint);
    const auto processing = TavProcessingManager::create();
    // The hook ties the end of a gesture to the recent brushes, so it must be installed before the
    // gesture starts.
    manager.installToolGestureEndedHook(*processing);

    processing->toolGestureStarted();
    processing->toolGestureEnded();
    // At least one, not exactly one: the shared library may hold recent brushes already. The
    // newest stands first, so index 0 is the one to check.
    ASSERT_GE(brushes->recentGroup()->count(), 1);
    EXPECT_EQ(brushes->recentGroup()->itemAtIndex(0)->name(), "Gesture Ink");
    tools->setActiveTool(nullptr);
    tools->setTools({});
}

TEST_F(PresetContainerTest, TheRecentBrushesFollowTheActiveToolsBrush)
{
    const auto brushes = TavBrushesPresetContainer::create();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto paint = TestTool::createWithTypeNeedsBrush(2, true);
    // Real brushes: the recent list keeps brushes only.
    const auto brushNamed = [](const QString& name) {
        // Each call makes a new object, so two brushes count as the same only by name.
        auto brush = TavBrushPresetItem::defaultBrush();
        brush->setNameQuiet(name);
        return brush;
    };
    paint->brush = brushNamed("Ink");
    tools->setTools({paint});
    tools->setActiveTool(paint);
    // The recent group is fetched once and read through this pointer to the end, which works
    // because the library changes that object in place.
    const auto recent = brushes->recentGroup();

    brushes->addRecentBrushToList();
    ASSERT_EQ(recent->count(), 1);
    const auto first = recent->itemAtIndex(0);
    EXPECT_EQ(first->name(), "Ink");
    // The list holds a copy, so later changes to the tool's brush do not reach the entry by
    // themselves.
    EXPECT_NE(first, paint->brush);
    // The same brush again: only its name is remembered, and its later state replaces the entry.
    brushes->addRecentBrushToList();
    EXPECT_EQ(recent->itemAtIndex(0), first);
    EXPECT_EQ(brushes->recentNameToUpdate(), "Ink");
    // The name does not match the remembered "Ink", so nothing is replaced.
    brushes->updateRecentBrush(brushNamed("Other"));
    EXPECT_EQ(recent->itemAtIndex(0), first);
    brushes->updateRecentBrush(paint->brush);
    ASSERT_EQ(recent->count(), 1);
    // The entry is a new object while the count stays at one: it was replaced, not added.
    EXPECT_NE(recent->itemAtIndex(0), first);

    // At most 20 distinct names, newest first.
    for (int i = 0; i < 21; ++i) {
        paint->brush = brushNamed(QStringLiteral("B%1").arg(i));
        brushes->addRecentBrushToList();
    }
    EXPECT_EQ(recent->count(), TavBrushesPresetContainer::kMaxRecentBrushes);
    EXPECT_EQ(recent->itemAtIndex(0)->name(), "B20");
    EXPECT_EQ(recent->allNames().filter("Ink").size(), 0);
    // The tools container is shared by the process, so without this the next test would find this
    // test's tool still active.
    tools->setActiveTool(nullptr);
    tools->setTools({});
}
