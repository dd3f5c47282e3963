/*
 * Computes a tone curve for one channel value at a time, moving the dark tones first and the
 * bright tones from that result. The parameter indices follow the order of the uniforms in init.
 */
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
    // The uniforms: shadows, highlights.
    const float inverse = 1.0f - value;
    // The curve's argument 1 - inverse² climbs fast from black: a value of 0.5 gives 0.75, while
    // the highlights' square gives 0.25.
    const float lifted = std::clamp(value + 0.15f * parameter(0) * sinusLowLinear(1.0f - inverse * inverse), 0.0f, 1.0f);
    return std::clamp(lifted + 0.15f * parameter(1) * sinusLowLinear(lifted * lifted), 0.0f, 1.0f);
}
