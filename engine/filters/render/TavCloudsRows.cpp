#include "engine/filters/render/TavCloudsRows.h"

#include "engine/kernels/TavKernelRows.h"
#include "engine/kernels/TavNoiseLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

using Floats = TavNoiseLanes::Floats;
using Ints = TavNoiseLanes::Ints;
using Words = TavPixelWords::Words;
constexpr int kLanes = TavNoiseLanes::kLanes;
using TavNoiseLanes::floorOf;

// The lattice of each colour channel lies at its own depth; grey clouds take the first.
constexpr float kChannelDepths[3] = {1.0f, 0.123f, 0.789f};
// The depth of a corner gradient's y component, relative to its x component's.
constexpr float kGradientYDepth = 0.234567f;

float mod289(float x) { return x - std::floor(x / 289.0f) * 289.0f; }
float permute(float x) { return mod289((34.0f * x + 1.0f) * x); }

// Whole cells per image for a seamless cloud: never none, which would divide by zero.
float wholeCells(float c) { return std::max(std::floor(c + 0.5f), 1.0f); }

// a − n·trunc(a / n) of whole numbers held as floats, as the shader wraps lattice corners.
[[gnu::always_inline]] inline Floats wrapCell(Floats a, float n)
{
    return a - n * __builtin_convertvector(__builtin_convertvector(a / n, Ints), Floats);
}

