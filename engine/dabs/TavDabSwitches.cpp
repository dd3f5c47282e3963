/*
 * Reduces a switch set to a compact key and to the shader text that goes with it, both read from
 * the same bits.
 */
#include "engine/dabs/TavDabSwitches.h"

#include <array>

namespace {
// Entry i names bit i, so the order must follow TavDabSwitch.
constexpr std::array<const char*, size_t(TavDabSwitch::Count)> kNames = {
    "DAB_IMAGE_TIP", "DAB_GRADATION", "DAB_HARD_EDGES", "DAB_NOISE",         "DAB_TILT",
    "DAB_ROTATE",    "DAB_ROUND",     "DAB_SOFT_EDGE",  "DAB_EMBOSS",        "DAB_AUX",
    "DAB_PATTERN",   "DAB_PATTERN_EMBOSS", "DAB_PATTERN_FIRST", "DAB_BRIGHTNESS_CONTRAST",
    "DAB_APPLY_COLOR", "DAB_BLEND_EACH_STAMP", "DAB_PIGMENT_BLENDING", "DAB_FLAT_BLENDING",
    "DAB_ONE_COMPONENT"};
}  // namespace

uint64_t TavDabSwitches::key() const
{
    static_assert(size_t(TavDabSwitch::Count) <= 24);
    // Bits 0-23 hold the fixed mask, 24-47 the on mask and 48-63 the mode plus one: Gradation
    // alone, fixed on, gives 0x2000002, as the unset mode -1 adds 0.
    return uint64_t(m_fixed) | uint64_t(m_on) << 24 | uint64_t(uint32_t(m_blendMode + 1) & 0xffff) << 48;
}

QString TavDabSwitches::defines() const
{
    QString text;
    for (size_t i = 0; i < kNames.size(); ++i) {
        const uint32_t bit = 1u << i;
        if (m_fixed & bit)
            text += QStringLiteral("#define %1 %2\n").arg(QLatin1String(kNames[i]), (m_on & bit) ? QLatin1String("true") : QLatin1String("false"));
    }
    if (m_blendMode >= 0) text += QStringLiteral("#define DAB_BLEND_MODE %1\n").arg(m_blendMode);
    return text;
}
