#include "engine/gpu/TavMaskInvertedOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMaskInvertedOperationRegistered =
    TavOperationRegistry::registerOperation<TavMaskInvertedOperation>(QStringLiteral("TavMaskInvertedOperation"));
}  // namespace

void TavMaskInvertedOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavMaskInvertedOperation.glsl"));
}

void TavMaskInvertedOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}
