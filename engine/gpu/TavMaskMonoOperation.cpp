#include "engine/gpu/TavMaskMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavMaskMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavMaskMonoOperation>(QStringLiteral("TavMaskMonoOperation"));
}  // namespace

void TavMaskMonoOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavMaskMonoOperation.glsl"));
}

void TavMaskMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUnpackInput1Uniform();
}

int TavMaskMonoOperation::processingMode() const
{
    const StorageRef& content = inputStorage1();
    const StorageRef& mask = inputStorage2();
    if (content && content->halfPacked()) return kModeGPU;
    if (!content || !mask) return kModeClear;
    if (content->isEmpty()) return kModePassInput1;
    // A mask known to be all 0 hides everything.
    if (mask->isEmpty()) return kModeClear;
    return kModeGPU;
}
