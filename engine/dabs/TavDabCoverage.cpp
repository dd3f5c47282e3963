#include "engine/dabs/TavDabCoverage.h"

#include "engine/dabs/TavDabRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {
// The texture coordinates of a pass start this far inside the texture (see TavPassQuad).
constexpr double kTexelNudge = 0.0000001;
constexpr float kPi = 3.14159f;

// The soft rim's profile across its width, t from 0 at the inner edge to 1 at the outer. The
// table's linear interpolation stays within 1e-7 of the curve, where a pow and a sin per pixel
// cost more than the rest of the dab. Sampled at start-up: a function-local table would test its
// guard on every rim pixel.
constexpr int kRimSteps = 4096;
// Each step holds the curve at its start and the rise to the next, so a pixel reads both with one
// load.
struct RimStep {
    float value;
    float rise;
};
const std::array<RimStep, kRimSteps + 1> kRimTable = [] {
    const auto curve = [](int i) {
        return (std::sin((std::pow(1.0f - float(std::min(i, kRimSteps)) / kRimSteps, 1.66f) - 0.5f) * kPi) + 1.0f) / 2.0f;
    };
    std::array<RimStep, kRimSteps + 1> steps{};
    for (int i = 0; i <= kRimSteps; ++i) {
        const float value = curve(i);
        steps[size_t(i)] = {value, curve(i + 1) - value};
    }
    return steps;
}();

// The values and rises of a block's four steps of a table of value-rise pairs. A step is read as
// one 8-byte word and the words are sorted into values and rises in registers: a value and a rise
// read apart, and put in their lanes one by one, took twice the instructions.
template <class Step>
void readSteps(const Step* steps, TavDabRow::Int4 i, TavDabRow::Float4& value, TavDabRow::Float4& rise)
{
    static_assert(sizeof(Step) == sizeof(double));
#if defined(__AVX2__)
    // One gather of the four words, where moving each index out of its lane to load its word
    // held up the whole block.
    const auto* const words64 = reinterpret_cast<const long long*>(steps);
    const __m256 words = _mm256_castsi256_ps(_mm256_i32gather_epi64(words64, reinterpret_cast<__m128i>(i), sizeof(Step)));
    const __m256 sorted = _mm256_permutevar8x32_ps(words, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    value = reinterpret_cast<TavDabRow::Float4>(_mm256_castps256_ps128(sorted));
    rise = reinterpret_cast<TavDabRow::Float4>(_mm256_extractf128_ps(sorted, 1));
#else
    using Words = double __attribute__((vector_size(16)));
    // The indices are never negative: read as unsigned, they widen to addresses for free.
    const auto word = [&](int lane) {
        double w;
        std::memcpy(&w, &steps[uint32_t(i[lane])], sizeof w);
        return w;
    };
    const auto first = reinterpret_cast<TavDabRow::Float4>(Words{word(0), word(1)});
    const auto second = reinterpret_cast<TavDabRow::Float4>(Words{word(2), word(3)});
    value = __builtin_shufflevector(first, second, 0, 2, 4, 6);
    rise = __builtin_shufflevector(first, second, 1, 3, 5, 7);
#endif
}

TavDabRow::Float4 rimProfile(TavDabRow::Float4 t)
{
    using namespace TavDabRow;
    const Float4 scaled = clamp01(t) * float(kRimSteps);
    const Int4 i = __builtin_convertvector(scaled, Int4);
    Float4 value, rise;
    readSteps(kRimTable.data(), i, value, rise);
    return value + rise * (scaled - __builtin_convertvector(i, Float4));
}

// Samples of the rim lie this far apart, in pixels, at most: between two of them the rim's
// curve is nearly straight, and the soft edge's kink moves a value by less than 4e-4.
constexpr float kRimSamplePixels = 0.002f;
// Rims that would take more samples (very soft tips) are computed per pixel.
constexpr int kMaxRimSamples = 4096;

// The columns of a row from its first value above 0 to its last.
template <class Value>
TavDabCoverage::Span nonZeroSpan(const Value* values, int count)
{
    TavDabCoverage::Span span{0, count};
    while (span.first < span.end && values[span.first] == 0) ++span.first;
    while (span.end > span.first && values[span.end - 1] == 0) --span.end;
    return span;
}

// The texture coordinate the quad interpolates at a pixel centre, in texels.
float texelCoordinate(double centre, double origin, double extent, int texels)
{
    return float((kTexelNudge + (centre - origin) / extent) * texels);
}
}  // namespace

