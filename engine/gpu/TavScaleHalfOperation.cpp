/*
 * Registers the operation, declares its uniforms together with the fragment shader, and later
 * fills those uniforms from the operation's parameters. The names are shared constants because one
 * string serves as uniform name and as parameter key, so a rename must reach the shader and the
 * callers as well.
 */
#include "engine/gpu/TavScaleHalfOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavScaleHalfOperationRegistered =
    TavOperationRegistry::registerOperation<TavScaleHalfOperation>(QStringLiteral("TavScaleHalfOperation"));

const QString kTextureSize = QStringLiteral("textureSize");
const QString kDestWidth = QStringLiteral("destWidth");
const QString kDestHeight = QStringLiteral("destHeight");
}  // namespace

void TavScaleHalfOperation::init()
{
    addUniform(kTextureSize);
    addUniform(QStringLiteral("unpackInput1"));
    addUniform(kDestWidth);
    addUniform(kDestHeight);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavScaleHalfOperation.glsl"));
}

void TavScaleHalfOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUnpackInput1Uniform();
    setUniformIntForName(TavOperationParameters::intValue(*this, kTextureSize), kTextureSize);
    // A destination size that was not given is sent as 0.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDestWidth, 0.0f), kDestWidth);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDestHeight, 0.0f), kDestHeight);
}
