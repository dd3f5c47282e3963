#include "engine/brushes/TavBrushPropertyTable.h"

#include "engine/brushes/TavBrushPropertyKinds.h"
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

namespace {
using Kind = TavBrushPropertyTable::Kind;
constexpr float kPi = std::numbers::pi_v<float>;

// Declaration order is the order controls and files list them.
// clang-format off
const TavBrushPropertyTable::Row kRows[] = {
    {.key = "preferredTool", .title = "Preferred Tool", .kind = Kind::Option, .minimum = 1, .maximum = 1003, .defaultValue = 1002, .list = &TavPresetManager::preferredToolsContainer},
    {.key = "stampType", .title = "Stamp Type", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 1, .list = &TavPresetManager::stampTypesContainer, .save = false},
    {.key = "spacing", .title = "Spacing", .kind = Kind::Fraction, .maximum = 10, .defaultValue = 0.25f, .step = 0.001f, .decimals = 1, .disabledText = "1 Pixel", .curvature = 4},
    {.key = "emboss", .title = "Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled"},
    {.key = "smoothing", .title = "Autoset Smoothing", .kind = Kind::Number, .minimum = -1, .maximum = 25, .defaultValue = -1, .factor = 1, .step = 1, .disabledText = "Global"},
    {.key = "pressureSmoothing", .title = "Pressure Smoothing", .kind = Kind::Fraction},
    {.key = "sidebarOpacitySliderMode", .title = "Sidebar Opacity Slider Mode", .kind = Kind::Option, .minimum = 1, .maximum = 2, .defaultValue = 1, .list = &TavPresetManager::sidebarOpacitySliderModesContainer},
    {.key = "airbrush", .title = "Airbrush", .kind = Kind::Flag},
    {.key = "blendEachStamp", .title = "Blend Each Stamp", .kind = Kind::Flag},
    {.key = "opacity", .title = "Opacity", .kind = Kind::Fraction, .minimum = 0.01f, .defaultValue = 1, .step = 0.01f, .toolTip = "Opacity"},
    {.key = "flow", .title = "Flow", .kind = Kind::Fraction, .minimum = 0.001f, .defaultValue = 1, .step = 0.001f, .decimals = 1, .toolTip = "Flow"},
    {.key = "brightness", .title = "Brightness", .kind = Kind::Fraction, .minimum = -1, .maximum = 0, .biDirectional = true},
    {.key = "contrast", .title = "Contrast", .kind = Kind::Fraction, .minimum = -1, .maximum = 1, .step = 0.001f, .decimals = 1, .biDirectional = true},
    {.key = "glazing", .title = "Glazing", .kind = Kind::Fraction},
    {.key = "blending", .title = "Blend Mode", .kind = Kind::Option, .minimum = 0, .maximum = 33, .defaultValue = 1, .list = &TavPresetManager::brushBlendingsContainer, .toolTip = "Blend Mode"},
    {.key = "maxSize", .title = "Max Size", .kind = Kind::Pixels, .minimum = 1, .maximum = 4000, .defaultValue = 4000, .curvature = 1, .toolTip = "Max Brush Size", .lengthUnits = true},
    {.key = "maxFlow", .title = "Max Flow", .kind = Kind::Fraction, .minimum = 0.001f, .defaultValue = 1, .step = 0.001f, .decimals = 1, .toolTip = "Max Flow"},
    {.key = "auxMode", .title = "Aux Mode", .kind = Kind::Option, .minimum = 1, .maximum = 2, .defaultValue = 1, .list = &TavPresetManager::auxModesContainer, .toolTip = "Mode"},
    {.key = "auxSpacing", .title = "Aux Spacing", .kind = Kind::Fraction, .maximum = 10, .defaultValue = 0.25f, .step = 0.001f, .decimals = 1, .disabledText = "1 Pixel", .curvature = 4},
    {.key = "auxEmboss", .title = "Aux Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled"},
    {.key = "auxKeepSizeRatio", .title = "Aux Keep Ratio", .kind = Kind::Flag, .defaultValue = 1},
    {.key = "auxKeepAngleRatio", .title = "Aux Angle Ratio", .kind = Kind::Flag},
    {.key = "auxSizeRatio", .title = "Aux Ratio", .kind = Kind::Number, .maximum = 1000, .factor = 10000},
    {.key = "auxRotation", .title = "Aux Rotation", .kind = Kind::Number, .minimum = -500, .maximum = 500, .factor = 1, .step = 1},
    {.key = "auxMovement", .title = "Aux Movement", .kind = Kind::Fraction, .minimum = -0.01f, .disabledText = "Center"},
    {.key = "auxBlending", .title = "Second Blending", .kind = Kind::Option, .minimum = 1, .maximum = 30, .defaultValue = 4, .list = &TavPresetManager::auxStampBlendingsPresetContainer},
    {.key = "auxFlow", .title = "Flow 2", .kind = Kind::Fraction, .minimum = 0.01f, .defaultValue = 1, .step = 0.05f},
    {.key = "auxScatterX", .title = "Scatter X 2", .kind = Kind::Fraction, .maximum = 10},
    {.key = "auxScatterY", .title = "Scatter Y 2", .kind = Kind::Fraction, .maximum = 10},
    {.key = "auxJitterCount", .title = "Jitter Count 2", .kind = Kind::Number, .minimum = 1, .maximum = 10, .defaultValue = 1, .factor = 1, .step = 1},
    {.key = "auxJitterAngle", .title = "Jitter Angle 2", .kind = Kind::Angle, .maximum = kPi},
    {.key = "auxStampEnabled", .title = "Aux Stamp Enabled", .kind = Kind::Flag},
    {.key = "patternEnabled", .title = "Pattern Enabled", .kind = Kind::Flag},
    {.key = "patternEmboss", .title = "Pattern Emboss", .kind = Kind::Fraction, .decimals = 1, .disabledText = "Disabled"},
    {.key = "patterOverlayStampEmboss", .title = "Pattern Override Stamp Emboss", .kind = Kind::Flag},
    {.key = "patternOverrideStampBriCon", .title = "Pattern Override Stamp Brightness/Contrast", .kind = Kind::Flag, .defaultValue = 1},
    {.key = "patternInvert", .title = "Pattern Invert", .kind = Kind::Flag},
    {.key = "patternScale", .title = "Pattern Scale", .kind = Kind::Fraction, .minimum = 0.01f, .maximum = 10, .defaultValue = 1},
    {.key = "patternAngle", .title = "Pattern Angle", .kind = Kind::Angle, .minimum = -kPi, .maximum = kPi},
    {.key = "patternFiltering", .title = "Pattern Filtering", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 3, .list = &TavPresetManager::patternFilteringsContainer},
    {.key = "patternBlending", .title = "Pattern Blending", .kind = Kind::Option, .minimum = 1, .maximum = 30, .defaultValue = 4, .list = &TavPresetManager::patternBlendingsPresetContainer},
    {.key = "patternOffsetRandomness", .title = "Pattern Offset", .kind = Kind::Option, .minimum = 1, .maximum = 3, .defaultValue = 1, .list = &TavPresetManager::patternOffsetsContainer},
    {.key = "patternOpacity", .title = "Pattern Opacity", .kind = Kind::Fraction, .defaultValue = 1},
    {.key = "patternBrightness", .title = "Pattern Brightness", .kind = Kind::Fraction, .minimum = -1, .maximum = 1},
    {.key = "patternContrast", .title = "Pattern Contrast", .kind = Kind::Fraction, .minimum = -1, .maximum = 1},
    {.key = "patternEachStroke", .title = "Pattern Each Stamp", .kind = Kind::Flag},
    {.key = "wet", .title = "Wet", .kind = Kind::Fraction, .disabledText = "Disabled"},
    {.key = "noise", .title = "Noise", .kind = Kind::Flag},
    {.key = "jitterEnabled", .title = "Jitter Enabled", .kind = Kind::Flag},
    {.key = "scatterX", .title = "Scatter X", .kind = Kind::Fraction, .maximum = 20},
    {.key = "scatterY", .title = "Scatter Y", .kind = Kind::Fraction, .maximum = 20},
    {.key = "jitterCount", .title = "Jitter Count", .kind = Kind::Number, .minimum = 1, .maximum = 10, .defaultValue = 1, .factor = 1, .step = 1},
    {.key = "jitterAngle", .title = "Jitter Angle", .kind = Kind::Angle, .maximum = kPi},
    {.key = "jitterOpacity", .title = "Jitter Opacity", .kind = Kind::Fraction},
    {.key = "jitterFlow", .title = "Jitter Flow", .kind = Kind::Fraction},
    {.key = "jitterSize", .title = "Jitter Size", .kind = Kind::Fraction},
    {.key = "jitterSqueeze", .title = "Jitter Squeeze", .kind = Kind::Fraction},
    {.key = "jitterPatternOpacity", .title = "Jitter Pattern Opacity", .kind = Kind::Fraction},
    {.key = "jitterFlipX", .title = "Jitter Flip X", .kind = Kind::Flag},
    {.key = "jitterFlipY", .title = "Jitter Flip Y", .kind = Kind::Flag},
    {.key = "jitterWithColor", .title = "Jitter With Color", .kind = Kind::Fraction},
    {.key = "jitterHue", .title = "Jitter Hue", .kind = Kind::Fraction},
    {.key = "jitterSaturation", .title = "Jitter Saturation", .kind = Kind::Fraction},
    {.key = "jitterLightness", .title = "Jitter Lightness", .kind = Kind::Fraction},
    {.key = "jitterLabL", .title = "Jitter Lab L", .kind = Kind::Fraction},
    {.key = "jitterLabA", .title = "Jitter Lab A", .kind = Kind::Fraction},
    {.key = "jitterLabB", .title = "Jitter Lab B", .kind = Kind::Fraction},
    {.key = "jitterHuePreserveLuminosity", .title = "jitterHuePreserveLuminosity", .kind = Kind::Flag},
    {.key = "jitterStrokeWithColor", .title = "Jitter Stroke With Color", .kind = Kind::Fraction},
    {.key = "jitterStrokeHue", .title = "Jitter Stroke Hue", .kind = Kind::Fraction},
    {.key = "jitterStrokeSaturation", .title = "Jitter Stroke Saturation", .kind = Kind::Fraction},
    {.key = "jitterStrokeLightness", .title = "Jitter Stroke Lightness", .kind = Kind::Fraction},
    {.key = "jitterStrokeLabL", .title = "Jitter Stroke Lab L", .kind = Kind::Fraction},
    {.key = "jitterStrokeLabA", .title = "Jitter Stroke Lab A", .kind = Kind::Fraction},
    {.key = "jitterStrokeLabB", .title = "Jitter Stroke Lab B", .kind = Kind::Fraction},
    {.key = "jitterStrokeHuePreserveLuminosity", .title = "jitterStrokeHuePreserveLuminosity", .kind = Kind::Flag},
    {.key = "showColoredPreview", .title = "showColoredPreview", .kind = Kind::Flag, .save = false},
    {.key = "jitterStrokeAngle", .title = "Jitter Stroke Angle", .kind = Kind::Angle, .maximum = kPi},
    {.key = "wetness", .title = "Wetness", .kind = Kind::Fraction, .defaultValue = 0.2f},
    {.key = "wetBlurRadius", .title = "Wet Blur Radius", .kind = Kind::Pixels, .maximum = 50, .disabledText = "Disabled", .maxText = "Flat"},
    {.key = "flatHotspot", .title = "Flat Hotspot", .kind = Kind::Fraction, .defaultValue = 0.8f},
    {.key = "blendTransparencyMode", .title = "Blend Transparency Mode", .kind = Kind::Option, .minimum = 1, .maximum = 4, .defaultValue = 3, .list = &TavPresetManager::blendTransparencyContainer},
    {.key = "paintAmount", .title = "Paint Amount", .kind = Kind::Fraction, .defaultValue = 0.25f},
    {.key = "mixRate", .title = "Mix Rate", .kind = Kind::Number, .minimum = 1, .maximum = 20, .defaultValue = 1, .factor = 1, .step = 1, .maxText = "Velocity", .localizedTitle = true},
    {.key = "paintLoadAmount", .title = "Paint Load Amount", .kind = Kind::Fraction, .defaultValue = 0.25f},
    {.key = "paintAutoload", .title = "Autoload", .kind = Kind::Flag},
    {.key = "brushAutoclean", .title = "Autoclean", .kind = Kind::Flag, .defaultValue = 1},
    {.key = "paintDuration", .title = "Paint Duration", .kind = Kind::Fraction, .defaultValue = 0.8f},
    {.key = "smudgeWithoutSpacing", .title = "Smudge Without Spacing", .kind = Kind::Flag},
    {.key = "dynamicsEnabled", .title = "Dynamics Enabled", .kind = Kind::Flag},
    {.key = "sharpTaper", .title = "Sharp Taper", .kind = Kind::Flag, .defaultValue = 1},
    {.key = "dynamicsMinScale", .title = "Min Scale", .kind = Kind::Fraction, .defaultValue = 0.1f},
    {.key = "dynamicsMinScatter", .title = "Min Scatter", .kind = Kind::Fraction},
    {.key = "dynamicsMinPatternOpacity", .title = "Min Pattern Opacity", .kind = Kind::Fraction, .defaultValue = 0.1f},
    {.key = "dynamicsStylusTiltEffect", .title = "Size/Scatter Stylus Tilt Effect", .kind = Kind::Fraction, .maximum = 20, .defaultValue = 1},
    {.key = "dynamicsStylusTiltGradation", .title = "Tilt Gradation", .kind = Kind::Fraction},
    {.key = "dynamicsMinFlow", .title = "Min Flow", .kind = Kind::Fraction, .defaultValue = 0.1f},
    {.key = "dynamicsMinOpacity", .title = "Min Opacity", .kind = Kind::Fraction, .defaultValue = 1},
    {.key = "dynamicsSizeControl", .title = "Dynamics Size Control", .kind = Kind::BitSet},
    {.key = "dynamicsOpacityControl", .title = "Dynamics Opacity Control", .kind = Kind::BitSet},
    {.key = "dynamicsFlowControl", .title = "Dynamics Flow Control", .kind = Kind::BitSet},
    {.key = "dynamicsScatterControl", .title = "Dynamics Scatter Control", .kind = Kind::BitSet},
    {.key = "dynamicsPatternOpacityControl", .title = "Dynamics Pattern Opacity Control", .kind = Kind::BitSet},
    {.key = "dynamicsAngleControl", .title = "Dynamics Angle Control", .kind = Kind::AngleBitSet},
    {.key = "dynamicsColorControl", .title = "Dynamics Color Control", .kind = Kind::BitSet},
    {.key = "dynamicsPaintAmountControl", .title = "Dynamics PaintAmount Control", .kind = Kind::BitSet},
    {.key = "dynamicsWetnessControl", .title = "Dynamics Wetness Control", .kind = Kind::BitSet},
    {.key = "dynamicsLeakControl", .title = "Dynamics Leak Control", .kind = Kind::BitSet},
    {.key = "dynamicsStampContrastControl", .title = "Dynamics Stamp Contrast Control", .kind = Kind::BitSet},
    {.key = "dynamicsSqueezeControl", .title = "Dynamics Squeeze Control", .kind = Kind::BitSet},
    {.key = "dynamicsSizeFade", .title = "Dynamics Size Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled"},
    {.key = "dynamicsOpacityFade", .title = "Dynamics Opacity Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled"},
    {.key = "dynamicsFlowFade", .title = "Dynamics Flow Fade", .kind = Kind::Pixels, .maximum = 10000, .disabledText = "Disabled"},
    {.key = "dynamicsPreserveLuminosity", .title = "Dynamics Preserve Luminosity", .kind = Kind::Flag},
    {.key = "dynamicsHueControl", .title = "Dynamics Hue Control", .kind = Kind::BitSet},
    {.key = "dynamicsSaturationControl", .title = "Dynamics Saturation Control", .kind = Kind::BitSet},
    {.key = "dynamicsBrightnessControl", .title = "Dynamics Brightness Control", .kind = Kind::BitSet},
    {.key = "dynamicsLabLControl", .title = "Dynamics LabL Control", .kind = Kind::BitSet},
    {.key = "dynamicsLabAControl", .title = "Dynamics LabA Control", .kind = Kind::BitSet},
    {.key = "dynamicsLabBControl", .title = "Dynamics LabB Control", .kind = Kind::BitSet},
};
// clang-format on

// Texts shown instead of a number at the ends of a range: "1 Pixel" is shown as it is, "Flat"
// and "Velocity" come from the presets' string table, the others from the default one.
QString rangeEndText(const char* text)
{
    const QString plain = QString::fromUtf8(text);
    if (plain == QLatin1String("1 Pixel")) return plain;
    if (plain == QLatin1String("Flat") || plain == QLatin1String("Velocity")) return TavLocalization::tr("Presets", text);
    return TavLocalization::tr("Localizable", text);
}
}  // namespace

