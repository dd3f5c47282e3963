/*
 * Registers the diffuse kernel and sends its whole-number amount to the shader, with a reach that
 * follows from the same parameter.
 */
#include "engine/kernels/TavDiffuseOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDiffuseOperationRegistered =
    TavOperationRegistry::registerOperation<TavDiffuseOperation>(QStringLiteral("TavDiffuseOperation"));

const QString kDiffuseAmount = QStringLiteral("amount");
}  // namespace

void TavDiffuseOperation::init()
{
    initWithUniformsAndShader({"amount"}, "TavDiffuseOperation.glsl");
}

double TavDiffuseOperation::reach() const
{
    // One more than the amount, so 4 gives 5 and 0 still gives 1.
    return intParameter(kDiffuseAmount) + 1;
}

void TavDiffuseOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformIntForName(intParameter(kDiffuseAmount), kDiffuseAmount);
}