// The rim of one tip size, value and rise per step of the scaled squared distance from the solid
// limit on; what it was sampled for, so the next dab can tell whether it serves.
struct TavDabCoverage::SampledRim {
    // What decides a round tip's rim; its centre does not.
    struct Size {
        float diameter = -1;
        float hardness = -1;
        float edgeSoftness = -1;
        bool operator==(const Size&) const = default;
    };
    struct Step {
        float value;
        float rise;
    };
    // The rim as a loop reads it. The loop takes a copy before it starts, whose values its stores
    // of coverage floats cannot be writes to, so they stay in registers.
    struct Reader {
        float first = 0;
        float inverseStep = 0;
        float lastStep = 0;
        const Step* steps = nullptr;
        // The rim at a block of pixels, given their scaled squared distances from the centre.
        TavDabRow::Float4 at(TavDabRow::Float4 d2) const
        {
            using namespace TavDabRow;
            Float4 position = (d2 - first) * inverseStep;
            position = select(position < 0.0f, splat(0.0f), position);
            position = select(position > lastStep, splat(lastStep), position);
            const Int4 i = __builtin_convertvector(position, Int4);
            Float4 value, rise;
            readSteps(steps, i, value, rise);
            return value + rise * (position - __builtin_convertvector(i, Float4));
        }
    };
    Reader reader() const { return {first, inverseStep, float(lastStep), steps.data()}; }

    Size size;
    float first = 0;
    float inverseStep = 0;
    int lastStep = 0;
    std::vector<Step> steps;
};

void TavDabCoverage::setTip(const ImageTip& tip)
{
    m_image = tip;
    m_isImage = true;
    m_hardEdges = false;
}

void TavDabCoverage::setTip(const RoundTip& tip)
{
    m_isImage = false;
    m_hardEdges = false;
    // The radii below follow from the tip's size alone, which the dabs of a stroke mostly share:
    // they stay from the last round tip of the same size.
    const bool sameSize =
        tip.diameter == m_round.diameter && tip.hardness == m_round.hardness && tip.edgeSoftness == m_round.edgeSoftness;
    m_round = tip;
    if (sameSize) return;
    m_radius = m_fullRadius = m_fallOff = 0;
    m_multiplier = 1;
    m_edgeRadius = -1;
    m_inverseFallOff = 0;
    m_inverseEdgeWidth = 0;
    if (tip.diameter <= 0) return;
    float e = tip.edgeSoftness + 0.5f;
    if (e > 1.4f && e < 1.6f) e = 1.0f;
    float radius = tip.diameter / 2.0f;
    radius = std::min(2000.0f, radius * tip.hardness + radius * (1.0f - tip.hardness) * 1.66f);
    if (radius < 0.5f) {
        m_multiplier = radius * radius / 0.25f;
        radius = 0.5f;
    }
    m_radius = radius + 0.5f;
    m_fullRadius = m_radius * tip.hardness;
    m_fallOff = m_radius - m_fullRadius;
    if (m_fallOff != 0.0f) m_inverseFallOff = 1.0f / m_fallOff;
    if (tip.edgeSoftness > 0.01f) {
        const float edge = std::max(0.0f, m_radius - e);
        m_edgeRadius = edge * edge > 0.001f ? edge : 0.0f;
        if (m_radius > m_edgeRadius) m_inverseEdgeWidth = 1.0f / (m_radius - m_edgeRadius);
    }
}

