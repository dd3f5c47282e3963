#include "engine/kernels/TavExposureGammaOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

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
