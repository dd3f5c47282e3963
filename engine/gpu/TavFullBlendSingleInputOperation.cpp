#include "engine/gpu/TavFullBlendSingleInputOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <cstring>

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
    const float opacity = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    const bool opaqueTop = TavOperationParameters::intValue(*this, QStringLiteral("forceOpaqueTop")) == 1;
    const bool opaqueResult = TavOperationParameters::intValue(*this, QStringLiteral("resultMode")) == 2;
    for (int alpha = 0; alpha < 256; ++alpha)
        m_alphas[size_t(alpha)] = opaqueResult ? 255 : TavUnorm8::fromFloat((opaqueTop ? 1.0f : TavUnorm8::toFloat(uint8_t(alpha))) * opacity);
    return true;
}

void TavFullBlendSingleInputOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavCPURows::forAreaOfRow(pass, y, [this](const uint8_t* in, uint8_t* out, int count) {
        // The colours as they are, each alpha at the opacity.
        for (int x = 0; x < count; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);
            pixel = (pixel & 0x00ffffffu) | uint32_t(m_alphas[pixel >> 24]) << 24;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    });
}
