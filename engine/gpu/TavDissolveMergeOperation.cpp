/*
 * Registers a two-input pass with "inputAlpha" as its one added uniform. The two-input vertex
 * shader supplies the coordinates for both pictures, and the mode is left to TavOperation2 since
 * it is not overridden.
 */
#include "engine/gpu/TavDissolveMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavDissolveMergeOperationRegistered =
    TavOperationRegistry::registerOperation<TavDissolveMergeOperation>(QStringLiteral("TavDissolveMergeOperation"));
}  // namespace

void TavDissolveMergeOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavDissolveMergeOperation.glsl"));
}

void TavDissolveMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetInputAlphaUniform();
}
