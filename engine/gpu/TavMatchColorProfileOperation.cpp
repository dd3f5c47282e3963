/*
 * Registers the operation and installs its fragment shader; uniforms and processing mode are left
 * to what TavOperation2 does by default.
 */
#include "engine/gpu/TavMatchColorProfileOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMatchColorProfileOperationRegistered = TavOperationRegistry::registerOperation<TavMatchColorProfileOperation>(
    QStringLiteral("TavMatchColorProfileOperation"));
}  // namespace

void TavMatchColorProfileOperation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavMatchColorProfileOperation.glsl"));
}
