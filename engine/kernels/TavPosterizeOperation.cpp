#include "engine/kernels/TavPosterizeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredPosterizeOperation = TavOperationRegistry::registerOperation<TavPosterizeOperation>(QStringLiteral("TavPosterizeOperation"));

// The value rounded to that many levels, in the shader's single precision.
float posterized(float value, int levels)
{
    const float steps = float(std::max(levels, 2)) - 1.0f;
    return std::floor(value * steps + 0.5f) / steps;
}
}  // namespace

void TavPosterizeOperation::init()
{
    initWithShaderUniforms("TavPosterizeOperation.glsl",
        {{QStringLiteral("levels"), UniformKind::Int}, {QStringLiteral("alphaLevels"), UniformKind::Int}});
}

float TavPosterizeOperation::channelValue(int channel, float value) const
{
    // The uniforms: levels, then alpha levels.
    if (channel < 3) return posterized(value, int(parameter(0)));
    const int alphaLevels = int(parameter(1));
    return alphaLevels > 0 ? posterized(value, alphaLevels) : value;
}
