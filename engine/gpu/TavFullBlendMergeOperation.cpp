/*
 * Merges two inputs with an opacity and a "resultMode", which acts twice: processingMode uses it
 * to skip the shader, and setUniforms sends it to the shader for the runs that remain.
 */
#include "engine/gpu/TavFullBlendMergeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavFullBlendMergeOperationRegistered =
    TavOperationRegistry::registerOperation<TavFullBlendMergeOperation>(QStringLiteral("TavFullBlendMergeOperation"));
}  // namespace

void TavFullBlendMergeOperation::init()
{
    for (const char* name : {"inputAlpha", "resultMode"}) addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavFullBlendMergeOperation.glsl"));
}

int TavFullBlendMergeOperation::processingMode() const
{
    // Input 2 is the whole result here, so no pass is drawn and "inputAlpha" has no effect. Other
    // values leave the choice to the base class.
    if (TavOperationParameters::intValue(*this, QStringLiteral("resultMode")) == 3) return kModePassInput2;
    return TavOperation2::processingMode();
}

void TavFullBlendMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    // The shader sees the value unchanged, but never 3 through this mode choice, as that one is
    // passed through above.
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("resultMode")),
                         QStringLiteral("resultMode"));
}
