/*
 * Registers the operation under its class name and runs it as one GPU pass: init() installs the
 * fragment shader, and processingMode() answers GPU without looking at the inputs.
 */
#include "engine/gpu/TavHardEdgeMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavHardEdgeMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavHardEdgeMonoOperation>(QStringLiteral("TavHardEdgeMonoOperation"));
}  // namespace

void TavHardEdgeMonoOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavHardEdgeMonoOperation.glsl"));
}

int TavHardEdgeMonoOperation::processingMode() const
{
    return kModeGPU;
}
