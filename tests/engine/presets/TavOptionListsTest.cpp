// Option values and the option lists: the value's dictionary, equality and ids; lists built in
// code, written and read back as their item class; look-ups by number and ranges; the blend-mode,
// brush, tool, effect and filter lists checked against their tables; damaged option files.

#include "engine/presets/TavBevelPositionPresetItem.h"
#include "engine/presets/TavBlendingPresetItem.h"
#include "engine/presets/TavDirectionPresetItem.h"
#include "engine/presets/TavDynamicControlPresetItem.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPrintPaperTypePresetItem.h"
#include "engine/presets/TavReferenceViewModePresetItem.h"
#include "tests/support/TemporarySettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

namespace {

// An unknown list name gives a null container. The failure is then recorded here with the name and
// null is returned, so a caller that goes on to dereference the group asserts on it first.
std::shared_ptr<TavPresetGroup> listGroup(const QString& name)
{
    const auto container = TavOptionListPresetContainer::createWithListName(name);
    EXPECT_NE(container, nullptr) << name.toStdString();
    return container ? container->currentGroup() : nullptr;
}

// The cast to a reference throws std::bad_cast for an item of another class, so a wrong class ends
// the test instead of passing unnoticed. The result points into the item: keep the group or the
// item's pointer alive while it is used.
const TavPresetKeyNumberItem& option(const std::shared_ptr<TavPresetItem>& item)
{
    return dynamic_cast<const TavPresetKeyNumberItem&>(*item);
}

// The numbers of a group in order; -1 for separators.
std::vector<qint64> numbersOf(const TavPresetGroup& group)
{
    std::vector<qint64> numbers;
    for (const auto& item : group.items()) numbers.push_back(option(item).number());
    return numbers;
}

// Separators are entries of the group like options, so count() minus this number gives the real
// options.
int separatorsIn(const TavPresetGroup& group)
{
    int separators = 0;
    for (const auto& item : group.items()) separators += option(item).isSeparator() ? 1 : 0;
    return separators;
}

// Key-number groups have their own look-up by number. Plain groups are searched by unique id,
// which gives the same answer because an option's id is its number. Both ways return null for a
// number that is not in the group.
std::shared_ptr<TavPresetItem> byNumber(const TavPresetGroup& group, qint32 number)
{
    if (const auto* keyNumber = dynamic_cast<const TavPresetKeyNumberGroup*>(&group)) return keyNumber->itemForIntValue(number);
    return group.itemByUniqId(number);
}

// The placeholder turns a missing number into a readable mismatch in the test output, where
// dereferencing the null item would crash the run.
QString keyOf(const TavPresetGroup& group, qint32 number)
{
    const auto item = byNumber(group, number);
    return item ? option(item).key() : QStringLiteral("<none>");
}

// GoogleTest builds a new fixture object for each test, so the settings member is set up before
// the test body runs and destroyed after it.
class OptionListTest : public ::testing::Test {
protected:
    TemporarySettings settings;
};

}  // namespace

TEST_F(OptionListTest, OptionValuesTheirDictionaryEqualityAndIds)
{
    const auto normal = TavPresetKeyNumberItem::createWithKeyNameNumber("Normal", "Normal", 1);
    EXPECT_EQ(normal->dictionaryValue(), (QVariantMap{{"key", "Normal"}, {"name", "Normal"}, {"number", 1}}));
    // Number -1 belongs to separators, which is why the number lists further down show -1 wherever
    // a separator stands.
    const auto separator = TavPresetKeyNumberItem::separator();
    EXPECT_EQ(separator->dictionaryValue(), (QVariantMap{{"key", "Separator"}, {"name", "Separator"}, {"number", -1}}));

    // The dictionary holds key, name and number but no class, so the template argument alone
    // decides what is built from it. The same values become a blending item here.
    const auto blending = TavPresetItem::createWithDictionary<TavBlendingPresetItem>(normal->dictionaryValue());
    EXPECT_EQ(blending->description(), "TavBlendingPresetItem key:Normal name:Normal number:1");
    EXPECT_EQ(blending->blending(), 1);
    // Of the receiver's class or a subclass, with the same number.
    EXPECT_TRUE(normal->isEqual(*blending));
    // The comparison is not symmetric. The plain receiver above accepts the blending item as a
    // subclass, while the blending receiver rejects the plain item, so swapping the operands
    // changes the answer.
    EXPECT_FALSE(blending->isEqual(*normal));
    // A different key and a missing name do not matter when class and number agree.
    EXPECT_TRUE(blending->isEqual(*TavPresetItem::createWithDictionary<TavBlendingPresetItem>({{"key", "Other"}, {"number", 1}})));
    EXPECT_FALSE(normal->isEqual(*TavPresetKeyNumberItem::createWithKeyNameNumber("Normal", "Normal", 2)));
    const auto direction = TavPresetItem::createWithDictionary<TavDirectionPresetItem>({{"number", 3}});
    EXPECT_FALSE(blending->isEqual(*direction));
    EXPECT_EQ(direction->bevelPosition(), 3);

    // The id is the number, whatever the position.
    const auto group = listGroup("Layer Blendings");
    ASSERT_TRUE(group);
    const auto multiply = byNumber(*group, 4);
    // The insertion at the front pushes Multiply one place back. Its id must stay 4, and the
    // look-up must still return the very same object, not an equal one.
    group->insertItemAtIndex(TavPresetKeyNumberItem::createWithKeyNameNumber("New", "New", 99), 0);
    EXPECT_EQ(multiply->uniqId(), 4);
    EXPECT_EQ(group->itemByUniqId(4), multiply);
}

