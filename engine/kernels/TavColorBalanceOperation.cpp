/*
 * Shifts each channel through three steps in turn, shadows, midtones and highlights, each working
 * on the result of the one before. channelValue finds its shifts by position, so it depends on the
 * order in which init lists the uniforms.
 */
#include "engine/kernels/TavColorBalanceOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredColorBalanceOperation =
    TavOperationRegistry::registerOperation<TavColorBalanceOperation>(QStringLiteral("TavColorBalanceOperation"));
}  // namespace

void TavColorBalanceOperation::init()
{
    // Prefix by prefix this gives indices 0 to 8, three per tone; the green midtone shift is 1 * 3
    // + 1 = 4.
    std::vector<ColorUniform> uniforms =
        floatUniforms(prefixedNames({"sha", "mid", "hig"}, {"CyanRed", "MagentaGreen", "YellowBlue"}));
    // Must stay tenth, since preservesLuminosity reads index 9.
    uniforms.push_back({QStringLiteral("preserveLuminosity"), UniformKind::Flag});
    initWithShaderUniforms("TavColorBalanceOperation.glsl", std::move(uniforms));
}

float TavColorBalanceOperation::channelValue(int channel, float value) const
{
    // Alpha passes through unchanged.
    if (channel == 3) return value;
    // The uniforms: the three shifts of the shadows, of the midtones and of the highlights, each
    // red, green, blue; then the luminosity switch.
    const auto shift = [this, channel](int range) { return parameter(size_t(range * 3 + channel)); };
    const float c = std::clamp(value, 0.0f, 1.0f);
    float v = std::clamp(c + 0.25f * shift(0) * sinusLowLinear(1.0f - std::pow(1.0f - c, 1.5f)), 0.0f, 1.0f);
    // The sine peaks at the middle: 0.5 with a full shift of 1 becomes 0.75, while 0 and 1 hardly
    // move.
    v = std::clamp(v + 0.25f * shift(1) * std::sin(3.14159f * v), 0.0f, 1.0f);
    return std::clamp(v + 0.25f * shift(2) * sinusLowLinear(std::pow(v, 1.5f)), 0.0f, 1.0f);
}
