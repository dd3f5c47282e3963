// The option lists whose options come only from the application's resources (resources/Presets/
// <list name>/): they have no code-made group, and are empty while the resources hold none.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPaletteCountPresetItem.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPrintSizePresetItem.h"

namespace {
// Registration runs as the initializer of this constant, during static initialization, with no
// call from elsewhere. Nothing reads the constant, hence `maybe_unused`; in a static library the
// linker may drop this object unless told to keep it. `std::nullopt` stands where a list made in
// code gives its vector of rows, and so marks a list without any. Each entry passes the address of
// `presetItemClass`, so the class itself need not be ready yet. Palette Counts and Print Sizes
// have item classes of their own; the other lists share `TavPresetKeyNumberItem`.
[[maybe_unused]] const bool tavResourceOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavSampleSizesPresetContainer", "Sample Sizes", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavColorMixingModesPresetContainer", "Color Mixing Modes", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavSidebarOpacitySliderModesPresetContainer", "Sidebar Slider Modes", false, &TavPresetKeyNumberItem::presetItemClass,
     std::nullopt},
    {"TavRGBandRYBPresetContainer", "RGB RYB", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavCircleAndSquarePresetContainer", "Circle Square", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavPaletteCountsPresetContainer", "Palette Counts", false, &TavPaletteCountPresetItem::presetItemClass, std::nullopt},
    {"TavPaletteStylesPresetContainer", "Palette Styles", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavGuideLayoutPresetContainer", "Guide Layout", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavRGBHSBPresetContainer", "RGBHSB", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
    {"TavPrintSizesPresetContainer", "Print Sizes", true, &TavPrintSizePresetItem::presetItemClass, std::nullopt},
    {"TavBucketFillModesPresetContainer", "Bucket Fill Modes", false, &TavPresetKeyNumberItem::presetItemClass, std::nullopt},
});
}  // namespace