std::span<const TavBrushPropertyTable::Row> TavBrushPropertyTable::rows()
{
    return kRows;
}

std::shared_ptr<TavProperty> TavBrushPropertyTable::propertyForRow(const Row& row)
{
    auto property = TavProperty::property();
    property->setTitle(row.localizedTitle ? TavLocalization::tr("Presets", row.title) : QString::fromUtf8(row.title));
    property->setMinimumValue(row.minimum);
    property->setMaximumValue(row.maximum);
    switch (row.kind) {
    case Kind::Flag:
        property->setMinimumValue(0);
        property->setMaximumValue(1);
        property->setConversionFactor(1);
        break;
    case Kind::Fraction:
        brushproperty::makePercent(*property);
        break;
    case Kind::Number:
        break;
    case Kind::Option:
        property->setConversionFactor(1);
        break;
    case Kind::BitSet:
    case Kind::AngleBitSet: {
        const QList<double> allowed = row.kind == Kind::BitSet ? QList<double>{0, 1, 2, 4, 3, 5, 6, 7} : QList<double>{0, 8, 1, 16, 32, 40};
        property->setConversionFactor(1);
        property->setAvailableValues(allowed);
        // The range spans every allowed mix, so that nothing reading the range cuts a bit off.
        property->setMinimumValue(0);
        property->setMaximumValue(float(*std::max_element(allowed.cbegin(), allowed.cend())));
        property->setDisabledString(rangeEndText("Off"));
        property->setDataObj(TavPresetManager::sharedInstance().dynamicControlsContainer());
        break;
    }
    case Kind::Angle:
        propertydisplay::showAsDegrees(*property);
        break;
    case Kind::Pixels:
        brushproperty::makePixels(*property);
        if (!row.lengthUnits) property->setUnitProcessor(TavUnitProcessor::createWithType(0));
        break;
    }
    if (row.factor != 0) property->setConversionFactor(row.factor);
    if (row.step != 0) property->setIncrementStep(row.step);
    if (row.decimals >= 0) property->setPxUnitDecimalPlaces(row.decimals);
    if (row.list) property->setDataObj((TavPresetManager::sharedInstance().*row.list)());
    if (row.disabledText) property->setDisabledString(rangeEndText(row.disabledText));
    if (row.maxText) property->setMaxString(rangeEndText(row.maxText));
    if (row.curvature != 0)
        property->setCurvature(TavCurvature::createWithTypeWithMinWithMax(row.curvature, property->minimumValue(), property->maximumValue()));
    if (row.toolTip) property->setToolTipName(QString::fromUtf8(row.toolTip));
    property->setSave(row.save);
    property->setBiDirectional(row.biDirectional);
    property->setDefaultValue(row.defaultValue);
    return property;
}

void TavBrushPropertyTable::addProperties(TavProperties& properties)
{
    for (const Row& row : rows()) properties.addPropertyWithKey(propertyForRow(row), QString::fromUtf8(row.key));
}
