/*
 * Carries legacy entries of a stored brush dictionary over into the live parameter set. The stored
 * map is only read, and each step takes both its guard and its old values from it rather than from
 * the parameter set, so what one step writes neither stops nor feeds a later one.
 * TavBrushPresetItem::readDictionary() runs the parameter steps first and the dynamics step after
 * the missing sub-objects have been attached.
 */
#include "engine/brushes/TavBrushMigration.h"

#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"

#include <array>
#include <optional>

namespace {

// Asks the stored map, not the parameter set, where a key may already have a value that the
// dictionary never held.
bool lacks(const QVariantMap& stored, const char* key)
{
    return !TavPresetItem::dictionaryContainsPropertyKey(stored, QString::fromLatin1(key));
}

std::optional<double> number(const QVariantMap& stored, const QString& key)
{
    return TavPresetItem::dictionaryNumberForKey(stored, key);
}

std::optional<double> number(const QVariantMap& stored, const char* key) { return number(stored, QString::fromLatin1(key)); }

bool isTrue(const QVariantMap& stored, const char* key)
{
    // An absent entry and one that is no number both count as false, the same as a stored 0.
    const std::optional<double> value = number(stored, key);
    return value && *value != 0;
}

// A legacy "auxMovement" of exactly 0 meant centred, which is -0.01 today.
void centreZeroAuxMovement(TavProperties& brush, const QVariantMap& stored)
{
    const std::optional<double> movement = number(stored, TavBrushKeys::kAuxMovement);
    if (movement && *movement == 0) brush.setFloatForKey(-0.01f, TavBrushKeys::kAuxMovement);
}

}  // namespace

void TavBrushMigration::applyParameterSteps(TavProperties& brushProperties, const QVariantMap& stored)
{
    updateMixRateQuietWithDict(brushProperties, stored);
    updateBlendTransparencyModeQuietWithDict(brushProperties, stored);
    updateSidebarOpacitySliderModeQuietWithDict(brushProperties, stored);
    updateAuxModeQuietWithDict(brushProperties, stored);
    updateFlowOpacityBlendingQuietWithDict(brushProperties, stored);
    updateForVersion24QuietWithDict(brushProperties, stored);
    updateJitterColorQuietWithDict(brushProperties, stored);
}

void TavBrushMigration::updateMixRateQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    if (!lacks(stored, TavBrushKeys::kMixRate)) return;
    // A dictionary without the old flag takes the same path as one with the flag off and gets 1.
    brush.setFloatForKey(isTrue(stored, "velocityBasedWetness") ? 20 : 1, TavBrushKeys::kMixRate);
}

void TavBrushMigration::updateBlendTransparencyModeQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    if (!lacks(stored, TavBrushKeys::kBlendTransparencyMode)) return;
    // In the option list of blend transparency, 3 is "Full" and 4 is "Weak".
    brush.setFloatForKey(isTrue(stored, "blendTransparency") ? 3 : 4, TavBrushKeys::kBlendTransparencyMode);
}

void TavBrushMigration::updateSidebarOpacitySliderModeQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    if (!lacks(stored, TavBrushKeys::kSidebarOpacitySliderMode)) return;
    // 2 is "Opacity" and 1 is "Flow" in the list of sidebar slider modes.
    brush.setFloatForKey(isTrue(stored, "preferOpacitySlider") ? 2 : 1, TavBrushKeys::kSidebarOpacitySliderMode);
}

void TavBrushMigration::updateAuxModeQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    if (!lacks(stored, TavBrushKeys::kAuxMode)) return;
    // The old per-dab mode 3 is clamped to the texture mode, the property's maximum.
    brush.setFloatForKey(isTrue(stored, "auxEachStroke") ? 3 : 1, TavBrushKeys::kAuxMode);
    // Belongs to this step's guard: with a stored aux mode, a movement of 0 is left alone here.
    centreZeroAuxMovement(brush, stored);
}

void TavBrushMigration::updateFlowOpacityBlendingQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    // An automatic setting of 0 meant "not set", which is full opacity or flow.
    for (const auto& [key, legacy] : {std::pair{TavBrushKeys::kOpacity, "autosetOpacity"}, std::pair{TavBrushKeys::kFlow, "autosetFlow"}}) {
        // Opacity and flow are judged separately, so a dictionary that stores only the opacity
        // still has its flow migrated.
        if (!lacks(stored, key)) continue;
        // A legacy 0 becomes 1 and a legacy 0.4 stays 0.4; without a legacy number the parameter
        // keeps the value it has.
        if (const std::optional<double> value = number(stored, legacy))
            brush.setFloatForKey(*value == 0 ? 1 : float(*value), QString::fromLatin1(key));
    }
    if (lacks(stored, TavBrushKeys::kBlending)) {
        if (const std::optional<double> value = number(stored, "autosetBlending")) {
            const int mode = int(*value);
            // Blend mode 31 is in none of the option lists and becomes 1, "Normal"; other numbers
            // pass through unchanged.
            brush.setIntegerForKey(mode == 31 ? 1 : mode, TavBrushKeys::kBlending);
        }
    }
}

