/*
 * Registers a fill whose output is half-packed, as packOutput in the class requests. Colour and
 * opacity are separate uniforms, declared in init and filled in setUniforms, and the shader has to
 * write the packed layout.
 */
#include "engine/gpu/TavFillAndPackOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavFillAndPackOperationRegistered =
    TavOperationRegistry::registerOperation<TavFillAndPackOperation>(QStringLiteral("TavFillAndPackOperation"));
}  // namespace

void TavFillAndPackOperation::init()
{
    addUniform(QStringLiteral("inputColor"));
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavFillAndPackOperation.glsl"));
}

void TavFillAndPackOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
    autoSetInputAlphaUniform();
}
