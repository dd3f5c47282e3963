/*
 * Registers a GPU pass under its class name and gives it one fragment shader; it declares no
 * uniforms and asks for the GPU on every run.
 */
#include "engine/gpu/TavClearOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavClearOperationRegistered = TavOperationRegistry::registerOperation<TavClearOperation>(QStringLiteral("TavClearOperation"));
}  // namespace

void TavClearOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavClearOperation.glsl"));
}

int TavClearOperation::processingMode() const
{
    return kModeGPU;
}
