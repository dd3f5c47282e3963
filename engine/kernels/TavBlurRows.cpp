#include "engine/kernels/TavBlurRows.h"

#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Floats = float __attribute__((vector_size(TavVectorWidth::kBytes)));
using Words = uint16_t __attribute__((vector_size(TavVectorWidth::kBytes / 2)));
constexpr int kLanes = int(TavVectorWidth::kBytes / sizeof(float));
// Eight vectors of sums stay in registers while the taps go by.
constexpr int kBlockVectors = 8;
constexpr int kBlock = kBlockVectors * kLanes;
constexpr int kChannels = 4;
// The premultiplied 16-bit products are in units of 1 / (255 × 255).
constexpr float kUnitsPerOne = 255.0f * 255.0f;

Floats load(const float* at)
{
    Floats v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Floats load(const uint16_t* at)
{
    Words w;
    std::memcpy(&w, at, sizeof w);
    return __builtin_convertvector(w, Floats);
}

// sums[k] = taps[0] × tap(0)[k] + Σ taps[i] × (tap(−i)[k] + tap(i)[k]) for k in 0 … elements − 1,
// tap(d) being the line d steps away; blocks of vectors first, the last elements one by one.
template <class Tap>
void weigh(const std::vector<float>& taps, int elements, float* sums, Tap&& tap)
{
    const int count = int(taps.size());
    int k = 0;
    for (; k + kBlock <= elements; k += kBlock) {
        Floats acc[kBlockVectors];
        const Floats centre = Floats{} + taps[0];
        for (int v = 0; v < kBlockVectors; ++v) acc[v] = centre * load(tap(0) + k + v * kLanes);
        for (int i = 1; i < count; ++i) {
            const Floats weight = Floats{} + taps[size_t(i)];
            const auto* before = tap(-i) + k;
            const auto* after = tap(i) + k;
            for (int v = 0; v < kBlockVectors; ++v)
                acc[v] += weight * (load(before + v * kLanes) + load(after + v * kLanes));
        }
        std::memcpy(sums + k, acc, sizeof acc);
    }
    for (; k < elements; ++k) {
        float sum = taps[0] * float(tap(0)[k]);
        for (int i = 1; i < count; ++i) sum += taps[size_t(i)] * (float(tap(-i)[k]) + float(tap(i)[k]));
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
};

int floorDivided(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Scratch lines of a worker, grown as rows need them.
thread_local std::vector<float> tLine;
thread_local std::vector<float> tSums;
thread_local std::vector<const uint16_t*> tRows;
thread_local std::vector<uint16_t> tClearRow;

float* sized(std::vector<float>& buffer, size_t elements)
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
    if (!GridAxis(target.originY, target.height, s).holds(y, s) || columns.count == 0) return;
    const bool rowOutside = y >= source.height;
    if (rowOutside && m_kernel.outside == Outside::Clear) {
        std::memset(target.row(y), 0, size_t(columns.count) * kChannels * sizeof(uint16_t));
        return;
    }
    const uint8_t* sourceRow = source.row(std::min(y, source.height - 1));

    // The premultiplied grid pixels of the row in units, with the reach of the taps on either side.
    const int reach = int(m_kernel.taps.size()) - 1;
    const int elements = columns.count * kChannels;
    float* line = sized(tLine, size_t(elements + 2 * reach * kChannels));
    for (int j = -reach; j < columns.count + reach; ++j) {
        float* units = line + (j + reach) * kChannels;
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
        for (int c = 0; c < 3; ++c) units[c] = float(pixel[c] * alpha);
        units[3] = float(alpha * 255);
    }
    float* sums = sized(tSums, size_t(elements));
    const float* centre = line + reach * kChannels;
    weigh(m_kernel.taps, elements, sums, [centre](int d) { return centre + d * kChannels; });

    auto* out = reinterpret_cast<uint16_t*>(target.row(y));
    for (int j = 0; j < columns.count; ++j) {
        uint8_t straight[kChannels];
        storeStraight(sums + j * kChannels, m_kernel.norm, 0, straight);
        uint16_t* products = out + j * kChannels;
        for (int c = 0; c < 3; ++c) products[c] = uint16_t(straight[c] * straight[3]);
        products[3] = uint16_t(straight[3] * 255);
    }
}

void TavBlurRows::blurAlongColumns(const TavCPURowPass& pass, int y) const
{
    const int s = m_kernel.spacing;
    const TavCPUPixels& source = pass.source;
    const TavCPUPixels& target = pass.target;
    const GridAxis rows(target.originY, target.height, s);
    const GridAxis columns(target.originX, target.width, s);
    if (!rows.holds(y, s) || columns.count == 0) return;

    // The rows of the taps: grid rows of pass 1, the nearest one or none beyond them.
    const int reach = int(m_kernel.taps.size()) - 1;
    const int elements = columns.count * kChannels;
    if (m_kernel.outside == Outside::Clear && tClearRow.size() < size_t(elements)) tClearRow.assign(size_t(elements), 0);
    if (tRows.size() < size_t(2 * reach + 1)) tRows.resize(size_t(2 * reach + 1));
    const int lastRow = rows.first + (rows.count - 1) * s;
    for (int d = -reach; d <= reach; ++d) {
        const int at = y + d * s;
        const bool outside = at < rows.first || at > lastRow;
        tRows[size_t(d + reach)] = outside && m_kernel.outside == Outside::Clear
                                       ? tClearRow.data()
                                       : reinterpret_cast<const uint16_t*>(source.row(std::clamp(at, rows.first, lastRow)));
    }
    float* sums = sized(tSums, size_t(elements));
    const uint16_t* const* taps = tRows.data() + reach;
    weigh(m_kernel.taps, elements, sums, [taps](int d) { return taps[d]; });

    uint8_t* out = target.row(y);
    // A grid of spacing 1 is the whole row; a wider one stays packed for the mix.
    for (int j = 0; j < columns.count; ++j)
        storeStraight(sums + j * kChannels, m_kernel.norm, m_kernel.hardness, out + size_t(j) * kChannels);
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
        std::memset(out, 0, size_t(target.width) * kChannels);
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
    for (int x = 0; x < target.width; ++x) {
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
