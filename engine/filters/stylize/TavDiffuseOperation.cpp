#include "engine/filters/stylize/TavDiffuseOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDiffuseOperationRegistered =
    TavOperationRegistry::registerOperation<TavDiffuseOperation>(QStringLiteral("TavDiffuseOperation"));
}  // namespace

void TavDiffuseOperation::init()
{
    initWithUniformsAndShader({kAmount.key}, "TavDiffuseOperation.glsl");
}

double TavDiffuseOperation::reach() const
{
    return intParameter(kAmount) + 1;
}

void TavDiffuseOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformIntForName(intParameter(kAmount), kAmount);
}
