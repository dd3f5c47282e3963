#include "engine/kernels/TavBriConOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredBriConOperation = TavOperationRegistry::registerOperation<TavBriConOperation>(QStringLiteral("TavBriConOperation"));
}  // namespace

void TavBriConOperation::init()
{
    initWithShaderUniforms("TavBriConOperation.glsl",
        {{QStringLiteral("brightness")}, {QStringLiteral("contrast")}, {QStringLiteral("linear"), UniformKind::Flag}});
}
