/*
 * Computes the bloom's two passes a row at a time on the CPU. processRow sends pass 1 to the blur
 * along rows and any other pass to the blur along columns, which also composites. The second reads
 * up to reach rows above and below its own, so pass 1 must have finished those first. Settings and
 * the original are set before the rows run, and the rows only read them. The work buffers belong
 * to the thread, so rows on different threads do not share them.
 */
#include "engine/filters/stylize/TavBloomRows.h"

#include "engine/kernels/TavKernelRows.h"
#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Pixel4 = float __attribute__((vector_size(16)));
using LineFloats = float __attribute__((vector_size(TavVectorWidth::kBytes)));
constexpr int kLineLanes = int(TavVectorWidth::kBytes / sizeof(float));
constexpr int kPixelChannels = 4;

// Copied with memcpy because the taps shift the address by whole pixels, which need not fall on a
// vector's alignment.
LineFloats loadLine(const float* at)
{
    LineFloats v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void storeLine(float* at, LineFloats v) { std::memcpy(at, &v, sizeof v); }

Pixel4 straightOf(const uint8_t* p)
{
    return Pixel4{TavUnorm8::toFloat(p[0]), TavUnorm8::toFloat(p[1]), TavUnorm8::toFloat(p[2]), TavUnorm8::toFloat(p[3])};
}

// Blurring premultiplied colour weighs each pixel by its coverage, so the hidden colour of clear
// pixels does not bleed in.
Pixel4 premultipliedOf(Pixel4 c) { return Pixel4{c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]}; }

// The straight colour of a premultiplied sum, clamped, and nothing where it has no coverage.
Pixel4 straightenedSum(Pixel4 sum)
{
    // Written as a negated comparison so that a NaN coverage also gives a clear pixel, and zero is
    // never divided by.
    if (!(sum[3] > 0)) return Pixel4{};
    Pixel4 c = {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3]};
    for (int i = 0; i < 4; ++i) c[i] = std::clamp(c[i], 0.0f, 1.0f);
    return c;
}

void writeUnorm8(uint8_t* out, Pixel4 c)
{
    for (int i = 0; i < 4; ++i) out[i] = TavUnorm8::fromFloat(c[i]);
}

// Kept between rows to save allocations; each row sizes them and fills what it reads, so nothing
// carries over.
thread_local std::vector<float> tBloomLine;
thread_local std::vector<float> tBloomSums;

}  // namespace

void TavBloomRows::processRow(const TavCPURowPass& pass, int y) const
{
    if (pass.pass == 1) blurAlongRow(pass, y);
    else blurAlongColumnAndComposite(pass, y);
}

void TavBloomRows::blurAlongRow(const TavCPURowPass& pass, int y) const
{
    const Settings& s = m_settings;
    const int width = pass.area.width, reach = int(s.taps.size()) - 1;
    if (width <= 0) return;
    // The thresholded premultiplied pixels from reach before the area to reach after it.
    const int vectors = (width * kPixelChannels + kLineLanes - 1) / kLineLanes;
    // The row is rounded up to whole vectors: 5 pixels are 20 floats, or 24 with 8 lanes. The
    // zeroed tail lets the last vector read past the row's end within the buffer.
    tBloomLine.assign(size_t(vectors * kLineLanes + 2 * reach * kPixelChannels + kLineLanes), 0.0f);
    for (int i = 0; i < width + 2 * reach; ++i) {
        Pixel4 c = straightOf(TavKernelRows::nearestSourcePixel(pass, pass.area.x - reach + i, y));
        // A threshold of 1 leaves nothing brighter than it, so nothing glows.
        if (s.threshold >= 1) {
            c[0] = c[1] = c[2] = 0;
        } else if (s.colorMode == 1 || s.colorMode == 2) {
            const float lightness = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
            // With threshold 0.8, a lightness of 0.9 gives 0.5: mode 1 stores that as grey, mode 2
            // halves the colour.
            const float pos = std::clamp((lightness - s.threshold) / (1 - s.threshold), 0.0f, 1.0f);
            for (int ch = 0; ch < 3; ++ch) c[ch] = s.colorMode == 1 ? pos : c[ch] * pos;
        } else {
            for (int ch = 0; ch < 3; ++ch) c[ch] = std::clamp((c[ch] - s.threshold) / (1 - s.threshold), 0.0f, 1.0f);
        }
        const Pixel4 p = premultipliedOf(c);
        std::memcpy(tBloomLine.data() + size_t(i) * kPixelChannels, &p, sizeof p);
    }
    // Element k of the area's row lies at element k + reach × 4 of the line.
    const float* centre = tBloomLine.data() + size_t(reach) * kPixelChannels;
    // Old values may remain after the resize, but the loop below overwrites every vector.
    tBloomSums.resize(size_t(vectors * kLineLanes));
    float* sums = tBloomSums.data();
    for (int v = 0; v < vectors; ++v) {
        const int k = v * kLineLanes;
        LineFloats acc = s.taps[0] * loadLine(centre + k);
        // The curve is symmetric, so one tap serves the pixels i to the left and i to the right.
        for (int i = 1; i <= reach; ++i) acc += s.taps[size_t(i)] * (loadLine(centre + k - i * kPixelChannels) + loadLine(centre + k + i * kPixelChannels));
        storeLine(sums + k, acc / s.norm);
    }
    uint8_t* out = pass.target.row(y) + size_t(pass.area.x) * kPixelChannels;
    for (int x = 0; x < width; ++x) {
        Pixel4 sum;
        std::memcpy(&sum, sums + size_t(x) * kPixelChannels, sizeof sum);
        writeUnorm8(out + size_t(x) * kPixelChannels, straightenedSum(sum));
    }
}

