#include "engine/kernels/TavBlurRows.h"

#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Floats = float __attribute__((vector_size(TavVectorWidth::kBytes)));
using Ints = int32_t __attribute__((vector_size(TavVectorWidth::kBytes)));
using Words = uint16_t __attribute__((vector_size(TavVectorWidth::kBytes / 2)));
constexpr int kLanes = int(TavVectorWidth::kBytes / sizeof(float));
// Eight vectors of sums stay in registers while the taps of rows go by. Along a line the taps of
// one pixel overlap those of the next, and the compiler keeps the overlapping loads in registers
// too: there four vectors of sums stay in registers where eight would be spilled, which halves
// the time of the pass.
constexpr int kBlockVectors = 8;
constexpr int kLineBlockVectors = 4;
constexpr int kChannels = 4;
// The premultiplied 16-bit products are in units of 1 / (255 × 255).
constexpr float kUnitsPerOne = 255.0f * 255.0f;

Floats loadFloats(const float* at)
{
    Floats v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Ints loadWords(const uint16_t* at)
{
    Words w;
    std::memcpy(&w, at, sizeof w);
    return __builtin_convertvector(w, Ints);
}

// One pixel's four channels in a small vector, worked on as one: the premultiplied units of a
// straight pixel are its channels with the alpha's replaced by 255, times the alpha.
using PixelInts = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
using PixelFloats = float __attribute__((vector_size(4 * sizeof(float))));
using PixelWords = uint16_t __attribute__((vector_size(4 * sizeof(uint16_t))));

template <class Pixel>
Pixel withFullAlpha(const uint8_t* pixel)
{
    return Pixel{pixel[0], pixel[1], pixel[2], 255};
}

// The taps of a line of premultiplied units in floats: the centre at element k, and the pair of
// elements i steps of a pixel away on either side, added.
struct LineTaps {
    const float* centre;

    Floats middle(int k) const { return loadFloats(centre + k); }
    Floats pair(int i, int k) const { return loadFloats(centre + k - i * kChannels) + loadFloats(centre + k + i * kChannels); }
    float middleOne(int k) const { return centre[k]; }
    float pairOne(int i, int k) const { return centre[k - i * kChannels] + centre[k + i * kChannels]; }
};

// The taps of rows of 16-bit premultiplied units: the rows i steps above and below, added as
// integers (exact) before one conversion.
struct RowTaps {
    const uint16_t* const* rows;   // rows[d] for d in −reach … reach

    Floats middle(int k) const { return __builtin_convertvector(loadWords(rows[0] + k), Floats); }
    Floats pair(int i, int k) const { return __builtin_convertvector(loadWords(rows[-i] + k) + loadWords(rows[i] + k), Floats); }
    float middleOne(int k) const { return float(rows[0][k]); }
    float pairOne(int i, int k) const { return float(rows[-i][k] + rows[i][k]); }
};

// sums[k] = weights[0] × middle(k) + Σ weights[i] × pair(i, k) for k in first … end − 1: blocks
// of vectors held in registers across all taps, the last elements one by one.
template <int BlockVectors = kBlockVectors, class Taps>
void weigh(const std::vector<float>& weights, int first, int end, float* sums, const Taps& taps)
{
    constexpr int block = BlockVectors * kLanes;
    const int count = int(weights.size());
    int k = first;
    for (; k + block <= end; k += block) {
        Floats acc[BlockVectors];
        const Floats centre = Floats{} + weights[0];
#pragma GCC unroll 8
        for (int v = 0; v < BlockVectors; ++v) acc[v] = centre * taps.middle(k + v * kLanes);
        for (int i = 1; i < count; ++i) {
            const Floats weight = Floats{} + weights[size_t(i)];
#pragma GCC unroll 8
            for (int v = 0; v < BlockVectors; ++v) acc[v] += weight * taps.pair(i, k + v * kLanes);
        }
        std::memcpy(sums + k, acc, sizeof acc);
    }
    for (; k < end; ++k) {
        float sum = weights[0] * taps.middleOne(k);
        for (int i = 1; i < count; ++i) sum += weights[size_t(i)] * taps.pairOne(i, k);
        sums[k] = sum;
    }
}

// The 8-bit value of a colour component in 0 … 1, rounded to nearest (ties to even) as the
// software rasteriser stores it in an 8-bit target.
uint8_t toByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A weighted sum of premultiplied units, divided by the norm, as straight 8-bit colour.
void storeStraight(const float* sum, float norm, float hardness, uint8_t* pixel)
{
    const float alpha = sum[3] / kUnitsPerOne / norm;
    if (!(alpha > 0)) {
        std::memset(pixel, 0, kChannels);
        return;
    }
    for (int c = 0; c < 3; ++c) pixel[c] = toByte(sum[c] / sum[3]);
    const float steepened = hardness <= 0 ? alpha : hardness >= 1 ? 1.0f : alpha / (1.0f - hardness);
    pixel[3] = toByte(steepened);
}

// storeStraight over count pixels, a vector of pixels at a time: the same steps lane by lane.
void storeStraightPixels(const float* sums, int count, float norm, float hardness, uint8_t* pixels)
{
    using Bytes = uint8_t __attribute__((vector_size(kLanes)));
    constexpr int kPixelsPerVector = kLanes / kChannels;
    static const Ints isAlpha = [] {
        Ints alpha{};
        for (int i = 0; i < kLanes; ++i) alpha[i] = i % kChannels == 3 ? -1 : 0;
        return alpha;
    }();
    int p = 0;
    for (; p + kPixelsPerVector <= count; p += kPixelsPerVector) {
        const Floats sum = loadFloats(sums + p * kChannels);
        const Floats alphaSum = TavPixelWords::alphaOfEachPixel(sum);
        const Floats alpha = alphaSum / kUnitsPerOne / norm;
        const Floats steepened = hardness <= 0 ? alpha : hardness >= 1 ? Floats{} + 1.0f : alpha / (1.0f - hardness);
        Floats value = isAlpha ? steepened : sum / alphaSum;
        value = value > 1.0f ? Floats{} + 1.0f : value;
        value = value > 0.0f ? value : Floats{};
        const Ints bytes = __builtin_convertvector(value * 255.0f + 0.5f, Ints);
        const Bytes stored = __builtin_convertvector(alpha > 0.0f ? bytes : Ints{}, Bytes);
        std::memcpy(pixels + p * kChannels, &stored, sizeof stored);
    }
    for (; p < count; ++p) storeStraight(sums + p * kChannels, norm, hardness, pixels + p * kChannels);
}

int floorDivided(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Where the pixels at multiples of spacing lie along one axis of a storage.
struct GridAxis {
    int first = 0;   // the first such pixel
    int count = 0;   // how many there are

    GridAxis(int origin, int size, int spacing)
    {
        first = ((-origin) % spacing + spacing) % spacing;
        count = first < size ? (size - first + spacing - 1) / spacing : 0;
    }
    bool holds(int index, int spacing) const { return index >= first && (index - first) % spacing == 0; }
    // The numbers along the axis of the grid pixels from index begin up to end.
    std::pair<int, int> within(int begin, int end, int spacing) const
    {
        const auto numberAtOrAfter = [this, spacing](int index) {
            return std::clamp(-floorDivided(first - index, spacing), 0, count);
        };
        return {numberAtOrAfter(begin), numberAtOrAfter(end)};
    }
};

// Scratch lines of a worker, grown as rows need them.
thread_local std::vector<float> tLine;
thread_local std::vector<float> tSums;
thread_local std::vector<const uint16_t*> tRows;
thread_local std::vector<uint16_t> tClearRow;
thread_local std::vector<uint8_t> tStraight;

template <class T>
T* sized(std::vector<T>& buffer, size_t elements)
{
    if (buffer.size() < elements) buffer.resize(elements);
    return buffer.data();
}

}  // namespace

TavBlurRows::Kernel TavBlurRows::box(float samples, int pairs)
{
    Kernel kernel;
    for (int i = 1; i <= pairs; ++i) kernel.taps.push_back(i == pairs ? samples - float(pairs - 1) : 1.0f);
    kernel.norm = 2.0f * samples + 1.0f;
    return kernel;
}

void TavBlurRows::processRow(const TavCPURowPass& pass, int y) const
{
    if (pass.pass == 1) blurAlongRow(pass, y);
    else if (pass.pass == 2) blurAlongColumns(pass, y);
    else mixFromGrid(pass, y);
}

void TavBlurRows::blurAlongRow(const TavCPURowPass& pass, int y) const
{
    const int s = m_kernel.spacing;
    const TavCPUPixels& source = pass.source;
    const TavCPUPixels& target = pass.target;
    const GridAxis columns(target.originX, target.width, s);
    if (!GridAxis(target.originY, target.height, s).holds(y, s)) return;
    const auto [begin, end] = columns.within(pass.area.x, pass.area.right(), s);
    if (begin >= end) return;
    auto* out = reinterpret_cast<uint16_t*>(target.row(y));
    if (y >= source.height && m_kernel.outside == Outside::Clear) {
        std::memset(out + begin * kChannels, 0, size_t(end - begin) * kChannels * sizeof(uint16_t));
        return;
    }
    const uint8_t* sourceRow = source.row(std::min(y, source.height - 1));

    // The premultiplied grid pixels of the row in units, with the reach of the taps on either
    // side, element 0 being grid pixel begin.
    const int reach = int(m_kernel.taps.size()) - 1;
    const int elements = (end - begin) * kChannels;
    float* line = sized(tLine, size_t(elements + 2 * reach * kChannels));
    for (int j = begin - reach; j < end + reach; ++j) {
        float* units = line + (j - begin + reach) * kChannels;
        int x = columns.first + j * s;
        if (x < 0 || x >= source.width) {
            if (m_kernel.outside == Outside::Clear) {
                std::fill(units, units + kChannels, 0.0f);
                continue;
            }
            x = std::clamp(x, 0, source.width - 1);
        }
        const uint8_t* pixel = sourceRow + size_t(x) * kChannels;
        const int alpha = m_kernel.invertAlpha ? 255 - pixel[3] : pixel[3];
        const PixelFloats premultiplied = __builtin_convertvector(withFullAlpha<PixelInts>(pixel) * alpha, PixelFloats);
        std::memcpy(units, &premultiplied, sizeof premultiplied);
    }
    float* sums = sized(tSums, size_t(elements));
    weigh<kLineBlockVectors>(m_kernel.taps, 0, elements, sums, LineTaps{line + reach * kChannels});

    uint8_t* straight = sized(tStraight, size_t(elements));
    storeStraightPixels(sums, end - begin, m_kernel.norm, 0, straight);
    uint16_t* products = out + begin * kChannels;
    for (int k = 0; k < elements; k += kChannels) {
        const PixelWords product = withFullAlpha<PixelWords>(straight + k) * uint16_t(straight[k + 3]);
        std::memcpy(products + k, &product, sizeof product);
    }
}

void TavBlurRows::blurAlongColumns(const TavCPURowPass& pass, int y) const
{
    const int s = m_kernel.spacing;
    const TavCPUPixels& source = pass.source;
    const TavCPUPixels& target = pass.target;
    const GridAxis rows(target.originY, target.height, s);
    const GridAxis columns(target.originX, target.width, s);
    if (!rows.holds(y, s)) return;
    const auto [begin, end] = columns.within(pass.area.x, pass.area.right(), s);
    if (begin >= end) return;

    // The rows of the taps: grid rows of pass 1, the nearest one or none beyond them.
    const int reach = int(m_kernel.taps.size()) - 1;
    const int first = begin * kChannels, last = end * kChannels;
    if (m_kernel.outside == Outside::Clear && tClearRow.size() < size_t(last)) tClearRow.assign(size_t(last), 0);
    if (tRows.size() < size_t(2 * reach + 1)) tRows.resize(size_t(2 * reach + 1));
    const int lastRow = rows.first + (rows.count - 1) * s;
    for (int d = -reach; d <= reach; ++d) {
        const int at = y + d * s;
        const bool outside = at < rows.first || at > lastRow;
        tRows[size_t(d + reach)] = outside && m_kernel.outside == Outside::Clear
                                       ? tClearRow.data()
                                       : reinterpret_cast<const uint16_t*>(source.row(std::clamp(at, rows.first, lastRow)));
    }
    float* sums = sized(tSums, size_t(last));
    weigh(m_kernel.taps, first, last, sums, RowTaps{tRows.data() + reach});

    // A grid of spacing 1 is the whole row; a wider one stays packed for the mix.
    storeStraightPixels(sums + first, end - begin, m_kernel.norm, m_kernel.hardness, target.row(y) + first);
}

void TavBlurRows::mixFromGrid(const TavCPURowPass& pass, int y) const
{
    const int s = m_kernel.spacing;
    const TavCPUPixels& grid = pass.source;
    const TavCPUPixels& target = pass.target;
    const GridAxis rows(target.originY, target.height, s);
    const GridAxis columns(target.originX, target.width, s);
    uint8_t* out = target.row(y);
    if (rows.count == 0 || columns.count == 0) {
        std::memset(out + size_t(pass.area.x) * kChannels, 0, size_t(pass.area.width) * kChannels);
        return;
    }
    // The grid rows above and below, and how far down between them the row lies.
    const int p = target.originY + y;
    const int p0 = floorDivided(p, s) * s;
    const float fy = float(p - p0) / float(s);
    const auto gridRow = [&](int levelRow) {
        const int index = std::clamp((levelRow - target.originY - rows.first) / s, 0, rows.count - 1);
        return grid.row(rows.first + index * s);
    };
    const uint8_t* top = gridRow(p0);
    const uint8_t* bottom = gridRow(p0 + s);
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        const int q = target.originX + x;
        const int q0 = floorDivided(q, s) * s;
        const float fx = float(q - q0) / float(s);
        const int left = std::clamp((q0 - target.originX - columns.first) / s, 0, columns.count - 1);
        const int right = std::clamp((q0 + s - target.originX - columns.first) / s, 0, columns.count - 1);
        for (int c = 0; c < kChannels; ++c) {
            const auto mix = [](float a, float b, float f) { return a * (1.0f - f) + b * f; };
            const float upper = mix(top[left * kChannels + c], top[right * kChannels + c], fx);
            const float lower = mix(bottom[left * kChannels + c], bottom[right * kChannels + c], fx);
            out[size_t(x) * kChannels + size_t(c)] = uint8_t(std::clamp(mix(upper, lower, fy), 0.0f, 255.0f) + 0.5f);
        }
    }
}
