/*
 * Turns Photoshop brush descriptors, held as nested variant maps, into brush presets. The main tip
 * is built first, from a sampled picture or as a computed circle, and without it there is no
 * brush. The settings are then written step by step into the new brush while its property
 * notifications are off, and the steps share two flags that record whether jitter or dynamics are
 * needed. The order matters: spacing is stored first because later steps read it back, and tool
 * options come last because they overwrite earlier values.
 */
#include "engine/brushes/TavPhotoshopBrushMapping.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "engine/values/TavPatternPresetItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

namespace d = interchange::descriptor;

// The file's degrees turn counter-clockwise; the brush's radians the other way.
constexpr double kDegreesToTipRadians = std::numbers::pi / -180;
// Scatter on both axes spreads the one jitter over the diagonal.
constexpr double kBothAxesDivisor = 1.41;
constexpr double kWetEdgesAmount = 0.666;
constexpr int kMaxSizePerTipSize = 5;
constexpr int kLargestMaxSize = 4000;
constexpr qint64 kLargestFadeLength = 9999;
constexpr qint64 kSmudgeTool = 5;
constexpr qint64 kWetPaintTool = 27;
constexpr qint64 kPencilTool = 3;
constexpr qint64 kPaintTool = 2;
constexpr qint64 kAnyTool = TavBrushesPresetContainer::kAnyTool;
// The blend modes a brush offers end below this number.
constexpr qint64 kFirstForeignBlending = 34;
constexpr qint64 kFadeCode = 1;
constexpr qint32 kPressureAndTiltControl = 3;
constexpr qint32 kFullBlendTransparency = 3;
constexpr qint32 kOffBlendTransparency = 1;

// A number of the descriptor: a plain number, or the "Value" of a unit value; 0 for anything else.
double numberIn(const QVariantMap& dictionary, const QString& key)
{
    QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QVariantMap) value = value.toMap().value(interchange::kValue);
    bool ok = false;
    // Infinity and NaN count as 0 too. The clamp in integerIn() would let a NaN through to the
    // rounding, whose result would then be undefined.
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

// Whole numbers far beyond any control code or count are bounded, so conversions stay defined.
qint64 integerIn(const QVariantMap& dictionary, const QString& key) { return std::llround(std::clamp(numberIn(dictionary, key), -1e9, 1e9)); }

// 25 becomes 0.25, and a missing key gives 0, so callers for which absence means something else
// test for the key first.
double percentIn(const QVariantMap& dictionary, const QString& key) { return numberIn(dictionary, key) / 100; }

bool flagIn(const QVariantMap& dictionary, const QString& key) { return dictionary.value(key).toBool(); }

QVariantMap mapIn(const QVariantMap& dictionary, const QString& key) { return dictionary.value(key).toMap(); }

std::shared_ptr<TavCurvePresetItem> straightCurve(double startY, double endY)
{
    return TavCurvePresetItem::createWithPoint1AndPoint2(TavPoint(0, startY), TavPoint(1, endY));
}

struct ForeignTip {
    std::shared_ptr<TavStamp> stamp;
    double spacing = 0;
};

// Writes the size under the name the stamp itself gives, so one function serves picture and circle
// tips. An angle of 90 becomes −π/2 and a roundness of 100 a squeeze of 1. Missing keys write 0
// rather than leaving the stamp's own value.
void shapeTip(TavStamp& stamp, const QVariantMap& tip)
{
    TavProperties& set = *stamp.properties();
    set.setFloatForKey(float(numberIn(tip, d::kDiameter)), stamp.sizePropertyName());
    set.setFloatForKey(float(numberIn(tip, d::kAngle) * kDegreesToTipRadians), QStringLiteral("angle"));
    set.setFloatForKey(float(percentIn(tip, d::kRoundness)), QStringLiteral("squeeze"));
}

// Gives nothing when no sample matches the identifier, when its picture cannot be made, or when no
// stamp comes of the picture. The caller does not fall back to a computed tip in these cases.
std::optional<ForeignTip> sampledTip(const QVariantMap& tip, const QVariantList& samples)
{
    const auto sample = TavPhotoshopBrushMapping::sampleById(tip.value(d::kSampledData).toString(), samples);
    if (!sample) return std::nullopt;
    auto picture = TavImagePresetItem::createWithDictPATInvert(*sample, false);
    if (!picture) return std::nullopt;
    auto stamp = TavImageStamp::createWithFixedImageItem(std::move(picture));
    if (!stamp) return std::nullopt;
    shapeTip(*stamp, tip);
    return ForeignTip{stamp, percentIn(tip, d::kSpacing)};
}

// Needs nothing but the dictionary itself, so unlike a sampled tip it has no failing result.
// Hardness is set only here, since picture tips get none.
ForeignTip computedTip(const QVariantMap& tip)
{
    auto stamp = TavPresetItem::create<TavCircleStamp>();
    shapeTip(*stamp, tip);
    stamp->properties()->setFloatForKey(float(percentIn(tip, d::kHardness)), QStringLiteral("hardness"));
    return ForeignTip{stamp, percentIn(tip, d::kSpacing)};
}

