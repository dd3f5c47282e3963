/*
 * Registers the plain copy operation, supplies its opacity and mask uniforms, and skips the draw
 * when the result is already known from the opacity.
 */
#include "engine/gpu/TavPassthroughOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavPassthroughOperationRegistered =
    TavOperationRegistry::registerOperation<TavPassthroughOperation>(QStringLiteral("TavPassthroughOperation"));
}  // namespace

void TavPassthroughOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    addUniform(QStringLiteral("lastMaskFix"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavPassthroughOperation.glsl"));
}

void TavPassthroughOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    autoSetUnpackInput1Uniform();
    setUniformIntForName(TavOperationParameters::boolValue(*this, QStringLiteral("lastMaskFix")) ? 1 : 0,
                         QStringLiteral("lastMaskFix"));
}

int TavPassthroughOperation::processingMode() const
{
    // Must precede the opacity shortcuts: a mask differs from the input even at opacity 1, so
    // passing the input through would be wrong.
    if (TavOperationParameters::boolValue(*this, QStringLiteral("lastMaskFix"))) return kModeGPU;
    const float opacity = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    // The comparisons are exact, so 0.999 still draws; a missing parameter reads 1 and passes the
    // input on.
    if (opacity == 1.0f) return kModePassInput1;
    if (opacity == 0.0f) return kModeClear;
    return kModeGPU;
}