void TavBrushMigration::updateForVersion24QuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    // A missing brightness marks the older dictionary. The guard matters for the scaling below,
    // which is no longer neutral if applied to a wet value already in today's scale.
    if (!lacks(stored, TavBrushKeys::kBrightness)) return;
    // Covers a dictionary that has an aux mode but no brightness. If both steps run, they write
    // the same -0.01, so the repetition changes nothing.
    centreZeroAuxMovement(brush, stored);
    // A stored wet value of 0.5 is written as 0.3333; an absent one is not touched.
    if (const std::optional<double> wet = number(stored, TavBrushKeys::kWet)) brush.setFloatForKey(float(*wet * 0.6666), TavBrushKeys::kWet);
}

void TavBrushMigration::updateJitterColorQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    if (!lacks(stored, TavBrushKeys::kJitterStrokeHue)) return;
    const std::optional<double> eachStroke = number(stored, "dynamicColorEachStroke");
    // Only an explicit 0 moves the jitter. A missing flag is treated like a set one, and the
    // per-dab values stay where they are.
    if (!eachStroke || *eachStroke != 0) return;
    // The old jitter applied once per stroke: it moves to the stroke keys, the per-dab jitter is off.
    static const std::array<std::pair<const char*, const char*>, 5> moves{{
        {TavBrushKeys::kJitterWithColor, TavBrushKeys::kJitterStrokeWithColor},
        {TavBrushKeys::kJitterHue, TavBrushKeys::kJitterStrokeHue},
        {TavBrushKeys::kJitterHuePreserveLuminosity, TavBrushKeys::kJitterStrokeHuePreserveLuminosity},
        {TavBrushKeys::kJitterSaturation, TavBrushKeys::kJitterStrokeSaturation},
        {TavBrushKeys::kJitterLightness, TavBrushKeys::kJitterStrokeLightness},
    }};
    // Clearing first loses nothing, because the loop below takes the old values from the stored
    // map. A stored per-dab hue jitter of 0.3 ends as 0 per dab and 0.3 per stroke; a value that
    // was not stored leaves its stroke key alone.
    for (const auto& [perDab, perStroke] : moves) brush.setFloatForKey(0, QString::fromLatin1(perDab));
    for (const auto& [perDab, perStroke] : moves)
        if (const std::optional<double> value = number(stored, perDab)) brush.setFloatForKey(float(*value), QString::fromLatin1(perStroke));
}

void TavBrushMigration::updateDynamicsQuietWithDict(TavProperties& brush, const QVariantMap& stored)
{
    static const std::array<const char*, 12> quantities{
        "dynamicsSize",   "dynamicsOpacity", "dynamicsFlow",        "dynamicsScatter", "dynamicsPatternOpacity", "dynamicsAngle",
        "dynamicsColor",  "dynamicsPaintAmount", "dynamicsWetness", "dynamicsLeak",    "dynamicsStampContrast",  "dynamicsSqueeze",
    };
    for (const char* quantity : quantities) {
        const QString key = QString::fromLatin1(quantity);
        const QString control = key + QStringLiteral("Control");
        if (TavPresetItem::dictionaryContainsPropertyKey(stored, control)) continue;
        // The key with "Stylus" appended holds the stylus code, while the bare key holds the
        // finger-or-mouse code.
        const std::optional<double> stylus = number(stored, key + QStringLiteral("Stylus"));
        const std::optional<double> finger = number(stored, key);
        // Both codes are needed for a translation; with one missing, the control parameter keeps
        // its present value.
        if (!stylus || !finger) continue;
        // For example, a "dynamicsSizeStylus" of 12 with a "dynamicsSize" of 2 gives 7, written to
        // "dynamicsSizeControl".
        brush.setIntegerForKey(dynamicsControlForDynamicsStylusAndDynamicsFinger(int(*stylus), int(*finger)), control);
    }
}

// The results are sums of the bits in the dynamic controls list: 1 pressure, 2 tilt, 4 velocity, 8
// rotation, 16 stroke direction, 32 initial direction. Stylus 12 with finger 2 is thus 1 + 2 + 4 =
// 7.
int TavBrushMigration::dynamicsControlForDynamicsStylusAndDynamicsFinger(int stylus, int finger)
{
    // Legacy stylus codes: 1 none, 10 pressure, 12 pressure and tilt, 13 rotation. Finger-or-mouse
    // codes: 2 velocity, 7 stroke direction, 8 initial direction.
    switch (stylus) {
    case 1:
        // The direction codes count only with stylus code 1; under code 10, a finger code of 7
        // gives plain pressure, 1.
        return finger == 7 ? 16 : finger == 8 ? 32 : 0;
    case 10:
        return finger == 2 ? 5 : 1;
    case 12:
        return finger == 2 ? 7 : 3;
    case 13:
        // Rotation stands alone, whatever the finger code is.
        return 8;
    default:
        // An unknown stylus code gives no control at all, even if the finger code is a known one.
        return 0;
    }
}
