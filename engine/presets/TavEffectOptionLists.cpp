// The lists of layer effects, filters and adjustments.
// One table per list, in list order; a separator row divides sections.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavBevelPositionPresetItem.h"
#include "engine/presets/TavColorRangePresetItem.h"
#include "engine/presets/TavCoordinateChangePresetItem.h"
#include "engine/presets/TavDepthOfFieldModePresetItem.h"
#include "engine/presets/TavDirectionPresetItem.h"
#include "engine/presets/TavEdgeDetectColorModePresetItem.h"
#include "engine/presets/TavEdgeModePresetItem.h"
#include "engine/presets/TavEffectAlgorithmPresetItem.h"
#include "engine/presets/TavEmbossSourcePresetItem.h"
#include "engine/presets/TavGlowPositionPresetItem.h"
#include "engine/presets/TavGrayscaleMethodPresetItem.h"
#include "engine/presets/TavLightTypePresetItem.h"
#include "engine/presets/TavRGBAChannelPresetItem.h"
#include "engine/presets/TavStrokePositionPresetItem.h"
#include "engine/presets/TavStylizeDirectionPresetItem.h"
#include "engine/presets/TavToneRangePresetItem.h"

namespace {
// Registers the lists as a side effect of initialising this constant. The order of static
// initialisation across source files is not fixed, so another file's static initialiser must not
// count on finding them. The variable is local to this file and nothing outside can name it, so
// the object file has to be linked in for its own sake. Separators take up a row but no option
// number: in "Color Ranges" Reds is number 2 at index 2, while Whites is number 8 at index 9. Look
// options up by number, not by position, and keep the numbers when moving rows.
[[maybe_unused]] const bool tavEffectOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavStrokePositionsPresetContainer", "Stroke Positions", true, &TavStrokePositionPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Outside", "Outside"},
        {2, "Inside", "Inside"},
        {3, "Center", "Center"},
     }},
    {"TavGlowPositionsPresetContainer", "Glow Positions", true, &TavGlowPositionPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Edge", "Edge"},
        {2, "Center", "Center"},
     }},
    {"TavBevelPositionsPresetContainer", "Bevel Positions", true, &TavBevelPositionPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Outside", "Outside"},
        {2, "Inside", "Inside"},
     }},
    {"TavEffectAlgorithmsPresetContainer", "Effect Algorithms", true, &TavEffectAlgorithmPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Distance", "Distance"},
        {2, "Blur", "Blur"},
     }},
    {"TavDirectionsPresetContainer", "Directions", true, &TavDirectionPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Left", "Left"},
        {2, "Right", "Right"},
        {3, "Top", "Top"},
        {4, "Bottom", "Bottom"},
     }},
    {"TavEdgeModesPresetContainer", "Edge Modes", false, &TavEdgeModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Transparent", "Transparent"},
        {2, "Clamp", "Clamp"},
        {3, "Repeat (Seamless)", "Repeat (Seamless)"},
        {4, "Black", "Black"},
     }},
    {"TavEdgeDetectColorModesPresetContainer", "Edge Detect Color Modes", true, &TavEdgeDetectColorModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Grayscale", "Grayscale"},
        {2, "RGB", "RGB"},
        {3, "Color", "Color"},
     }},
    {"TavCoordinateChangesPresetContainer", "Coordinate Changes", false, &TavCoordinateChangePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Rectangular To Polar", "Rectangular To Polar"},
        {2, "Polar To Rectangular", "Polar To Rectangular"},
     }},
    {"TavStylizeDirectionsPresetContainer", "Stylize Directions", true, &TavStylizeDirectionPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Linear", "Linear"},
        {2, "Inward", "Inward"},
        {3, "Outward", "Outward"},
     }},
    {"TavLightTypesPresetContainer", "Light Types", false, &TavLightTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Point", "Point"},
        {2, "Spot", "Spot"},
        {3, "Directional", "Directional"},
     }},
    {"TavEmbossSourcesPresetContainer", "Emboss Sources", false, &TavEmbossSourcePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Pixel Color", "Pixel Color"},
        {2, "Pixel Transparency", "Pixel Transparency"},
     }},
    {"TavDepthOfFieldModesPresetContainer", "Depth Of Field Modes", false, &TavDepthOfFieldModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Tilt Shift", "Tilt Shift"},
        {2, "Ellipse", "Ellipse"},
     }},
    {"TavGrayscaleMethodsPresetContainer", "Grayscale Methods", false, &TavGrayscaleMethodPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Luminosity", "Luminosity"},
        {2, "Lightness", "Lightness"},
        {3, "Average", "Average"},
        {4, "Min", "Min"},
        {5, "Max", "Max"},
     }},
    {"TavToneRangesPresetContainer", "Tone Ranges", false, &TavToneRangePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Shadows", "Shadows"},
        {2, "Midtones", "Midtones"},
        {3, "Highlights", "Highlights"},
        {4, "All", "All"},
     }},
    {"TavColorRangesPresetContainer", "Color Ranges", false, &TavColorRangePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Master", "Master"},
        separatorRow(),
        {2, "Reds", "Reds"},
        {3, "Yellows", "Yellows"},
        {4, "Greens", "Greens"},
        {5, "Cyans", "Cyans"},
        {6, "Blues", "Blues"},
        {7, "Magentas", "Magentas"},
        separatorRow(),
        {8, "Whites", "Whites"},
        {9, "Neutrals", "Neutrals"},
        {10, "Blacks", "Blacks"},
     }},
    {"TavRGBAChannelsPresetContainer", "RGBA Channels", false, &TavRGBAChannelPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Master", "Master"},
        {2, "Red", "Red"},
        {3, "Green", "Green"},
        {4, "Blue", "Blue"},
        {5, "Alpha", "Alpha"},
     }},
});
}  // namespace
