/*
 * Sets up the dissolve shader and refreshes its uniforms from the operation's parameters and from
 * the storage of input 2. init() registers the uniform names and installs the program;
 * setUniforms() runs the base class first and then fills in the values by those same names, so a
 * name changed in one place must change in the other and in the shader.
 */
#include "engine/gpu/TavBlendDissolveOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavBlendDissolveOperationRegistered =
    TavOperationRegistry::registerOperation<TavBlendDissolveOperation>(QStringLiteral("TavBlendDissolveOperation"));
}  // namespace

void TavBlendDissolveOperation::init()
{
    for (const char* name : {"unpackInput2", "inputAlpha", "lockAlpha", "dissolveSeed", "ditherSeed", "ditherStrength"})
        addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavBlendDissolveOperation.glsl"));
}

void TavBlendDissolveOperation::setUniforms()
{
    TavOperation2::setUniforms();
    // Programs are shared between operations: an opacity left unset would be another's.
    setUniformFloatForName(TavOperationParameters::automaticInputAlpha(*this).value_or(1.0f),
                           QStringLiteral("inputAlpha"));
    // Written as 0 too, also when input 2 has no storage, so a 1 left by a half-packed input does
    // not linger.
    setUniformIntForName(inputStorage2() && inputStorage2()->halfPacked() ? 1 : 0, QStringLiteral("unpackInput2"));
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("lockAlpha")),
                         QStringLiteral("lockAlpha"));
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QStringLiteral("dissolveSeed"), 0.7f),
                           QStringLiteral("dissolveSeed"));
    autoSetDitherUniforms();
}
