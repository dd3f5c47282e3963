/*
 * Computes the fast denoise one output row at a time on the CPU. The first pass converts the
 * source rows around the row to float planes, kept per worker thread, and then goes through the
 * window offset by offset: for each offset it measures the distance of all pixels of the row to
 * their candidates in whole vectors and adds the weighted candidates to running sums. Dividing the
 * sums by their weights and converting back to sRGB gives the row. The other pass sharpens with a
 * plain 3 × 3 kernel. Settings are read only here; mutable state is per thread, apart from the run
 * counter.
 */
#include "engine/filters/noise/TavFastDenoiseRows.h"

#include "engine/kernels/TavKernelRows.h"
#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include <immintrin.h>

namespace {

// Two RGB colours with channels from 0 to 1 are at most √3 apart, so this factor brings their
// distance back to the range 0 to 1.
constexpr float kInverseSqrt3 = 0.57735026918962576f;
// The colour average uses this fixed limit; the user's threshold acts on the lightness average
// alone.
constexpr float kColourThreshold = 0.33f;
// X, Y and Z are divided by these before the L*a*b* curve, on the same 0 to 100 scale as the
// linear table.
constexpr float kWhite[3] = {95.047f, 100.0f, 108.883f};

// The shader's linear light × 100 of an 8-bit sRGB channel.
const std::array<float, 256>& linearOfByte()
{
    // A local static is initialised once even when several workers arrive together, so the table
    // needs no lock.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> linear{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            linear[size_t(i)] = float(100.0 * (c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92));
        }
        return linear;
    }();
    return table;
}

float labCurve(float t) { return t > 0.008856f ? std::cbrt(std::max(t, 0.0f)) : 7.787f * t + 16.0f / 116.0f; }

// L*a*b* scaled as the shader keeps it: L / 100, (a + 128) / 255, (b + 128) / 255.
void labOfPixel(const uint8_t* p, float& l, float& a, float& b)
{
    const std::array<float, 256>& linear = linearOfByte();
    const float r = linear[p[0]], g = linear[p[1]], bl = linear[p[2]];
    const float fx = labCurve((0.4124f * r + 0.3576f * g + 0.1805f * bl) / kWhite[0]);
    const float fy = labCurve((0.2126f * r + 0.7152f * g + 0.0722f * bl) / kWhite[1]);
    const float fz = labCurve((0.0193f * r + 0.1192f * g + 0.9505f * bl) / kWhite[2]);
    // White has fy = 1 and gives l = 1; a grey has nearly equal fx, fy and fz, so a and b come out
    // near 128 / 255 = 0.502. rgbOfLab must undo exactly this scaling.
    l = (116.0f * fy - 16.0f) / 100.0f;
    a = (500.0f * (fx - fy) + 128.0f) / 255.0f;
    b = (200.0f * (fy - fz) + 128.0f) / 255.0f;
}

float gammaEncoded(float linear)
{
    const float c = linear > 0.0031308f ? 1.055f * std::pow(std::max(linear, 0.0f), 1.0f / 2.4f) - 0.055f : 12.92f * linear;
    // Averaged L*a*b* values can lie outside the sRGB gamut and give channels below 0 or above 1.
    return std::clamp(c, 0.0f, 1.0f);
}

void rgbOfLab(float l, float a, float b, uint8_t* out)
{
    const float fy = (l * 100.0f + 16.0f) / 116.0f;
    const float f[3] = {fy + (a * 255.0f - 128.0f) / 500.0f, fy, fy - (b * 255.0f - 128.0f) / 200.0f};
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        // The cube is tested against the same limit as labCurve's argument, so each branch inverts
        // its counterpart there.
        const float cubed = f[i] * f[i] * f[i];
        xyz[i] = (cubed > 0.008856f ? cubed : (f[i] - 16.0f / 116.0f) / 7.787f) * kWhite[i] / 100.0f;
    }
    out[0] = TavUnorm8::fromFloat(gammaEncoded(3.2406f * xyz[0] - 1.5372f * xyz[1] - 0.4986f * xyz[2]));
    out[1] = TavUnorm8::fromFloat(gammaEncoded(-0.9689f * xyz[0] + 1.8758f * xyz[1] + 0.0415f * xyz[2]));
    out[2] = TavUnorm8::fromFloat(gammaEncoded(0.0557f * xyz[0] - 0.2040f * xyz[1] + 1.0570f * xyz[2]));
}

const uint8_t* sourcePixel(const TavCPURowPass& pass, int x, int y) { return TavKernelRows::nearestSourcePixel(pass, x, y); }

