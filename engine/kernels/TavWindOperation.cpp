/*
 * Connects the wind kernel's parameters to its shader. The init method names the uniforms the
 * shader expects, setUniforms fills them after the base class has set its own, and reach picks one
 * of two fixed distances from the streak length.
 */
#include "engine/kernels/TavWindOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavWindOperationRegistered = TavOperationRegistry::registerOperation<TavWindOperation>(QStringLiteral("TavWindOperation"));

const QString kWindLength = QStringLiteral("length");
const QString kWindAngle = QStringLiteral("angle");
const QString kWindMode = QStringLiteral("mode");
const QString kWindDark = QStringLiteral("dark");
const QString kWindForceNearest = QStringLiteral("forceNearest");
}  // namespace

void TavWindOperation::init()
{
    initWithUniformsAndShader({"lengthParam", "angle", "dark", "forceNearest", "mode", "center"}, "TavWindOperation.glsl", true);
}

double TavWindOperation::reach() const
{
    // The bound is inclusive: a length of 100 gives 100, a length of 101 gives 150.
    return intParameter(kWindLength) <= 100 ? 100 : 150;
}

void TavWindOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    // The length alone is scaled to the input's level; the centre is handed over unscaled.
    setUniformIntForName(roundedForInputLevel(intParameter(kWindLength)), QStringLiteral("lengthParam"));
    setUniformFloatForName(floatParameter(kWindAngle), kWindAngle);
    setUniformIntForName(intParameter(kWindMode), kWindMode);
    setUniformIntForName(flagParameter(kWindForceNearest), kWindForceNearest);
    setUniformIntForName(flagParameter(kWindDark), kWindDark);
    setUniformPointForName(TavOperationParameters::pointValue(*this, QStringLiteral("windCenter")), QStringLiteral("center"));
}
