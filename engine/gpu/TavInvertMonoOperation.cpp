/*
 * Registers the operation under its class name and runs it as one GPU pass; processingMode()
 * answers GPU even when input 1 is empty.
 */
#include "engine/gpu/TavInvertMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavInvertMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavInvertMonoOperation>(QStringLiteral("TavInvertMonoOperation"));
}  // namespace

void TavInvertMonoOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavInvertMonoOperation.glsl"));
}

int TavInvertMonoOperation::processingMode() const
{
    return kModeGPU;
}
