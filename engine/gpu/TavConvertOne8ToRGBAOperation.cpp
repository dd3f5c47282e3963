/*
 * Registers a GPU pass that runs one fragment shader with a single uniform of its own, "color".
 * init declares the uniform and setUniforms fills it, so the name has to stay the same in both and
 * in the shader.
 */
#include "engine/gpu/TavConvertOne8ToRGBAOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavConvertOne8ToRGBAOperationRegistered = TavOperationRegistry::registerOperation<TavConvertOne8ToRGBAOperation>(
    QStringLiteral("TavConvertOne8ToRGBAOperation"));
}  // namespace

void TavConvertOne8ToRGBAOperation::init()
{
    addUniform(QStringLiteral("color"));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavConvertOne8ToRGBAOperation.glsl"));
}

void TavConvertOne8ToRGBAOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForName(QStringLiteral("color"));
}

int TavConvertOne8ToRGBAOperation::processingMode() const
{
    return kModeGPU;
}
