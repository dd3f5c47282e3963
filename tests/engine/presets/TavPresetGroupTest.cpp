// Preset groups: editing, duplicates, selection and its notifications, sections, identities, the
// persisted brush selection, and indexes from outside the list.

#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavColorsPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/presets/PresetTestKinds.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

const QString kUrl = QStringLiteral("/nowhere/User Resources/Presets/Test.tavlora_colors");

// Counts "TavPresetGroupSelectionNotification".
struct SelectionCounter {
    // The token gives each counter its own identity as an observer: the destructor removes the
    // registration made under the same token, so two counters alive at once do not disturb each
    // other.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int count = 0;
    SelectionCounter()
    {
        // The callback holds a plain pointer to this counter, so the registration must end before
        // the counter does, and a counter must not be copied or moved while it is registered.
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification&) { ++count; }, TavPresetGroupSelectionNotification);
    }
    ~SelectionCounter() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
};

std::shared_ptr<TavPresetItem> color(const QString& name)
{
    auto item = TavPresetItem::create<TestColor>();
    item->setNameQuiet(name);
    return item;
}

QStringList namesOf(const TavPresetGroup& group) { return group.allNames(); }

// Items go in quietly, so building the group leaves nothing selected and canSave() false. The
// unique ids are then numbered from 0 in list order. Selection support is set last and can be left
// off for a group that must stay silent.
std::shared_ptr<TavColorsPresetGroup> colorGroup(const QStringList& names, bool selection = true)
{
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavColorsPresetGroup>(kUrl, TestColor::presetItemClass());
    for (const QString& name : names) group->addItemQuiet(color(name));
    group->updateItemsUniqId();
    group->setSupportsItemsSelection(selection);
    return group;
}

QString selectedName(const TavPresetGroup& group)
{
    const auto item = group.selectedItemForActiveTool();
    return item ? item->name() : QString();
}