void TavDabCoverage::setColumns(int x, int count)
{
    m_firstColumn = x;
    m_columnCount = count;
    if (!m_isImage) {
        setRoundColumns();
        return;
    }
    m_texelOffsets.resize(size_t(count));
    // Texels as wide as pixels from a whole pixel on: a pixel's coordinate lies half a texel (and
    // the nudge) past its texel's start, so its texel is its offset from the tip's left edge,
    // which needs no division per column.
    const bool texelOnPixel = m_image.w == m_image.width && m_image.x == std::floor(m_image.x);
    const int firstTexel = x - int(m_image.x);
    if (texelOnPixel && m_image.bytesPerPixel == 1 && firstTexel >= 0 && firstTexel + count <= m_image.width) {
        // Every column's texel inside the tip, one after another: nothing to clamp or compare.
        std::iota(m_texelOffsets.begin(), m_texelOffsets.end(), firstTexel);
        m_texelsInOrder = count > 0;
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int texel = texelOnPixel ? x + i - int(m_image.x)
                                       : int(std::floor(texelCoordinate(double(x + i) + 0.5, m_image.x, m_image.w, m_image.width)));
        m_texelOffsets[size_t(i)] = std::clamp(texel, 0, m_image.width - 1) * m_image.bytesPerPixel;
    }
    m_texelsInOrder = m_image.bytesPerPixel == 1 && count > 0;
    for (int i = 1; i < count && m_texelsInOrder; ++i) m_texelsInOrder = m_texelOffsets[size_t(i)] == m_texelOffsets[0] + i;
}

void TavDabCoverage::rows(int y, int count, int step, float* coverage, Span* spans) const
{
    if (!m_isImage) {
        if (m_sampledRim) roundRows<true>(y, count, step, coverage, spans);
        else roundRows<false>(y, count, step, coverage, spans);
        return;
    }
    const int padded = TavDabRow::paddedCount(m_columnCount);
    // Texels as tall as pixels from a whole pixel on, as for the columns.
    const bool texelOnPixel = m_image.h == m_image.height && m_image.y == std::floor(m_image.y);
    for (int i = 0; i < count; ++i, coverage += padded) {
        const int texelRow = texelOnPixel ? y + i * step - int(m_image.y)
                                          : int(std::floor(texelCoordinate(float(y + i * step) + 0.5f, m_image.y, m_image.h, m_image.height)));
        spans[i] = imageRow(std::clamp(texelRow, 0, m_image.height - 1), coverage);
        std::fill(coverage + m_columnCount, coverage + padded, 0.0f);
    }
}

void TavDabCoverage::setRoundColumns()
{
    m_roundSpan = {};
    if (m_round.diameter > 0) {
        // Pixels farther than the radius along either axis are outside the tip. A pixel of margin
        // leaves the exact test of roundAt() the only one that decides at the rim.
        const float reach = m_radius + 1.0f;
        const double left = double(m_round.centerX) - m_round.originX - reach - 0.5 - m_firstColumn;
        m_roundSpan.first = int(std::clamp(std::ceil(left), 0.0, double(m_columnCount)));
        m_roundSpan.end = int(std::clamp(std::floor(left + 2.0 * reach) + 1.0, double(m_roundSpan.first), double(m_columnCount)));
    }
    // A block of columns at a time, each lane computed as a lone column would be.
    using namespace TavDabRow;
    const int padded = paddedCount(m_columnCount);
    m_columnDistances2.resize(size_t(padded));
    const Float4 spanFirst = splat(float(m_roundSpan.first)), spanEnd = splat(float(m_roundSpan.end));
    const Float4 originX = splat(m_round.originX), centerX = splat(m_round.centerX);
    for (int block = 0; block < padded; block += kBlock) {
        const Int4 columns = Int4{0, 1, 2, 3} + block;
        const Float4 px = __builtin_convertvector(columns + m_firstColumn, Float4) + 0.5f;
        const Float4 sx = (originX + px - centerX) / 100.0f;
        const Float4 column = __builtin_convertvector(columns, Float4);
        store(m_columnDistances2.data() + block,
              select((column >= spanFirst) & (column < spanEnd), sx * sx, splat(std::numeric_limits<float>::infinity())));
    }
    if (m_round.diameter <= 0) return;
    // Most pixels lie clearly inside the solid core or outside the disc, which the squared
    // distance tells without the root or the rim's curve; a relative margin far above the
    // rounding of either leaves the pixels near an edge to the exact roundAt().
    constexpr float kMargin = 1e-4f;
    const float solid = m_edgeRadius >= 0 ? std::min(m_fullRadius, m_edgeRadius) : m_fullRadius;
    m_solidLimit = solid / 100.0f * (solid / 100.0f) * (1.0f - kMargin);
    m_outsideLimit = m_radius / 100.0f * (m_radius / 100.0f) * (1.0f + kMargin);
    m_solidValue = std::clamp(finish(m_multiplier), 0.0f, 1.0f);
    findSampledRim();
}

