#include "engine/kernels/TavInvertOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavInvertOperationRegistered = TavOperationRegistry::registerOperation<TavInvertOperation>(QStringLiteral("TavInvertOperation"));
}  // namespace

void TavInvertOperation::init() { setGPUProgramWithFragmentShader(TavShaderResource::text("TavInvertOperation.glsl")); }
