#include "engine/kernels/TavExposureGammaOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredExposureGammaOperation = TavOperationRegistry::registerOperation<TavExposureGammaOperation>(QStringLiteral("TavExposureGammaOperation"));
}  // namespace

void TavExposureGammaOperation::init()
{
    initWithShaderUniforms("TavExposureGammaOperation.glsl",
        {{QStringLiteral("exposure")},
         {QStringLiteral("gamma"), UniformKind::Float, 1.0f},
         {QStringLiteral("multiply"), UniformKind::Float, 1.0f},
         {QStringLiteral("divide"), UniformKind::Float, 1.0f}});
}

float TavExposureGammaOperation::channelValue(int channel, float value) const
{
    if (channel == 3) return value;
    // The uniforms: exposure, gamma, multiply, divide. Divisors below a hundredth are outside
    // every stored range; they must not divide by 0.
    const float gammaPower = std::pow(std::max(value, 0.0f), 1.0f / std::max(parameter(1), 0.01f));
    return gammaPower * std::exp2(parameter(0)) * parameter(2) / std::max(parameter(3), 0.01f);
}
