/*
 * Declares a merge's uniforms and later sends their values, both from parameterNames(), so that
 * list must not change in between.
 */
#include "engine/dabs/TavDabMergeOperation.h"

#include "engine/gpu/TavOperationParameters.h"

// Calls the subclass's pure virtuals, so it cannot run from this class's constructor.
void TavDabMergeOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    for (const QString& name : parameterNames()) addUniform(name);
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), fragmentShader(fragmentShaderFile()));
}

void TavDabMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    for (const QString& name : parameterNames()) setIntUniformFromParameter(name);
}