TEST_F(OptionListTest, AListBuiltInCodeIsReadBackAsItsClass)
{
    const auto container = TavOptionListPresetContainer::createWithListName("Directions");
    ASSERT_TRUE(container);
    // The container is made by the common factory but reports a class name of its own for the
    // list.
    EXPECT_EQ(container->containerClassName(), "TavDirectionsPresetContainer");
    EXPECT_EQ(container->type(), 0);
    EXPECT_EQ(container->folderName(), "Directions");
    const auto group = container->currentGroup();
    EXPECT_FALSE(group->supportsItemsSelection());
    ASSERT_GT(group->count(), 0);
    for (const auto& item : group->items()) {
        const auto* direction = dynamic_cast<const TavDirectionPresetItem*>(item.get());
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(direction->bevelPosition(), direction->number());
        // An item rebuilt from just key, name and number must give the same dictionary. This shows
        // that the option carries no further stored value, so writing and reading loses nothing.
        const auto written = TavPresetKeyNumberItem::createWithKeyNameNumber(direction->key(), direction->name(), direction->number());
        EXPECT_EQ(written->dictionaryValue(), item->dictionaryValue());
        EXPECT_TRUE(direction->isEqual(*TavPresetItem::createWithDictionary<TavDirectionPresetItem>(written->dictionaryValue())));
    }
    // An unknown name yields null, not an empty container; listGroup() relies on this.
    EXPECT_EQ(TavOptionListPresetContainer::createWithListName("No Such List"), nullptr);
}

TEST_F(OptionListTest, LookUpsByNumberAndRange)
{
    const auto brush = listGroup("Brush Blendings");
    ASSERT_TRUE(brush);
    const auto& keyNumber = dynamic_cast<const TavPresetKeyNumberGroup&>(*brush);
    // The list begins 1, 2, 32, 33, -1, 3, so a search for -1 stops at the first separator, at
    // index 4.
    EXPECT_EQ(keyNumber.itemForIntValue(-1), brush->itemAtIndex(4));
    EXPECT_EQ(keyNumber.itemForIntValue(1000), nullptr);
    // The full count and the count limited to 1 to 27 are summed over the sections so that their
    // difference shows how many entries the range drops.
    qsizetype all = 0, inRange = 0;
    for (qsizetype section = 0; section < brush->sections(); ++section) {
        all += brush->countInSection(section);
        inRange += brush->countInSectionMinVMaxV(section, 1, 27);
    }
    // The list has 29 options, and 27 of them lie within the inclusive bounds. A difference of
    // exactly 2 also means that the five separators do not show up as dropped entries.
    EXPECT_EQ(all - inRange, 2);  // 32 Behind and 33 Clear
    // The index runs over the entries that pass the filter, not over the whole section, so the
    // count and the look-up must be given the same bounds.
    for (qsizetype section = 0; section < brush->sections(); ++section)
        for (qsizetype i = 0; i < brush->countInSectionMinVMaxV(section, 1, 27); ++i)
            EXPECT_LE(option(brush->itemAtIndexInSectionMinVMaxV(i, section, 1, 27)).number(), 27);

    // Two options of one number: the first answers.
    QTemporaryDir scratch;
    const QString path = scratch.filePath("Twice.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"key": "A", "name": "A", "number": 7}, {"key": "B", "name": "B", "number": 7}])");
    // Closing flushes QFile's buffer. Without it the group, which opens the path by itself, could
    // read an empty or partial file.
    file.close();
    // The rows in the file name no class, so the item class has to be passed along with the path.
    const auto twice = TavPresetGroup::createWithURLWithItemClass<TavPresetKeyNumberGroup>(path, TavBlendingPresetItem::presetItemClass());
    EXPECT_EQ(option(twice->itemForIntValue(7)).key(), "A");
    EXPECT_EQ(option(twice->itemByUniqId(7)).key(), "A");
}

