#include "engine/dabs/TavDrawGLMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered =
    TavOperationRegistry::registerOperation<TavDrawGLMonoOperation>(QStringLiteral("TavDrawGLMonoOperation"));
}  // namespace

void TavDrawGLMonoOperation::init()
{
    setGlBlending(true);
    setSwitchedProgram(fragmentShaderFile());
}

void TavDrawGLMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetGradationUniform();
    autoSetHardEdgeUniform();
    autoSetInputAlphaUniform();
}
