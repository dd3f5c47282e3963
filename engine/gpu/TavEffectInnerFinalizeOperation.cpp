/*
 * Turns a mask into coloured effect pixels, either in a shader or in CPU rows that cover part of
 * the same modes. The shader path reads its parameters in setUniforms. On the CPU path
 * hasCPURowsForFormats accepts or refuses the job, prepareCPURows stores the mode and both
 * colours, and processCPURow then only reads those members. A change to a mode has to be made in
 * both paths.
 */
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
    // The type has to match exactly: a missing value, or one of another type such as a string,
    // gives black instead of being converted.
    return value.metaType() == QMetaType::fromType<TavColor>() ? value.value<TavColor>() : TavColor::black();
}

// Only red, green and blue are kept; a colour's own alpha is dropped, because the mask or the mode
// supplies it.
std::array<uint8_t, 3> bytesOfColorParameter(const TavOperation2& operation, const QString& name)
{
    const TavColor color = colorParameterOrBlack(operation, name);
    return {TavUnorm8::fromFloat(float(color.red())), TavUnorm8::fromFloat(float(color.green())), TavUnorm8::fromFloat(float(color.blue()))};
}

// Values of "reversed"; 0 and anything unlisted fall to the default case of processCPURow.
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
    // Only a pattern with a width above 0 rules out CPU rows. Mode 2 with width 0 is a plain
    // opaque fill, which the rows can do.
    const bool pattern = TavOperationParameters::intValue(*this, QStringLiteral("reversed")) == kPatternMode &&
                         TavOperationParameters::intValue(*this, QStringLiteral("patternWidth")) > 0;
    // Input 2 matters to the rows in this mode alone, so the other modes do not need the two
    // inputs to pair up.
    const bool readsContent = TavOperationParameters::intValue(*this, QStringLiteral("reversed")) == kWithinOrContentMode;
    return inputFormat == 5 && outputFormat == 5 && !pattern && (!readsContent || TavCPURows::inputsPairUp(*this));
}

bool TavEffectInnerFinalizeOperation::prepareCPURows()
{
    // Parameters are looked up once here, so the rows need no lookups by name.
    m_mode = TavOperationParameters::intValue(*this, QStringLiteral("reversed"));
    m_color = bytesOfColorParameter(*this, QStringLiteral("inputColor"));
    m_color2 = bytesOfColorParameter(*this, QStringLiteral("inputColor2"));
    return true;
}

void TavEffectInnerFinalizeOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    using W = TavPixelWords;
    // Red goes in the lowest byte and the top byte stays 0 for the alpha to be ORed in later.
    // Bytes 255, 128, 0 give 0x0080ff, and with alpha 0x40 the pixel is 0x400080ff. Adding to a
    // zero vector copies the word into every lane.
    const auto wordOf = [](const std::array<uint8_t, 3>& color) {
        return W::Words{} + (uint32_t(color[0]) | uint32_t(color[1]) << 8 | uint32_t(color[2]) << 16);
    };
    const W::Words colour = wordOf(m_color), colour2 = wordOf(m_color2);
    // The shift binds tighter than the mask, so shift 0 yields red and shift 8 yields green.
    const auto channel = [](W::Words pixels, int shift) { return pixels >> shift & 0xffu; };
    // Only the content-alpha mode reads the content.
    if (m_mode == kWithinOrContentMode) {
        TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* mask, const uint8_t* content, uint8_t* out, int count) {
            W::mapPixels(mask, content, out, count, [&](W::Words m, W::Words c) {
                return colour | (W::alpha(m) > 0 ? W::Words{} + 255u : W::alpha(c)) << 24;
            });
        });
        return;
    }
    // The remaining modes need just input 1, so they share this walk and differ only in the
    // function applied to the pixels.
    const auto rows = [&](auto pixel) {
        TavCPURows::forAreaOfRow(pass, y, [&](const uint8_t* mask, uint8_t* out, int count) { W::mapPixels(mask, out, count, pixel); });
    };
    switch (m_mode) {
    // Mask alpha 64 becomes 191, and an empty mask gives an opaque pixel.
    case kOutsideMode: rows([&](W::Words m) { return colour | (255u - W::alpha(m)) << 24; }); break;
    // Reached only without a pattern, since hasCPURowsForFormats refuses the others; the mask is
    // ignored.
    case kPatternMode: rows([&](W::Words) { return colour | 0xff000000u; }); break;
    case kShadowHighlightMode:
        rows([&](W::Words m) {
            const W::Words shadow = channel(m, 0), highlight = channel(m, 8);
            // Shadow wins wherever it is present: red 40 with green 90 gives "inputColor2" at
            // alpha 40, while red 0 with green 90 gives "inputColor" at 90. With both 0 the pixel
            // keeps the colour at alpha 0.
            return shadow > 0 ? colour2 | shadow << 24 : colour | highlight << 24;
        });
        break;
    default: rows([&](W::Words m) { return colour | W::alpha(m) << 24; }); break;
    }
}