[[gnu::always_inline]] inline Floats fade(Floats t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// One row of cells of an octave and channel: the hashes of its upper and lower lattice rows k0 and
// k1, at the depth of the gradients' x components and at that of their y components, and the
// pixels' height fy in the cells with its fade uy.
struct CellRow {
    float upperX, upperY, lowerX, lowerY;
    float fy, uy;
    float depth;
    float imageWidth, seed;
};

// The lines in x of lattice columns kx over the row of cells: a pixel at fx right of a column sees
// slope · fx + base from it. The corners' gradients are the shader's pixel noise at (k / image · z
// + z) · seed, less a half, mixed down the cell by the row's fade. Kept out of line, so that every
// row computes a column with the very same instructions.
struct ColumnLines {
    Floats slope, base;
};

[[gnu::noinline]] ColumnLines columnLines(Floats kx, const CellRow& row)
{
    const float depthY = row.depth * kGradientYDepth;
    const Floats hashX = TavNoiseLanes::coordinateHash((kx / row.imageWidth * row.depth + row.depth) * row.seed);
    const Floats hashY = TavNoiseLanes::coordinateHash((kx / row.imageWidth * depthY + depthY) * row.seed);
    const auto gradient = [](Floats columnHash, float rowHash) { return TavNoiseLanes::pairHash(columnHash, Floats{} + rowHash) - 0.5f; };
    const Floats gx0 = gradient(hashX, row.upperX), gy0 = gradient(hashY, row.upperY);
    const Floats gx1 = gradient(hashX, row.lowerX), gy1 = gradient(hashY, row.lowerY);
    return {(1.0f - row.uy) * gx0 + row.uy * gx1, (1.0f - row.uy) * gy0 * row.fy + row.uy * gy1 * (row.fy - 1.0f)};
}

[[gnu::always_inline]] inline Floats gathered(const float* table, Ints index)
{
#if defined(__AVX512F__)
    return Floats(_mm512_i32gather_ps(__m512i(index), table, 4));
#elif defined(__AVX2__)
    return Floats(_mm256_i32gather_ps(table, __m256i(index), 4));
#else
    Floats values;
    for (int k = 0; k < kLanes; ++k) values[k] = table[index[k]];
    return values;
#endif
}

// log₂ x for normal x > 0: x = m · 2ⁿ with m in [√½, √2), and ln m = 2 artanh z for
// z = (m − 1) / (m + 1), |z| below 0.172, by its odd series to the 9th power.
[[gnu::always_inline]] inline Floats log2Of(Floats x)
{
    Ints bits;
    std::memcpy(&bits, &x, sizeof bits);
    Ints exponent = (bits >> 23 & 0xff) - 127;
    Ints mantissaBits = (bits & 0x7fffff) | 0x3f800000;
    Floats m;
    std::memcpy(&m, &mantissaBits, sizeof m);
    const Ints high = m > 1.41421356f;
    m = high ? m * 0.5f : m;
    exponent = high ? exponent + 1 : exponent;
    const Floats z = (m - 1.0f) / (m + 1.0f), z2 = z * z;
    const Floats series = z * (2.0f + z2 * (0.66666667f + z2 * (0.4f + z2 * (0.28571429f + z2 * 0.22222222f))));
    return __builtin_convertvector(exponent, Floats) + series * 1.44269504f;
}

// 2ʸ for y at most 0: 2 to the nearest whole n below, times 2 to the rest by its series; none
// below the smallest normal float.
[[gnu::always_inline]] inline Floats exp2Of(Floats y)
{
    y = y < -126.0f ? Floats{} - 126.0f : y;
    const Floats n = floorOf(y + 0.5f), f = (y - n) * 0.69314718f;
    const Floats series = 1.0f + f * (1.0f + f * (0.5f + f * (0.16666667f + f * (0.041666667f + f * (0.0083333333f + f * 0.0013888889f)))));
    const Ints bits = (__builtin_convertvector(n, Ints) + 127) << 23;
    Floats scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return y <= -126.0f ? Floats{} : series * scale;
}

// x to the power e ≥ 1 for x in [0, 1], to a few millionths of the power.
[[gnu::always_inline]] inline Floats powerOf(Floats x, float e)
{
    const Floats safe = x > 1e-30f ? x : Floats{} + 1.0f;
    return x > 1e-30f ? exp2Of(e * log2Of(safe)) : Floats{};
}

struct Rgb {
    Floats r, g, b;
};

// One row's noise of one octave and channel, over the row's lanes. Where the cells are wider than
// half a pixel, the row hashes every column it meets once into a table; where they are narrower,
// each pixel hashes its own two columns, which is less work.
class OctaveRow {
public:
    // The row at document y, for document x from firstX to lastX, its columns kept in table.
    OctaveRow(const TavCloudsRows::Settings& settings, const TavCloudsRows::Octave& octave, float documentY, float depth, float firstX,
              float lastX, std::vector<float>& table)
        : m_cellsX(octave.cellsX), m_offsetX(octave.offsetX), m_imageWidth(settings.imageWidth), m_seamless(settings.seamless)
    {
        const float ly = (documentY + octave.offsetY) / settings.imageHeight * octave.cellsY;
        const float iy = std::floor(ly);
        Floats rows = Floats{} + iy;
        rows[1] = iy + 1.0f;
        if (m_seamless) rows = wrapCell(rows, octave.cellsY);
        const float depthY = depth * kGradientYDepth;
        const Floats at = rows / settings.imageHeight;
        const Floats hashX = TavNoiseLanes::coordinateHash((at * depth + depth) * settings.randomSeed);
        const Floats hashY = TavNoiseLanes::coordinateHash((at * depthY + depthY) * settings.randomSeed);
        const float fy = ly - iy;
        m_row = {hashX[0], hashY[0], hashX[1], hashY[1], fy, fade(Floats{} + fy)[0], depth, settings.imageWidth, settings.randomSeed};

        const float first = std::floor(latticeX(Floats{} + firstX)[0]), last = std::floor(latticeX(Floats{} + lastX)[0]);
        // Every column a pixel of the row reaches, and one more on each side for the rounding.
        const int columns = int(last - first) + 4;
        m_direct = float(columns) > 2.0f * ((lastX - firstX) / settings.documentScale + 1.0f);
        if (m_direct) return;
        m_first = first - 1.0f;
        m_columns = columns;
        table.resize(size_t(2 * (columns + kLanes)));
        m_slopes = table.data();
        m_bases = table.data() + columns + kLanes;
        for (int j = 0; j < columns; j += kLanes) {
            const ColumnLines lines = columnLines(column(m_first + float(j) + TavNoiseLanes::laneIndices()), m_row);
            std::memcpy(m_slopes + j, &lines.slope, sizeof lines.slope);
            std::memcpy(m_bases + j, &lines.base, sizeof lines.base);
        }
    }

    // The noise at the document x of each lane, in −1.5 … 1.5.
    [[gnu::always_inline]] Floats at(Floats documentX) const
    {
        const Floats lx = latticeX(documentX);
        const Floats ix = floorOf(lx), fx = lx - ix;
        ColumnLines left, right;
        if (m_direct) {
            left = columnLines(column(ix), m_row);
            right = columnLines(column(ix + 1.0f), m_row);
        } else {
            Ints index = __builtin_convertvector(ix - m_first, Ints);
            index = index < 0 ? Ints{} : index;
            index = index > m_columns - 2 ? Ints{} + (m_columns - 2) : index;
            const int firstIndex = index[0];
            if (index[kLanes - 1] - firstIndex <= 1) {
                // Cells as wide as the lanes or wider: every lane is in one of two cells.
                const Ints inFirst = index == firstIndex;
                const auto pick = [&](const float* table, int i) { return inFirst ? Floats{} + table[i] : Floats{} + table[i + 1]; };
                left = {pick(m_slopes, firstIndex), pick(m_bases, firstIndex)};
                right = {pick(m_slopes, firstIndex + 1), pick(m_bases, firstIndex + 1)};
            } else {
                left = {gathered(m_slopes, index), gathered(m_bases, index)};
                right = {gathered(m_slopes, index + 1), gathered(m_bases, index + 1)};
            }
        }
        const Floats a = left.slope * fx + left.base, b = right.slope * (fx - 1.0f) + right.base;
        return (a + fade(fx) * (b - a)) * 3.0f;
    }

private:
    [[gnu::always_inline]] Floats latticeX(Floats documentX) const { return (documentX + m_offsetX) / m_imageWidth * m_cellsX; }
    [[gnu::always_inline]] Floats column(Floats kx) const { return m_seamless ? wrapCell(kx, m_cellsX) : kx; }

    float m_cellsX, m_offsetX, m_imageWidth;
    bool m_seamless;
    CellRow m_row{};
    bool m_direct = false;
    float m_first = 0;
    int m_columns = 0;
    float* m_slopes = nullptr;
    float* m_bases = nullptr;
};

[[gnu::always_inline]] inline Floats clamped(Floats x, float low, float high)
{
    x = x < low ? Floats{} + low : x;
    return x > high ? Floats{} + high : x;
}

Floats toned(Floats x, float brightness, float contrast)
{
    x = clamped(x + brightness, -1.0f, 1.0f);
    if (contrast < 0.0f) return x * (1.0f + contrast);
    const float slope = 1.0f + contrast * contrast * contrast * contrast * 124.0f;
    if (slope == 1.0f) return x;
    const Floats t = powerOf((x + 1.0f) * 0.5f, slope), s = powerOf((1.0f - x) * 0.5f, slope);
    return 2.0f * t / (t + s) - 1.0f;
}

// The cloud f over the layer's colour b.
[[gnu::always_inline]] inline Floats blended(int blending, Floats b, Floats f)
{
    switch (blending) {
    case 20: return b > f ? b - f : f - b;
    case 3: return b < f ? b : f;
    case 4: return b * f;
    case 8: return b > f ? b : f;
    case 9: return b + f - b * f;
    case 13: return b >= 0.5f ? 1.0f - 2.0f * (1.0f - b) * (1.0f - f) : 2.0f * b * f;
    default: return f;
    }
}

[[gnu::always_inline]] inline Floats channel(Words w, int shift)
{
    return __builtin_convertvector(Ints(w >> shift & 0xffu), Floats) * (1.0f / 255.0f);
}

// The layer's pixels under target pixels x … x + kLanes − 1 of row y, the nearest edge pixel beyond
// it, as a clamped texture reads.
Words layerPixels(const TavCPURowPass& pass, int x, int y)
{
    const TavCPUPixels& source = pass.source;
    const int sx = x + pass.target.originX - source.originX, sy = y + pass.target.originY - source.originY;
    if (sx >= 0 && sx + kLanes <= source.width && sy >= 0 && sy < source.height)
        return TavPixelWords::load(source.row(sy) + size_t(sx) * 4);
    Words words;
    for (int k = 0; k < kLanes; ++k) TavPixelWords::loadLane(words, k, TavKernelRows::nearestSourcePixel(pass, x + k, y));
    return words;
}

}  // namespace

