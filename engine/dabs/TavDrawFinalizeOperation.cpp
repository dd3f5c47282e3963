/*
 * Prepares the pass that turns accumulated dab content into final pixels; the uniform work sits in
 * two helpers, one declaring and one filling, that the dual-brush pass calls too.
 */
#include "engine/dabs/TavDrawFinalizeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDrawFinalizeOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawFinalizeOperation>(QStringLiteral("TavDrawFinalizeOperation"));

const QString kWet = QStringLiteral("wet");
const QString kApplyInputColor = QStringLiteral("applyInputColor");
}  // namespace

void TavDrawFinalizeOperation::init()
{
    addFinalizeUniforms();
    setGPUProgramWithFragmentShader(fragmentShader("TavDrawFinalizeOperation.glsl"));
}

void TavDrawFinalizeOperation::addFinalizeUniforms()
{
    for (const QString& name : {kWet, kApplyInputColor}) addUniform(name);
    addStrokePatternUniforms();
}

void TavDrawFinalizeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setFinalizeUniforms();
    // Kept out of setFinalizeUniforms, so that the dual-brush pass, which shares that helper,
    // stays undithered.
    autoSetDitherUniforms();
}

void TavDrawFinalizeOperation::setFinalizeUniforms()
{
    // The parameter is read as a boolean, so the shader sees exactly 1 or 0.
    setUniformIntForName(TavOperationParameters::boolValue(*this, kWet) ? 1 : 0, kWet);
    setIntUniformFromParameter(kApplyInputColor);
    autoSetUniformColorForInputColor();
    autoSetUnpackInput1Uniform();
    autoSetTileDetails();
    setStrokePatternUniforms();
}
