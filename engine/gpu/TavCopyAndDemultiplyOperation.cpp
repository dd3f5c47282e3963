/*
 * Registers a GPU pass that leaves all its arithmetic to one fragment shader. It adds no uniforms
 * and asks for the GPU whatever input 1 holds.
 */
#include "engine/gpu/TavCopyAndDemultiplyOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavCopyAndDemultiplyOperationRegistered = TavOperationRegistry::registerOperation<TavCopyAndDemultiplyOperation>(
    QStringLiteral("TavCopyAndDemultiplyOperation"));
}  // namespace

void TavCopyAndDemultiplyOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavCopyAndDemultiplyOperation.glsl"));
}

int TavCopyAndDemultiplyOperation::processingMode() const
{
    return kModeGPU;
}
