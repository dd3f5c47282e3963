#include "engine/gpu/TavEffectInnerFinalizeOperation.h"

#include "engine/gpu/TavCPURows.h"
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
    const auto colour = [this](const uint8_t* mask, uint8_t contentAlpha, uint8_t* out) {
        const std::array<uint8_t, 3>& color = m_mode == kShadowHighlightMode && mask[0] > 0 ? m_color2 : m_color;
        uint8_t alpha = mask[3];
        switch (m_mode) {
        case kOutsideMode: alpha = uint8_t(255 - mask[3]); break;
        case kPatternMode: alpha = 255; break;
        case kWithinOrContentMode: alpha = mask[3] > 0 ? 255 : contentAlpha; break;
        case kShadowHighlightMode: alpha = mask[0] > 0 ? mask[0] : mask[1]; break;
        default: break;
        }
        out[0] = color[0], out[1] = color[1], out[2] = color[2], out[3] = alpha;
    };
    // Only the content-alpha mode reads the content.
    if (m_mode == kWithinOrContentMode) {
        TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* mask, const uint8_t* content, uint8_t* out, int count) {
            for (int x = 0; x < count; ++x) colour(mask + 4 * x, content[4 * x + 3], out + 4 * x);
        });
        return;
    }
    TavCPURows::forAreaOfRow(pass, y, [&](const uint8_t* mask, uint8_t* out, int count) {
        for (int x = 0; x < count; ++x) colour(mask + 4 * x, 0, out + 4 * x);
    });
}
