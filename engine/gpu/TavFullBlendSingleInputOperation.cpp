#include "engine/gpu/TavFullBlendSingleInputOperation.h"

#include "engine/gpu/TavCPURows.h"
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

bool TavFullBlendSingleInputOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return inputFormat == 5 && outputFormat == 5;
}

bool TavFullBlendSingleInputOperation::prepareCPURows()
{
    m_opacity = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    m_opaqueTop = TavOperationParameters::intValue(*this, QStringLiteral("forceOpaqueTop")) == 1;
    m_opaqueResult = TavOperationParameters::intValue(*this, QStringLiteral("resultMode")) == 2;
    return true;
}

void TavFullBlendSingleInputOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavCPURows::forAreaOfRow(pass, y, [this](const uint8_t* in, uint8_t* out, int count) {
        TavCPURows::inVectorBlocks<16>(size_t(count), [&](size_t first, auto n) {
            for (size_t i = 4 * first; i < 4 * (first + n); i += 4) {
                out[i] = in[i], out[i + 1] = in[i + 1], out[i + 2] = in[i + 2];
                const float alpha = m_opaqueTop ? 1.0f : TavUnorm8::toFloat(in[i + 3]);
                out[i + 3] = m_opaqueResult ? 255 : TavUnorm8::fromFloat(alpha * m_opacity);
            }
        });
    });
}