void TavDabCoverage::findSampledRim()
{
    // Hard edges turn the rim into a step, which samples would blur.
    if (m_hardEdges || !(m_outsideLimit > m_solidLimit)) {
        m_sampledRim.reset();
        return;
    }
    // The thread's last sampled rim, and the tip size of its last dab: a size seen on two dabs in
    // a row is a stroke's, whose later dabs the samples serve; a size that changes from dab to dab
    // (a pressure-driven brush) is never sampled.
    struct SampledRims {
        std::shared_ptr<const SampledRim> last;
        SampledRim::Size lastSize;
    };
    thread_local SampledRims rims;
    const SampledRim::Size size{m_round.diameter, m_round.hardness, m_round.edgeSoftness};
    if (rims.last && rims.last->size == size) {
        // A coverage kept from dab to dab mostly holds it already.
        if (m_sampledRim != rims.last) m_sampledRim = rims.last;
        return;
    }
    m_sampledRim.reset();
    const bool secondOfASize = rims.lastSize == size;
    rims.lastSize = size;
    if (!secondOfASize) return;
    // Uniform steps of the squared distance are narrowest in distance at the outer limit, widest
    // at the solid one.
    const float solidPixels = std::sqrt(m_solidLimit) * 100.0f;
    const float step = 2.0f * solidPixels * kRimSamplePixels / 10000.0f;
    if (!(step > 0.0f) || (m_outsideLimit - m_solidLimit) / step > float(kMaxRimSamples)) return;
    auto rim = std::make_shared<SampledRim>();
    rim->size = size;
    rim->lastStep = int(std::ceil((m_outsideLimit - m_solidLimit) / step));
    rim->first = m_solidLimit;
    rim->inverseStep = 1.0f / step;
    using namespace TavDabRow;
    const int samples = paddedCount(rim->lastStep + 2);
    std::vector<float> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; i += kBlock) {
        const Float4 index = Float4{float(i), float(i + 1), float(i + 2), float(i + 3)};
        store(values.data() + i, roundAt(m_solidLimit + index * step));
    }
    rim->steps.resize(size_t(rim->lastStep) + 1);
    for (int i = 0; i <= rim->lastStep; ++i) rim->steps[size_t(i)] = {values[size_t(i)], values[size_t(i) + 1] - values[size_t(i)]};
    rims.last = rim;
    m_sampledRim = std::move(rim);
}

TavDabRow::Float4 TavDabCoverage::roundAt(TavDabRow::Float4 d2) const
{
    using namespace TavDabRow;
    const Float4 d = sqrt(d2) * 100.0f;
    Float4 value = select(d < m_fullRadius, splat(1.0f),
                          m_fallOff == 0.0f ? splat(0.0f) : rimProfile((d - m_fullRadius) * m_inverseFallOff));
    if (m_edgeRadius >= 0) {
        const Int4 onEdge = (d > m_edgeRadius) & (d < m_radius);
        value = select(onEdge, value * (1.0f - (d - m_edgeRadius) * m_inverseEdgeWidth), value);
    }
    value *= m_multiplier;
    if (m_hardEdges) value = select(value < m_hardEdgesThreshold, splat(0.0f), splat(1.0f));
    return select(d > m_radius, splat(0.0f), clamp01(value));
}

