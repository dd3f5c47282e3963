// The lists of the sampling, selection, fill, move, transform, liquify, gradient and text tools.
// One table per list, in list order; a separator row divides sections.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavAspectRatioModePresetItem.h"
#include "engine/presets/TavCombinePresetItem.h"
#include "engine/presets/TavElastifyModePresetItem.h"
#include "engine/presets/TavFillEdgePresetItem.h"
#include "engine/presets/TavFillModePresetItem.h"
#include "engine/presets/TavGradientRepeatPresetItem.h"
#include "engine/presets/TavGradientShapePresetItem.h"
#include "engine/presets/TavMoveModePresetItem.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavSampleSourcePresetItem.h"
#include "engine/presets/TavSimpleGradientTypePresetItem.h"
#include "engine/presets/TavSpongeModePresetItem.h"
#include "engine/presets/TavTextAlignmentPresetItem.h"
#include "engine/presets/TavTransformModePresetItem.h"
#include "engine/presets/TavTransformPointPresetItem.h"

namespace {
// Filled in during static initialization, like the lists from resources, but with rows given here.
// A row's number is its identity and its position is only its place in the list: Transform Modes
// runs 2 to 8, then a separator, then 1 for Multitouch. So move a row together with its number,
// and give a new row one its list does not use yet. Separators take no number: in Aspect Ratios,
// Custom is 3 and "1 : 1" after the separator is 4. Numbers start at 1 in each list, so 0 matches
// no row.
[[maybe_unused]] const bool tavToolOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavSampleSourcesPresetContainer", "Sample Sources", true, &TavSampleSourcePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Current Layer", "Current Layer"},
        {2, "All Layers", "All Layers"},
        {3, "Reference", "Reference"},
        {4, "Current And Below", "Current And Below"},
     }},
    {"TavCombinesPresetContainer", "Combines", true, &TavCombinePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "New", "New"},
        {2, "Add", "Add"},
        {3, "Subtract", "Subtract"},
        {4, "Intersect", "Intersect"},
     }},
    {"TavFillModesPresetContainer", "Fill Modes", true, &TavFillModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Bucket", "Bucket"},
        {2, "Lasso", "Lasso"},
     }},
    {"TavFillEdgesPresetContainer", "Fill Edges", true, &TavFillEdgePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Hard", "Hard"},
        {2, "Antialias", "Antialias"},
        {3, "Smart", "Smart"},
     }},
    {"TavSpongeModesPresetContainer", "Sponge Modes", false, &TavSpongeModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Desaturate", "Desaturate"},
        {2, "Saturate", "Saturate"},
        {3, "Devibrance", "Devibrance"},
        {4, "Vibrance", "Vibrance"},
     }},
    {"TavMoveModesPresetContainer", "Move Modes", false, &TavMoveModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Pick", "Pick"},
        separatorRow(),
        {2, "Move", "Move"},
        {3, "Pick Layer And Move", "Pick Layer And Move"},
        {4, "Pick Main Group And Move", "Pick Main Group And Move"},
     }},
    {"TavTransformModesPresetContainer", "Transform Modes", true, &TavTransformModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {2, "Scale", "Scale"},
        {3, "Rotate", "Rotate"},
        {4, "Move", "Move"},
        {5, "Skew", "Skew"},
        {6, "Perspective", "Perspective"},
        {7, "Free", "Free"},
        {8, "Warp", "Warp"},
        separatorRow(),
        {1, "Multitouch", "Multitouch"},
     }},
    {"TavTransformPointsPresetContainer", "Transform Points", true, &TavTransformPointPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "P1", "P1"},
        {2, "P2", "P2"},
        {3, "P3", "P3"},
        {4, "P4", "P4"},
        {5, "Pivot", "Pivot"},
     }},
    {"TavElastifyModesPresetContainer", "Elastify Modes", true, &TavElastifyModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Smudge", "Smudge"},
        {2, "Grow", "Grow"},
        {3, "Shrink", "Shrink"},
        {4, "Twirl Right", "Twirl Right"},
        {5, "Twirl Left", "Twirl Left"},
        {6, "Shift", "Shift"},
        separatorRow(),
        {7, "Remove", "Remove"},
        {8, "Smooth", "Smooth"},
     }},
    {"TavAspectRatiosPresetContainer", "Aspect Ratios", true, &TavAspectRatioModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Free", "Free"},
        {2, "Original", "Original"},
        {3, "Custom", "Custom"},
        separatorRow(),
        {4, "1 : 1", "1 : 1"},
        {5, "3 : 2", "3 : 2"},
        {6, "5 : 4", "5 : 4"},
        {7, "7 : 5", "7 : 5"},
        {8, "16 : 9", "16 : 9"},
     }},
    {"TavGradientShapesPresetContainer", "Gradient Shapes", true, &TavGradientShapePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Linear", "Linear"},
        {2, "Bilinear", "Bilinear"},
        {3, "Radial", "Radial"},
        {4, "Square", "Square"},
        {5, "Radar", "Radar"},
        {6, "Conical", "Conical"},
     }},
    {"TavGradientRepeatsPresetContainer", "Gradient Repeats", true, &TavGradientRepeatPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "None", "None"},
        {2, "Normal", "Normal"},
        {3, "Mirrored", "Mirrored"},
     }},
    {"TavSimpleGradientTypePresetContainer", "Simple Gradient Types", true, &TavSimpleGradientTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Opacity", "Opacity"},
        {2, "Color", "Color"},
     }},
    {"TavGradientSidebarModesPresetContainer", "Gradient Sidebar Mode", false, &TavPresetKeyNumberItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Editor", "Editor"},
        {2, "Thumbnails", "Thumbnails"},
     }},
    {"TavTextAlignmentsPresetContainer", "Text Alignments", true, &TavTextAlignmentPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Left", "Left"},
        {2, "Center", "Center"},
        {3, "Right", "Right"},
        {4, "Justified", "Justified"},
     }},
});
}  // namespace
