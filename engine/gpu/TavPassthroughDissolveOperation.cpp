/*
 * Registers the dissolve operation under its class name and feeds its fragment shader one uniform,
 * the opacity. The same parameter decides whether the pass draws at all.
 */
#include "engine/gpu/TavPassthroughDissolveOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavPassthroughDissolveOperationRegistered = TavOperationRegistry::registerOperation<TavPassthroughDissolveOperation>(
    QStringLiteral("TavPassthroughDissolveOperation"));
}  // namespace

void TavPassthroughDissolveOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavPassthroughDissolveOperation.glsl"));
}

void TavPassthroughDissolveOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}

int TavPassthroughDissolveOperation::processingMode() const
{
    // Zero opacity hides every pixel, so a clear is enough. Full opacity still needs the shader,
    // since partly transparent pixels are dissolved by their own alpha.
    return TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f) == 0.0f ? kModeClear
                                                                                                 : kModeGPU;
}
