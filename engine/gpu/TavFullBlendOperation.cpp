#include "engine/gpu/TavFullBlendOperation.h"

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

#include <cstring>

namespace {

bool isMissingOrEmpty(const std::shared_ptr<TavStorage2>& input)
{
    return !input || input->isEmpty();
}

// A pixel's four channels, 0 … 1, as one vector: the arithmetic of a channel is that of all.
using Colour = float __attribute__((vector_size(16)));
using Bytes4 = uint8_t __attribute__((vector_size(4)));
using Ints4 = int32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Colour colourOf(const uint8_t* pixel)
{
    Bytes4 bytes;
    std::memcpy(&bytes, pixel, 4);
    return __builtin_convertvector(bytes, Colour) * (1.0f / 255.0f);
}

// As the GL writes a channel: clamped to 0 … 1, to the nearest of 256 levels.
[[gnu::always_inline]] inline void store(Colour colour, uint8_t* pixel)
{
    colour = colour < 0.0f ? 0.0f : colour;
    colour = colour > 1.0f ? 1.0f : colour;
    const Bytes4 bytes = __builtin_convertvector(__builtin_convertvector(colour * 255.0f + 0.5f, Ints4), Bytes4);
    std::memcpy(pixel, &bytes, 4);
}

// from + (to − from) · t in each colour channel, at alpha a.
[[gnu::always_inline]] inline Colour mixed(Colour from, Colour to, float t, float a)
{
    Colour result = from + (to - from) * t;
    result[3] = a;
    return result;
}

// The Normal formula at a non-zero opacity, whose blend colour is the top's own: the top over
// the bottom by merge 0 (the top alone), 1 (composited, by result mode) or 2 (behind).
struct NormalComposite {
    float opacity;
    bool opaqueTop;
    int resultMode;

    template <int Merge>
    [[gnu::always_inline]] Colour operator()(Colour bottom, Colour top) const
    {
        if (opaqueTop) top[3] = 1.0f;
        if constexpr (Merge == 0) {
            top[3] *= opacity;
            return top;
        } else if constexpr (Merge == 1) {
            if (resultMode == 4) return mixed(bottom, top, top[3], bottom[3]);
            if (resultMode == 3) return top;
            const float ta = top[3] * opacity;
            const float a = ta + (1.0f - ta) * bottom[3];
            return mixed(bottom, top, a > 0.0f ? ta / a : 0.0f, resultMode == 1 ? bottom[3] : resultMode == 2 ? 1.0f : a);
        } else {
            if (top[3] <= 0.0f) return bottom;
            const float ta = top[3] * opacity;
            const float a = ta + (1.0f - ta) * bottom[3];
            return mixed(top, bottom, bottom[3] / a, a);
        }
    }
};

// The alphas of a block of kBlockPixels pixels: all opaque, all clear, or neither.
constexpr int kBlockPixels = 8;
enum class BlockAlpha { Opaque, Clear, Mixed };
BlockAlpha blockAlpha(const uint8_t* pixels)
{
    uint64_t words[kBlockPixels / 2];
    std::memcpy(words, pixels, sizeof words);
    uint64_t all = ~uint64_t(0), any = 0;
    for (const uint64_t word : words) {
        all &= word;
        any |= word;
    }
    constexpr uint64_t kAlphas = 0xff000000ff000000u;
    return (all & kAlphas) == kAlphas ? BlockAlpha::Opaque : (any & kAlphas) == 0 ? BlockAlpha::Clear : BlockAlpha::Mixed;
}

// One instance per merge, so that a row's loop tests no merge.
template <int Merge>
void compositeRow(const NormalComposite& normal, const uint8_t* bottom, const uint8_t* top, uint8_t* out, int count)
{
    // An ordinary composite at full opacity leaves the bottom where the top is clear and gives
    // the top where it is opaque, as the formula does: most pixels of an effect are one or the other.
    const bool shortcuts = Merge == 1 && normal.resultMode == 0 && normal.opacity == 1.0f && !normal.opaqueTop;
    const auto composite = [&](const uint8_t* b, const uint8_t* t, uint8_t* o, int pixels) {
        for (int x = 0; x < pixels; ++x, b += 4, t += 4, o += 4) {
            if (shortcuts && (t[3] == 0 || t[3] == 255)) std::memcpy(o, t[3] == 0 ? b : t, 4);
            else store(normal.template operator()<Merge>(colourOf(b), colourOf(t)), o);
        }
    };
    if (!shortcuts) {
        composite(bottom, top, out, count);
        return;
    }
    // A block of pixels whose tops are all clear or all opaque is the bottom or the top whole,
    // copied through registers: the output may be one of the inputs, and a library call per
    // block costs more than the copy.
    const auto copyBlock = [](const uint8_t* from, uint8_t* to) {
        uint8_t block[kBlockPixels * 4];
        std::memcpy(block, from, sizeof block);
        std::memcpy(to, block, sizeof block);
    };
    int x = 0;
    for (; x + kBlockPixels <= count; x += kBlockPixels) {
        const size_t at = size_t(x) * 4;
        switch (blockAlpha(top + at)) {
        case BlockAlpha::Opaque: copyBlock(top + at, out + at); break;
        case BlockAlpha::Clear: copyBlock(bottom + at, out + at); break;
        case BlockAlpha::Mixed: composite(bottom + at, top + at, out + at, kBlockPixels); break;
        }
    }
    composite(bottom + size_t(x) * 4, top + size_t(x) * 4, out + size_t(x) * 4, count - x);
}

}  // namespace