void TavBloomRows::blurAlongColumnAndComposite(const TavCPURowPass& pass, int y) const
{
    const Settings& s = m_settings;
    const int width = pass.area.width, reach = int(s.taps.size()) - 1;
    if (width <= 0) return;
    // Whole pairs of pixels inside the source's columns are read two at a time.
    const int dx = pass.target.originX - pass.source.originX;
    // A pair is read through one pointer, so the edge pixel could not be repeated for its second
    // half alone. Areas reaching outside the source's columns, or one pixel wide, go pixel by
    // pixel.
    const bool inPairs = width >= 2 && pass.area.x + dx >= 0 && pass.area.right() + dx <= pass.source.width;
    // Pair p starts at area.x + 2p, the last one of an odd width a pixel earlier; its sums are
    // over rows y − reach … y + reach, premultiplied in units of 1 / (255 × 255).
    const int pairs = (width + 1) / 2;
    // For width 5 from column 0 the pairs start at 0, 2 and 3. Column 4 is then the second pixel
    // of the last pair, and column 3 is still taken from the pair at 2.
    const auto pairStart = [&](int p) { return std::min(pass.area.x + 2 * p, pass.area.right() - 2); };
    if (inPairs) {
        tBloomSums.assign(size_t(pairs) * 2 * kPixelChannels, 0.0f);
        float* sums = tBloomSums.data();
        const auto addRow = [&](int row, float weight) {
            for (int p = 0; p < pairs; ++p) {
                TavKernelRows::PixelPair sum;
                std::memcpy(&sum, sums + size_t(p) * 2 * kPixelChannels, sizeof sum);
                sum += weight * TavKernelRows::premultipliedPair(TavKernelRows::nearestSourcePixel(pass, pairStart(p), row));
                std::memcpy(sums + size_t(p) * 2 * kPixelChannels, &sum, sizeof sum);
            }
        };
        addRow(y, s.taps[0]);
        for (int i = 1; i <= reach; ++i) {
            addRow(y - i, s.taps[size_t(i)]);
            addRow(y + i, s.taps[size_t(i)]);
        }
    }
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        Pixel4 sum;
        if (inPairs) {
            const int p = (x - pass.area.x) / 2;
            std::memcpy(&sum, tBloomSums.data() + size_t(p) * 2 * kPixelChannels + size_t(x - pairStart(p)) * kPixelChannels, sizeof sum);
            // Brings the pair sums to the 0 to 1 scale of the other branch, as both are divided by
            // the same norm next.
            sum /= 255.0f * 255.0f;
        } else {
            sum = s.taps[0] * premultipliedOf(straightOf(TavKernelRows::nearestSourcePixel(pass, x, y)));
            for (int i = 1; i <= reach; ++i)
                sum += s.taps[size_t(i)] * (premultipliedOf(straightOf(TavKernelRows::nearestSourcePixel(pass, x, y - i))) +
                                            premultipliedOf(straightOf(TavKernelRows::nearestSourcePixel(pass, x, y + i))));
        }
        const Pixel4 glow = straightenedSum(sum / s.norm);
        const Pixel4 o = straightOf(TavKernelRows::nearestPixel(m_original, x + pass.target.originX, y + pass.target.originY));
        // Only the three colours are replaced below, so the layer's alpha stays and the glow's
        // coverage is dropped.
        Pixel4 result = o;
        for (int ch = 0; ch < 3; ++ch) {
            // Burn bends the glow with its ends 0 and 1 fixed: a glow of 0.5 becomes 0.75 at burn
            // 0.25, 0.25 at −0.25, and stays 0.5 at 0.
            const float g = s.burn > 0 ? 1 - std::pow(1 - glow[ch], 1 + 4 * s.burn) : std::pow(glow[ch], 1 - 4 * s.burn);
            // Mode 1 is a screen, mode 2 a dodge whose divisor is kept above zero for a full glow,
            // and anything else adds.
            const float blended = s.blending == 1 ? o[ch] + g - o[ch] * g : s.blending == 2 ? o[ch] / std::max(1 - g, 0.0000001f) : o[ch] + g;
            // Clamped after the opacity is applied: 0.8 plus a glow of 0.6 at half opacity gives
            // 1.1 and so 1, where clamping the sum first would give 0.9.
            result[ch] = std::clamp(o[ch] + (blended - o[ch]) * s.opacity, 0.0f, 1.0f);
        }
        writeUnorm8(out + size_t(x) * kPixelChannels, result);
    }
}