void TavCloudsRows::setSettings(const Settings& settings)
{
    m_settings = settings;
    m_settings.imageWidth = std::max(settings.imageWidth, 1.0f);
    m_settings.imageHeight = std::max(settings.imageHeight, 1.0f);
    m_settings.octaves = std::clamp(settings.octaves, 1, kMostOctaves);
    // Square cells of "size" pixels across the larger side, then stretched by the ratio.
    const float width = m_settings.imageWidth, height = m_settings.imageHeight, ratio = settings.ratio;
    float scaleX = 1, scaleY = 1;
    if (width > height)
        scaleY = height / width;
    else
        scaleX = width / height;
    if (ratio > 0.0f)
        scaleY = ratio > 0.999f ? height : scaleY / (1.0f - ratio);
    else
        scaleX = ratio < -0.999f ? width : scaleX / (1.0f + ratio);
    const float larger = std::max(width, height), size = std::max(settings.size, 1.0f);
    float cellsX = scaleX * larger / size, cellsY = scaleY * larger / size, weight = 1, r = permute(settings.randomSeed);
    m_weightSum = 0;
    for (int o = 0; o < m_settings.octaves; ++o) {
        if (settings.seamless) {
            cellsX = wholeCells(cellsX);
            cellsY = wholeCells(cellsY);
        }
        Octave& octave = m_octaves[size_t(o)];
        octave.cellsX = cellsX;
        octave.cellsY = cellsY;
        octave.offsetX = r / cellsX;
        r = permute(r);
        octave.offsetY = r / cellsY;
        octave.weight = weight;
        m_weightSum += weight;
        cellsX *= 2;
        cellsY *= 2;
        weight *= settings.details;
    }
}

