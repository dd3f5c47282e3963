// The lists of brushes, the freehand painting tools and tool identification.
// One table per list, in list order; a separator row divides sections.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavAuxModePresetItem.h"
#include "engine/presets/TavCursorShapePresetItem.h"
#include "engine/presets/TavDrawingModePresetItem.h"
#include "engine/presets/TavDynamicControlPresetItem.h"
#include "engine/presets/TavDynamicPresetItem.h"
#include "engine/presets/TavPatternFilteringPresetItem.h"
#include "engine/presets/TavPatternOffsetPresetItem.h"
#include "engine/presets/TavPreferredToolPresetItem.h"
#include "engine/presets/TavSmoothingEnablingModePresetItem.h"
#include "engine/presets/TavSmoothingModePresetItem.h"
#include "engine/presets/TavStampTypePresetItem.h"
#include "engine/presets/TavToolTypePresetItem.h"
#include "engine/presets/TavWetPaintConfigurationPresetItem.h"

namespace {
// The constant exists to run the registration at static initialisation. A row's number, not its
// position, identifies the option: Crop is 21 though it stands second in Tool Types. Rows can be
// reordered freely, but a changed number gives the option another meaning. The four Dynamics lists
// share one item class and one numbering, so Off is 1 and Pressure is 10 wherever they occur.
// Preferred Tools repeats the numbers of Tool Types, such as 27 for Wet Paint, and its extra Any,
// 1002, lies outside them. Dynamic Controls uses single bits, so a new entry there would take 64.
[[maybe_unused]] const bool tavPaintingOptionListsRegistered = TavOptionListDefinition::registerDefinitions({
    {"TavStampTypesPresetContainer", "Stamp Types", true, &TavStampTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Circle", "Circle"},
        {2, "Square", "Square"},
        {3, "Image", "Image"},
     }},
    {"TavAuxModesPresetContainer", "Aux Modes", true, &TavAuxModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Separate", "Separate"},
        {2, "Texture", "Texture"},
        {3, "Stamp", "Stamp"},
     }},
    {"TavPatternOffsetsPresetContainer", "Pattern Offsets", true, &TavPatternOffsetPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {2, "Blending", "Blending"},
        {3, "Stroke", "Stroke"},
     }},
    {"TavPatternFilteringsPresetContainer", "Pattern Filterings", true, &TavPatternFilteringPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {2, "Medium", "Medium"},
        {3, "Strong", "Strong"},
     }},
    {"TavPreferredToolsPresetContainer", "Preferred Tools", true, &TavPreferredToolPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1002, "Any", "Any"},
        {2, "Paint", "Paint"},
        {27, "Wet Paint", "Wet Paint"},
        {5, "Smudge", "Smudge"},
        {4, "Eraser", "Eraser"},
     }},
    {"TavDynamicControlsPresetContainer", "Dynamic Controls", true, &TavDynamicControlPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Pressure", "Pressure"},
        {2, "Tilt", "Tilt"},
        {4, "Velocity", "Velocity"},
        {8, "Rotation", "Rotation"},
        {16, "Stroke Direction", "Stroke Direction"},
        {32, "Initial Direction", "Initial Direction"},
     }},
    {"TavDynamicsSizePresetContainer", "Dynamics Size", true, &TavDynamicPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {2, "Velocity", "Velocity"},
        {3, "Velocity Inverted", "Velocity Inverted"},
        {4, "Stroke End", "Stroke End"},
        {5, "Stroke Start/End", "Stroke Start/End"},
        {6, "Touch Radius", "Touch Radius"},
     }},
    {"TavDynamicsSizeStylusPresetContainer", "Dynamics Size Stylus", true, &TavDynamicPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {10, "Pressure", "Pressure"},
        {12, "Tilt", "Tilt"},
     }},
    {"TavDynamicsAnglePresetContainer", "Dynamics Angle", true, &TavDynamicPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {7, "Stroke Direction", "Stroke Direction"},
        {8, "Initial Direction", "Initial Direction"},
     }},
    {"TavDynamicsAngleStylusPresetContainer", "Dynamics Angle Stylus", true, &TavDynamicPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {13, "Rotation", "Rotation"},
        {10, "Pressure", "Pressure"},
     }},
    {"TavWetPaintConfigurationsPresetContainer", "Wet Paint Configurations", true, &TavWetPaintConfigurationPresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Custom", "Custom"},
        separatorRow(),
        {2, "Dry Full Transparent", "Dry Full Transparent"},
        {3, "Dry Full Opaque", "Dry Full Opaque"},
        {4, "Dry Empty Transparent", "Dry Empty Transparent"},
        {5, "Dry Empty Opaque", "Dry Empty Opaque"},
        separatorRow(),
        {6, "Wet Full Transparent", "Wet Full Transparent"},
        {7, "Wet Full Opaque", "Wet Full Opaque"},
        {8, "Wet Empty Transparent", "Wet Empty Transparent"},
        {9, "Wet Empty Opaque", "Wet Empty Opaque"},
     }},
    {"TavDrawingModesPresetContainer", "Drawing Modes", true, &TavDrawingModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {100, "Disabled", "Disabled"},
        separatorRow(),
        {1, "Freehand", "Freehand"},
        {6, "Freehand & Line", "Freehand & Line"},
        {2, "Line", "Line"},
        {3, "Rectangle", "Rectangle"},
        {4, "Ellipse", "Ellipse"},
        {5, "Polygon", "Polygon"},
     }},
    {"TavSmoothingModesPresetContainer", "Smoothing Modes", true, &TavSmoothingModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Live Spring", "Live Spring"},
        {2, "Spring", "Spring"},
        {3, "Rope", "Rope"},
     }},
    {"TavSmoothingEnablingModesPresetContainer", "Smoothing Enabling Modes", true, &TavSmoothingEnablingModePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Off", "Off"},
        {2, "Brush", "Brush"},
        {3, "Global", "Global"},
     }},
    {"TavCursorShapePresetContainer", "Cursor Shapes", true, &TavCursorShapePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {0, "Hover Dot Only", "Hover Dot Only"},
        {1, "Circle", "Circle"},
        {2, "Triangle", "Triangle"},
        {3, "Outline", "Outline"},
        {4, "Cross", "Cross"},
        {5, "None", "None"},
     }},
    {"TavToolTypesPresetContainer", "Tool Types", true, &TavToolTypePresetItem::presetItemClass,
     std::vector<TavOptionRow>{
        {1, "Move", "Move"},
        {21, "Crop", "Crop"},
        {2, "Paint", "Paint"},
        {27, "Wet Paint", "Wet Paint"},
        {3, "Pencil", "Pencil"},
        {4, "Eraser", "Eraser"},
        {5, "Smudge", "Smudge"},
        {28, "Blur", "Blur"},
        {29, "Sharpen", "Sharpen"},
        {30, "Dodge", "Dodge"},
        {31, "Burn", "Burn"},
        {32, "Sponge", "Sponge"},
        {33, "Clone", "Clone"},
        {34, "Heal", "Heal"},
        {6, "Rect Marquee", "Rect Marquee"},
        {17, "Elliptic Marquee", "Elliptic Marquee"},
        {19, "Lasso", "Lasso"},
        {20, "Polygon Lasso", "Polygon Lasso"},
        {25, "Magic Wand", "Magic Wand"},
        {7, "Bucket Fill", "Bucket Fill"},
        {8, "Guidelines", "Guidelines"},
        {9, "Zoom", "Zoom"},
        {10, "Pan", "Pan"},
        {11, "Rotate Canvas", "Rotate Canvas"},
        {12, "Free Transform", "Free Transform"},
        {22, "Fill", "Fill"},
        {13, "Filter", "Filter"},
        {14, "Feature", "Feature"},
        {15, "Operation", "Operation"},
        {16, "Text", "Text"},
     }},
});
}  // namespace