using LaneFloats = float __attribute__((vector_size(TavVectorWidth::kBytes)));
// 4, 8 or 16 floats for vectors of 16, 32 or 64 bytes.
constexpr int kFloatLanes = int(TavVectorWidth::kBytes / sizeof(float));

LaneFloats loadLanes(const float* at)
{
    // The copy allows any address; the patch sums load from k + 1 and k + 2, which are not
    // vector-aligned.
    LaneFloats v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void storeLanes(float* at, LaneFloats v) { std::memcpy(at, &v, sizeof v); }

LaneFloats squareRoot(LaneFloats v)
{
#if defined(__AVX512F__)
    // TavVectorWidth::kBytes has to agree with the branch chosen here, since a vector of another
    // size does not convert to LaneFloats.
    return _mm512_sqrt_ps(v);
#elif defined(__AVX__)
    return _mm256_sqrt_ps(v);
#else
    return _mm_sqrt_ps(v);
#endif
}

// The comparison works lane by lane: candidates farther than the threshold get weight 0 instead of
// a negative one.
LaneFloats positive(LaneFloats v) { return v > 0.0f ? v : LaneFloats{}; }

// Whole vectors covering count elements.
int vectorsFor(int count) { return (count + kFloatLanes - 1) / kFloatLanes; }

// The channels of source rows around the rows a worker computes, kept from one row to the next:
// rows y − margin … y + margin of the source under the area's columns grown by margin, RGB and
// L*a*b* as floats. A worker's rows come in order within a band, so each row converts one new
// source row; a new run, area or margin starts afresh.
class PlaneRows {
public:
    enum Plane { Red, Green, Blue, Lightness, A, B, kPlanes };

    // Readies rows y − margin … y + margin and answers nothing; rowOf gives them after.
    void prepare(const TavCPURowPass& pass, uint64_t run, int margin, int y)
    {
        const int slotCount = 2 * margin + 1;
        // Room for whole vectors read from any column a candidate reaches.
        const int width = pass.area.width + 2 * margin + 2 * kFloatLanes;
        // Any of these changes makes the cached rows wrong, either in content or in layout. All
        // slots are then marked empty; the values need no clearing, as a slot is filled before it
        // is read.
        if (run != m_run || margin != m_margin || pass.area.x != m_areaX || width != m_width || pass.pass != m_pass) {
            m_run = run;
            m_margin = margin;
            m_areaX = pass.area.x;
            m_width = width;
            m_pass = pass.pass;
            m_rows.assign(size_t(slotCount), kNoRow);
            m_values.resize(size_t(slotCount) * kPlanes * size_t(width));
        }
        for (int row = y - margin; row <= y + margin; ++row) {
            // The rows form a ring, where the incoming row takes the slot of the one that drops
            // out. With margin 5 there are 11 slots: going from y = 100 to 101 loads row 106 into
            // slot 7, which held row 95.
            const size_t slot = slotOf(row);
            if (m_rows[slot] == row) continue;
            m_rows[slot] = row;
            float* planes[kPlanes];
            for (int plane = 0; plane < kPlanes; ++plane) planes[plane] = values(slot, plane);
            for (int column = 0; column < width; ++column) {
                const uint8_t* p = sourcePixel(pass, pass.area.x - margin + column, row);
                planes[Red][column] = TavUnorm8::toFloat(p[0]);
                planes[Green][column] = TavUnorm8::toFloat(p[1]);
                planes[Blue][column] = TavUnorm8::toFloat(p[2]);
                labOfPixel(p, planes[Lightness][column], planes[A][column], planes[B][column]);
            }
        }
    }
    // Source row y's plane: element 0 under column area.x − margin.
    const float* rowOf(int y, Plane plane) const { return const_cast<PlaneRows*>(this)->values(slotOf(y), plane); }

private:
    static constexpr int kNoRow = std::numeric_limits<int>::min();

    size_t slotOf(int row) const
    {
        const int slotCount = 2 * m_margin + 1;
        // The remainder of a negative row is negative in C++, so it is shifted first: row −3 of 11
        // slots lands in slot 8.
        return size_t(((row % slotCount) + slotCount) % slotCount);
    }
    // Values are laid out by slot, then plane, then column, so one plane of one row is contiguous
    // for the vector loads.
    float* values(size_t slot, int plane) { return m_values.data() + (slot * kPlanes + size_t(plane)) * size_t(m_width); }

    uint64_t m_run = 0;
    // smoothRow's margin is at least 1 for radii of at least 1, so the −1 forces a fresh start on
    // a thread's first use.
    int m_margin = -1, m_areaX = 0, m_width = 0, m_pass = 0;
    std::vector<int> m_rows;
    std::vector<float> m_values;
};

// The sums of one row of pixels over the candidates, in whole vectors.
struct DenoiseSums {
    std::vector<float> lightness, lightnessWeights, a, b, colourWeights, distance, columnDistance;

    void reset(int vectors)
    {
        // Sizes are rounded up to whole vectors because the loops also write the lanes past the
        // last pixel.
        const size_t size = size_t(vectors) * kFloatLanes;
        for (std::vector<float>* sum : {&lightness, &lightnessWeights, &a, &b, &colourWeights, &distance}) sum->assign(size, 0.0f);
        // Columns −1 … width of the row, and a vector beyond.
        columnDistance.assign(size + 2 * kFloatLanes, 0.0f);
    }
};

// Each worker thread has its own planes and sums, which avoids locks and spares an allocation per
// row.
thread_local PlaneRows tPlaneRows;
thread_local DenoiseSums tDenoiseSums;
std::atomic<uint64_t> gRuns{0};

}  // namespace

