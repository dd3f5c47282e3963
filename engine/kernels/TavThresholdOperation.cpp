#include "engine/kernels/TavThresholdOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredThresholdOperation = TavOperationRegistry::registerOperation<TavThresholdOperation>(QStringLiteral("TavThresholdOperation"));
}  // namespace

void TavThresholdOperation::init()
{
    initWithShaderUniforms("TavThresholdOperation.glsl",
        {{QStringLiteral("level"), UniformKind::Int}, {QStringLiteral("alphaLevel"), UniformKind::Int}});
}
