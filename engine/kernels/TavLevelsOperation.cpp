/*
 * Maps one channel value at a time: a colour value goes through its own channel's levels and then
 * the master levels, an alpha value through its own levels or none. init fixes the order of the
 * uniforms and channelValue reads them back by index alone, so neither can change its order
 * without the other.
 */
#include "engine/kernels/TavLevelsOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredLevelsOperation = TavOperationRegistry::registerOperation<TavLevelsOperation>(QStringLiteral("TavLevelsOperation"));

// The shader's power by 1 / gamma, finite for any gamma.
float levelsGammaPower(float value, float gamma) { return std::pow(std::max(value, 0.0f), 1.0f / std::max(gamma, 0.01f)); }

float mixed(float from, float to, float t) { return from * (1.0f - t) + to * t; }
}  // namespace

void TavLevelsOperation::init()
{
    std::vector<ColorUniform> uniforms = {{QStringLiteral("processAlpha"), UniformKind::Flag}};
    const auto addLevels = [&uniforms](const QString& min, const QString& max, const QString& gamma, const QString& outMin,
                                       const QString& outMax) {
        uniforms.insert(uniforms.end(), {{min}, {max}, {gamma, UniformKind::Float, 1.0f}, {outMin}, {outMax}});
    };
    addLevels(QStringLiteral("blackLevel"), QStringLiteral("whiteLevel"), QStringLiteral("gamma"),
              QStringLiteral("outputBlackLevel"), QStringLiteral("outputWhiteLevel"));
    // This order makes channel c group c + 1, after the master's group 0. Green is group 2, so its
    // values start at index 1 + 2 × 5 = 11 and its gamma is at 13.
    for (const QString& channel : {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("A")})
        addLevels(QStringLiteral("min%1Level").arg(channel), QStringLiteral("max%1Level").arg(channel),
                  QStringLiteral("gamma%1").arg(channel), QStringLiteral("outputMin%1Level").arg(channel),
                  QStringLiteral("outputMax%1Level").arg(channel));
    initWithShaderUniforms("TavLevelsOperation.glsl", std::move(uniforms));
}

float TavLevelsOperation::channelValue(int channel, float value) const
{
    // The uniforms list the alpha switch, then five values for each of the master, red, green,
    // blue and alpha: input low and high, gamma, output low and high.
    struct Levels {
        float low, high, gamma, outputLow, outputHigh;
    };
    const auto levelsOf = [this](size_t group) {
        const size_t first = 1 + group * 5;
        return Levels{parameter(first), parameter(first + 1), parameter(first + 2), parameter(first + 3), parameter(first + 4)};
    };
    // One channel's levels; equal input levels make the channel that level itself.
    const auto channelLevels = [](float v, const Levels& levels, bool power) {
        // Must come before the division below, whose divisor would be 0.
        if (levels.low == levels.high) return levels.high;
        if (v == levels.high) return levels.outputHigh;
        // Low may lie above high, which reverses the ramp: with low 0.8 and high 0.2, the value
        // 0.35 gives −0.45 / −0.6 = 0.75.
        float p = std::clamp((v - levels.low) / (levels.high - levels.low), 0.0f, 1.0f);
        if (power) p = levelsGammaPower(p, levels.gamma);
        return mixed(levels.outputLow, levels.outputHigh, p);
    };
    const Levels own = levelsOf(size_t(channel) + 1);
    const bool processAlpha = parameter(0) != 0.0f;
    // Alpha 0 stays 0 even when the output low is above 0, so empty pixels remain empty. Alpha
    // never reaches the master levels.
    if (channel == 3) return processAlpha && value > 0.0f ? channelLevels(value, own, own.gamma != 1.0f) : value;
    const float v = channelLevels(value, own, true);
    const Levels master = levelsOf(0);
    if (master.high == master.low) return master.high;
    const float level = std::clamp((v - master.low) / (master.high - master.low), 0.0f, 1.0f);
    // The master gamma applies after the channel's own, on the already remapped value.
    return mixed(master.outputLow, master.outputHigh, levelsGammaPower(level, master.gamma));
}
