/*
 * Turns a constant table of rows into the parameter set of a brush. For each row, propertyForRow
 * sets title and range, then the conventions of the row's kind, then whatever the row states for
 * itself, and addProperties adds the results in table order. The keys are checked for duplicates
 * while compiling. Rows with an option list, and the bit sets, fetch their container from the
 * shared preset manager while the property is built, so the manager must be reachable by then. A
 * new setting takes one row, placed where controls and files should list it.
 */
#include "engine/brushes/TavBrushPropertyTable.h"

#include "engine/brushes/TavBrushPropertyKinds.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavLocalization.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string_view>

namespace {
using Kind = TavBrushPropertyTable::Kind;
using Group = TavBrushPropertyTable::Group;
// Angle rows hold radians, so their limits are written with this constant. Pattern Angle runs from
// -kPi to kPi, shown as -180 to 180 degrees, and the jitter angles end at kPi, shown as 180.
constexpr float kPi = std::numbers::pi_v<float>;

// Declaration order is the order controls and files list them.
// clang-format off
constexpr TavBrushPropertyTable::Row kRows[] = {
    {.key = TavBrushKeys::kPreferredTool, .title = "Preferred Tool", .kind = Kind::Option, .minimum = 1, .maximum = 1003, .defaultValue = 1002, .list = &TavPresetManager::preferredToolsContainer},
    {.key = TavBrushKeys::kStampType, .title = "Stamp Type", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 1, .list = &TavPresetManager::stampTypesContainer, .save = false, .group = Group::Tip},
    {.key = TavBrushKeys::kSpacing, .title = "Spacing", .kind = Kind::Fraction, .maximum = 10, .defaultValue = 0.25f, .step = 0.001f, .decimals = 1, .disabledText = "1 Pixel", .curvature = 4},
    {.key = TavBrushKeys::kEmboss, .title = "Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled"},
    {.key = TavBrushKeys::kSmoothing, .title = "Autoset Smoothing", .kind = Kind::Number, .minimum = -1, .maximum = 25, .defaultValue = -1, .factor = 1, .step = 1, .disabledText = "Global"},
    {.key = TavBrushKeys::kPressureSmoothing, .title = "Pressure Smoothing", .kind = Kind::Fraction},
    {.key = TavBrushKeys::kSidebarOpacitySliderMode, .title = "Sidebar Opacity Slider Mode", .kind = Kind::Option, .minimum = 1, .maximum = 2, .defaultValue = 1, .list = &TavPresetManager::sidebarOpacitySliderModesContainer},
    {.key = TavBrushKeys::kAirbrush, .title = "Airbrush", .kind = Kind::Flag},
    {.key = TavBrushKeys::kBlendEachStamp, .title = "Blend Each Stamp", .kind = Kind::Flag},
    {.key = TavBrushKeys::kOpacity, .title = "Opacity", .kind = Kind::Fraction, .minimum = 0.01f, .defaultValue = 1, .step = 0.01f, .toolTip = "Opacity"},
    {.key = TavBrushKeys::kFlow, .title = "Flow", .kind = Kind::Fraction, .minimum = 0.001f, .defaultValue = 1, .step = 0.001f, .decimals = 1, .toolTip = "Flow"},
    {.key = TavBrushKeys::kBrightness, .title = "Brightness", .kind = Kind::Fraction, .minimum = -1, .maximum = 0, .biDirectional = true},
    {.key = TavBrushKeys::kContrast, .title = "Contrast", .kind = Kind::Fraction, .minimum = -1, .maximum = 1, .step = 0.001f, .decimals = 1, .biDirectional = true},
    {.key = TavBrushKeys::kGlazing, .title = "Glazing", .kind = Kind::Fraction},
    {.key = TavBrushKeys::kBlending, .title = "Blend Mode", .kind = Kind::Option, .minimum = 0, .maximum = 33, .defaultValue = 1, .list = &TavPresetManager::brushBlendingsContainer, .toolTip = "Blend Mode"},
    {.key = TavBrushKeys::kMaxSize, .title = "Max Size", .kind = Kind::Pixels, .minimum = 1, .maximum = 4000, .defaultValue = 4000, .curvature = 1, .toolTip = "Max Brush Size", .lengthUnits = true},
    {.key = TavBrushKeys::kMaxFlow, .title = "Max Flow", .kind = Kind::Fraction, .minimum = 0.001f, .defaultValue = 1, .step = 0.001f, .decimals = 1, .toolTip = "Max Flow"},
    {.key = TavBrushKeys::kAuxMode, .title = "Aux Mode", .kind = Kind::Option, .minimum = 1, .maximum = 2, .defaultValue = 1, .list = &TavPresetManager::auxModesContainer, .toolTip = "Mode", .group = Group::SecondTip},
    {.key = TavBrushKeys::kAuxSpacing, .title = "Aux Spacing", .kind = Kind::Fraction, .maximum = 10, .defaultValue = 0.25f, .step = 0.001f, .decimals = 1, .disabledText = "1 Pixel", .curvature = 4, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxEmboss, .title = "Aux Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled", .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxKeepSizeRatio, .title = "Aux Keep Ratio", .kind = Kind::Flag, .defaultValue = 1, .group = Group::SecondTipMutating},
    {.key = TavBrushKeys::kAuxKeepAngleRatio, .title = "Aux Angle Ratio", .kind = Kind::Flag, .group = Group::SecondTipMutating},
    {.key = TavBrushKeys::kAuxSizeRatio, .title = "Aux Ratio", .kind = Kind::Number, .maximum = 1000, .factor = 10000, .group = Group::SecondTipMutating},
    {.key = TavBrushKeys::kAuxRotation, .title = "Aux Rotation", .kind = Kind::Number, .minimum = -500, .maximum = 500, .factor = 1, .step = 1, .group = Group::SecondTipMutating},
    {.key = TavBrushKeys::kAuxMovement, .title = "Aux Movement", .kind = Kind::Fraction, .minimum = -0.01f, .disabledText = "Center", .group = Group::SecondTipMutating},
    {.key = TavBrushKeys::kAuxBlending, .title = "Second Blending", .kind = Kind::Option, .minimum = 1, .maximum = 30, .defaultValue = 4, .list = &TavPresetManager::auxStampBlendingsPresetContainer, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxFlow, .title = "Flow 2", .kind = Kind::Fraction, .minimum = 0.01f, .defaultValue = 1, .step = 0.05f, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxScatterX, .title = "Scatter X 2", .kind = Kind::Fraction, .maximum = 10, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxScatterY, .title = "Scatter Y 2", .kind = Kind::Fraction, .maximum = 10, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxJitterCount, .title = "Jitter Count 2", .kind = Kind::Number, .minimum = 1, .maximum = 10, .defaultValue = 1, .factor = 1, .step = 1, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxJitterAngle, .title = "Jitter Angle 2", .kind = Kind::Angle, .maximum = kPi, .group = Group::SecondTipSeparate},
    {.key = TavBrushKeys::kAuxStampEnabled, .title = "Aux Stamp Enabled", .kind = Kind::Flag, .group = Group::SecondTip, .pageSwitch = true},
    {.key = TavBrushKeys::kPatternEnabled, .title = "Pattern Enabled", .kind = Kind::Flag, .group = Group::Pattern, .pageSwitch = true},
    {.key = TavBrushKeys::kPatternEmboss, .title = "Pattern Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled", .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternOverlayStampEmboss, .title = "Pattern Override Stamp Emboss", .kind = Kind::Flag, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternOverrideStampBriCon, .title = "Pattern Override Stamp Brightness/Contrast", .kind = Kind::Flag, .defaultValue = 1, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternInvert, .title = "Pattern Invert", .kind = Kind::Flag, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternScale, .title = "Pattern Scale", .kind = Kind::Fraction, .minimum = 0.01f, .maximum = 10, .defaultValue = 1, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternAngle, .title = "Pattern Angle", .kind = Kind::Angle, .minimum = -kPi, .maximum = kPi, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternFiltering, .title = "Pattern Filtering", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 3, .list = &TavPresetManager::patternFilteringsContainer, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternBlending, .title = "Pattern Blending", .kind = Kind::Option, .minimum = 1, .maximum = 30, .defaultValue = 4, .list = &TavPresetManager::patternBlendingsPresetContainer, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternOffsetRandomness, .title = "Pattern Offset", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 1, .list = &TavPresetManager::patternOffsetsContainer, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternOpacity, .title = "Pattern Opacity", .kind = Kind::Fraction, .defaultValue = 1, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternBrightness, .title = "Pattern Brightness", .kind = Kind::Fraction, .minimum = -1, .maximum = 1, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternContrast, .title = "Pattern Contrast", .kind = Kind::Fraction, .minimum = -1, .maximum = 1, .group = Group::Pattern},
    {.key = TavBrushKeys::kPatternEachStroke, .title = "Pattern Each Stamp", .kind = Kind::Flag, .group = Group::Pattern},
    {.key = TavBrushKeys::kWet, .title = "Wet", .kind = Kind::Fraction, .disabledText = "Disabled", .group = Group::Wetness},
    {.key = TavBrushKeys::kNoise, .title = "Noise", .kind = Kind::Flag},
    {.key = TavBrushKeys::kJitterEnabled, .title = "Jitter Enabled", .kind = Kind::Flag, .group = Group::Jitter, .pageSwitch = true},
    {.key = TavBrushKeys::kScatterX, .title = "Scatter X", .kind = Kind::Fraction, .maximum = 20, .group = Group::Jitter},
    {.key = TavBrushKeys::kScatterY, .title = "Scatter Y", .kind = Kind::Fraction, .maximum = 20, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterCount, .title = "Jitter Count", .kind = Kind::Number, .minimum = 1, .maximum = 10, .defaultValue = 1, .factor = 1, .step = 1, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterAngle, .title = "Jitter Angle", .kind = Kind::Angle, .maximum = kPi, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterOpacity, .title = "Jitter Opacity", .kind = Kind::Fraction, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterFlow, .title = "Jitter Flow", .kind = Kind::Fraction, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterSize, .title = "Jitter Size", .kind = Kind::Fraction, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterSqueeze, .title = "Jitter Squeeze", .kind = Kind::Fraction, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterPatternOpacity, .title = "Jitter Pattern Opacity", .kind = Kind::Fraction, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterFlipX, .title = "Jitter Flip X", .kind = Kind::Flag, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterFlipY, .title = "Jitter Flip Y", .kind = Kind::Flag, .group = Group::Jitter},
    {.key = TavBrushKeys::kJitterWithColor, .title = "Jitter With Color", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterHue, .title = "Jitter Hue", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterSaturation, .title = "Jitter Saturation", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterLightness, .title = "Jitter Lightness", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterLabL, .title = "Jitter Lab L", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterLabA, .title = "Jitter Lab A", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterLabB, .title = "Jitter Lab B", .kind = Kind::Fraction, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterHuePreserveLuminosity, .title = "jitterHuePreserveLuminosity", .kind = Kind::Flag, .group = Group::JitterColorPerStamp},
    {.key = TavBrushKeys::kJitterStrokeWithColor, .title = "Jitter Stroke With Color", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeHue, .title = "Jitter Stroke Hue", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeSaturation, .title = "Jitter Stroke Saturation", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeLightness, .title = "Jitter Stroke Lightness", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeLabL, .title = "Jitter Stroke Lab L", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeLabA, .title = "Jitter Stroke Lab A", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeLabB, .title = "Jitter Stroke Lab B", .kind = Kind::Fraction, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kJitterStrokeHuePreserveLuminosity, .title = "jitterStrokeHuePreserveLuminosity", .kind = Kind::Flag, .group = Group::JitterColorPerStroke},
    {.key = TavBrushKeys::kShowColoredPreview, .title = "showColoredPreview", .kind = Kind::Flag, .save = false},
    {.key = TavBrushKeys::kJitterStrokeAngle, .title = "Jitter Stroke Angle", .kind = Kind::Angle, .maximum = kPi, .group = Group::Jitter},
    {.key = TavBrushKeys::kWetness, .title = "Wetness", .kind = Kind::Fraction, .defaultValue = 0.2f, .group = Group::Wetness},
    {.key = TavBrushKeys::kWetBlurRadius, .title = "Wet Blur Radius", .kind = Kind::Pixels, .maximum = 50, .disabledText = "Disabled", .maxText = "Flat", .group = Group::Wetness},
    {.key = TavBrushKeys::kFlatHotspot, .title = "Flat Hotspot", .kind = Kind::Fraction, .defaultValue = 0.8f, .group = Group::Wetness},
    {.key = TavBrushKeys::kBlendTransparencyMode, .title = "Blend Transparency Mode", .kind = Kind::Option, .minimum = 1, .maximum = 4, .defaultValue = 3, .list = &TavPresetManager::blendTransparencyContainer, .group = Group::Wetness},
    {.key = TavBrushKeys::kPaintAmount, .title = "Paint Amount", .kind = Kind::Fraction, .defaultValue = 0.25f, .group = Group::Wetness},
    {.key = TavBrushKeys::kMixRate, .title = "Mix Rate", .kind = Kind::Number, .minimum = 1, .maximum = 20, .defaultValue = 1, .factor = 1, .step = 1, .maxText = "Velocity", .localizedTitle = true, .group = Group::Wetness},
    {.key = TavBrushKeys::kPaintLoadAmount, .title = "Paint Load Amount", .kind = Kind::Fraction, .defaultValue = 0.25f, .group = Group::Wetness},
    {.key = TavBrushKeys::kPaintAutoload, .title = "Autoload", .kind = Kind::Flag, .group = Group::Wetness},
    {.key = TavBrushKeys::kBrushAutoclean, .title = "Autoclean", .kind = Kind::Flag, .defaultValue = 1, .group = Group::Wetness},
    {.key = TavBrushKeys::kPaintDuration, .title = "Paint Duration", .kind = Kind::Fraction, .defaultValue = 0.8f, .group = Group::Wetness},
    {.key = TavBrushKeys::kSmudgeWithoutSpacing, .title = "Smudge Without Spacing", .kind = Kind::Flag, .group = Group::Wetness},
    {.key = TavBrushKeys::kDynamicsEnabled, .title = "Dynamics Enabled", .kind = Kind::Flag, .group = Group::Dynamics, .pageSwitch = true},
    {.key = TavBrushKeys::kSharpTaper, .title = "Sharp Taper", .kind = Kind::Flag, .defaultValue = 1, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsMinScale, .title = "Min Scale", .kind = Kind::Fraction, .defaultValue = 0.1f, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsMinScatter, .title = "Min Scatter", .kind = Kind::Fraction, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsMinPatternOpacity, .title = "Min Pattern Opacity", .kind = Kind::Fraction, .defaultValue = 0.1f, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsStylusTiltEffect, .title = "Size/Scatter Stylus Tilt Effect", .kind = Kind::Fraction, .maximum = 20, .defaultValue = 1, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsStylusTiltGradation, .title = "Tilt Gradation", .kind = Kind::Fraction, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsMinFlow, .title = "Min Flow", .kind = Kind::Fraction, .defaultValue = 0.1f, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsMinOpacity, .title = "Min Opacity", .kind = Kind::Fraction, .defaultValue = 1, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsSizeControl, .title = "Dynamics Size Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsOpacityControl, .title = "Dynamics Opacity Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsFlowControl, .title = "Dynamics Flow Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsScatterControl, .title = "Dynamics Scatter Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsPatternOpacityControl, .title = "Dynamics Pattern Opacity Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsAngleControl, .title = "Dynamics Angle Control", .kind = Kind::AngleBitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsColorControl, .title = "Dynamics Color Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsPaintAmountControl, .title = "Dynamics PaintAmount Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsWetnessControl, .title = "Dynamics Wetness Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsLeakControl, .title = "Dynamics Leak Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsStampContrastControl, .title = "Dynamics Stamp Contrast Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsSqueezeControl, .title = "Dynamics Squeeze Control", .kind = Kind::BitSet, .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsSizeFade, .title = "Dynamics Size Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled", .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsOpacityFade, .title = "Dynamics Opacity Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled", .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsFlowFade, .title = "Dynamics Flow Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled", .group = Group::Dynamics},
    {.key = TavBrushKeys::kDynamicsPreserveLuminosity, .title = "Dynamics Preserve Luminosity", .kind = Kind::Flag, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsHueControl, .title = "Dynamics Hue Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsSaturationControl, .title = "Dynamics Saturation Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsBrightnessControl, .title = "Dynamics Brightness Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsLabLControl, .title = "Dynamics LabL Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsLabAControl, .title = "Dynamics LabA Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
    {.key = TavBrushKeys::kDynamicsLabBControl, .title = "Dynamics LabB Control", .kind = Kind::BitSet, .group = Group::DynamicsColor},
};
// clang-format on

constexpr bool keysAreDistinct()
{
    // Each row is compared only with the rows after it, which covers every pair once: for three
    // rows the pairs are 1-2, 1-3 and 2-3. The comparison goes through string_view so that the
    // characters are compared; comparing plain pointers would miss two equal texts stored at
    // different addresses, and is not generally allowed in a constant expression either.
    for (auto row = std::begin(kRows); row != std::end(kRows); ++row)
        for (auto later = row + 1; later != std::end(kRows); ++later)
            if (std::string_view(row->key) == later->key) return false;
    // Reached when no pair matched; an inner loop that starts at the end of the table, as for the
    // last row, simply does nothing.
    return true;
}
// The key is the name under which addProperties registers a property, so two rows must not share
// one. A row copied and left with its old key stops the build here instead of showing up when a
// brush is created.
static_assert(keysAreDistinct(), "two brush property rows share a key");

// Texts shown instead of a number at the ends of a range: "1 Pixel" is shown as it is, "Flat"
// and "Velocity" come from the presets' string table, the others from the default one.
QString rangeEndText(const char* text)
{
    // The callers test the row's text for null before they come here, so an absent text never
    // reaches the lookup.
    const QString plain = QString::fromUtf8(text);
    // The match is on the exact text, including case and the space. A row that spelled it "1
    // pixel" would fall through to the default string table.
    if (plain == QLatin1String("1 Pixel")) return plain;
    if (plain == QLatin1String("Flat") || plain == QLatin1String("Velocity")) return TavLocalization::tr("Presets", text);
    // This takes "Disabled", "Global", "Center" and the "Off" of the bit sets. A new end text also
    // lands here, so one whose translation lives in the presets' table has to be added to the test
    // above.
    return TavLocalization::tr("Localizable", text);
}
}  // namespace

// The span points straight into the constant table, which lives as long as the program, so callers
// may keep the span or the address of a row without copying it.
std::span<const TavBrushPropertyTable::Row> TavBrushPropertyTable::rows()
{
    return kRows;
}

// Works in three layers, and later layers win: title and range from the row, then the conventions
// of the kind, then the fields the row fills in. Spacing, for instance, gets its upper limit of
// 10, becomes a percent value, then receives step 0.001, one decimal, the text "1 Pixel" and
// curvature type 4 over its range, and last its default of 0.25, shown as 25 percent. Moving the
// third layer before the switch would let a kind overwrite what a row asked for.
std::shared_ptr<TavProperty> TavBrushPropertyTable::propertyForRow(const Row& row)
{
    auto property = TavProperty::property();
    // Titles are used as written in the table unless the row asks for a translation, which Mix
    // Rate alone does; its title is then the lookup text in the "Presets" table, so rewording it
    // there also changes what is looked up.
    property->setTitle(row.localizedTitle ? TavLocalization::tr("Presets", row.title) : QString::fromUtf8(row.title));
    // The range goes in before the switch because flags and bit sets replace it there, and the
    // curvature further down reads the result.
    property->setMinimumValue(row.minimum);
    property->setMaximumValue(row.maximum);
    switch (row.kind) {
    // A flag is a number restricted to 0 and 1. The range is set here whatever the row holds, so
    // flag rows need not give one; those that start switched on, such as Sharp Taper, only state a
    // default of 1.
    case Kind::Flag:
        property->setMinimumValue(0);
        property->setMaximumValue(1);
        // Without this the property would keep its usual factor of 100, meant for percentages, and
        // a set flag would convert to 100 instead of 1.
        property->setConversionFactor(1);
        break;
    // The stored value is the fraction and only the display is in percent: 0.25 reads as 25
    // percent. The limit need not be 1; Scatter X goes up to 20, which reads as 2000 percent.
    case Kind::Fraction:
        brushproperty::makePercent(*property);
        break;
    // Nothing is preset for plain numbers, so the row itself has to give the conversion factor.
    // All the number rows do: 1 for counts and the like, 10000 for Aux Ratio.
    case Kind::Number:
        break;
    // The value is the number of a choice, not an amount, so it must pass through unscaled. Such
    // numbers may have gaps: Preferred Tool ranges from 1 to 1003 with 1002 as its default, and
    // the row's list supplies the choices.
    case Kind::Option:
        property->setConversionFactor(1);
        break;
    case Kind::BitSet:
    case Kind::AngleBitSet: {
        // The values are sums of bits, single bits first and then their mixes. The ordinary set
        // holds every mix of 1, 2 and 4, for example 3 = 1 + 2, 5 = 1 + 4 and 7 = 1 + 2 + 4. The
        // angle set is narrower: apart from 0 and the single bits 8, 1, 16 and 32 it has one mix,
        // 40 = 32 + 8. A new bit or mix has to be added here; the upper limit below then follows
        // by itself.
        const QList<double> allowed = row.kind == Kind::BitSet ? QList<double>{0, 1, 2, 4, 3, 5, 6, 7} : QList<double>{0, 8, 1, 16, 32, 40};
        // Masks must not be scaled: with a factor of 100 the mask 4 would turn into 400.
        property->setConversionFactor(1);
        // The range alone cannot describe these choices. Between 0 and 40 the angle kind has no 2,
        // 9 or 33, so the exact list is handed over as well.
        property->setAvailableValues(allowed);
        // The range spans every allowed mix, so that nothing reading the range cuts a bit off.
        property->setMinimumValue(0);
        // This gives 7 for the ordinary set and 40 for the angle set. Taking the largest element,
        // not the last one, keeps the limit right if the list is reordered.
        property->setMaximumValue(float(*std::max_element(allowed.cbegin(), allowed.cend())));
        // Zero, the low end of both sets, means that no bit is chosen, and it reads as the
        // translated "Off".
        property->setDisabledString(rangeEndText("Off"));
        // Both kinds of bit set share one container of controls. Their rows carry no list of their
        // own, so the list step after the switch leaves this one in place.
        property->setDataObj(TavPresetManager::sharedInstance().dynamicControlsContainer());
        break;
    }
    // The row's limits and default stay in radians and only the display changes, so code that
    // reads the value must not convert it from degrees.
    case Kind::Angle:
        propertydisplay::showAsDegrees(*property);
        break;
    case Kind::Pixels:
        brushproperty::makePixels(*property);
        // makePixels has just installed the type 1 processor, so this replacement has to come
        // after it. Max Size is the one row that keeps the length units; Wet Blur Radius and the
        // three fade lengths get type 0.
        if (!row.lengthUnits) property->setUnitProcessor(TavUnitProcessor::createWithType(0));
        break;
    }
    // Zero stands for "not given", here and for the step, and leaves what the kind set. It also
    // means that a row cannot ask for a factor of zero. For Aux Ratio the factor of 10000 turns a
    // stored 0.5 into 5000.
    if (row.factor != 0) property->setConversionFactor(row.factor);
    // The step is in stored units, not displayed ones. Flow's 0.001 moves the display by 0.1
    // percent, which is why that row also asks for one decimal, while Opacity's 0.01 moves it by a
    // whole percent.
    if (row.step != 0) property->setIncrementStep(row.step);
    // Zero decimals is a meaningful request, so here a negative number, not zero, marks a row that
    // says nothing.
    if (row.decimals >= 0) property->setPxUnitDecimalPlaces(row.decimals);
    // The row stores a pointer to a member function of the preset manager, not the list itself,
    // because the table is fixed at compile time while the containers exist only at run time. The
    // call happens here, once for each property built.
    if (row.list) property->setDataObj((TavPresetManager::sharedInstance().*row.list)());
    // This text belongs to the low end of the range, which is not always zero. Autoset Smoothing
    // shows "Global" at -1, and Aux Movement shows "Center" at -0.01, a value just below zero, so
    // that 0 itself remains an ordinary setting.
    if (row.disabledText) property->setDisabledString(rangeEndText(row.disabledText));
    // The counterpart for the upper end: Wet Blur Radius reads "Flat" at 50 and Mix Rate reads
    // "Velocity" at 20.
    if (row.maxText) property->setMaxString(rangeEndText(row.maxText));
    // The curvature is built from the property's limits and not the row's, so it has to follow
    // every step that may change the range. Spacing, Aux Spacing and Max Size use it; Max Size
    // spans 1 to 4000. The row's number is passed on as the curvature type, and zero means no
    // curvature.
    if (row.curvature != 0)
        property->setCurvature(TavCurvature::createWithTypeWithMinWithMax(row.curvature, property->minimumValue(), property->maximumValue()));
    // A tool tip may differ from the title: Max Size has "Max Brush Size" and Aux Mode has just
    // "Mode". Unlike the end texts it is passed on without a lookup.
    if (row.toolTip) property->setToolTipName(QString::fromUtf8(row.toolTip));
    // Two rows turn saving off: Stamp Type, which only mirrors the kind of the main tip, and
    // showColoredPreview.
    property->setSave(row.save);
    // This comes from the row and is not derived from the limits. A range that reaches below zero,
    // such as that of Aux Rotation, does not switch it on.
    property->setBiDirectional(row.biDirectional);
    // The default goes in last, when the range, the allowed values and the factor are final. It is
    // given in stored units, so an opacity of 1 means 100 percent.
    property->setDefaultValue(row.defaultValue);
    return property;
}

// Adds to the set it is given without clearing it first, so it is meant to run once for each
// parameter set.
void TavBrushPropertyTable::addProperties(TavProperties& properties)
{
    // The order of insertion is the order of the table, so moving a row also moves the setting
    // wherever the set is listed in order.
    for (const Row& row : rows()) properties.addPropertyWithKey(propertyForRow(row), QString::fromUtf8(row.key));
}
