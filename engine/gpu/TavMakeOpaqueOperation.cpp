/*
 * Runs one GPU pass with an extra uniform for the backing colour: init() declares it together with
 * the shader, and setUniforms() fills it after the base class's own uniforms.
 */
#include "engine/gpu/TavMakeOpaqueOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMakeOpaqueOperationRegistered =
    TavOperationRegistry::registerOperation<TavMakeOpaqueOperation>(QStringLiteral("TavMakeOpaqueOperation"));
}  // namespace

void TavMakeOpaqueOperation::init()
{
    addUniform(QStringLiteral("inputColor"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavMakeOpaqueOperation.glsl"));
}

void TavMakeOpaqueOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
}
