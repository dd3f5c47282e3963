/*
 * Registers a pass that draws input 1 with the base class's passthrough shader, so it loads no
 * shader resource.
 */
#include "engine/gpu/TavCopyOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavCopyOperationRegistered = TavOperationRegistry::registerOperation<TavCopyOperation>(QStringLiteral("TavCopyOperation"));
}  // namespace

void TavCopyOperation::init()
{
    setGPUProgramWithFragmentShader(passthroughFragmentShader());
}

int TavCopyOperation::processingMode() const
{
    return kModeGPU;
}
