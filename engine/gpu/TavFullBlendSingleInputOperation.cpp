/*
 * Draws a single input at an opacity, on the GPU or row by row on the CPU. processingMode() first
 * decides whether any pixel would change; if none would, the input is passed on as it is.
 * Otherwise the shader gets its values from setUniforms(), or prepareCPURows() reduces the same
 * parameters to m_opacity and m_fixedAlpha, which processCPURow() then only reads.
 */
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
    // Full opacity alone is not enough: with resultMode 2 or forceOpaqueTop 1 a pixel of alpha 100
    // has to come out at 255, so the pass must run.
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
    const bool opaqueTop = TavOperationParameters::intValue(*this, QStringLiteral("forceOpaqueTop")) == 1;
    const bool opaqueResult = TavOperationParameters::intValue(*this, QStringLiteral("resultMode")) == 2;
    // An alpha the same for every pixel: opaque, or the opaque top at the opacity.
    m_fixedAlpha.reset();
    // resultMode 2 is tested first and wins: with forceOpaqueTop 1 and opacity 0 the alpha is
    // still 255. With neither set, the value stays empty and each pixel's own alpha is scaled.
    if (opaqueResult) m_fixedAlpha = 255;
    else if (opaqueTop) m_fixedAlpha = TavUnorm8::fromFloat(m_opacity);
    return true;
}

void TavFullBlendSingleInputOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    using W = TavPixelWords;
    TavCPURows::forAreaOfRow(pass, y, [this](const uint8_t* in, uint8_t* out, int count) {
        // The colours as they are, each alpha at the opacity.
        if (m_fixedAlpha) {
            // Adding the one number to a zero vector puts it in every lane.
            const W::Words alpha = W::Words{} + *m_fixedAlpha;
            W::mapPixels(in, out, count, [alpha](W::Words pixels) { return W::withAlpha(pixels, alpha); });
            return;
        }
        const float opacity = m_opacity;
        W::mapPixels(in, out, count, [opacity](W::Words pixels) {
            return W::withAlpha(pixels, W::fromFloat(W::toFloat(W::alpha(pixels)) * opacity));
        });
    });
}