template <bool Sampled>
void TavDabCoverage::roundRows(int y, int count, int step, float* coverage, Span* spans) const
{
    // A block of pixels at a time: which of them are solid, rim or outside differs from pixel to
    // pixel on a small dab, which as a branch per pixel the processor mostly guesses wrong. The
    // tip's values are read into locals first, where the stores of coverage cannot reach them.
    using namespace TavDabRow;
    const int padded = paddedCount(m_columnCount);
    const float* const distances2 = m_columnDistances2.data();
    const bool anyColumn = m_roundSpan.first < m_roundSpan.end;
    const Span span = m_roundSpan;
    const float reach = m_radius + 1.0f;
    const float originY = m_round.originY, centerY = m_round.centerY;
    const float outsideLimit = m_outsideLimit, solidLimit = m_solidLimit;
    const Float4 solidValue = splat(m_solidValue);
    const SampledRim::Reader rim = Sampled ? m_sampledRim->reader() : SampledRim::Reader{};
    for (int i = 0; i < count; ++i, coverage += padded) {
        const float py = float(y + i * step) + 0.5f;
        const float vy = originY + py - centerY;
        const float sy = vy / 100.0f;
        const float sy2 = sy * sy;
        // A row farther from the centre than the outer limit has no pixel inside it: a pixel's
        // squared distance is the row's plus its column's.
        if (!anyColumn || !(std::abs(vy) <= reach) || sy2 > outsideLimit) {
            std::fill(coverage, coverage + padded, 0.0f);
            spans[i] = {};
            continue;
        }
        // Every block of the row is written: the infinite distances outside the span make its
        // zeros.
        for (int block = 0; block < padded; block += kBlock) {
            const Float4 d2 = load(distances2 + block) + sy2;
            const Int4 inside = d2 <= outsideLimit;
            // A sampled rim lies between the two limits, so its core is inside.
            const Int4 core = Sampled ? d2 < solidLimit : inside & (d2 < solidLimit);
            const Float4 solid = select(core, solidValue, splat(0.0f));
            const Int4 onRim = inside & ~core;
            if (!any(onRim)) {
                store(coverage + block, solid);
                continue;
            }
            if constexpr (Sampled) store(coverage + block, select(onRim, rim.at(d2), solid));
            else store(coverage + block, select(onRim, roundAt(d2), solid));
        }
        spans[i] = span;
    }
}

TavDabCoverage::Span TavDabCoverage::imageRow(int texelRow, float* coverage) const
{
    const uint8_t* row = m_image.pixels + size_t(texelRow) * size_t(m_image.bytesPerRow);
    static const std::array<float, 256> unitOfByte = [] {
        std::array<float, 256> units{};
        for (size_t byte = 0; byte < units.size(); ++byte) units[byte] = float(byte) * (1.0f / 255.0f);
        return units;
    }();
    const int32_t* offsets = m_texelOffsets.data();
    if (m_texelsInOrder && !m_hardEdges) {
        // Texel on pixel: the row's bytes in order, eight or four widened at a time, where a loop
        // over the bytes stays scalar as they may alias the floats. The bytes also tell the
        // covered span, without reading back the floats just stored.
        using namespace TavDabRow;
        const uint8_t* texels = row + offsets[0];
        int i = 0;
        const auto wholeRuns = [&]<class Ints>(Ints) {
            constexpr int lanes = int(sizeof(Ints) / sizeof(int));
            for (; i + lanes <= m_columnCount; i += lanes) {
                const auto units = unitsOfBytes(intsOfBytes<Ints>(texels + i));
                std::memcpy(coverage + i, &units, sizeof units);
            }
        };
        if constexpr (fitsARegister<Int8>) wholeRuns(Int8{});
        wholeRuns(Int4{});
        for (; i < m_columnCount; ++i) coverage[i] = unitOfByte[texels[i]];
        return nonZeroSpan(texels, m_columnCount);
    }
    if (m_hardEdges) {
        for (int i = 0; i < m_columnCount; ++i) coverage[i] = finish(unitOfByte[row[offsets[i]]]);
    } else {
        for (int i = 0; i < m_columnCount; ++i) coverage[i] = unitOfByte[row[offsets[i]]];
    }
    return nonZeroSpan(coverage, m_columnCount);
}
