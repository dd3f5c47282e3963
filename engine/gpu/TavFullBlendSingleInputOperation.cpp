#include "engine/gpu/TavFullBlendSingleInputOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavFullBlendSingleInputOperationRegistered = TavOperationRegistry::registerOperation<TavFullBlendSingleInputOperation>(
    QStringLiteral("TavFullBlendSingleInputOperation"));
}  // namespace

void TavFullBlendSingleInputOperation::init()
{
    for (const char* name : {"inputAlpha", "forceOpaqueTop", "resultMode"}) addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavFullBlendSingleInputOperation.glsl"));
}

int TavFullBlendSingleInputOperation::processingMode() const
{
    if (TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f) == 1.0f &&
        TavOperationParameters::intValue(*this, QStringLiteral("forceOpaqueTop")) != 1 &&
        TavOperationParameters::intValue(*this, QStringLiteral("resultMode")) != 2)
        return kModePassInput1;
    return TavOperation2::processingMode();
}

void TavFullBlendSingleInputOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    for (const char* name : {"forceOpaqueTop", "resultMode"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
}
