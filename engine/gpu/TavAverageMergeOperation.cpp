/*
 * Chooses between running the fade shader and passing one input through unchanged. The choice and
 * the shader's uniform both depend on the automatic input opacity, so a change to how one reads it
 * must suit the other.
 */
#include "engine/gpu/TavAverageMergeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
// Initialising this constant is what registers the class, under the name given here.
const bool tavAverageMergeOperationRegistered =
    TavOperationRegistry::registerOperation<TavAverageMergeOperation>(QStringLiteral("TavAverageMergeOperation"));
}  // namespace

void TavAverageMergeOperation::init()
{
    addUniform(QStringLiteral("inputAlpha"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavAverageMergeOperation.glsl"));
}

void TavAverageMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetInputAlphaUniform();
}

int TavAverageMergeOperation::processingMode() const
{
    if (!TavOperationParameters::boolValue(*this, QStringLiteral("lastMaskFix"))) {
        // Fading a storage with itself changes nothing; the null test keeps two absent inputs from
        // counting as equal.
        if (inputStorage1() && inputStorage1() == inputStorage2()) return kModePassInput1;
        const std::optional<float> opacity = TavOperationParameters::automaticInputAlpha(*this);
        if (!opacity || *opacity == 1.0f) return kModePassInput2;
    }
    return TavOperation2::processingMode();
}
