/*
 * Assembles the painting program from a shared template and one mode's formula, and feeds its
 * uniforms from the operation's parameters. A mode class passes its formula in from init();
 * setUniforms() then writes the opacity and the switches on each call, whether or not a parameter
 * was given.
 */
#include "engine/gpu/TavBlendOperation.h"

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

void TavBlendOperation::setGPUProgramWithBlendingFormula(const QString& formula)
{
    for (const char* name :
         {"unpackInput2", "inputAlpha", "lockAlpha", "ditherSeed", "ditherStrength", "clearBehind", "hardEdges"})
        addUniform(QLatin1String(name));
    // Loaded on the first call and shared by all modes; shaderWithFormula fills in a copy, so the
    // markers stay in place for the next formula.
    static const QString paintingTemplate = TavShaderResource::text("TavBlendOperation.glsl");
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavBlendFormulas::shaderWithFormula(paintingTemplate, formula));
}

void TavBlendOperation::setUniforms()
{
    TavOperation2::setUniforms();
    // Programs are shared between operations: an opacity left unset would be another's.
    setUniformFloatForName(TavOperationParameters::automaticInputAlpha(*this).value_or(1.0f),
                           QStringLiteral("inputAlpha"));
    autoSetDitherUniforms();
    // Without an input 2 the flag is written as 0 rather than left as it was.
    setUniformIntForName(inputStorage2() && inputStorage2()->halfPacked() ? 1 : 0, QStringLiteral("unpackInput2"));
    for (const char* name : {"lockAlpha", "clearBehind"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    setUniformIntForName(TavOperationParameters::boolValue(*this, QStringLiteral("hardEdges")) ? 1 : 0,
                         QStringLiteral("hardEdges"));
}
