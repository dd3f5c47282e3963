/*
 * Registers a pass that blends two inputs in one shader. No uniforms are added and the mode is not
 * overridden, so TavOperation2 decides when it runs.
 */
#include "engine/gpu/TavEffectFinalBlendOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavEffectFinalBlendOperationRegistered = TavOperationRegistry::registerOperation<TavEffectFinalBlendOperation>(
    QStringLiteral("TavEffectFinalBlendOperation"));
}  // namespace

void TavEffectFinalBlendOperation::init()
{
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavEffectFinalBlendOperation.glsl"));
}