TEST_F(OptionListTest, OptionsWithoutANumberMatchNoNumber)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath("Damaged.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four rows with different damage: no number at all, a number written as text, a missing key
    // with number 0, and a complete row that repeats number 0.
    file.write(R"([{"key": "NoNumber", "name": "No Number"}, {"key": "Text", "name": "Text", "number": "3"},)"
               R"( {"name": "Nameless key", "number": 0}, {"key": "Zero", "name": "Zero", "number": 0}])");
    file.close();
    const auto group = TavPresetGroup::createWithURLWithItemClass<TavPresetKeyNumberGroup>(path, TavBlendingPresetItem::presetItemClass());
    // Damaged rows are kept, so the indexes below match the order in the file.
    ASSERT_EQ(group->count(), 4);
    const auto& noNumber = option(group->itemAtIndex(0));
    EXPECT_FALSE(noNumber.hasNumber());
    // The text "3" is not converted to a number, which is also why the look-up for 3 further down
    // finds nothing.
    EXPECT_FALSE(option(group->itemAtIndex(1)).hasNumber());
    EXPECT_EQ(option(group->itemAtIndex(2)).key(), "");
    // Zero is a real number and differs from a missing one. The search passes over the first two
    // rows and stops at the third, ahead of "Zero" with the same number.
    EXPECT_EQ(option(group->itemForIntValue(0)).name(), "Nameless key");
    EXPECT_EQ(group->itemForIntValue(3), nullptr);
    EXPECT_EQ(option(group->itemByUniqId(0)).name(), "Nameless key");
    // Two options without a number are not equal to each other, yet such an option still equals
    // itself.
    EXPECT_FALSE(noNumber.isEqual(option(group->itemAtIndex(1))));
    EXPECT_TRUE(noNumber.isEqual(noNumber));
    // The missing number is left out of the dictionary instead of being written as 0 or -1, so
    // saving the row does not give it a number it never had.
    EXPECT_EQ(group->itemAtIndex(0)->dictionaryValue(), (QVariantMap{{"key", "NoNumber"}, {"name", "No Number"}}));
    EXPECT_EQ(noNumber.description(), "TavBlendingPresetItem key:NoNumber name:No Number number:(null)");
    // Controls leave it out of every range.
    EXPECT_EQ(group->countInSectionMinVMaxV(0, -1000, 1000), 2);
}

