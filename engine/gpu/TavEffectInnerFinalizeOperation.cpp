#include "engine/gpu/TavEffectInnerFinalizeOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <cstring>

namespace {
const bool tavEffectInnerFinalizeOperationRegistered = TavOperationRegistry::registerOperation<TavEffectInnerFinalizeOperation>(
    QStringLiteral("TavEffectInnerFinalizeOperation"));

TavColor colorParameterOrBlack(const TavOperation2& operation, const QString& name)
{
    const QVariant value = operation.parameters().value(name);
    return value.metaType() == QMetaType::fromType<TavColor>() ? value.value<TavColor>() : TavColor::black();
}

std::array<uint8_t, 3> bytesOfColorParameter(const TavOperation2& operation, const QString& name)
{
    const TavColor color = colorParameterOrBlack(operation, name);
    return {TavUnorm8::fromFloat(float(color.red())), TavUnorm8::fromFloat(float(color.green())), TavUnorm8::fromFloat(float(color.blue()))};
}

constexpr int kOutsideMode = 1, kPatternMode = 2, kWithinOrContentMode = 3, kShadowHighlightMode = 4;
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

bool TavEffectInnerFinalizeOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    const bool pattern = TavOperationParameters::intValue(*this, QStringLiteral("reversed")) == kPatternMode &&
                         TavOperationParameters::intValue(*this, QStringLiteral("patternWidth")) > 0;
    const bool readsContent = TavOperationParameters::intValue(*this, QStringLiteral("reversed")) == kWithinOrContentMode;
    return inputFormat == 5 && outputFormat == 5 && !pattern && (!readsContent || TavCPURows::inputsPairUp(*this));
}

bool TavEffectInnerFinalizeOperation::prepareCPURows()
{
    m_mode = TavOperationParameters::intValue(*this, QStringLiteral("reversed"));
    m_color = bytesOfColorParameter(*this, QStringLiteral("inputColor"));
    m_color2 = bytesOfColorParameter(*this, QStringLiteral("inputColor2"));
    return true;
}

void TavEffectInnerFinalizeOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const auto pixelOf = [](const std::array<uint8_t, 3>& color, uint8_t alpha) {
        return uint32_t(color[0]) | uint32_t(color[1]) << 8 | uint32_t(color[2]) << 16 | uint32_t(alpha) << 24;
    };
    const auto colour = [&](const uint8_t* mask, uint8_t contentAlpha) {
        switch (m_mode) {
        case kOutsideMode: return pixelOf(m_color, uint8_t(255 - mask[3]));
        case kPatternMode: return pixelOf(m_color, 255);
        case kWithinOrContentMode: return pixelOf(m_color, mask[3] > 0 ? 255 : contentAlpha);
        case kShadowHighlightMode: return mask[0] > 0 ? pixelOf(m_color2, mask[0]) : pixelOf(m_color, mask[1]);
        default: return pixelOf(m_color, mask[3]);
        }
    };
    // Only the content-alpha mode reads the content.
    if (m_mode == kWithinOrContentMode) {
        TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* mask, const uint8_t* content, uint8_t* out, int count) {
            for (int x = 0; x < count; ++x) {
                const uint32_t pixel = colour(mask + 4 * x, content[4 * x + 3]);
                std::memcpy(out + 4 * x, &pixel, 4);
            }
        });
        return;
    }
    TavCPURows::forAreaOfRow(pass, y, [&](const uint8_t* mask, uint8_t* out, int count) {
        for (int x = 0; x < count; ++x) {
            const uint32_t pixel = colour(mask + 4 * x, 0);
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    });
}