// Counting starts at 1, so no run equals the 0 of unused planes.
uint64_t TavFastDenoiseRows::newRun() { return ++gRuns; }

void TavFastDenoiseRows::processRow(const TavCPURowPass& pass, int y) const
{
    if (pass.pass == 1) smoothRow(pass, y);
    else sharpenRow(pass, y);
}

void TavFastDenoiseRows::smoothRow(const TavCPURowPass& pass, int y) const
{
    const int width = pass.area.width;
    if (width <= 0) return;
    // The windows are open at the radius: radius 5 covers offsets −4 to 4, a 9 × 9 square.
    const int reach = std::max(m_settings.lumaRadius, m_settings.chromaRadius) - 1;
    // One more row and column on each side serve the 3 × 3 patches around the outermost
    // candidates.
    const int margin = reach + 1;
    PlaneRows& planes = tPlaneRows;
    planes.prepare(pass, m_settings.run, margin, y);
    // The patch sums need one column on either side of the row, hence width + 2.
    const int vectors = vectorsFor(width), columnVectors = vectorsFor(width + 2);
    DenoiseSums& sums = tDenoiseSums;
    sums.reset(vectors);
    const LaneFloats lightnessThreshold = LaneFloats{} + m_settings.lightnessThreshold;
    const LaneFloats colourThreshold = LaneFloats{} + kColourThreshold;
    // Averages the nine pixel distances of a patch and normalises them to 0 to 1 in one
    // multiplication.
    const LaneFloats patchScale = LaneFloats{} + kInverseSqrt3 / 9.0f;
    // Pixel x of the row lies at element x + margin of the plane rows.
    const float* centreLightness = planes.rowOf(y, PlaneRows::Lightness) + margin;
    float* distance = sums.distance.data();
    for (int oy = -reach; oy <= reach; ++oy) {
        for (int ox = -reach; ox <= reach; ++ox) {
            // ox is at least 1 − margin, so even the patch columns, which start one element
            // earlier, never begin before the plane row.
            const float* lightness = planes.rowOf(y + oy, PlaneRows::Lightness) + margin + ox;
            if (m_settings.patch) {
                // Element k: column k − 1 of the row, the distances of its three pixels (rows −1 … 1)
                // to the candidate's, which the patches of pixels k − 2 … k share.
                float* columnDistance = sums.columnDistance.data();
                // Summing each column's three distances once lets neighbouring patches share them,
                // so a pixel adds three column sums instead of nine distances.
                for (int j = -1; j <= 1; ++j) {
                    const float* own[3] = {planes.rowOf(y + j, PlaneRows::Red) + margin - 1, planes.rowOf(y + j, PlaneRows::Green) + margin - 1,
                                           planes.rowOf(y + j, PlaneRows::Blue) + margin - 1};
                    const float* other[3] = {planes.rowOf(y + oy + j, PlaneRows::Red) + margin + ox - 1,
                                             planes.rowOf(y + oy + j, PlaneRows::Green) + margin + ox - 1,
                                             planes.rowOf(y + oy + j, PlaneRows::Blue) + margin + ox - 1};
                    for (int v = 0; v < columnVectors; ++v) {
                        const int k = v * kFloatLanes;
                        const LaneFloats dr = loadLanes(other[0] + k) - loadLanes(own[0] + k), dg = loadLanes(other[1] + k) - loadLanes(own[1] + k),
                                     db = loadLanes(other[2] + k) - loadLanes(own[2] + k);
                        const LaneFloats d = squareRoot(dr * dr + dg * dg + db * db);
                        // The first of the three rows overwrites the sums left by the previous
                        // candidate, so they need no clearing in between.
                        storeLanes(columnDistance + k, j == -1 ? d : loadLanes(columnDistance + k) + d);
                    }
                }
                for (int v = 0; v < vectors; ++v) {
                    const int k = v * kFloatLanes;
                    // Pixel k's patch spans columns k − 1 to k + 1, which are elements k to k + 2
                    // here.
                    storeLanes(distance + k, (loadLanes(columnDistance + k) + loadLanes(columnDistance + k + 1) + loadLanes(columnDistance + k + 2)) * patchScale);
                }
            } else {
                for (int v = 0; v < vectors; ++v) {
                    const int k = v * kFloatLanes;
                    // Without patches the lightness difference alone is the distance, for the
                    // colour weights as well.
                    const LaneFloats d = loadLanes(lightness + k) - loadLanes(centreLightness + k);
                    storeLanes(distance + k, d < 0.0f ? -d : d);
                }
            }
            // At radius 1 only the centre passes this test, so the pixel keeps its own lightness
            // while colour may still be smoothed over a wider window.
            if (std::abs(ox) < m_settings.lumaRadius && std::abs(oy) < m_settings.lumaRadius) {
                float *sum = sums.lightness.data(), *weights = sums.lightnessWeights.data();
                for (int v = 0; v < vectors; ++v) {
                    const int k = v * kFloatLanes;
                    // The weight falls linearly to 0 at the threshold: with a limit of 0.023, a
                    // distance of 0.01 weighs 0.013 and one of 0.03 nothing.
                    const LaneFloats w = positive(lightnessThreshold - loadLanes(distance + k));
                    storeLanes(sum + k, loadLanes(sum + k) + w * loadLanes(lightness + k));
                    storeLanes(weights + k, loadLanes(weights + k) + w);
                }
            }
            if (std::abs(ox) < m_settings.chromaRadius && std::abs(oy) < m_settings.chromaRadius) {
                const float* a = planes.rowOf(y + oy, PlaneRows::A) + margin + ox;
                const float* b = planes.rowOf(y + oy, PlaneRows::B) + margin + ox;
                float *sumA = sums.a.data(), *sumB = sums.b.data(), *weights = sums.colourWeights.data();
                for (int v = 0; v < vectors; ++v) {
                    const int k = v * kFloatLanes;
                    // The same distance is judged against the wider fixed limit, so a candidate at
                    // 0.1 still weighs 0.23 for colour.
                    const LaneFloats w = positive(colourThreshold - loadLanes(distance + k));
                    storeLanes(sumA + k, loadLanes(sumA + k) + w * loadLanes(a + k));
                    storeLanes(sumB + k, loadLanes(sumB + k) + w * loadLanes(b + k));
                    storeLanes(weights + k, loadLanes(weights + k) + w);
                }
            }
        }
    }

    uint8_t* out = pass.target.row(y) + size_t(pass.area.x) * 4;
    for (int k = 0; k < width; ++k, out += 4) {
        // The centre candidate has distance 0 and adds the full threshold, so with a positive
        // lightness threshold neither divisor is zero. Lanes beyond the width are simply not
        // copied out.
        rgbOfLab(sums.lightness[size_t(k)] / sums.lightnessWeights[size_t(k)], sums.a[size_t(k)] / sums.colourWeights[size_t(k)],
                 sums.b[size_t(k)] / sums.colourWeights[size_t(k)], out);
        out[3] = sourcePixel(pass, pass.area.x + k, y)[3];
    }
}

void TavFastDenoiseRows::sharpenRow(const TavCPURowPass& pass, int y) const
{
    // Full sharpening applies a quarter of the kernel's change.
    const float strength = m_settings.sharpen * 0.25f;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        const uint8_t* centre = sourcePixel(pass, x, y);
        float neighbours[3] = {0, 0, 0};
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                if (i == 0 && j == 0) continue;
                const uint8_t* p = sourcePixel(pass, x + i, y + j);
                for (int c = 0; c < 3; ++c) neighbours[c] += TavUnorm8::toFloat(p[c]);
            }
        uint8_t* pixel = out + size_t(x) * 4;
        for (int c = 0; c < 3; ++c) {
            // The kernel's weights add up to 1, so flat areas stay as they are: own 0.5 with eight
            // neighbours of 0.5 gives 4.5 − 4 = 0.5.
            const float own = TavUnorm8::toFloat(centre[c]), sharp = 9.0f * own - neighbours[c];
            // With sharpen 0.2 the strength is 0.05: own 0.6 among neighbours of 0.5 has sharp =
            // 1.4 and ends at 0.64.
            pixel[c] = TavUnorm8::fromFloat(own + (sharp - own) * strength);
        }
        pixel[3] = centre[3];
    }
}
