#include "engine/gpu/TavEffectInnerFinalizeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavEffectInnerFinalizeOperationRegistered = TavOperationRegistry::registerOperation<TavEffectInnerFinalizeOperation>(
    QStringLiteral("TavEffectInnerFinalizeOperation"));

TavColor colorParameterOrBlack(const TavOperation2& operation, const QString& name)
{
    const QVariant value = operation.parameters().value(name);
    return value.metaType() == QMetaType::fromType<TavColor>() ? value.value<TavColor>() : TavColor::black();
}
}  // namespace

void TavEffectInnerFinalizeOperation::init()
{
    for (const char* name : {"inputColor", "inputColor2", "reversed", "patternMono", "patternWidth", "patternHeight", "patternScale",
                             "tileOriginXDocSpace", "tileOriginYDocSpace", "tileSizeDocSpace"})
        addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(
        twoInputVertexShader(),
        TavShaderResource::text("TavEffectInnerFinalizeOperation.glsl"));
}

void TavEffectInnerFinalizeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    // Programs are shared between operations: every uniform is sent, so none keeps another's value.
    for (const char* name : {"inputColor", "inputColor2"})
        setUniformColorForName(colorParameterOrBlack(*this, QLatin1String(name)), QLatin1String(name));
    for (const char* name : {"reversed", "patternWidth", "patternHeight"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    setUniformIntForName(TavOperationParameters::boolValue(*this, QStringLiteral("patternMono")) ? 1 : 0, QStringLiteral("patternMono"));
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QStringLiteral("patternScale"), 0.0f), QStringLiteral("patternScale"));
    autoSetTileDetails();
}
