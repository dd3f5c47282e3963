#include "engine/kernels/TavPosterizeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredPosterizeOperation = TavOperationRegistry::registerOperation<TavPosterizeOperation>(QStringLiteral("TavPosterizeOperation"));
}  // namespace

void TavPosterizeOperation::init()
{
    initWithShaderUniforms("TavPosterizeOperation.glsl",
        {{QStringLiteral("levels"), UniformKind::Int}, {QStringLiteral("alphaLevels"), UniformKind::Int}});
}
