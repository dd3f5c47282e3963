/*
 * Scales red, green and blue by two sliders, one channel value at a time. The sliders are read by
 * their place in init, and the third uniform there is the switch that preservesLuminosity reads.
 */
#include "engine/kernels/TavTemperatureTintOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool registeredTemperatureTintOperation = TavOperationRegistry::registerOperation<TavTemperatureTintOperation>(QStringLiteral("TavTemperatureTintOperation"));
}  // namespace

void TavTemperatureTintOperation::init()
{
    initWithShaderUniforms("TavTemperatureTintOperation.glsl",
        {{QStringLiteral("temperature")}, {QStringLiteral("tint")}, {QStringLiteral("preserveLuminosity"), UniformKind::Flag}});
}

float TavTemperatureTintOperation::channelValue(int channel, float value) const
{
    // The uniforms: temperature, tint, the luminosity switch. Temperature raises red and lowers
    // blue, tint raises green and lowers the others.
    const float temperature = parameter(0), tint = parameter(1);
    switch (channel) {
    // Red is limited after each factor. With value 0.9 and both sliders at 1, 1.17 is cut to 1 and
    // becomes 0.7; without the inner limit it would be 0.819.
    case 0: return std::min(1.0f, std::min(1.0f, value * (1.0f + 0.3f * temperature)) * (1.0f - 0.3f * tint));
    case 1: return std::min(1.0f, value * (1.0f + 0.3f * tint));
    case 2: return std::min(1.0f, std::min(1.0f, value * (1.0f - 0.3f * temperature)) * (1.0f - 0.3f * tint));
    default: return value;
    }
}