TEST(TavPresetGroup, EditingTable)
{
    struct Case {
        const char* what;
        QStringList names;
        int selected;  // index selected first, -1 for none
        std::function<void(TavPresetGroup&)> edit;
        QStringList expected;
        QString expectedSelected;
        // Adding, inserting, duplicating or replacing one item costs two posts, so three added
        // items give 6; moves, deletions and refused indexes give 0.
        int expectedPosts;  // selection notifications of the edit
    };
    // The target of a move counts positions in the list before the move. Moving 0 and 1 to 4 takes
    // A and B out, leaving C D E; both stood before the target, so they go in at 4 - 2 = 2 and the
    // list reads C D A B E. For 0 and 4 to 2 just one stood before it, so A and E go in at 1.
    // Indexes outside the list are ignored, repeated ones count once, and a target too far
    // appends.
    const std::vector<Case> cases = {
        {"addItem posts twice", {"A"}, -1, [](TavPresetGroup& g) { EXPECT_TRUE(g.addItem(color("B"))); }, {"A", "B"}, "B", 2},
        {"addItemAfterSelectedItem with none selected appends", {"A", "B"}, -1,
         [](TavPresetGroup& g) { g.addItemAfterSelectedItem(color("N")); }, {"A", "B", "N"}, "N", 2},
        {"addItemAfterSelectedItem after the selected", {"A", "B"}, 0,
         [](TavPresetGroup& g) { g.addItemAfterSelectedItem(color("N")); }, {"A", "N", "B"}, "N", 2},
        {"addItemsAfterSelectedItem after the second of five", {"A", "B", "C", "D", "E"}, 1,
         [](TavPresetGroup& g) { EXPECT_TRUE(g.addItemsAfterSelectedItem({color("X"), color("Y"), color("Z")})); },
         {"A", "B", "X", "Y", "Z", "C", "D", "E"}, "Z", 6},
        {"duplicateItemAtIndex 0", {"A", "B"}, -1, [](TavPresetGroup& g) { g.duplicateItemAtIndex(0); }, {"A 2", "A", "B"}, "A 2", 2},
        {"duplicate beyond the list", {"A"}, -1, [](TavPresetGroup& g) { g.duplicateItemAtIndex(1); }, {"A"}, "", 0},
        {"move 3 and 4 to 1", {"A", "B", "C", "D", "E"}, -1, [](TavPresetGroup& g) { g.moveObjectsAtIndexesToIndex({3, 4}, 1); },
         {"A", "D", "E", "B", "C"}, "", 0},
        {"move 0 and 1 to 4", {"A", "B", "C", "D", "E"}, -1, [](TavPresetGroup& g) { g.moveObjectsAtIndexesToIndex({0, 1}, 4); },
         {"C", "D", "A", "B", "E"}, "", 0},
        {"move 0 and 4 to 2", {"A", "B", "C", "D", "E"}, -1, [](TavPresetGroup& g) { g.moveObjectsAtIndexesToIndex({0, 4}, 2); },
         {"B", "A", "E", "C", "D"}, "", 0},
        {"move with indexes outside and a far target", {"A", "B", "C"}, -1,
         [](TavPresetGroup& g) { g.moveObjectsAtIndexesToIndex({0, 7, -2}, 99); }, {"B", "C", "A"}, "", 0},
        {"move one", {"A", "B", "C"}, -1, [](TavPresetGroup& g) { g.moveObjectAtIndexToIndex(2, 0); }, {"C", "A", "B"}, "", 0},
        {"move one beyond the list", {"A", "B"}, -1, [](TavPresetGroup& g) { g.moveObjectAtIndexToIndex(2, 0); }, {"A", "B"}, "", 0},
        {"insert beyond the list appends", {"A"}, -1, [](TavPresetGroup& g) { EXPECT_TRUE(g.insertItemAtIndex(color("N"), 40)); },
         {"A", "N"}, "N", 2},
        {"delete with indexes outside", {"A", "B", "C"}, -1, [](TavPresetGroup& g) { g.deleteItemsAtIndexes({2, 0, 9, -1, 2}); }, {"B"}, "",
         0},
        {"delete one beyond the list", {"A"}, -1, [](TavPresetGroup& g) { g.deleteItemAtIndex(3); }, {"A"}, "", 0},
        {"replace", {"A", "B"}, 0, [](TavPresetGroup& g) { EXPECT_TRUE(g.replaceItemAtIndexWithItem(1, color("N"))); }, {"A", "N"}, "N", 2},
        {"a brush group-like kind takes the same item twice", {"A"}, -1,
         [](TavPresetGroup& g) { EXPECT_TRUE(g.addItem(g.itemAtIndex(0))); }, {"A", "A"}, "A", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto group = colorGroup(c.names);
        // Selected before the counter exists, so the notifications of this preparation are not in
        // the count.
        if (c.selected >= 0) group->selectItem(group->itemAtIndex(c.selected));
        SelectionCounter counter;
        c.edit(*group);
        EXPECT_EQ(namesOf(*group), c.expected);
        EXPECT_EQ(selectedName(*group), c.expectedSelected);
        EXPECT_EQ(counter.count, c.expectedPosts);
        // Ids are compared with positions just where the names are distinct. When the list holds
        // the same item twice, as in A, A, one object stands at 0 and 1 and its single id cannot
        // equal both.
        if (QSet<QString>(c.expected.begin(), c.expected.end()).size() == c.expected.size()) {
            for (qsizetype i = 0; i < group->count(); ++i) EXPECT_EQ(group->itemAtIndex(i)->uniqId(), i);
        }
    }
}

TEST(TavPresetGroup, OptionListsRefuseEqualNumbersAndGroupsWithoutSelectionPostNothing)
{
    auto options = TavPresetGroup::createEmptyWithURLWithItemClass<TavPresetKeyNumberGroup>("/x/Units.json",
                                                                                              TavPresetKeyNumberItem::presetItemClass());
    options->setSupportsItemsSelection(true);
    EXPECT_TRUE(options->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber("px", "Pixels", 0)));
    SelectionCounter counter;
    // Key and name differ here; the number 0 that both share is what makes the second option a
    // duplicate. The refusal must also be silent, hence the count of 0.
    EXPECT_FALSE(options->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber("pixels", "Other", 0)));
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(options->count(), 1);
    // A refused duplicate uses up its position; the next item still lands inside the list.
    EXPECT_TRUE(options->addItemsAfterSelectedItem({TavPresetKeyNumberItem::createWithKeyNameNumber("a", "A", 0),
                                                    TavPresetKeyNumberItem::createWithKeyNameNumber("in", "Inches", 1)}));
    EXPECT_EQ(options->allNames(), QStringList({"Pixels", "Inches"}));
    EXPECT_EQ(options->itemAtIndex(1)->uniqId(), 1) << "an option's id is its number";

    // The second argument turns selection off: adding still succeeds, but the new item is not
    // selected and nothing is posted.
    auto quiet = colorGroup({"A"}, false);
    SelectionCounter quietCounter;
    EXPECT_TRUE(quiet->addItem(color("B")));
    EXPECT_EQ(quietCounter.count, 0);
    EXPECT_FALSE(quiet->isAnyItemSelectedForActiveTool());
}