void TavCloudsRows::processRow(const TavCPURowPass& pass, int y) const
{
    const Settings& s = m_settings;
    const TavCPUArea& area = pass.area;
    const int padded = (area.width + kLanes - 1) / kLanes * kLanes;
    const int channels = s.colors ? 3 : 1;
    const float scale = s.documentScale;
    const float documentY = (float(pass.target.originY + y) + 0.5f) * scale;
    const auto documentX = [&](int x) { return (float(pass.target.originX + x) + TavNoiseLanes::laneIndices() + 0.5f) * scale; };
    const float firstX = documentX(area.x)[0], lastX = documentX(area.x + padded - kLanes)[kLanes - 1];

    std::vector<float> sums(size_t(channels * padded), 0.0f), table;
    for (int o = 0; o < s.octaves; ++o) {
        const Octave& octave = m_octaves[size_t(o)];
        // Octaves past a zero weight add nothing.
        if (octave.weight == 0.0f) break;
        for (int c = 0; c < channels; ++c) {
            const OctaveRow row(s, octave, documentY, kChannelDepths[c], firstX, lastX, table);
            float* sum = sums.data() + size_t(c * padded);
            for (int i = 0; i < padded; i += kLanes) {
                Floats value = row.at(documentX(area.x + i));
                if (s.turbulence) value = value < 0.0f ? -value : value;
                Floats total;
                std::memcpy(&total, sum + i, sizeof total);
                total += octave.weight * value;
                std::memcpy(sum + i, &total, sizeof total);
            }
        }
    }

    uint8_t* out = pass.target.row(y);
    for (int i = 0; i < padded; i += kLanes) {
        const int x = area.x + i;
        Floats tone[3];
        for (int c = 0; c < channels; ++c) {
            Floats v;
            std::memcpy(&v, sums.data() + size_t(c * padded + i), sizeof v);
            v /= m_weightSum;
            tone[c] =
                s.turbulence ? toned(2.0f * v - 0.5f, s.brightness, s.contrast) + 0.5f : (toned(v, s.brightness, s.contrast) + 1.0f) * 0.5f;
        }
        Rgb cloud{tone[0], tone[channels == 3 ? 1 : 0], tone[channels == 3 ? 2 : 0]};
        if (s.blending != 1) {
            const Words layer = layerPixels(pass, x, y);
            cloud = {blended(s.blending, channel(layer, 0), cloud.r), blended(s.blending, channel(layer, 8), cloud.g),
                     blended(s.blending, channel(layer, 16), cloud.b)};
        }
        const Words pixels = TavPixelWords::fromFloat(cloud.r) | TavPixelWords::fromFloat(cloud.g) << 8 |
                             TavPixelWords::fromFloat(cloud.b) << 16 | 0xff000000u;
        std::memcpy(out + size_t(x) * 4, &pixels, size_t(std::min(kLanes, area.right() - x)) * 4);
    }
}