bool hasTip(const QVariantMap& dictionary) { return dictionary.contains(d::kSampledBrush) || dictionary.contains(d::kComputedBrush); }

// The sampled tip when the dictionary has one, else the computed one.
std::optional<ForeignTip> tipIn(const QVariantMap& dictionary, const QVariantList& samples)
{
    // A sampled tip that fails ends the search, even when a computed one is present as well.
    if (dictionary.contains(d::kSampledBrush)) return sampledTip(mapIn(dictionary, d::kSampledBrush), samples);
    if (dictionary.contains(d::kComputedBrush)) return computedTip(mapIn(dictionary, d::kComputedBrush));
    return std::nullopt;
}

float foreignTipSize(const TavStamp& stamp) { return stamp.properties()->floatForKey(stamp.sizePropertyName()); }

// Writes one descriptor into a brush whose parameter set is quiet, step by step; remembers
// whether any step switched jitter or dynamics on.
class DescriptorMapping {
public:
    // Keeps references to all three arguments, so they must outlive the mapping;
    // brushWithDictABR() uses it as a temporary within one statement.
    DescriptorMapping(TavBrushPresetItem& brush, const QVariantMap& descriptor, const QVariantList& samples)
        : m_brush(brush), m_set(*brush.properties()), m_descriptor(descriptor), m_samples(samples)
    {
    }

    void mapBrush(const ForeignTip& tip, bool toolPreset)
    {
        // Must come first: it stores the spacing that the fade lengths and the wet mixer values
        // are later worked out from.
        mapSwitches(tip);
        mapTexture();
        mapDualBrush();
        mapScatter();
        mapColor();
        mapShape();
        mapPaint();
        // Written only after all the steps that can raise the two flags, so that one step's need
        // for jitter or dynamics is not undone by another.
        setFlag(TavBrushKeys::kJitterEnabled, m_jitter);
        setFlag(TavBrushKeys::kDynamicsEnabled, m_dynamics);
        // A tool preset keeps its options at the top, read with the tool class first; every
        // brush may carry them in "ToolOptions", read with the class last.
        if (toolPreset) mapToolOptions(m_descriptor, true);
        // For a tool preset holding both, this second pass overwrites what the first one stored
        // under the same keys.
        if (m_descriptor.contains(d::kToolOptions)) mapToolOptions(mapIn(m_descriptor, d::kToolOptions), false);
        // Without any class read the brush suits any tool. A pencil is stored as the paint tool,
        // so 3 becomes 2.
        const qint64 preferred = m_toolType.value_or(kAnyTool);
        setInteger(TavBrushKeys::kPreferredTool, preferred == kPencilTool ? kPaintTool : preferred);
    }

private:
    void setFloat(const char* key, double value) { m_set.setFloatForKey(float(value), QString::fromLatin1(key)); }
    // The clamp keeps the narrowing to 32 bits from changing a large value into an unrelated one.
    void setInteger(const char* key, qint64 value) { m_set.setIntegerForKey(qint32(std::clamp<qint64>(value, INT32_MIN, INT32_MAX)), QString::fromLatin1(key)); }
    void setFlag(const char* key, bool value) { m_set.setBoolForKey(value, QString::fromLatin1(key)); }
    void setCurve(TavBrushPresetItem::Curve slot, const std::shared_ptr<TavCurvePresetItem>& curve) { m_brush.setCurve(slot, curve); }
    double spacing() const { return m_set.floatForKey(TavBrushKeys::kSpacing); }
    double spacingSize() const { return m_brush.stamp()->spacingSize(); }

    // One jitter scatters across the stroke, or is spread over both axes.
    void setScatter(double jitter, bool bothAxes, const char* xKey, const char* yKey)
    {
        // A jitter of 1.41 becomes 1 on each axis. With one axis only, the x key is not written
        // and keeps the value the brush had.
        if (bothAxes) {
            jitter /= kBothAxesDivisor;
            setFloat(xKey, jitter);
        }
        setFloat(yKey, jitter);
    }

    void mapSwitches(const ForeignTip& tip)
    {
        setFloat(TavBrushKeys::kSpacing, tip.spacing);
        setFlag(TavBrushKeys::kSmudgeWithoutSpacing, false);
        setFloat(TavBrushKeys::kWet, flagIn(m_descriptor, d::kWetEdges) ? kWetEdgesAmount : 0);
        setFlag(TavBrushKeys::kAirbrush, flagIn(m_descriptor, d::kAirbrush));
        setFlag(TavBrushKeys::kNoise, flagIn(m_descriptor, d::kNoise));
        // Without scatter the count is stored as 0, whatever count the descriptor still holds.
        setInteger(TavBrushKeys::kJitterCount, flagIn(m_descriptor, d::kUseScatter) ? integerIn(m_descriptor, d::kCount) : 0);
        // The fraction is dropped before multiplying: a tip of 30.8 counts as 30 and allows sizes
        // up to 150, while one of 1000 would allow 5000 and is held at 4000.
        const int tipPixels = int(foreignTipSize(*m_brush.stamp()));
        setInteger(TavBrushKeys::kMaxSize, std::min(kMaxSizePerTipSize * tipPixels, kLargestMaxSize));
        m_brush.updateStampSizePropertyMaximumValue();
    }

