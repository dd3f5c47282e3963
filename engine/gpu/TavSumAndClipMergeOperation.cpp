/*
 * Registers the merge, sets up its two-input shader program and feeds it the opacity and the
 * pigment switch. Before that, the choice of processing mode can skip the shader and hand input 1
 * on as the result.
 */
#include "engine/gpu/TavSumAndClipMergeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavSumAndClipMergeOperationRegistered =
    TavOperationRegistry::registerOperation<TavSumAndClipMergeOperation>(QStringLiteral("TavSumAndClipMergeOperation"));
}  // namespace

void TavSumAndClipMergeOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    addUniform(QStringLiteral("pigmentBlending"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavSumAndClipMergeOperation.glsl"));
}

void TavSumAndClipMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetInputAlphaUniform();
    // The switch reaches the shader as an integer, 1 or 0.
    setUniformIntForName(TavOperationParameters::boolValue(*this, QStringLiteral("pigmentBlending")) ? 1 : 0,
                         QStringLiteral("pigmentBlending"));
}

int TavSumAndClipMergeOperation::processingMode() const
{
    const StorageRef& below = inputStorage1();
    // With nothing below there is nothing to clip to, and one storage on both inputs adds nothing.
    // A null input 1 goes on to the base class's choice.
    if (below && (below->isEmpty() || below == inputStorage2())) return kModePassInput1;
    return TavOperation2::processingMode();
}
