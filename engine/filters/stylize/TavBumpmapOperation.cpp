/*
 * Registers the bump map kernel and feeds its shader the emboss's relief values.
 */
#include "engine/filters/stylize/TavBumpmapOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavBumpmapOperationRegistered =
    TavOperationRegistry::registerOperation<TavBumpmapOperation>(QStringLiteral("TavBumpmapOperation"));
}  // namespace

void TavBumpmapOperation::init()
{
    initWithUniformsAndShader({kAngle.key, kHeight.key, kAmount.key}, "TavBumpmapOperation.glsl");
}

void TavBumpmapOperation::setUniforms()
{
    // Calls TavStylizeOperation directly, passing over the emboss's own setUniforms, then sends
    // the relief alone.
    TavStylizeOperation::setUniforms();
    setReliefUniforms();
}