TEST_F(OptionListTest, BlendModeLists)
{
    // The options field leaves separators out, while starts lists the first entries as they stand,
    // with -1 for a separator. For the four lists without separators, starts covers the complete
    // list.
    struct Expected {
        const char* list;
        int options, separators;
        std::vector<qint64> starts;
    };
    const std::vector<Expected> table = {
        {"Layer Blendings", 27, 5, {1, 2, -1, 3}},
        {"Group Blendings", 28, 6, {28, -1, 1, 2}},
        {"Brush Blendings", 29, 5, {1, 2, 32, 33, -1, 3}},
        {"Brush Auto Blendings", 30, 6, {31, -1, 1, 2, 32, 33, -1, 3}},
        {"Pattern Blendings", 10, 0, {4, 3, 5, 6, 10, 13, 19, 22, 29, 30}},
        {"AuxStamp Blendings", 9, 0, {4, 3, 8, 5, 6, 10, 13, 19, 29}},
        {"Cloud Blendings", 7, 0, {1, 20, 13, 3, 4, 8, 9}},
        {"Blend Transparency", 4, 0, {1, 4, 2, 3}},
    };
    for (const Expected& e : table) {
        const auto group = listGroup(e.list);
        ASSERT_TRUE(group);
        const std::vector<qint64> numbers = numbersOf(*group);
        // For example, Layer Blendings has 32 entries in all: 27 options and 5 separators.
        EXPECT_EQ(int(numbers.size()) - separatorsIn(*group), e.options) << e.list;
        EXPECT_EQ(separatorsIn(*group), e.separators) << e.list;
        EXPECT_EQ(std::vector<qint64>(numbers.begin(), numbers.begin() + qint64(e.starts.size())), e.starts) << e.list;
        // One number for one mode in every list.
        for (const auto& [number, key] : {std::pair{4, "Multiply"}, {1, "Normal"}, {13, "Overlay"}})
            if (byNumber(*group, number) && e.list != std::string("Blend Transparency")) {
                // Numbers that a list does not hold are skipped. Blend Transparency is left out
                // because it has a numbering of its own, in which 1 is "Off" and 4 is "Weak".
                EXPECT_EQ(keyOf(*group, number), key) << e.list;
            }
    }
    const auto layers = listGroup("Layer Blendings");
    // These numbers belong to entries of other lists, such as 28 for "PassThrough" in the group
    // list or 32 for "Behind" in the brush list, and must not turn up for layers.
    for (qint32 absent : {0, 28, 29, 30, 31, 32, 33}) EXPECT_EQ(byNumber(*layers, absent), nullptr) << absent;
    const auto groups = listGroup("Group Blendings");
    EXPECT_EQ(keyOf(*groups, 28), "PassThrough");
    // Key and displayed name may differ: the key has no space.
    EXPECT_EQ(byNumber(*groups, 28)->name(), "Pass Through");
    EXPECT_EQ(keyOf(*groups, 1), "Normal");
    EXPECT_EQ(keyOf(*listGroup("Brush Blendings"), 32), "Behind");
    EXPECT_EQ(keyOf(*listGroup("Brush Auto Blendings"), 31), "Disabled");
    EXPECT_EQ(keyOf(*listGroup("AuxStamp Blendings"), 29), "Linear Height");
    EXPECT_EQ(option(listGroup("AuxStamp Blendings")->items().last()).number(), 29);
    EXPECT_EQ(keyOf(*listGroup("Pattern Blendings"), 30), "Height");
    EXPECT_EQ(keyOf(*listGroup("Layer Blendings"), 11), "Linear Dodge (Add)");
    // The order on display is not the numeric one. The list runs 1, 4, 2, 3, which reads Off,
    // Weak, Add, Full.
    const auto transparency = listGroup("Blend Transparency");
    EXPECT_EQ(keyOf(*transparency, 1), "Off");
    EXPECT_EQ(keyOf(*transparency, 4), "Weak");
    EXPECT_EQ(keyOf(*transparency, 2), "Add");
    EXPECT_EQ(keyOf(*transparency, 3), "Full");
}

TEST_F(OptionListTest, BrushAndPaintingLists)
{
    const auto preferred = listGroup("Preferred Tools");
    EXPECT_EQ(option(preferred->itemAtIndex(0)).number(), 1002);
    EXPECT_EQ(keyOf(*preferred, 1002), "Any");

    const auto dynamics = listGroup("Dynamic Controls");
    std::vector<quint64> bits;
    for (const auto& item : dynamics->items()) bits.push_back(dynamic_cast<const TavDynamicControlPresetItem&>(*item).dynamic());
    // Each value is a power of two with a single bit set, so several controls fit into one mask
    // without clashing: 2 and 8 together make 10.
    EXPECT_EQ(bits, (std::vector<quint64>{1, 2, 4, 8, 16, 32}));
    // Checked at compile time because push_back above would silently convert a narrower or signed
    // return type.
    static_assert(std::is_same_v<decltype(std::declval<TavDynamicControlPresetItem>().dynamic()), quint64>);

    const auto drawing = listGroup("Drawing Modes");
    // Numbers identify the modes and say nothing about their place: 6 stands between 1 and 2.
    EXPECT_EQ(numbersOf(*drawing), (std::vector<qint64>{100, -1, 1, 6, 2, 3, 4, 5}));
    EXPECT_EQ(keyOf(*drawing, 100), "Disabled");
    EXPECT_EQ(keyOf(*drawing, 6), "Freehand & Line");

    EXPECT_EQ(keyOf(*listGroup("Cursor Shapes"), 0), "Hover Dot Only");
    const auto tools = listGroup("Tool Types");
    EXPECT_EQ(tools->count(), 30);
    EXPECT_EQ(separatorsIn(*tools), 0);
    // The numbering has gaps. A number in a gap finds nothing, while numbers beyond it, such as 27
    // and 34, still find their tool.
    for (qint32 absent : {18, 23, 24, 26, 35}) EXPECT_EQ(byNumber(*tools, absent), nullptr) << absent;
    for (const auto& [number, key] : {std::pair{1, "Move"}, {2, "Paint"}, {27, "Wet Paint"}, {34, "Heal"}})
        EXPECT_EQ(keyOf(*tools, number), key);

    const auto wet = listGroup("Wet Paint Configurations");
    EXPECT_EQ(wet->count() - separatorsIn(*wet), 9);
    EXPECT_EQ(wet->sections(), 3);
}

