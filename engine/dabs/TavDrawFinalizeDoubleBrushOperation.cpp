/*
 * Combines two brushes' content in one pass, reusing the shared finalize uniforms and adding two
 * of its own.
 */
#include "engine/dabs/TavDrawFinalizeDoubleBrushOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDrawFinalizeDoubleBrushOperationRegistered = TavOperationRegistry::registerOperation<TavDrawFinalizeDoubleBrushOperation>(
    QStringLiteral("TavDrawFinalizeDoubleBrushOperation"));

const QString kBlending = QStringLiteral("blending");
const QString kEmboss = QStringLiteral("emboss");
}  // namespace

void TavDrawFinalizeDoubleBrushOperation::init()
{
    addFinalizeUniforms();
    addUniform(kBlending);
    addUniform(kEmboss);
    // Input 2 carries the second brush, hence the two-input vertex shader.
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                fragmentShader("TavDrawFinalizeDoubleBrushOperation.glsl"));
}

void TavDrawFinalizeDoubleBrushOperation::setUniforms()
{
    // Calls TavOperation2 directly, not the parent's version, which would also set the dither
    // uniforms this pass does without.
    TavOperation2::setUniforms();
    setFinalizeUniforms();
    setIntUniformFromParameter(kBlending);
    setFloatUniformFromParameter(kEmboss);
}
