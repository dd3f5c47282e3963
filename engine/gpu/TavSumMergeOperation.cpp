/*
 * Registers the merge, builds its program from the two-input vertex shader and its own fragment
 * shader, and sets the opacity after the base class has set its uniforms. The processing mode is
 * left to the base class.
 */
#include "engine/gpu/TavSumMergeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavSumMergeOperationRegistered =
    TavOperationRegistry::registerOperation<TavSumMergeOperation>(QStringLiteral("TavSumMergeOperation"));
}  // namespace

void TavSumMergeOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavSumMergeOperation.glsl"));
}

void TavSumMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}