void TavFullBlendOperation::setGPUProgramWithBlendingFormula(const QString& formula)
{
    for (const char* name : {"inputAlpha", "inputColor", "forceOpaqueTop", "resultMode", "merge", "dissolveSeed"})
        addUniform(QLatin1String(name));
    setDontProcessPlainInput2(false);
    static const QString layerTemplate = TavShaderResource::text("TavFullBlendOperation.glsl");
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavBlendFormulas::shaderWithFormula(layerTemplate, formula));
}

int TavFullBlendOperation::processingMode() const
{
    const bool forceOpaqueTop = TavOperationParameters::boolValue(*this, QStringLiteral("forceOpaqueTop"));
    const int merge = TavOperationParameters::intValue(*this, QStringLiteral("merge"));
    const int resultMode = TavOperationParameters::intValue(*this, QStringLiteral("resultMode"));
    const bool fullOpacity = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f) == 1.0f;
    const bool normal = dynamic_cast<const TavFullBlendNormalOperation*>(this) != nullptr;

    if (!forceOpaqueTop && merge == 1) {
        if ((resultMode < 2 || resultMode == 3) && isMissingOrEmpty(inputStorage2())) return kModePassInput1;
        if ((resultMode == 0 || (resultMode == 3 && normal)) && fullOpacity && isMissingOrEmpty(inputStorage1()))
            return kModePassInput2;
        if (normal && resultMode == 3 && fullOpacity) return kModePassInput2;
    }
    if (normal && !forceOpaqueTop && merge == 0 && fullOpacity) return kModePassInput2;
    return kModeGPU;
}

void TavFullBlendOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
    for (const char* name : {"forceOpaqueTop", "resultMode"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    const QString inputAlpha = QStringLiteral("inputAlpha");
    if (parameters().contains(inputAlpha)) autoSetInputAlphaUniform();
    else setUniformFloatForName(1.0f, inputAlpha);
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("merge")), QStringLiteral("merge"));
    setUniformFloatForName(0.0f, QStringLiteral("dissolveSeed"));
}

bool TavFullBlendOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    const int merge = TavOperationParameters::intValue(*this, QStringLiteral("merge"));
    return dynamic_cast<const TavFullBlendNormalOperation*>(this) && merge >= 0 && merge <= 2 && inputFormat == 5 &&
           outputFormat == 5 && TavCPURows::inputsPairUp(*this);
}

bool TavFullBlendOperation::prepareCPURows()
{
    // The opacity the GL pass is sent: the operation's own where it has one, else the parameter.
    m_opacity = 1.0f;
    if (parameters().contains(QStringLiteral("inputAlpha")))
        m_opacity = inputAlpha() >= 0.0f ? inputAlpha() : TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    m_opaqueTop = TavOperationParameters::boolValue(*this, QStringLiteral("forceOpaqueTop"));
    m_merge = TavOperationParameters::intValue(*this, QStringLiteral("merge"));
    m_resultMode = TavOperationParameters::intValue(*this, QStringLiteral("resultMode"));
    return true;
}

void TavFullBlendOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const NormalComposite normal{m_opacity, m_opaqueTop, m_resultMode};
    TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* bottom, const uint8_t* top, uint8_t* out, int count) {
        if (m_opacity == 0.0f) std::memcpy(out, bottom, size_t(count) * 4);
        else if (m_merge == 0) compositeRow<0>(normal, bottom, top, out, count);
        else if (m_merge == 1) compositeRow<1>(normal, bottom, top, out, count);
        else compositeRow<2>(normal, bottom, top, out, count);
    });
}
