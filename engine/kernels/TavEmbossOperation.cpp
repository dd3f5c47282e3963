/*
 * Sends the relief parameters to the emboss shader and tells the base class how far the two
 * samples reach. The three relief uniforms have a method of their own, so that a subclass can send
 * them without "color".
 */
#include "engine/kernels/TavEmbossOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavEmbossOperationRegistered =
    TavOperationRegistry::registerOperation<TavEmbossOperation>(QStringLiteral("TavEmbossOperation"));

const QString kReliefAngle = QStringLiteral("angle");
const QString kReliefHeight = QStringLiteral("height");
const QString kReliefAmount = QStringLiteral("amount");
const QString kEmbossColor = QStringLiteral("color");
}  // namespace

void TavEmbossOperation::init()
{
    initWithUniformsAndShader({"angle", "height", "amount", "color"}, "TavEmbossOperation.glsl");
}

double TavEmbossOperation::reach() const
{
    // The extra pixel leaves room for the neighbours a bilinear sample reads when it falls between
    // pixels: a height of 3 gives a reach of 4.
    return intParameter(kReliefHeight) + 1;
}

void TavEmbossOperation::setReliefUniforms()
{
    setUniformFloatForName(floatParameter(kReliefAngle), kReliefAngle);
    setUniformIntForName(intParameter(kReliefHeight), kReliefHeight);
    setUniformFloatForName(floatParameter(kReliefAmount), kReliefAmount);
}

void TavEmbossOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setReliefUniforms();
    setUniformIntForName(flagParameter(kEmbossColor), kEmbossColor);
}
