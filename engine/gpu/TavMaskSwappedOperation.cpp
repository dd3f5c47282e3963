#include "engine/gpu/TavMaskSwappedOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMaskSwappedOperationRegistered =
    TavOperationRegistry::registerOperation<TavMaskSwappedOperation>(QStringLiteral("TavMaskSwappedOperation"));
}  // namespace

void TavMaskSwappedOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavMaskSwappedOperation.glsl"));
}

void TavMaskSwappedOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}
