/*
 * Declares the shared texture uniforms ahead of the caller's own, then sets the program from the
 * named shader's text.
 */
#include "engine/kernels/TavGeneratorOperation.h"

#include "engine/gpu/TavShaderResource.h"

void TavGeneratorOperation::initWithUniformsShader(const QStringList& uniforms, const char* shaderFile)
{
    addTextureUniforms();
    for (const QString& uniform : uniforms) addUniform(uniform);
    setGPUProgramWithFragmentShader(TavShaderResource::text(shaderFile));
}
