/*
 * Sets up the two-input GPU pass that applies a mask layer. init() declares two uniforms by name
 * along with the shaders, and setUniforms() later fills them from the operation's parameters,
 * after the base class has set its own.
 */
#include "engine/gpu/TavLayerFinalMaskOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavLayerFinalMaskOperationRegistered =
    TavOperationRegistry::registerOperation<TavLayerFinalMaskOperation>(QStringLiteral("TavLayerFinalMaskOperation"));
}  // namespace

void TavLayerFinalMaskOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    addUniform(QStringLiteral("adjustment"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavLayerFinalMaskOperation.glsl"));
}

void TavLayerFinalMaskOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    // Passed as an integer under the name that init() declared; the parameter and the uniform
    // share that name.
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("adjustment")),
                         QStringLiteral("adjustment"));
}
