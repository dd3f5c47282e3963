/*
 * Registers a pass that writes a half-packed output through one fragment shader. The packing
 * itself is asked for by packOutput in the class, so the shader and that override have to agree.
 */
#include "engine/gpu/TavCopyPackOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavCopyPackOperationRegistered =
    TavOperationRegistry::registerOperation<TavCopyPackOperation>(QStringLiteral("TavCopyPackOperation"));
}  // namespace

void TavCopyPackOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavCopyPackOperation.glsl"));
}

void TavCopyPackOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    // Input 1 may be packed as well as the output, so the shader has to be told how to read it.
    autoSetUnpackInput1Uniform();
}
