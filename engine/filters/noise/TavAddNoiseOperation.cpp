/*
 * Declares the noise kernel's two uniforms and shader at set-up, then fills them from the
 * operation's parameters each time the uniforms are set.
 */
#include "engine/filters/noise/TavAddNoiseOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavAddNoiseOperationRegistered =
    TavOperationRegistry::registerOperation<TavAddNoiseOperation>(QStringLiteral("TavAddNoiseOperation"));

// Each row converts to its name, so the uniform declared in init and the parameter read in
// setUniforms go by one key and cannot drift apart.
const QString kNoiseAmount = TavAddNoiseOperation::kAmount;
const QString kNoiseColor = TavAddNoiseOperation::kColor;
}  // namespace

void TavAddNoiseOperation::init()
{
    addTextureUniforms();
    addUniform(kNoiseAmount);
    addUniform(kNoiseColor);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavAddNoiseOperation.glsl"));
}

void TavAddNoiseOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kNoiseAmount, 0.0f), kNoiseAmount);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kNoiseColor) ? 1 : 0, kNoiseColor);
}
