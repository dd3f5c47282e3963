// The blend-mode lists: the engine's blend-mode numbers, and the brushes' blend-transparency modes.
// One table per list, in list order; a separator row divides sections.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavBlendTransparencyPresetItem.h"
#include "engine/presets/TavBlendingPresetItem.h"

namespace {
// The engine's blend modes from Darken to Luminosity, section by section; the lists that offer
// every mode differ only in what comes before these rows.
std::vector<TavOptionRow> blendModeSectionsAfterNormal()
{
    // Modes 3 to 27 without a gap, 25 rows in five sections, plus five separators: 30 rows. The
    // first row is a separator, so the leading rows a caller passes must not end with one, or two
    // would stand together. A row added here shows up in the layer, group and both brush lists at
    // once.
    return {
        separatorRow(),
        {3, "Darken", "Darken"},
        {4, "Multiply", "Multiply"},
        {5, "Color Burn", "Color Burn"},
        {6, "Linear Burn", "Linear Burn"},
        {7, "Darker Color", "Darker Color"},
        separatorRow(),
        {8, "Lighten", "Lighten"},
        {9, "Screen", "Screen"},
        {10, "Color Dodge", "Color Dodge"},
        {11, "Linear Dodge (Add)", "Linear Dodge (Add)"},
        {12, "Lighter Color", "Lighter Color"},
        separatorRow(),
        {13, "Overlay", "Overlay"},
        {14, "Soft Light", "Soft Light"},
        {15, "Hard Light", "Hard Light"},
        {16, "Vivid Light", "Vivid Light"},
        {17, "Linear Light", "Linear Light"},
        {18, "Pin Light", "Pin Light"},
        {19, "Hard Mix", "Hard Mix"},
        separatorRow(),
        {20, "Difference", "Difference"},
        {21, "Exclusion", "Exclusion"},
        {22, "Subtract", "Subtract"},
        {23, "Divide", "Divide"},
        separatorRow(),
        {24, "Hue", "Hue"},
        {25, "Saturation", "Saturation"},
        {26, "Color", "Color"},
        {27, "Luminosity", "Luminosity"},
    };
}

// The leading rows, then every section from Darken on.
std::vector<TavOptionRow> allBlendModesAfter(std::vector<TavOptionRow> leadingRows)
{
    // The leading rows arrive by value, so they can be extended in place and returned. The layer
    // list, with two leading rows, comes to 32 rows; the group list, with four including its
    // separator, to 34.
    const std::vector<TavOptionRow> sections = blendModeSectionsAfterNormal();
    leadingRows.insert(leadingRows.end(), sections.begin(), sections.end());
    return leadingRows;
}

// Shared rows keep number and text the same across the lists built by allBlendModesAfter. Being
// constexpr, they are ready before the registration below runs.
constexpr TavOptionRow kNormal{1, "Normal", "Normal"};
constexpr TavOptionRow kDissolve{2, "Dissolve", "Dissolve"};
// Behind and Clear are offered in the two brush lists and left out for layers and groups.
constexpr TavOptionRow kBehind{32, "Behind", "Behind"};
constexpr TavOptionRow kClear{33, "Clear", "Clear"};

// Registration is a side effect of initialising this variable, whose value nothing here reads. The
// item class is passed as the address of a function and not called at this point, so the tables do
// not depend on that class being set up first. The short lists spell out their rows in an order of
// their own, not by number: Pattern starts 4, 3, 5. Blend Transparency has its own numbering with
// another item class, so 4 is Weak there and Multiply in the other lists.
[[maybe_unused]] const bool tavBlendModeOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavLayerBlendingsPresetContainer", "Layer Blendings", true, &TavBlendingPresetItem::presetItemClass,
     allBlendModesAfter({kNormal, kDissolve})},
    {"TavGroupBlendingsPresetContainer", "Group Blendings", true, &TavBlendingPresetItem::presetItemClass,
     allBlendModesAfter({{28, "PassThrough", "Pass Through"}, separatorRow(), kNormal, kDissolve})},
    {"TavBrushBlendingsPresetContainer", "Brush Blendings", true, &TavBlendingPresetItem::presetItemClass,
     allBlendModesAfter({kNormal, kDissolve, kBehind, kClear})},
    {"TavBrushAutosetBlendingsPresetContainer", "Brush Auto Blendings", true, &TavBlendingPresetItem::presetItemClass,
     allBlendModesAfter({{31, "Disabled", "Disabled"}, separatorRow(), kNormal, kDissolve, kBehind, kClear})},
    {"TavPatternBlendingsPresetContainer", "Pattern Blendings", true, &TavBlendingPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {4, "Multiply", "Multiply"},
        {3, "Darken", "Darken"},
        {5, "Color Burn", "Color Burn"},
        {6, "Linear Burn", "Linear Burn"},
        {10, "Color Dodge", "Color Dodge"},
        {13, "Overlay", "Overlay"},
        {19, "Hard Mix", "Hard Mix"},
        {22, "Subtract", "Subtract"},
        {29, "Linear Height", "Linear Height"},
        {30, "Height", "Height"},
     }},
    {"TavAuxStampBlendingsPresetContainer", "AuxStamp Blendings", true, &TavBlendingPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {4, "Multiply", "Multiply"},
        {3, "Darken", "Darken"},
        {8, "Lighten", "Lighten"},
        {5, "Color Burn", "Color Burn"},
        {6, "Linear Burn", "Linear Burn"},
        {10, "Color Dodge", "Color Dodge"},
        {13, "Overlay", "Overlay"},
        {19, "Hard Mix", "Hard Mix"},
        {29, "Linear Height", "Linear Height"},
     }},
    {"TavCloudBlendingsPresetContainer", "Cloud Blendings", true, &TavBlendingPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Normal", "Normal"},
        {20, "Difference", "Difference"},
        {13, "Overlay", "Overlay"},
        {3, "Darken", "Darken"},
        {4, "Multiply", "Multiply"},
        {8, "Lighten", "Lighten"},
        {9, "Screen", "Screen"},
     }},
    {"TavBlendTransparencyPresetContainer", "Blend Transparency", true, &TavBlendTransparencyPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {4, "Weak", "Weak"},
        {2, "Add", "Add"},
        {3, "Full", "Full"},
     }},
});
}  // namespace
