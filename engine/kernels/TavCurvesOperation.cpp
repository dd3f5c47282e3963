#include "engine/kernels/TavCurvesOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredCurvesOperation = TavOperationRegistry::registerOperation<TavCurvesOperation>(QStringLiteral("TavCurvesOperation"));
}  // namespace

void TavCurvesOperation::init()
{
    initWithShaderUniforms("TavCurvesOperation.glsl", {{QStringLiteral("processAlpha"), UniformKind::Flag}});
}
