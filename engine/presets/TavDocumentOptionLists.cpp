// The lists of documents and their features (units, resampling, canvas anchoring, new-picture
// backgrounds, printing), of layer masking, of the reference view, and the numbers 1 to 10 used
// for counts. One table per list, in list order; none has a separator. Keys equal titles except
// in "Interpolations", whose keys are written without spaces.

#include "engine/presets/TavBackgroundTypePresetItem.h"
#include "engine/presets/TavCanvasAnchorPresetItem.h"
#include "engine/presets/TavInterpolationPresetItem.h"
#include "engine/presets/TavLayerMaskingPresetItem.h"
#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavOrientationTypePresetItem.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPrintPaperTypePresetItem.h"
#include "engine/presets/TavReferenceViewModePresetItem.h"
#include "engine/presets/TavUnitPresetItem.h"

namespace {
// Builds the rows of the "Numbers" list in a loop instead of a written table. The digits serve as
// both key and title, so number 3 gives the row {3, "3", "3"}.
std::vector<TavOptionRow> numberRows()
{
    // Ten texts to match the loop's upper bound; a longer or shorter list needs both changed
    // together, since the index is not checked.
    static const char* const texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    std::vector<TavOptionRow> rows;
    // Numbers start at 1 and the array at 0, hence the minus one: number 1 reads texts[0] and
    // number 10 reads texts[9], the last entry.
    for (qint64 number = 1; number <= 10; ++number) rows.push_back({number, texts[number - 1], texts[number - 1]});
    return rows;
}

// The constant exists for its initialiser, which registers the lists during static initialisation;
// its value is not read, which is why it is marked maybe_unused. An entry holds the container's
// name, the list's title, a flag, the function that gives the item class, and the rows as number,
// key and title. The functions are passed by address, so building this table calls none of them.
// Units are numbered from 0 (px) and the other lists from 1, so a number is not a row index in
// general. "Numbers" uses the general TavPresetKeyNumberItem instead of an option class of its
// own.
[[maybe_unused]] const bool tavDocumentOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavUnitsPresetContainer", "Units", true, &TavUnitPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {0, "px", "px"},
        {1, "in", "in"},
        {2, "cm", "cm"},
        {3, "mm", "mm"},
        {4, "pt", "pt"},
     }},
    {"TavInterpolationsPresetContainer", "Interpolations", true, &TavInterpolationPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Nearest", "Nearest"},
        {2, "Linear", "Linear"},
        {3, "CubicSmooth", "Cubic Smooth"},
        {4, "CubicSharp", "CubicSharp"},
        {5, "CubicSharper", "Cubic Sharper"},
     }},
    {"TavCanvasAnchorsPresetContainer", "Canvas Anchors", true, &TavCanvasAnchorPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Center", "Center"},
        {2, "Top Left", "Top Left"},
        {3, "Top", "Top"},
        {4, "Top Right", "Top Right"},
        {5, "Left", "Left"},
        {6, "Right", "Right"},
        {7, "Bottom Left", "Bottom Left"},
        {8, "Bottom", "Bottom"},
        {9, "Bottom Right", "Bottom Right"},
     }},
    {"TavBackgroundTypesPresetContainer", "Background Types", false, &TavBackgroundTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "White", "White"},
        {2, "Black", "Black"},
        {3, "50% Gray", "50% Gray"},
        {4, "Transparent", "Transparent"},
        {5, "White+Transparent", "White+Transparent"},
        {6, "Custom+Transparent", "Custom+Transparent"},
     }},
    {"TavOrientationTypesPresetContainer", "Orientation Types", false, &TavOrientationTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Portrait", "Portrait"},
        {2, "Landscape", "Landscape"},
     }},
    {"TavPrintPaperTypesPresetContainer", "Print Paper Types", false, &TavPrintPaperTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Plain", "Plain"},
        {2, "Photo", "Photo"},
        {3, "Plain Grayscale", "Plain Grayscale"},
        {4, "Photo Grayscale", "Photo Grayscale"},
     }},
    {"TavLayerMaskingsPresetContainer", "Layer Maskings", true, &TavLayerMaskingPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {2, "Mask", "Mask"},
        {3, "Clipping Mask", "Clipping Mask"},
     }},
    {"TavReferenceViewModePresetContainer", "Reference View Modes", true, &TavReferenceViewModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Image", "Image"},
        {2, "Canvas", "Canvas"},
     }},
    {"TavNumbersPresetContainer", "Numbers", true, &TavPresetKeyNumberItem::presetItemClass, numberRows()},
});
}  // namespace