TEST_F(OptionListTest, ToolEffectFilterAndAdjustmentLists)
{
    const auto transform = listGroup("Transform Modes");
    EXPECT_EQ(separatorsIn(*transform), 1);
    EXPECT_EQ(keyOf(*transform, 1), "Multitouch");
    // Multitouch has the lowest number checked here but stands last, set apart from the other
    // modes by the list's only separator.
    EXPECT_EQ(option(transform->items().last()).number(), 1);
    EXPECT_TRUE(option(transform->itemAtIndex(transform->count() - 2)).isSeparator());

    const auto ratios = listGroup("Aspect Ratios");
    EXPECT_EQ(numbersOf(*ratios)[3], -1);
    EXPECT_EQ(keyOf(*ratios, 4), "1 : 1");
    EXPECT_EQ(keyOf(*ratios, 8), "16 : 9");
    // The count includes the separator at index 3, so the list offers eight ratios.
    EXPECT_EQ(ratios->count(), 9);

    const auto move = listGroup("Move Modes");
    EXPECT_EQ(option(move->itemAtIndex(0)).key(), "Pick");
    EXPECT_TRUE(option(move->itemAtIndex(1)).isSeparator());

    // Lists based directly on the container base have plain groups.
    for (const char* plain : {"Gradient Sidebar Mode", "Edge Modes", "Color Ranges", "Move Modes", "RGBA Channels"}) {
        const auto group = listGroup(plain);
        // The pointer form of dynamic_cast gives null on a mismatch instead of throwing. For these
        // groups byNumber() therefore takes its way through the unique id.
        EXPECT_EQ(dynamic_cast<const TavPresetKeyNumberGroup*>(group.get()), nullptr) << plain;
    }
    EXPECT_NE(dynamic_cast<const TavPresetKeyNumberGroup*>(listGroup("Directions").get()), nullptr);
    EXPECT_EQ(listGroup("Gradient Sidebar Mode")->count(), 2);

    EXPECT_EQ(keyOf(*listGroup("Edge Modes"), 3), "Repeat (Seamless)");
    const auto ranges = listGroup("Color Ranges");
    // Separators are left out because their common key "Separator" would add an eleventh entry to
    // the ten distinct keys.
    std::set<QString> keys;
    for (const auto& item : ranges->items())
        if (!option(item).isSeparator()) keys.insert(option(item).key());
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(ranges->sections(), 3);
    for (const char* list : {"Color Ranges", "RGBA Channels"}) {
        const auto group = listGroup(list);
        EXPECT_EQ(option(group->itemAtIndex(0)).number(), 1) << list;
        EXPECT_EQ(option(group->itemAtIndex(0)).key(), "Master") << list;
    }
    const auto directions = listGroup("Directions");
    for (const auto& item : directions->items())
        EXPECT_EQ(dynamic_cast<const TavDirectionPresetItem&>(*item).bevelPosition(), option(item).number());
}