    void mapTexture()
    {
        // A texture that is switched off leaves the pattern settings of the new brush as they are,
        // even if the descriptor still describes one.
        if (!flagIn(m_descriptor, d::kUseTexture)) return;
        const auto sample = TavPhotoshopBrushMapping::sampleById(mapIn(m_descriptor, d::kTextureBlock).value(d::kIdentifier).toString(), m_samples);
        const auto pattern = sample ? TavImagePresetItem::createWithDictPATInvert<TavPatternPresetItem>(*sample, false) : nullptr;
        // Without its picture the texture is left out whole.
        if (!pattern) return;
        m_brush.setPattern(pattern);
        if (m_descriptor.contains(d::kTextureDepthDynamics)) {
            const QVariantMap depth = mapIn(m_descriptor, d::kTextureDepthDynamics);
            if (depth.contains(d::kJitter)) {
                setFloat(TavBrushKeys::kJitterPatternOpacity, percentIn(depth, d::kJitter));
                m_jitter |= percentIn(depth, d::kJitter) > 0;
            }
            // The raw code is tested here, not the mapped one. A fade code of 1 is stored as
            // control 0 but still records the minimum depth and switches dynamics on.
            if (const qint64 control = integerIn(depth, d::kControl)) {
                setInteger(TavBrushKeys::kDynamicsPatternOpacityControl, TavPhotoshopBrushMapping::adobeControlToTavControlDynamic(control));
                setFloat(TavBrushKeys::kDynamicsMinPatternOpacity, percentIn(m_descriptor, d::kMinimumDepth));
                m_dynamics = true;
            }
        }
        setFlag(TavBrushKeys::kPatternEnabled, true);
        setInteger(TavBrushKeys::kPatternBlending, integerIn(m_descriptor, d::kTextureBlendMode));
        setFlag(TavBrushKeys::kPatternInvert, flagIn(m_descriptor, d::kInvertTexture));
        setFlag(TavBrushKeys::kPatternEachStroke, flagIn(m_descriptor, d::kTextureEachTip));
        setFloat(TavBrushKeys::kPatternScale, percentIn(m_descriptor, d::kTextureScale));
        // Brightness is scaled by 255 and not by 100 as the other texture values are: 51 becomes
        // 0.2.
        setFloat(TavBrushKeys::kPatternBrightness, numberIn(m_descriptor, d::kTextureBrightness) / 255);
        setFloat(TavBrushKeys::kPatternContrast, percentIn(m_descriptor, d::kTextureContrast));
        // A missing depth means full strength; read as a plain percentage it would come out as 0
        // and hide the pattern.
        setFloat(TavBrushKeys::kPatternOpacity, m_descriptor.contains(d::kTextureDepth) ? percentIn(m_descriptor, d::kTextureDepth) : 1);
    }

    // A dual tip that cannot be built leaves the dual brush off, with the default round second tip.
    void mapDualBrush()
    {
        const QVariantMap dual = mapIn(m_descriptor, d::kDualBrush);
        // An absent block reads as an empty map, so the flag is false and nothing is written.
        if (!flagIn(dual, d::kUseDualBrush)) return;
        const auto tip = tipIn(dual, m_samples);
        if (!tip) {
            // The brush is still returned and the warning stays with it. This differs from a dual
            // block that names no tip at all, for which brushWithDictABR() returns no brush.
            m_brush.keepLoadWarning(TavBrushPresetItem::kMissingSecondTip,
                                    QStringLiteral("The brush's second tip cannot be read; the dual brush is switched off."));
            return;
        }
        // Overrides the roundness and angle that shapeTip() has just written from the file, so the
        // second tip keeps only its size, its hardness or picture, and its spacing.
        tip->stamp->properties()->setFloatForKey(1, QStringLiteral("squeeze"));
        tip->stamp->properties()->setFloatForKey(0, QStringLiteral("angle"));
        m_brush.setSecondStamp(tip->stamp);
        setScatter(percentIn(mapIn(dual, d::kScatterDynamics), d::kJitter), integerIn(dual, d::kBothAxes) == 1, TavBrushKeys::kAuxScatterX, TavBrushKeys::kAuxScatterY);
        setFloat(TavBrushKeys::kAuxJitterAngle, std::numbers::pi);
        setInteger(TavBrushKeys::kAuxJitterCount, integerIn(dual, d::kCount));
        setFlag(TavBrushKeys::kAuxStampEnabled, true);
        setFloat(TavBrushKeys::kAuxSpacing, tip->spacing);
        setInteger(TavBrushKeys::kAuxBlending, integerIn(dual, d::kBlendingMode));
        setFlag(TavBrushKeys::kAuxKeepSizeRatio, false);
    }

