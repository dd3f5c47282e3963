/*
 * Registers a GPU pass built from one fragment shader, with no uniforms added here. The mode is
 * fixed, so neither input 1 nor the parameters can turn the pass off.
 */
#include "engine/gpu/TavConvertRGBAToOne8Operation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavConvertRGBAToOne8OperationRegistered = TavOperationRegistry::registerOperation<TavConvertRGBAToOne8Operation>(
    QStringLiteral("TavConvertRGBAToOne8Operation"));
}  // namespace

void TavConvertRGBAToOne8Operation::init()
{
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavConvertRGBAToOne8Operation.glsl"));
}

int TavConvertRGBAToOne8Operation::processingMode() const
{
    return kModeGPU;
}
