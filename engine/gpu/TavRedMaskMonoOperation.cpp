#include "engine/gpu/TavRedMaskMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavRedMaskMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavRedMaskMonoOperation>(QStringLiteral("TavRedMaskMonoOperation"));
}  // namespace

void TavRedMaskMonoOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavRedMaskMonoOperation.glsl"));
}

int TavRedMaskMonoOperation::processingMode() const
{
    return inputStorage1() && inputStorage2() ? kModeGPU : kModeClear;
}
