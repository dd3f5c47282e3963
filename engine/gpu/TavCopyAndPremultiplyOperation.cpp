/*
 * Registers a GPU pass whose multiplication happens wholly in its fragment shader. It takes no
 * uniforms of its own, and its mode does not depend on the input.
 */
#include "engine/gpu/TavCopyAndPremultiplyOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavCopyAndPremultiplyOperationRegistered = TavOperationRegistry::registerOperation<TavCopyAndPremultiplyOperation>(
    QStringLiteral("TavCopyAndPremultiplyOperation"));
}  // namespace

void TavCopyAndPremultiplyOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavCopyAndPremultiplyOperation.glsl"));
}

int TavCopyAndPremultiplyOperation::processingMode() const
{
    return kModeGPU;
}
