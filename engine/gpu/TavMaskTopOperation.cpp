#include "engine/gpu/TavMaskTopOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMaskTopOperationRegistered =
    TavOperationRegistry::registerOperation<TavMaskTopOperation>(QStringLiteral("TavMaskTopOperation"));
}  // namespace

void TavMaskTopOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavMaskTopOperation.glsl"));
}
