#include "engine/kernels/TavShadowsHighlightsOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredShadowsHighlightsOperation = TavOperationRegistry::registerOperation<TavShadowsHighlightsOperation>(QStringLiteral("TavShadowsHighlightsOperation"));
}  // namespace

void TavShadowsHighlightsOperation::init()
{
    initWithShaderUniforms("TavShadowsHighlightsOperation.glsl",
        {{QStringLiteral("shadows")}, {QStringLiteral("highlights")}});
}

float TavShadowsHighlightsOperation::channelValue(int channel, float value) const
{
    if (channel == 3) return value;
    // The shader's curve: rises from 0 at w = 0 to 1 at w = 1/3 and falls back to 0 at w = 1.
    const auto sinusLowLinear = [](float w) {
        const float s = std::sin(1.5f * 3.14159f * w);
        return 0.75f * w < 0.25f ? s : 0.5f + 0.5f * s;
    };
    // The uniforms: shadows, highlights.
    const float inverse = 1.0f - value;
    const float lifted = std::clamp(value + 0.15f * parameter(0) * sinusLowLinear(1.0f - inverse * inverse), 0.0f, 1.0f);
    return std::clamp(lifted + 0.15f * parameter(1) * sinusLowLinear(lifted * lifted), 0.0f, 1.0f);
}
