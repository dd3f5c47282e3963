#include "engine/gpu/TavBlendFormulas.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavShaderResource.h"

#include <iterator>

namespace {

// Per-channel tests "t < 0.5" are step(0.5, t) == 0. Where a formula mixes two branches, both
// are evaluated, so the one not taken must stay finite: divisors are kept away from zero.
const char* const kFormulas[] = {
    // Pigment: mixed as paint and already composited over the bottom.
    "pigmentBlendingUsed = 1; float paintAlpha = top.a * inputAlpha; "
    "blend = bottom.a + paintAlpha * (1.0 - bottom.a) == 0.0 ? bottom.rgb : pigment_mix2(bottom, top.rgb, paintAlpha)",
    // Normal
    "blend = top.rgb",
    // Dissolve: the Normal formula; the templates do the dissolving.
    "blend = top.rgb",
    // Darken
    "blend = min(top.rgb, bottom.rgb)",
    // Multiply
    "blend = top.rgb * bottom.rgb",
    // Color Burn: 1 where the bottom is white, 0 for a black top.
    "blend = mix(max(vec3(0.0), 1.0 - (1.0 - bottom.rgb) / max(top.rgb, 0.0000001)), vec3(1.0), step(1.0, bottom.rgb))",
    // Linear Burn
    "blend = max(vec3(0.0), top.rgb + bottom.rgb - 1.0)",
    // Darker Color: whole colours; ties give the top.
    "blend = luminosity(bottom.rgb) < luminosity(top.rgb) - kLuminosityTie ? bottom.rgb : top.rgb",
    // Lighten
    "blend = max(top.rgb, bottom.rgb)",
    // Screen
    "blend = bottom.rgb + top.rgb - bottom.rgb * top.rgb",
    // Color Dodge
    "blend = min(vec3(1.0), bottom.rgb / max(1.0 - top.rgb, 0.0000001))",
    // Linear Dodge (Add)
    "blend = min(vec3(1.0), bottom.rgb + top.rgb)",
    // Lighter Color: whole colours; ties give the top.
    "blend = luminosity(bottom.rgb) > luminosity(top.rgb) + kLuminosityTie ? bottom.rgb : top.rgb",
    // Overlay
    "blend = mix(2.0 * bottom.rgb * top.rgb, 1.0 - 2.0 * (1.0 - bottom.rgb) * (1.0 - top.rgb), step(0.5, bottom.rgb))",
    // Soft Light
    "blend = mix(2.0 * bottom.rgb * top.rgb + bottom.rgb * bottom.rgb * (1.0 - 2.0 * top.rgb), "
    "sqrt(max(bottom.rgb, 0.0)) * (2.0 * top.rgb - 1.0) + 2.0 * bottom.rgb * (1.0 - top.rgb), step(0.5, top.rgb))",
    // Hard Light
    "blend = mix(2.0 * bottom.rgb * top.rgb, 1.0 - 2.0 * (1.0 - bottom.rgb) * (1.0 - top.rgb), step(0.5, top.rgb))",
    // Vivid Light: 0 for a black top, 1 for a white one; 0.1 and 0.9 stand in for those tops in
    // the quotients that are then discarded.
    "vec3 atZero = step(top.rgb, vec3(0.0)); vec3 atOne = step(1.0, top.rgb); "
    "vec3 burn = mix(1.0 - (1.0 - bottom.rgb) / (2.0 * mix(top.rgb, vec3(0.1), atZero)), vec3(0.0), atZero); "
    "vec3 dodge = mix(bottom.rgb / (1.0 - 2.0 * (mix(top.rgb, vec3(0.9), atOne) - 0.5)), vec3(1.0), atOne); "
    "blend = clamp(mix(burn, dodge, step(0.5, top.rgb)), 0.0, 1.0)",
    // Linear Light
    "blend = mix(max(bottom.rgb + 2.0 * top.rgb - 1.0, 0.0), min(bottom.rgb + 2.0 * (top.rgb - 0.5), 1.0), "
    "step(0.5, top.rgb))",
    // Pin Light
    "blend = mix(min(bottom.rgb, 2.0 * top.rgb), max(bottom.rgb, 2.0 * (top.rgb - 0.5)), step(0.5, top.rgb))",
    // Hard Mix with a fill of 0.8: clamp((b + 0.8 (t - 1)) / 0.2, 0, 1).
    "blend = clamp(5.0 * bottom.rgb + 4.0 * top.rgb - 4.0, 0.0, 1.0)",
    // Difference
    "blend = abs(bottom.rgb - top.rgb)",
    // Exclusion
    "blend = bottom.rgb + top.rgb - 2.0 * bottom.rgb * top.rgb",
    // Subtract
    "blend = max(vec3(0.0), bottom.rgb - top.rgb)",
    // Divide: 1 for a black top over anything but black.
    "blend = min(vec3(1.0), bottom.rgb / max(top.rgb, 0.0000001))",
    // Hue
    "blend = setLuminosity(bottom.rgb, setSaturation(top.rgb, bottom.rgb))",
    // Saturation: a grey bottom stays grey.
    "float grey = luminosity(bottom.rgb); float bottomSaturation = getSaturation(bottom.rgb); "
    "float scale = bottomSaturation == 0.0 ? 0.0 : getSaturation(top.rgb) / bottomSaturation; "
    "blend = min(vec3(1.0), grey + (bottom.rgb - grey) * scale)",
    // Color
    "blend = setLuminosity(bottom.rgb, top.rgb)",
    // Luminosity
    "blend = setLuminosity(top.rgb, bottom.rgb)",
};
static_assert(std::size(kFormulas) == kBlendModePassThrough);

}  // namespace

QString TavBlendFormulas::formulaForMode(int mode)
{
    if (mode < 0 || mode >= int(std::size(kFormulas))) return normalFormula();
    return QLatin1String(kFormulas[size_t(mode)]);
}

QString TavBlendFormulas::normalFormula()
{
    return QLatin1String(kFormulas[kBlendModeNormal]);
}

const QString& TavBlendFormulas::functionLibrary()
{
    static const QString text = TavShaderResource::text("TavBlendFunctions.glsl");
    return text;
}

QString TavBlendFormulas::shaderWithFormula(const QString& templateText, const QString& formula)
{
    QString text = templateText;
    text.replace(QStringLiteral("_BLENDING_FORMULA_"), formula);
    text.replace(QStringLiteral("_BLENDING_FUNCTIONS_"), functionLibrary());
    return text;
}
