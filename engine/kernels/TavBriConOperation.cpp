/*
 * Registers the kernel and gives the formula from which the base class makes its tables, one value
 * of one channel at a time, with alpha passed through unchanged.
 */
#include "engine/kernels/TavBriConOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredBriConOperation = TavOperationRegistry::registerOperation<TavBriConOperation>(QStringLiteral("TavBriConOperation"));
}  // namespace

void TavBriConOperation::init()
{
    initWithShaderUniforms("TavBriConOperation.glsl",
        {{QStringLiteral("brightness")}, {QStringLiteral("contrast")}, {QStringLiteral("linear"), UniformKind::Flag}});
}

float TavBriConOperation::channelValue(int channel, float value) const
{
    if (channel == 3) return value;
    // The uniforms: brightness, contrast, the linear switch.
    const float brightness = parameter(0), contrast = parameter(1);
    // Brightness is added after the clamp, so this result can leave 0 … 1.
    if (parameter(2) != 0.0f) return std::clamp((value - 0.5f) * (contrast + 1.0f) + 0.5f, 0.0f, 1.0f) + brightness;
    // The curves are defined on [0, 1] only.
    const float c = std::clamp(value, 0.0f, 1.0f);
    const float curved = brightness < 0.0f ? std::asin(c) / (3.1415926f / 2.0f)
                                           : 1.0f - std::pow(std::max(1.0f - std::sin(c * 3.1415926f / 2.0f), 0.0f), 1.7f);
    // Negative brightness reaches the full curve at -0.5 and extrapolates beyond it: at -1 the
    // weight is 2, so 0.5 gives -0.5 + 0.667 = 0.167.
    const float weight = brightness < 0.0f ? -2.0f * brightness : brightness;
    const float lit = std::clamp(c * (1.0f - weight) + curved * weight, 0.0f, 1.0f);
    const float k = contrast >= 0.0f ? contrast / 2.0f : contrast / 4.0f;
    // The sine is zero at 0, 0.5 and 1, so contrast leaves those three values in place.
    return std::clamp(lit - k * 0.2f * std::sin(2.0f * 3.14159f * lit), 0.0f, 1.0f);
}
