#pragma once
// The dictionaries that the readers of Adobe brush, tool-preset, pattern, swatch and gradient
// files hand to the value items: the keys both sides agree on. Values come from files and are
// checked by whoever reads them.

#include <QString>

namespace interchange {

// Picture entries: patterns of pattern files (always with kForBrush) and sampled tips of brush
// and tool-preset files (never with it). The channel bytes are in the file at kChannelsDataPath,
// or parked in the storage manager's temporary registry under kTempName.
inline const QString kName = QStringLiteral("name");
inline const QString kIdentifier = QStringLiteral("identifier");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kContainsAlpha = QStringLiteral("containsAlpha");
inline const QString kBitsPerComponent = QStringLiteral("bitsPerComponent");
inline const QString kBytesPerRow = QStringLiteral("bytesPerRow");
inline const QString kForBrush = QStringLiteral("forBrush");
// 1 grey, 3 RGB, 4 CMYK in picture entries; the file's colour space number in swatches.
inline const QString kColorModel = QStringLiteral("colorModel");
inline const QString kChannelsDataPath = QStringLiteral("channelsDataPath");
inline const QString kTempName = QStringLiteral("tempName");

// Brush file result: {kSamples: picture entries, kDescription: {kBrushes: brush descriptors}}.
inline const QString kSamples = QStringLiteral("samples");
inline const QString kDescription = QStringLiteral("description");
inline const QString kBrushes = QStringLiteral("Brushes");
// Tool-preset file result: {kResources: picture entries, kDescription: tool preset entries}.
inline const QString kResources = QStringLiteral("resources");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kClassId = QStringLiteral("ClassId");

// Swatches: kColorModel (a number, or a four-letter model text in swatch exchange files),
// kValueType, and the values under kW, kX, kY, kZ; kW may be a unit value {kUnitType, kValue}.
inline const QString kValueType = QStringLiteral("valueType");
inline const QString kValueTypeFloat32 = QStringLiteral("Float32");
inline const QString kValueTypeInt16 = QStringLiteral("Int16");
inline const QString kValueTypeInt8 = QStringLiteral("Int8");
inline const QString kValueTypePercent = QStringLiteral("Percent");
inline const QString kW = QStringLiteral("w");
inline const QString kX = QStringLiteral("x");
inline const QString kY = QStringLiteral("y");
inline const QString kZ = QStringLiteral("z");
inline const QString kUnitType = QStringLiteral("UnitType");
inline const QString kValue = QStringLiteral("Value");
inline const QString kGroupName = QStringLiteral("groupName");
inline const QString kColorType = QStringLiteral("colorType");

// Gradient file result: gradient dictionaries {kName, gradient::kVersion (3 or 5), …}. Version 3
// and solid version 5 gradients hold gradient::kColorStops and gradient::kTransparencyStops, noise
// gradients (gradient::kType 1) the noise settings. Stops hold their offset (0 to 4096 along the
// gradient) and midpoint (percent); colour stops kColorModel, kColorType and the components kW…kZ.
namespace gradient {
inline const QString kVersion = QStringLiteral("version");
inline const QString kType = QStringLiteral("type");
inline const QString kSmoothness = QStringLiteral("smoothness");
inline const QString kColorStops = QStringLiteral("colorStops");
inline const QString kTransparencyStops = QStringLiteral("transparencyStops");
inline const QString kShouldAddTransparency = QStringLiteral("shouldAddTransparency");
inline const QString kIsVectorColor = QStringLiteral("isVectorColor");
inline const QString kRandomSeed = QStringLiteral("randomSeed");
inline const QString kMinimumValues = QStringLiteral("minimumValues");
inline const QString kMaximumValues = QStringLiteral("maximumValues");
inline const QString kOffset = QStringLiteral("offset");
inline const QString kMidPoint = QStringLiteral("midPoint");
inline const QString kOpacity = QStringLiteral("opacity");
inline const QString kIsFromColorBook = QStringLiteral("isFromColorBook");
}  // namespace gradient

// Brush descriptors (the entries of kBrushes, and the kSettings of tool preset entries): the
// readers turn the file's keys into these names, enumerations into numbers (blend modes as the
// engine's blend mode numbers) and unit values into {kUnitType, kValue}. A flag or number that is
// missing reads as off or 0.
namespace descriptor {
inline const QString kName = QStringLiteral("Name");
// Tips: {kSampledData (a sample's kIdentifier), kDiameter, kSpacing, kAngle, kRoundness} and,
// computed only, kHardness; all but kSampledData are unit values.
inline const QString kSampledBrush = QStringLiteral("SampledBrush");
inline const QString kComputedBrush = QStringLiteral("ComputedBrush");
inline const QString kSampledData = QStringLiteral("SampledData");
inline const QString kDiameter = QStringLiteral("Diameter");
inline const QString kSpacing = QStringLiteral("Spacing");
inline const QString kAngle = QStringLiteral("Angle");
inline const QString kRoundness = QStringLiteral("Roundness");
inline const QString kHardness = QStringLiteral("Hardness");
// Switches.
inline const QString kUseTexture = QStringLiteral("UseTexture");
inline const QString kUseScatter = QStringLiteral("UseScatter");
inline const QString kUseColorDynamics = QStringLiteral("UseColorDynamics");
inline const QString kUseTipDynamics = QStringLiteral("UseTipDynamics");
inline const QString kUsePaintDynamics = QStringLiteral("UsePaintDynamics");
inline const QString kWetEdges = QStringLiteral("WetEdges");
inline const QString kAirbrush = QStringLiteral("Airbrush");
inline const QString kNoise = QStringLiteral("Noise");
// Dynamics dictionaries: kJitter and kMinimum are unit values in percent, kControl the file's
// control code, kFadeLength a number of steps.
inline const QString kJitter = QStringLiteral("Jitter");
inline const QString kControl = QStringLiteral("Control");
inline const QString kMinimum = QStringLiteral("Minimum");
inline const QString kFadeLength = QStringLiteral("FadeLength");
// Scatter, also inside kDualBrush.
inline const QString kScatterDynamics = QStringLiteral("ScatterDynamics");
inline const QString kBothAxes = QStringLiteral("BothAxes");
inline const QString kCount = QStringLiteral("Count");
// Dual brush: {kUseDualBrush, a tip, kScatterDynamics, kBlendingMode, kBothAxes, kCount}.
inline const QString kDualBrush = QStringLiteral("DualBrush");
inline const QString kUseDualBrush = QStringLiteral("UseDualBrush");
// Shape dynamics.
inline const QString kSizeDynamics = QStringLiteral("SizeDynamics");
inline const QString kAngleDynamics = QStringLiteral("AngleDynamics");
inline const QString kRoundnessDynamics = QStringLiteral("RoundnessDynamics");
inline const QString kMinimumDiameter = QStringLiteral("MinimumDiameter");
inline const QString kMinimumRoundness = QStringLiteral("MinimumRoundness");
inline const QString kTiltScale = QStringLiteral("TiltScale");
inline const QString kFlipX = QStringLiteral("FlipX");
inline const QString kFlipY = QStringLiteral("FlipY");
// Colour dynamics.
inline const QString kColorDynamics = QStringLiteral("ColorDynamics");
inline const QString kColorDynamicsPerTip = QStringLiteral("ColorDynamicsPerTip");
inline const QString kHue = QStringLiteral("Hue");
inline const QString kSaturation = QStringLiteral("Saturation");
inline const QString kBrightness = QStringLiteral("Brightness");
// Transfer dynamics.
inline const QString kFlowDynamics = QStringLiteral("FlowDynamics");
inline const QString kOpacityDynamics = QStringLiteral("OpacityDynamics");
inline const QString kWetnessDynamics = QStringLiteral("WetnessDynamics");
inline const QString kMixDynamics = QStringLiteral("MixDynamics");
// Texture.
inline const QString kTextureBlock = QStringLiteral("TextureBlock");
inline const QString kIdentifier = QStringLiteral("Identifier");
inline const QString kTextureScale = QStringLiteral("TextureScale");
inline const QString kTextureBlendMode = QStringLiteral("TextureBlendMode");
inline const QString kInvertTexture = QStringLiteral("InvertTexture");
inline const QString kTextureEachTip = QStringLiteral("TextureEachTip");
inline const QString kTextureDepth = QStringLiteral("TextureDepth");
inline const QString kTextureDepthDynamics = QStringLiteral("TextureDepthDynamics");
inline const QString kMinimumDepth = QStringLiteral("MinimumDepth");
inline const QString kTextureBrightness = QStringLiteral("TextureBrightness");
inline const QString kTextureContrast = QStringLiteral("TextureContrast");
// Tool options: in kToolOptions, and at the top of a tool preset's settings. kClassId (see the
// outer namespace) names the tool: "PbTl" paint, "PcTl" pencil, "MixB" wet paint, "ErTl" eraser,
// "SmTl" smudge.
inline const QString kToolOptions = QStringLiteral("ToolOptions");
inline const QString kFlow = QStringLiteral("flow");
inline const QString kOpacity = QStringLiteral("Opacity");
inline const QString kBlendingMode = QStringLiteral("BlendingMode");
inline const QString kSmoothing = QStringLiteral("Smoo");
inline const QString kMix = QStringLiteral("mix");
inline const QString kAutoFill = QStringLiteral("autoFill");
inline const QString kWetness = QStringLiteral("wetness");
inline const QString kDryness = QStringLiteral("dryness");
inline const QString kAutoClean = QStringLiteral("autoClean");
inline const QString kPressure = QStringLiteral("Prs");
}  // namespace descriptor

}  // namespace interchange
