#include "engine/dabs/TavDrawFinalizeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "util/TavValueAdditions.h"

namespace {
const bool tavDrawFinalizeOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawFinalizeOperation>(QStringLiteral("TavDrawFinalizeOperation"));

const QString kWet = QStringLiteral("wet");
const QString kApplyInputColor = QStringLiteral("applyInputColor");
const QString kPatternWidth = QStringLiteral("patternWidth");
const QString kPatternContrast = QStringLiteral("patternContrast");
const QString kPatternContrastSlant = QStringLiteral("patternContrastSlant");
const QString kPatternOffset = QStringLiteral("patternOffset");
const QString kPatternInvert = QStringLiteral("patternInvert");
const QStringList kPatternInts = {QStringLiteral("patternHeight"), QStringLiteral("patternBlending")};
const QStringList kPatternFloats = {QStringLiteral("patternEmboss"), QStringLiteral("patternScale"),
                                    QStringLiteral("patternAngle"), QStringLiteral("patternBrightness"),
                                    QStringLiteral("patternOpacity")};
}  // namespace

void TavDrawFinalizeOperation::init()
{
    addFinalizeUniforms();
    setGPUProgramWithFragmentShader(fragmentShader("TavDrawFinalizeOperation.glsl"));
}

void TavDrawFinalizeOperation::addFinalizeUniforms()
{
    for (const QString& name : {kWet, kApplyInputColor, kPatternWidth, kPatternContrastSlant, kPatternOffset,
                                kPatternInvert})
        addUniform(name);
    for (const QString& name : kPatternInts + kPatternFloats) addUniform(name);
}

void TavDrawFinalizeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setFinalizeUniforms();
    autoSetDitherUniforms();
}

void TavDrawFinalizeOperation::setFinalizeUniforms()
{
    setUniformIntForName(TavOperationParameters::boolValue(*this, kWet) ? 1 : 0, kWet);
    setIntUniformFromParameter(kApplyInputColor);
    autoSetUniformColorForInputColor();
    autoSetUnpackInput1Uniform();
    autoSetTileDetails();
    setIntUniformFromParameter(kPatternWidth);
    // Without a pattern its other parameters are not read.
    if (TavOperationParameters::intValue(*this, kPatternWidth) <= 0) return;
    for (const QString& name : kPatternInts) setIntUniformFromParameter(name);
    for (const QString& name : kPatternFloats) setFloatUniformFromParameter(name);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kPatternInvert) ? 1 : 0, kPatternInvert);
    setUniformFloatForName(contrastSlant(TavOperationParameters::floatValue(*this, kPatternContrast, 0.0f)),
                           kPatternContrastSlant);
    setUniformPointForName(tavbezier::CGPointValue(parameters().value(kPatternOffset)), kPatternOffset);
}
