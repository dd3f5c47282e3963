#include "engine/kernels/TavVibranceOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredVibranceOperation = TavOperationRegistry::registerOperation<TavVibranceOperation>(QStringLiteral("TavVibranceOperation"));
}  // namespace

void TavVibranceOperation::init()
{
    initWithShaderUniforms("TavVibranceOperation.glsl",
        {{QStringLiteral("vibrance")}});
}
