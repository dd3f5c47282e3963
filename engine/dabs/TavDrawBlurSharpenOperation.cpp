/*
 * Runs a two-input filter pass: init declares its uniforms and program, and setUniforms loads the
 * values on top of the base operation's own.
 */
#include "engine/dabs/TavDrawBlurSharpenOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDrawBlurSharpenOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawBlurSharpenOperation>(QStringLiteral("TavDrawBlurSharpenOperation"));

// Names both the uniform and the parameter it is read from; init repeats the spelling, so change
// both together.
const QString kBlurOrSharpen = QStringLiteral("blurOrSharpen");
}  // namespace

void TavDrawBlurSharpenOperation::init()
{
    for (const char* name : {"blurOrSharpen", "textureWidth", "textureHeight"}) addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                fragmentShader("TavDrawBlurSharpenOperation.glsl"));
}

void TavDrawBlurSharpenOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetInputAlphaUniform();
    autoSetTextureSize();
    setIntUniformFromParameter(kBlurOrSharpen);
}
