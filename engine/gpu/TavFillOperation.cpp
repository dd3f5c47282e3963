/*
 * Registers a fill that writes an ordinary, unpacked output. init declares the colour and opacity
 * uniforms and setUniforms fills them for the shader, the same pairing as in
 * TavFillAndPackOperation.
 */
#include "engine/gpu/TavFillOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavFillOperationRegistered = TavOperationRegistry::registerOperation<TavFillOperation>(QStringLiteral("TavFillOperation"));
}  // namespace

void TavFillOperation::init()
{
    addUniform(QStringLiteral("inputColor"));
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavFillOperation.glsl"));
}

void TavFillOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
    autoSetInputAlphaUniform();
}
