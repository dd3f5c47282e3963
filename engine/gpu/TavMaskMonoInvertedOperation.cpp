#include "engine/gpu/TavMaskMonoInvertedOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavMaskMonoInvertedOperationRegistered = TavOperationRegistry::registerOperation<TavMaskMonoInvertedOperation>(
    QStringLiteral("TavMaskMonoInvertedOperation"));
}  // namespace

void TavMaskMonoInvertedOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavMaskMonoInvertedOperation.glsl"));
}

int TavMaskMonoInvertedOperation::processingMode() const
{
    const StorageRef& content = inputStorage1();
    const StorageRef& mask = inputStorage2();
    if (!content) return kModeClear;
    // No mask, or one known to be all 0, hides nothing.
    if (!mask || content->isEmpty() || mask->isEmpty()) return kModePassInput1;
    return kModeGPU;
}
