#include "engine/kernels/TavColTranspOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredColTranspOperation = TavOperationRegistry::registerOperation<TavColTranspOperation>(QStringLiteral("TavColTranspOperation"));
}  // namespace

void TavColTranspOperation::init()
{
    initWithShaderUniforms("TavColTranspOperation.glsl",
        {{QStringLiteral("inputColor"), UniformKind::Color}});
}