    void mapScatter()
    {
        if (!flagIn(m_descriptor, d::kUseScatter)) return;
        const QVariantMap dynamics = mapIn(m_descriptor, d::kScatterDynamics);
        setScatter(percentIn(dynamics, d::kJitter), integerIn(m_descriptor, d::kBothAxes) == 1, TavBrushKeys::kScatterX, TavBrushKeys::kScatterY);
        // Switched on by the scatter section itself, even when its amount is 0.
        m_jitter = true;
        if (const qint64 control = integerIn(dynamics, d::kControl)) {
            setInteger(TavBrushKeys::kDynamicsScatterControl, TavPhotoshopBrushMapping::adobeControlToTavControlDynamic(control));
            setFloat(TavBrushKeys::kDynamicsMinScatter, 0);
            m_dynamics = true;
        }
    }

    void mapColor()
    {
        if (!flagIn(m_descriptor, d::kUseColorDynamics)) return;
        const QVariantMap dynamics = mapIn(m_descriptor, d::kColorDynamics);
        const qint32 control = TavPhotoshopBrushMapping::adobeControlToTavControlDynamic(integerIn(dynamics, d::kControl));
        setInteger(TavBrushKeys::kDynamicsColorControl, control);
        m_dynamics |= control != 0;
        // One descriptor value goes to one of two keys: the jitter drawn for each dab, or the one
        // drawn once per stroke. The keys of the other set are not written here.
        const bool perTip = flagIn(m_descriptor, d::kColorDynamicsPerTip);
        setFloat(perTip ? TavBrushKeys::kJitterHue : TavBrushKeys::kJitterStrokeHue, percentIn(m_descriptor, d::kHue));
        setFloat(perTip ? TavBrushKeys::kJitterSaturation : TavBrushKeys::kJitterStrokeSaturation, percentIn(m_descriptor, d::kSaturation));
        setFloat(perTip ? TavBrushKeys::kJitterLightness : TavBrushKeys::kJitterStrokeLightness, percentIn(m_descriptor, d::kBrightness));
        // The jitter of the control block is the share of the second colour, while hue, saturation
        // and brightness come from the descriptor itself.
        setFloat(perTip ? TavBrushKeys::kJitterWithColor : TavBrushKeys::kJitterStrokeWithColor, percentIn(dynamics, d::kJitter));
        m_jitter = true;
    }

    void mapShape()
    {
        if (!flagIn(m_descriptor, d::kUseTipDynamics)) return;
        const QVariantMap size = mapIn(m_descriptor, d::kSizeDynamics);
        const QVariantMap angle = mapIn(m_descriptor, d::kAngleDynamics);
        const QVariantMap roundness = mapIn(m_descriptor, d::kRoundnessDynamics);
        const double sizeJitter = percentIn(size, d::kJitter);
        const double angleJitter = percentIn(angle, d::kJitter);
        const double roundnessJitter = percentIn(roundness, d::kJitter);
        const double minimumDiameter = percentIn(m_descriptor, d::kMinimumDiameter);
        const double minimumRoundness = percentIn(m_descriptor, d::kMinimumRoundness);
        const bool flipX = flagIn(m_descriptor, d::kFlipX);
        const bool flipY = flagIn(m_descriptor, d::kFlipY);
        // The jitter is scaled to the room above the minimum. With a minimum of 25% and a jitter
        // of 80% the stored value is 0.75 × 0.8 = 0.6, so a minimum of 100% leaves no jitter.
        setFloat(TavBrushKeys::kJitterSize, (1 - minimumDiameter) * sizeJitter);
        // 100% stands for a whole turn, so 50% is stored as π.
        setFloat(TavBrushKeys::kJitterAngle, angleJitter * 2 * std::numbers::pi);
        setFloat(TavBrushKeys::kJitterSqueeze, (1 - minimumRoundness) * roundnessJitter);
        setFlag(TavBrushKeys::kJitterFlipX, flipX);
        setFlag(TavBrushKeys::kJitterFlipY, flipY);
        setFloat(TavBrushKeys::kDynamicsStylusTiltEffect, percentIn(m_descriptor, d::kTiltScale));
        m_jitter |= sizeJitter != 0 || angleJitter != 0 || roundnessJitter != 0 || flipX || flipY;

        const qint64 sizeCode = integerIn(size, d::kControl);
        const qint64 angleCode = integerIn(angle, d::kControl);
        // Size, angle and roundness each go through the table that fits them: code 3 becomes 3 for
        // size, 8 for angle and 2 for roundness.
        const qint32 sizeControl = TavPhotoshopBrushMapping::adobeControlToTavControlSizeDynamic(sizeCode);
        const qint32 angleControl = TavPhotoshopBrushMapping::adobeControlToTavControlAngleDynamic(angleCode);
        const qint32 squeezeControl = TavPhotoshopBrushMapping::adobeControlToTavControlDynamic(integerIn(roundness, d::kControl));
        setInteger(TavBrushKeys::kDynamicsSizeControl, sizeControl);
        setInteger(TavBrushKeys::kDynamicsAngleControl, angleControl);
        setInteger(TavBrushKeys::kDynamicsSqueezeControl, squeezeControl);
        // Only the size table yields this value, from code 3, so the tilt curve is set for that
        // one control.
        if (sizeControl == kPressureAndTiltControl) setCurve(TavBrushPresetItem::Curve::StylusSizeTiltCurve, TavCurvePresetItem::defaultRealisticInversedTiltCurve());
        // The minimum is expressed by the curve's start: 40% gives a line from 0.4 to 1. A minimum
        // of 100% would give a flat line and is skipped.
        if (squeezeControl != 0 && minimumRoundness < 1) setCurve(TavBrushPresetItem::Curve::StylusSqueezeCurve, straightCurve(minimumRoundness, 1));
        // The fade code maps to control 0, so it needs its own test to get its minimum stored.
        if (sizeControl != 0 || sizeCode == kFadeCode) setFloat(TavBrushKeys::kDynamicsMinScale, minimumDiameter);
        // The roundness control alone does not switch dynamics on.
        m_dynamics |= sizeCode != 0 || angleCode != 0 || sizeControl != 0 || angleControl != 0;
        // The fade length counts dabs and is stored as a distance. With 25 dabs, a spacing size of
        // 40 and a spacing of 0.25, each step is 10 and the fade 250. A step below 1 counts as 1,
        // so a tiny tip still fades over 25.
        if (sizeCode == kFadeCode)
            setFloat(TavBrushKeys::kDynamicsSizeFade, double(integerIn(size, d::kFadeLength)) * std::max(1.0, spacingSize() * spacing()));
    }

