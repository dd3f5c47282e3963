#include "engine/dabs/TavDrawMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered =
    TavOperationRegistry::registerOperation<TavDrawMonoOperation>(QStringLiteral("TavDrawMonoOperation"));
}  // namespace

void TavDrawMonoOperation::init()
{
    // The further dual-brush placements are set by name.
    for (int i = 1; i <= 9; ++i) addUniform(QStringLiteral("moreAuxData%1").arg(i));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), fragmentShader("TavDrawMonoOperation.glsl"));
}

void TavDrawMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetGradationUniform();
    autoSetHardEdgeUniform();
    autoSetInputAlphaUniform();
    autoSetMaxAlphaUniform();
    autoSetGlazingUniform();
    autoSetGeneralBrightnessContrastUniforms();
    autoSetUniformColorForInputColor();
    autoSetApplyInputColorUniform();
    autoSetBlendEachStampAndModeUniform();
    autoSetEmbossUniforms();
    autoSetDrawPatternUniforms();
    autoSetDrawAuxUniforms();
}