TEST_F(OptionListTest, EveryListLoadsAsItsClassWithoutRepeatedNumbers)
{
    const QStringList names = TavOptionListDefinition::names();
    // A lower bound, so that adding a list does not break the test while losing one of the 66
    // does.
    EXPECT_GE(names.size(), 66);
    for (const QString& name : names) {
        const auto container = TavOptionListPresetContainer::createWithListName(name);
        const auto group = container->currentGroup();
        // Only lists with rows defined in code must have options here. The others may be empty, so
        // the count is checked for code-made lists alone.
        const bool codeMade = container->definition().rows.has_value();
        if (codeMade) {
            EXPECT_GT(group->count(), 0) << name.toStdString();
        }
        // A fresh set for each list, since different lists may use the same numbers. Separators
        // stay out of it because they all share -1.
        std::set<qint64> seen;
        for (const auto& item : group->items()) {
            // Comparing addresses demands exactly the container's item class; an item of a
            // subclass would fail, though a dynamic_cast would let it pass.
            EXPECT_EQ(&item->itemClass(), &container->itemClass()) << name.toStdString();
            const auto& value = option(item);
            if (!value.isSeparator()) {
                EXPECT_TRUE(seen.insert(value.number()).second) << name.toStdString() << " " << value.number();
            }
        }
    }
    // A list without a code-made group takes its options from the resources.
    const auto sizes = listGroup("Sample Sizes");
    EXPECT_EQ(numbersOf(*sizes), (std::vector<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(numbersOf(*listGroup("Guide Layout")), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(keyOf(*listGroup("Guide Layout"), 3), "Margins");
    EXPECT_EQ(numbersOf(*listGroup("Palette Counts")), (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(keyOf(*listGroup("Palette Counts"), 4), "24 Colors");
    EXPECT_EQ(numbersOf(*listGroup("Palette Styles")), (std::vector<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(keyOf(*listGroup("Palette Styles"), 5), "Dark");
}

TEST_F(OptionListTest, DocumentLayerViewAndPrintLists)
{
    const auto units = listGroup("Units");
    // This numbering starts at 0, so zero must not be treated as "no unit".
    EXPECT_EQ(numbersOf(*units), (std::vector<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(keyOf(*units, 0), "px");
    EXPECT_EQ(keyOf(*units, 4), "pt");

    const auto interpolations = listGroup("Interpolations");
    struct KeyTitle { qint32 number; const char* key; const char* title; };
    // The title cannot be worked out from the key: 3 and 5 gain a space, 4 keeps its key
    // unchanged.
    for (const KeyTitle& expected : {KeyTitle{3, "CubicSmooth", "Cubic Smooth"}, KeyTitle{4, "CubicSharp", "CubicSharp"},
                                     KeyTitle{5, "CubicSharper", "Cubic Sharper"}}) {
        const auto item = byNumber(*interpolations, expected.number);
        ASSERT_TRUE(item) << expected.number;
        EXPECT_EQ(option(item).key(), expected.key);
        EXPECT_EQ(option(item).name(), expected.title);
    }

    const auto anchors = listGroup("Canvas Anchors");
    EXPECT_EQ(anchors->count(), 9);
    EXPECT_EQ(keyOf(*anchors, 1), "Center");
    EXPECT_EQ(keyOf(*anchors, 9), "Bottom Right");

    const auto backgrounds = listGroup("Background Types");
    EXPECT_EQ(keyOf(*backgrounds, 3), "50% Gray");
    EXPECT_EQ(keyOf(*backgrounds, 5), "White+Transparent");
    EXPECT_EQ(keyOf(*backgrounds, 6), "Custom+Transparent");

    const auto numbers = listGroup("Numbers");
    EXPECT_EQ(numbers->count(), 10);
    EXPECT_EQ(keyOf(*numbers, 10), "10");
    // Both neighbours of the range 1 to 10 must find nothing.
    EXPECT_EQ(byNumber(*numbers, 0), nullptr);
    EXPECT_EQ(byNumber(*numbers, 11), nullptr);

    const auto papers = listGroup("Print Paper Types");
    for (const auto& item : papers->items())
        EXPECT_EQ(dynamic_cast<const TavPrintPaperTypePresetItem&>(*item).orientationType(), option(item).number());
    EXPECT_EQ(keyOf(*papers, 4), "Photo Grayscale");

    // The lists based directly on the container base have plain groups; none of the lists has a separator.
    for (const char* plain : {"Background Types", "Orientation Types", "Print Paper Types"})
        EXPECT_EQ(dynamic_cast<const TavPresetKeyNumberGroup*>(listGroup(plain).get()), nullptr) << plain;
    for (const char* list : {"Units", "Interpolations", "Canvas Anchors", "Background Types", "Orientation Types",
                             "Print Paper Types", "Layer Maskings", "Reference View Modes", "Numbers"}) {
        const auto container = TavOptionListPresetContainer::createWithListName(list);
        ASSERT_TRUE(container) << list;
        EXPECT_EQ(container->type(), 0) << list;
        // The folder name is the list's own name, with its spaces and capitals.
        EXPECT_EQ(container->folderName(), list);
        EXPECT_EQ(separatorsIn(*container->currentGroup()), 0) << list;
    }
    EXPECT_EQ(keyOf(*listGroup("Layer Maskings"), 3), "Clipping Mask");
    const auto views = listGroup("Reference View Modes");
    // The index counts from 0 and the type comes from the item, so the second entry has index 1
    // but type 2.
    EXPECT_EQ(dynamic_cast<const TavReferenceViewModePresetItem&>(*views->itemAtIndex(1)).type(), 2);
}