    void mapPaint()
    {
        if (!flagIn(m_descriptor, d::kUsePaintDynamics)) return;
        const QVariantMap flow = mapIn(m_descriptor, d::kFlowDynamics);
        const QVariantMap opacity = mapIn(m_descriptor, d::kOpacityDynamics);
        const QVariantMap wetness = mapIn(m_descriptor, d::kWetnessDynamics);
        const QVariantMap mix = mapIn(m_descriptor, d::kMixDynamics);
        // Without a control a minimum has no effect, so 1 stands for no lowering, and the tests
        // against 1 below then skip it.
        const auto minimumOf = [](const QVariantMap& dynamics, qint64 code) { return code != 0 ? percentIn(dynamics, d::kMinimum) : 1.0; };
        const qint64 flowCode = integerIn(flow, d::kControl);
        const qint64 opacityCode = integerIn(opacity, d::kControl);
        const qint64 wetnessCode = integerIn(wetness, d::kControl);
        const qint64 mixCode = integerIn(mix, d::kControl);
        const double minFlow = minimumOf(flow, flowCode);
        const double minOpacity = minimumOf(opacity, opacityCode);
        const double minWetness = minimumOf(wetness, wetnessCode);
        const double minMix = minimumOf(mix, mixCode);

        const double flowJitter = percentIn(flow, d::kJitter);
        const double opacityJitter = percentIn(opacity, d::kJitter);
        setFloat(TavBrushKeys::kJitterFlow, flowJitter);
        setFloat(TavBrushKeys::kJitterOpacity, opacityJitter);
        m_jitter |= flowJitter != 0 || opacityJitter != 0;
        setInteger(TavBrushKeys::kSidebarOpacitySliderMode, flowCode != 0 ? 1 : 2);

        // The mapped codes decide in the four blocks below, so a fade, which maps to 0, passes
        // them by and is handled at the end.
        const auto control = &TavPhotoshopBrushMapping::adobeControlToTavControlDynamic;
        setInteger(TavBrushKeys::kDynamicsOpacityControl, control(opacityCode));
        setInteger(TavBrushKeys::kDynamicsFlowControl, control(flowCode));
        setInteger(TavBrushKeys::kDynamicsWetnessControl, control(wetnessCode));
        setInteger(TavBrushKeys::kDynamicsPaintAmountControl, control(mixCode));
        if (control(opacityCode) != 0) {
            m_dynamics = true;
            if (minOpacity < 1) setFloat(TavBrushKeys::kDynamicsMinOpacity, minOpacity);
        }
        if (control(flowCode) != 0) {
            m_dynamics = true;
            if (minFlow < 1) setFloat(TavBrushKeys::kDynamicsMinFlow, minFlow);
        }
        if (control(wetnessCode) != 0) {
            m_dynamics = true;
            // Wetness has its minimum stored as the start of a curve, where opacity and flow have
            // a value of their own for it.
            if (minWetness < 1) setCurve(TavBrushPresetItem::Curve::StylusWetnessCurve, straightCurve(minWetness, 1));
        }
        if (control(mixCode) != 0) {
            m_dynamics = true;
            // The curve falls from 1 at no pressure, and the mix sets how far: a minimum of 20%
            // with a mix of 50% ends at −0.8 × 0.5 + 1 = 0.6, and with a mix of 0 it stays flat at
            // 1.
            if (minMix < 1)
                setCurve(TavBrushPresetItem::Curve::StylusConstantPaintCurve,
                         TavCurvePresetItem::createWithPoint1AndPoint2(TavPoint(0, 1), TavPoint(1, (minMix - 1) * percentIn(m_descriptor, d::kMix) + 1)));
        }
        // Turns a number of dabs into a distance: a spacing size of 40, 20 dabs and a spacing of
        // 0.25 give 200. Lengths above 9999 dabs are cut to that.
        const auto fadeOf = [&](const QVariantMap& dynamics) {
            return spacingSize() * double(std::min(integerIn(dynamics, d::kFadeLength), kLargestFadeLength)) * spacing();
        };
        // The opacity fade is looked at first, and a flow fade is stored only when opacity has
        // none. The minimum is written here even when it is 1.
        if (opacityCode == kFadeCode) {
            setFloat(TavBrushKeys::kDynamicsOpacityFade, fadeOf(opacity));
            setFloat(TavBrushKeys::kDynamicsMinOpacity, minOpacity);
            m_dynamics = true;
        } else if (flowCode == kFadeCode) {
            setFloat(TavBrushKeys::kDynamicsFlowFade, fadeOf(flow));
            setFloat(TavBrushKeys::kDynamicsMinFlow, minFlow);
            m_dynamics = true;
        }
    }

