/*
 * Registers the emboss kernel and sends its parameters to the shader. The relief uniforms go out
 * through a helper of their own, so a kernel sharing the relief can send them without "color".
 */
#include "engine/filters/stylize/TavEmbossOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavEmbossOperationRegistered =
    TavOperationRegistry::registerOperation<TavEmbossOperation>(QStringLiteral("TavEmbossOperation"));
}  // namespace

void TavEmbossOperation::init()
{
    initWithUniformsAndShader({kAngle.key, kHeight.key, kAmount.key, kColor.key}, "TavEmbossOperation.glsl");
}

double TavEmbossOperation::reach() const
{
    // The pixel beyond height leaves room for bilinear neighbours; height 4 gives 5.
    return intParameter(kHeight) + 1;
}

void TavEmbossOperation::setReliefUniforms()
{
    setUniformFloatForName(floatParameter(kAngle), kAngle);
    setUniformIntForName(intParameter(kHeight), kHeight);
    setUniformFloatForName(floatParameter(kAmount), kAmount);
}

void TavEmbossOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setReliefUniforms();
    setUniformIntForName(flagParameter(kColor), kColor);
}