TEST(TavPresetGroup, SeparatorsDivideSections)
{
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavPresetKeyNumberGroup>("/x/Modes.json",
                                                                                            TavPresetKeyNumberItem::presetItemClass());
    // Separators after items 1 and 3 make three sections: 0 1, 2 3, and 4 5 with the item added
    // below the loop.
    for (int i = 0; i < 6; ++i) {
        group->addItemQuiet(TavPresetKeyNumberItem::createWithKeyNameNumber(QString::number(i), QString::number(i), i));
        if (i == 1 || i == 3) group->addSeparator();
    }
    // The number 1000000 lies outside the range that countInSection() takes: the last section
    // counts 2 without it, and position 2 of that section answers null. With explicit bounds of 0
    // to 1000000 it is counted and gives 3, so the upper bound is inclusive.
    group->addItemQuiet(TavPresetKeyNumberItem::createWithKeyNameNumber("far", "far", 1000000));
    EXPECT_EQ(group->sections(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(group->countInSection(s), 2) << s;
    EXPECT_EQ(group->itemAtIndexInSection(0, 1)->name(), "2");
    EXPECT_EQ(group->itemAtIndexInSection(2, 2), nullptr);
    EXPECT_EQ(group->countInSectionMinVMaxV(2, 0, 1000000), 3);
    EXPECT_EQ(group->countInSectionMinVMaxV(0, 1, 5), 1);
}

TEST(TavPresetGroup, LookUpsAndChangeFlags)
{
    auto group = colorGroup({"A", "B"});
    EXPECT_EQ(group->indexOfItem(*color("A")), TavPresetGroup::kNotFound) << "equality is identity";
    EXPECT_EQ(group->indexOfItem(*group->itemAtIndex(1)), 1);
    EXPECT_EQ(group->itemByName("B"), group->itemAtIndex(1));
    EXPECT_EQ(group->itemByUniqId(1), group->itemAtIndex(1));
    EXPECT_EQ(group->itemOfClass(TestColor::presetItemClass()), group->itemAtIndex(0));
    EXPECT_FALSE(group->containsItemOfClass(TestBrush::presetItemClass()));
    EXPECT_EQ(group->sizeInBytes(), 200u);
    EXPECT_EQ(group->itemAtIndex(2), nullptr);
    EXPECT_FALSE(group->canSave());
    // Setting a value on an item marks the item, not the group: isGroupChanged() stays false,
    // while canSave() turns true because of the changed item alone.
    group->itemAtIndex(0)->properties()->setFloatForKey(0.5f, "red");
    EXPECT_TRUE(group->canSave());
    EXPECT_TRUE(group->itemsChanged());
    EXPECT_FALSE(group->isGroupChanged());
    EXPECT_TRUE(group->canDeleteItem(*group->itemAtIndex(0))) << "a group created empty holds no built-in items";
}

TEST(TavPresetGroup, BrushSelectionIsPersistedByGroupNameAndNonPaintingToolsSelectForPaint)
{
    TemporarySettings settings;
    TLSettings::registerDefaults();
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>("/u/User Resources/Presets/Inks.tavlora_brushes",
                                                                                          TestBrush::presetItemClass());
    group->setSupportsItemsSelection(true);
    auto first = TavPresetItem::create<TestBrush>();
    auto second = TavPresetItem::create<TestBrush>();
    group->addItem(first);
    // Adding selects the new item, so after this second call just the second brush is selected,
    // and its stored identifier is the whole list that gets saved.
    group->addItem(second);
    group->saveItemsSelection();
    // The dictionary key is the file name of the group without folder and extension.
    EXPECT_EQ(TLSettings::dictionaryForKey(TLSettingSelectedBrushesKey)->value("Inks").toStringList(),
              QStringList{second->storedIdentifier()});
    // Clearing removes the entry from the settings too, rather than leaving an empty list there.
    group->clearItemsSelection();
    EXPECT_FALSE(TLSettings::dictionaryForKey(TLSettingSelectedBrushesKey)->contains("Inks"));

    auto tools = TavPresetManager::sharedInstance().toolsContainer();
    auto paint = TestTool::createWithTypeNeedsBrush(2, true);
    auto eyedropper = TestTool::createWithTypeNeedsBrush(5, false);
    tools->setTools({paint, eyedropper});
    tools->setActiveTool(eyedropper);
    // The eyedropper needs no brush, so the brush group answers with the painting tool although
    // the eyedropper is active; a colour group answers with the active tool itself.
    EXPECT_EQ(group->fixedActiveTool(), paint);
    EXPECT_EQ(colorGroup({})->fixedActiveTool(), eyedropper);
    SelectionCounter counter;
    group->selectItemForTool(first, eyedropper);
    EXPECT_EQ(counter.count, 1) << "a selection for another tool than the fixed one is not announced twice";
    // The tools container belongs to the shared manager and outlives this test, so the active tool
    // and the list are cleared for the tests that follow.
    tools->setActiveTool(nullptr);
    tools->setTools({});
}

}  // namespace