    void mapToolOptions(const QVariantMap& options, bool classFirst)
    {
        // The place of this call decides who wins. A smudge or wet paint class stores opacity 1;
        // read first, it gives way to an opacity among the options, and read last, it replaces it.
        if (classFirst) mapToolClass(options);
        if (options.contains(d::kFlow)) setFloat(TavBrushKeys::kFlow, percentIn(options, d::kFlow));
        if (options.contains(d::kOpacity)) setFloat(TavBrushKeys::kOpacity, percentIn(options, d::kOpacity));
        if (options.contains(d::kBlendingMode)) {
            const qint64 blending = integerIn(options, d::kBlendingMode);
            // 33 is kept, while 34 and above become 1.
            setInteger(TavBrushKeys::kBlending, blending < kFirstForeignBlending ? blending : 1);
        }
        // Halved and rounded up, so 25 becomes 13 and any smoothing above 0 stays at least 1.
        if (options.contains(d::kSmoothing)) setInteger(TavBrushKeys::kSmoothing, qint64(std::ceil(numberIn(options, d::kSmoothing) * 0.5)));
        if (!classFirst) mapToolClass(options);
        mapWetMixer(options);
        if (options.contains(d::kPressure)) {
            // Comes after the wet mixer, so a pressure replaces the wetness and mix rate stored
            // there. With no class read, the comparison with the smudge tool is false.
            setFlag(TavBrushKeys::kSmudgeWithoutSpacing, true);
            TavPhotoshopBrushMapping::abrImportStoreOptimizedWetnessAndMixrate(m_set, percentIn(options, d::kPressure), m_toolType == kSmudgeTool);
        }
    }

    void mapToolClass(const QVariantMap& options)
    {
        // A class that is not a text counts as absent.
        if (options.value(interchange::kClassId).typeId() != QMetaType::QString) return;
        const qint64 type = TavPhotoshopBrushMapping::adobeToolClassIdToTavToolType(options.value(interchange::kClassId));
        // Set even when the name is unknown, in which case it becomes any tool and replaces a
        // class read in an earlier pass.
        m_toolType = type;
        // The other tools leave opacity, its control and the transparency mode as the earlier
        // steps stored them.
        if (type != kSmudgeTool && type != kWetPaintTool) return;
        setFloat(TavBrushKeys::kOpacity, 1);
        setInteger(TavBrushKeys::kDynamicsOpacityControl, 0);
        setInteger(TavBrushKeys::kBlendTransparencyMode, type == kSmudgeTool ? kFullBlendTransparency : kOffBlendTransparency);
    }

