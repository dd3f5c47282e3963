/*
 * Registers a two-input pass that tints a mask with "inputColor". It uses the two-input vertex
 * shader although only the mask counts, and init and setUniforms have to agree on the uniform's
 * name.
 */
#include "engine/gpu/TavEffectOuterFinalizeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavEffectOuterFinalizeOperationRegistered = TavOperationRegistry::registerOperation<TavEffectOuterFinalizeOperation>(
    QStringLiteral("TavEffectOuterFinalizeOperation"));
}  // namespace

void TavEffectOuterFinalizeOperation::init()
{
    addUniform(QStringLiteral("inputColor"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), TavShaderResource::text("TavEffectOuterFinalizeOperation.glsl"));
}

void TavEffectOuterFinalizeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
}
