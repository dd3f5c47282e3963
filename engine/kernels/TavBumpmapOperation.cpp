/*
 * Registers the bump map kernel and computes its relief colour from two samples and the pixel
 * itself.
 */
#include "engine/kernels/TavBumpmapOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavBumpmapOperationRegistered =
    TavOperationRegistry::registerOperation<TavBumpmapOperation>(QStringLiteral("TavBumpmapOperation"));
}  // namespace

void TavBumpmapOperation::init()
{
    initWithUniformsAndShader({"angle", "height", "amount"}, "TavBumpmapOperation.glsl");
}

void TavBumpmapOperation::setUniforms()
{
    // Names TavStylizeOperation directly, so an override in between is not run.
    TavStylizeOperation::setUniforms();
    setReliefUniforms();
}

void TavBumpmapOperation::relief(const float a[3], const float b[3], const float pixel[4], float out[3]) const
{
    const auto luma = [](const float c[3]) { return c[0] * 0.299f + c[1] * 0.587f + c[2] * 0.114f; };
    // Lumas of 0.6 and 0.5 with amount 2 add 0.2 to each channel.
    const float d = (luma(a) - luma(b)) * m_amount;
    for (int c = 0; c < 3; ++c) out[c] = pixel[c] + d;
}