    void mapWetMixer(const QVariantMap& options)
    {
        // The values below depend on one another, so all four keys must be there; with one
        // missing, none of the wet mixer settings is touched.
        for (const QString& key : {d::kMix, d::kAutoFill, d::kWetness, d::kDryness})
            if (!options.contains(key)) return;
        const double tipSpacing = std::min(spacing(), 1.0);
        // Runs from 0.3 for dabs set close together to 1 at a spacing of 1 or more; a spacing of
        // 0.5 gives 0.65.
        const double spacingShare = 0.7 * tipSpacing + 0.3;
        const double mix = percentIn(options, d::kMix);
        const double wetness = percentIn(options, d::kWetness);
        // The jitter is taken from the brush descriptor, not from the tool options that hold the
        // wetness itself.
        const double wetnessJitter = percentIn(mapIn(m_descriptor, d::kWetnessDynamics), d::kJitter);
        // Jitter is stored as the middle of the range it can reach after clamping. Wetness 0.9
        // with jitter 0.3 runs from 0.6 to 1 and counts as 0.8.
        const double low = std::clamp(wetness - wetnessJitter, 0.0, 1.0);
        const double high = std::clamp(wetness + wetnessJitter, 0.0, 1.0);
        const double dryness = numberIn(options, d::kDryness);
        setFloat(TavBrushKeys::kPaintDuration, dryness / 100);
        // Less mix adds more wetness, weighted by the spacing: 0.8 + 0.65 × (1 − 0.8) = 0.93. The
        // sum is capped at 1.
        const double value = std::min(1.0, (low + high) / 2 + spacingShare * (1 - mix));
        const bool autoFill = flagIn(options, d::kAutoFill);
        // A missing flag counts as cleaning switched on.
        const bool autoClean = options.contains(d::kAutoClean) ? flagIn(options, d::kAutoClean) : true;
        double amount = 0;
        double loadAmount = 0;
        // A brush that is cleaned and not refilled carries no paint, so both amounts stay 0.
        if (autoFill || !autoClean) {
            // At a spacing of 0.5 and a mix of 80% this is 0.525 × 0.2 = 0.105.
            amount = (0.95 * tipSpacing + 0.05) * (1 - mix);
            // A value of 0 needs a mix of at least 100%, where 1 − mix would load no paint, so a
            // full load is used instead. The comparison with 100 is on the dryness as it stands in
            // the file, before the division.
            loadAmount = value == 0 ? 1 : (dryness == 100 ? amount : 1 - mix);
        }
        setFloat(TavBrushKeys::kPaintAmount, amount);
        setFloat(TavBrushKeys::kPaintLoadAmount, loadAmount);
        // Never takes the full smudge setting, as the last argument is false: 0.93 is stored as a
        // wetness of 0.93 × 0.85 / 3, about 0.26.
        TavPhotoshopBrushMapping::abrImportStoreOptimizedWetnessAndMixrate(m_set, value * 0.85, false);
        setFlag(TavBrushKeys::kPaintAutoload, autoFill);
        setFlag(TavBrushKeys::kBrushAutoclean, autoClean);
    }

    TavBrushPresetItem& m_brush;
    TavProperties& m_set;
    const QVariantMap& m_descriptor;
    const QVariantList& m_samples;
    bool m_jitter = false;
    bool m_dynamics = false;
    // Stays empty until a class text has been read, and is carried from the first tool options
    // pass to the second.
    std::optional<qint64> m_toolType;
};

}  // namespace

namespace {

// The text as it is compared: accents taken off (decomposed, combining marks dropped), case
// folded, one element per character.
QList<uint> comparableCharacters(const QString& text)
{
    QString plain;
    // Decomposing splits é into e and a combining accent, and the accent is then dropped, so both
    // spellings of the letter compare equal.
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing) plain.append(c);
    // UCS-4 makes a character outside the basic plane one element instead of two, so a single "?"
    // can stand for it.
    return plain.toCaseFolded().toUcs4();
}

// Whether the whole text matches the pattern, in which "*" stands for any run of characters (none
// too) and "?" for exactly one. A "*" that fails to place is retried one character further on,
// from the last "*" only: every earlier one is then already placed as well as it can be.
bool matchesLikePattern(const QList<uint>& text, const QList<uint>& pattern)
{
    qsizetype t = 0, p = 0;
    qsizetype star = -1, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; its place and the text position are kept so that
            // it can grow later.
            star = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // For the text "abcab" and the pattern "*ab", the first "ab" uses up the pattern at t
            // = 2. The star then takes in one character after another until t = 3, where "ab"
            // matches up to the end.
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the text is used up, only stars may be left in the pattern, as each of them can stand
    // for nothing.
    return p == pattern.size();
}

}  // namespace

std::optional<QVariantMap> TavPhotoshopBrushMapping::sampleById(const QString& identifier, const QVariantList& samples)
{
    // The identifier asked for is the pattern and each sample's own identifier the text, so
    // wildcards count only in the former. The first match in list order is returned.
    const QList<uint> pattern = comparableCharacters(identifier);
    for (const QVariant& sample : samples) {
        const QVariantMap entry = sample.toMap();
        if (matchesLikePattern(comparableCharacters(entry.value(interchange::kIdentifier).toString()), pattern)) return entry;
    }
    return std::nullopt;
}

