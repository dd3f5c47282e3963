#include "engine/kernels/TavTemperatureTintOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredTemperatureTintOperation = TavOperationRegistry::registerOperation<TavTemperatureTintOperation>(QStringLiteral("TavTemperatureTintOperation"));
}  // namespace

void TavTemperatureTintOperation::init()
{
    initWithShaderUniforms("TavTemperatureTintOperation.glsl",
        {{QStringLiteral("temperature")}, {QStringLiteral("tint")}, {QStringLiteral("preserveLuminosity"), UniformKind::Flag}});
}
