#include "engine/gpu/TavMaskOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMaskOperationRegistered = TavOperationRegistry::registerOperation<TavMaskOperation>(QStringLiteral("TavMaskOperation"));
}  // namespace

void TavMaskOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    const QString shader = TavShaderResource::text("TavMaskOperation.glsl");
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), swapsInputs() ? QStringLiteral("#define MASK_SWAPPED\n") + shader : shader);
}

void TavMaskOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}