// Codes outside the table, the fade code among them, give 0, which means no control. Callers that
// support a fade therefore test the raw code themselves.
qint32 TavPhotoshopBrushMapping::adobeControlToTavControlDynamic(qint64 code)
{
    switch (code) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

qint32 TavPhotoshopBrushMapping::adobeControlToTavControlSizeDynamic(qint64 code)
{
    switch (code) {
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

// Codes 5 and 6 are known to this table only; the other two turn them into 0.
qint32 TavPhotoshopBrushMapping::adobeControlToTavControlAngleDynamic(qint64 code)
{
    switch (code) {
    case 2: return 1;
    case 3: return 8;
    case 5: return 32;
    case 6: return 16;
    default: return 0;
    }
}

// The names are compared exactly, case included. An unknown name, or a value that is not a text,
// means any tool.
qint64 TavPhotoshopBrushMapping::adobeToolClassIdToTavToolType(const QVariant& classId)
{
    if (classId.typeId() != QMetaType::QString) return kAnyTool;
    const QString name = classId.toString();
    if (name == QLatin1String("PbTl")) return kPaintTool;
    if (name == QLatin1String("PcTl")) return kPencilTool;
    if (name == QLatin1String("MixB")) return kWetPaintTool;
    if (name == QLatin1String("ErTl")) return 4;
    if (name == QLatin1String("SmTl")) return kSmudgeTool;
    return kAnyTool;
}

void TavPhotoshopBrushMapping::abrImportStoreOptimizedWetnessAndMixrate(TavProperties& brush, double value, bool smudge)
{
    // Only a smudge at exactly full strength gets wetness 1 and mix rate 5. Everything else is cut
    // to a third at rate 3, so 0.6 becomes 0.2, and a smudge at 0.99 gets 0.33.
    const bool full = smudge && value == 1;
    brush.setFloatForKey(float(full ? 1 : value / 3), TavBrushKeys::kWetness);
    brush.setFloatForKey(full ? 5 : 3, TavBrushKeys::kMixRate);
}

std::shared_ptr<TavBrushPresetItem> TavPhotoshopBrushMapping::brushWithDictABR(const QVariantMap& descriptor, const QVariantList& samples)
{
    // An ordinary brush takes its name from the descriptor, so no preset name is passed.
    return brushWithDictABR(descriptor, samples, false, QString());
}

std::shared_ptr<TavBrushPresetItem> TavPhotoshopBrushMapping::brushWithDictTPL(const QVariantMap& entry, const QVariantList& resources)
{
    // A tool preset keeps its brush under the settings key and its name beside it, which is why
    // the name is handed on separately.
    if (!entry.contains(interchange::kSettings)) return nullptr;
    return brushWithDictABR(mapIn(entry, interchange::kSettings), resources, true, entry.value(interchange::kName).toString());
}

std::shared_ptr<TavBrushPresetItem> TavPhotoshopBrushMapping::brushWithDictABR(const QVariantMap& descriptor, const QVariantList& samples,
                                                                               bool toolPreset, const QString& toolPresetName)
{
    // Both tests look only at which keys are present, so hopeless descriptors are turned down
    // before any picture is built.
    if (!hasTip(descriptor)) return nullptr;
    // A dual brush switched on without any tip describes no brush.
    const QVariantMap dual = mapIn(descriptor, d::kDualBrush);
    if (flagIn(dual, d::kUseDualBrush) && !hasTip(dual)) return nullptr;
    const auto tip = tipIn(descriptor, samples);
    if (!tip) return nullptr;

    QString name = TavPresetItem::fixPhotoshopName(toolPreset ? toolPresetName : descriptor.value(d::kName).toString());
    if (name.isEmpty()) name = QStringLiteral("Brush");
    // The stamp has to be in the brush, with its size set, before the mapping starts, since the
    // maximum size and the fades are read from it.
    const auto brush = TavBrushPresetItem::createWithStamp(tip->stamp);
    TavProperties& set = *brush->properties();
    // There is no return between this and the matching call below, so the notifications are
    // switched on again once the settings and the name are in place.
    set.disableDelegateAndNotifications();
    DescriptorMapping(*brush, descriptor, samples).mapBrush(*tip, toolPreset);
    brush->setNameQuiet(name);
    set.enableDelegateAndNotifications();
    return brush;
}

std::shared_ptr<TavBrushPresetItem> TavPhotoshopBrushMapping::brushWithSampleDictABR(const QVariantMap& sample)
{
    // A lone sample has no descriptor, so neither shapeTip() nor the mapping runs, and the brush
    // keeps the settings it was created with.
    auto picture = TavImagePresetItem::createWithDictPATInvert(sample, false);
    auto stamp = picture ? TavImageStamp::createWithFixedImageItem(std::move(picture)) : nullptr;
    if (!stamp) return nullptr;
    const auto brush = TavBrushPresetItem::createWithStamp(stamp);
    brush->setNameQuiet(QStringLiteral("Brush"));
    return brush;
}

std::shared_ptr<TavPresetItem> TavPhotoshopBrushFormats::brushFromDictABR(const QVariantMap& entry, const QVariantList& samples)
{
    return TavPhotoshopBrushMapping::brushWithDictABR(entry, samples);
}

std::shared_ptr<TavPresetItem> TavPhotoshopBrushFormats::brushFromSampleDictABR(const QVariantMap& sample)
{
    return TavPhotoshopBrushMapping::brushWithSampleDictABR(sample);
}

std::shared_ptr<TavPresetItem> TavPhotoshopBrushFormats::brushFromDictTPL(const QVariantMap& entry, const QVariantList& resources)
{
    // The preset's resources take the place of the samples in which tips and textures are looked
    // up.
    return TavPhotoshopBrushMapping::brushWithDictTPL(entry, resources);
}
