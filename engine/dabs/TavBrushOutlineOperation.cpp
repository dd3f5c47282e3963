/*
 * Sets up a GPU pass that draws with its own fragment shader, reads input textures, and enters the
 * operation registry by name during static initialisation.
 */
#include "engine/dabs/TavBrushOutlineOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavBrushOutlineOperationRegistered =
    TavOperationRegistry::registerOperation<TavBrushOutlineOperation>(QStringLiteral("TavBrushOutlineOperation"));
}  // namespace

void TavBrushOutlineOperation::init()
{
    addTextureUniforms();
    setGPUProgramWithFragmentShader(fragmentShader("TavBrushOutlineOperation.glsl"));
}

void TavBrushOutlineOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
}
