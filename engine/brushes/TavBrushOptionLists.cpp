/*
 * Builds the option lists once, in the constructor of the shared instance, and answers lookups by
 * number or by range. The numbers are what brush parameters hold and what other brush code
 * compares with, while the position in a table decides only the display order. Renumbering an
 * entry would change the meaning of stored brushes; moving one changes just the pop-up.
 */
#include "engine/brushes/TavBrushOptionLists.h"

#include "engine/presets/TavPresetKeyNumberItem.h"

namespace {
constexpr qint64 kSeparator = TavOptionListContainer::kSeparator;
}

std::shared_ptr<TavOptionListContainer> TavOptionListContainer::createWithNameEntries(const QString& name, std::initializer_list<Entry> entries)
{
    std::shared_ptr<TavOptionListContainer> list(new TavOptionListContainer(name));
    for (const Entry& entry : entries) {
        const QString text = QString::fromUtf8(entry.text);
        // The text serves as both key and name of an item. For a separator the text is ignored,
        // which is why the tables give it an empty one.
        list->m_items.append(entry.number == kSeparator ? TavPresetKeyNumberItem::separator()
                                                        : TavPresetKeyNumberItem::createWithKeyNameNumber(text, text, entry.number));
    }
    return list;
}

// Both ends of the range are included, and the list order is kept. The aux modes within 1 to 2 are
// "Separate" and "Texture". The result shares its items with this list, so a change to one shows
// in both.
QList<std::shared_ptr<TavPresetKeyNumberItem>> TavOptionListContainer::itemsWithinRange(double minimum, double maximum) const
{
    QList<std::shared_ptr<TavPresetKeyNumberItem>> offered;
    for (const auto& item : m_items)
        if (!item->isSeparator() && double(item->number()) >= minimum && double(item->number()) <= maximum) offered.append(item);
    return offered;
}

QString TavOptionListContainer::textForNumber(qint64 number) const
{
    // The first match wins. Combined control bits have no entry of their own: 3 in the dynamic
    // controls list gives a null text, although 1 and 2 are both there.
    for (const auto& item : m_items)
        if (!item->isSeparator() && item->number() == number) return item->name();
    return {};
}

TavBrushOptionLists& TavBrushOptionLists::sharedInstance()
{
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even when several threads arrive together.
    static TavBrushOptionLists lists;
    return lists;
}

TavBrushOptionLists::TavBrushOptionLists()
{
    using List = TavOptionListContainer;
    // The text "Any" has a number far from the others, yet stands first, since nothing sorts the
    // entries.
    m_preferredTools = List::createWithNameEntries(QStringLiteral("TavPreferredToolsPresetContainer"),
                                                   {{"Any", 1002}, {"Paint", 2}, {"Wet Paint", 27}, {"Smudge", 5}, {"Eraser", 4}});
    m_stampTypes = List::createWithNameEntries(QStringLiteral("TavStampTypesPresetContainer"), {{"Circle", 1}, {"Square", 2}, {"Image", 3}});
    m_sidebarOpacitySliderModes =
        List::createWithNameEntries(QStringLiteral("TavSidebarOpacitySliderModesPresetContainer"), {{"Flow", 1}, {"Opacity", 2}});
    // Sections follow the display order, so 32 and 33 stand right after 2. The numbers 28 to 31 do
    // not occur here; 29 and 30 are used by the shorter lists below.
    m_brushBlendings = List::createWithNameEntries(
        QStringLiteral("TavBrushBlendingsPresetContainer"),
        {{"Normal", 1},        {"Dissolve", 2},      {"Behind", 32},          {"Clear", 33},        {"", kSeparator},
         {"Darken", 3},        {"Multiply", 4},      {"Color Burn", 5},       {"Linear Burn", 6},   {"Darker Color", 7},
         {"", kSeparator},     {"Lighten", 8},       {"Screen", 9},           {"Color Dodge", 10},  {"Linear Dodge (Add)", 11},
         {"Lighter Color", 12}, {"", kSeparator},    {"Overlay", 13},         {"Soft Light", 14},   {"Hard Light", 15},
         {"Vivid Light", 16},  {"Linear Light", 17}, {"Pin Light", 18},       {"Hard Mix", 19},     {"", kSeparator},
         {"Difference", 20},   {"Exclusion", 21},    {"Subtract", 22},        {"Divide", 23},       {"", kSeparator},
         {"Hue", 24},          {"Saturation", 25},   {"Color", 26},           {"Luminosity", 27}});
    // TavBrushPresetItem compares the aux mode with 2, "Texture", to decide about the second tip's
    // border.
    m_auxModes = List::createWithNameEntries(QStringLiteral("TavAuxModesPresetContainer"), {{"Separate", 1}, {"Texture", 2}, {"Stamp", 3}});
    // Texts shared with the brush blendings carry the same numbers there, such as "Multiply" 4 and
    // "Overlay" 13. Keep them in step when changing either list.
    m_auxStampBlendings = List::createWithNameEntries(QStringLiteral("TavAuxStampBlendingsPresetContainer"),
                                                      {{"Multiply", 4}, {"Darken", 3}, {"Lighten", 8}, {"Color Burn", 5}, {"Linear Burn", 6},
                                                       {"Color Dodge", 10}, {"Overlay", 13}, {"Hard Mix", 19}, {"Linear Height", 29}});
    // The number 3, "Strong", is the one that makes TavBrushPresetItem request the pattern at its
    // own scale.
    m_patternFilterings =
        List::createWithNameEntries(QStringLiteral("TavPatternFilteringsPresetContainer"), {{"Off", 1}, {"Medium", 2}, {"Strong", 3}});
    m_patternBlendings = List::createWithNameEntries(QStringLiteral("TavPatternBlendingsPresetContainer"),
                                                     {{"Multiply", 4}, {"Darken", 3}, {"Color Burn", 5}, {"Linear Burn", 6}, {"Color Dodge", 10},
                                                      {"Overlay", 13}, {"Hard Mix", 19}, {"Subtract", 22}, {"Linear Height", 29}, {"Height", 30}});
    m_patternOffsets =
        List::createWithNameEntries(QStringLiteral("TavPatternOffsetsPresetContainer"), {{"Off", 1}, {"Blending", 2}, {"Stroke", 3}});
    m_blendTransparency = List::createWithNameEntries(QStringLiteral("TavBlendTransparencyPresetContainer"),
                                                      {{"Off", 1}, {"Weak", 4}, {"Add", 2}, {"Full", 3}});
    // Each number is a single bit, so that one parameter can hold several controls at once:
    // pressure with velocity is 1 + 4 = 5. A new entry needs an unused power of two.
    m_dynamicControls = List::createWithNameEntries(QStringLiteral("TavDynamicControlsPresetContainer"),
                                                    {{"Pressure", 1}, {"Tilt", 2}, {"Velocity", 4}, {"Rotation", 8}, {"Stroke Direction", 16},
                                                     {"Initial Direction", 32}});
}
