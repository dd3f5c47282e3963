#include "engine/storage/TavPixelRowConverter.h"

#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavSampleMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using M = TavSampleMath;

struct Arguments {
    int from, to;
    float r, g, b;
    int mode;
};

using RowKernel = void (*)(const uint8_t* s, uint8_t* d, int count, const Arguments& args);

void eachPixel(const uint8_t* s, uint8_t* d, int count, const Arguments& args)
{
    const int sourceStride = TavPixelTools::bytesPerPixel(args.from);
    const int destStride = TavPixelTools::bytesPerPixel(args.to);
    for (int i = 0; i < count; ++i)
        TavPixelTools::convertFromToSrcDstRGBMode(args.from, args.to, s + i * sourceStride, d + i * destStride,
                                                  args.r, args.g, args.b, args.mode);
}

// A packed RGBA 8-bit pixel in memory order.
constexpr uint32_t packed(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if constexpr (std::endian::native == std::endian::little) return r | g << 8 | b << 16 | a << 24;
    else return r << 24 | g << 16 | b << 8 | a;
}

void mono8ToRGBA8(const uint8_t* s, uint8_t* d, int count, const Arguments& args)
{
    const bool opaqueGrey = args.mode == 1;
    const uint32_t colour = opaqueGrey ? packed(0, 0, 0, 255) : packed(M::t8(args.r), M::t8(args.g), M::t8(args.b), 0);
    const uint32_t spread = opaqueGrey ? packed(1, 1, 1, 0) : packed(0, 0, 0, 1);
    for (int i = 0; i < count; ++i) {
        const uint32_t pixel = colour | s[i] * spread;
        std::memcpy(d + 4 * i, &pixel, sizeof pixel);
    }
}

// v / 257 rounded down, in the component's own 16 bits: (v - v / 256) / 256 equals it for every
// 16-bit v, so whole registers of components narrow without widening or dividing.
void rgba16ToRGBA8(const uint8_t* s, uint8_t* d, int count, const Arguments&)
{
    using Wide = uint16_t __attribute__((vector_size(32)));
    using Narrow = uint8_t __attribute__((vector_size(16)));
    constexpr int kLanes = 16;
    const int components = 4 * count;
    int i = 0;
    for (; i + kLanes <= components; i += kLanes) {
        Wide v;
        std::memcpy(&v, s + 2 * i, sizeof v);
        const Narrow out = __builtin_convertvector((v - (v >> 8)) >> 8, Narrow);
        std::memcpy(d + i, &out, sizeof out);
    }
    for (; i < components; ++i) {
        const int v = M::load16(s + 2 * i);
        d[i] = static_cast<uint8_t>((v - (v >> 8)) >> 8);
    }
}

// Tables of the terms of the RGBA 8-bit to one-component reduction, each computed as the
// one-pixel conversion does, so the sums below are bit for bit the same.
struct ReductionTables {
    std::array<double, 256> unit{}, red{}, green{}, blue{};
    std::array<uint8_t, 256> alphaOnly{};
    ReductionTables()
    {
        for (int v = 0; v < 256; ++v) {
            unit[v] = v / 255.0;
            red[v] = 0.299 * unit[v];
            green[v] = 0.587 * unit[v];
            blue[v] = 0.114 * unit[v];
            alphaOnly[v] = M::r8(M::single(unit[v]));
        }
    }
};

const ReductionTables& reductionTables()
{
    static const ReductionTables tables;
    return tables;
}

void rgba8ToMono8AlphaOnly(const uint8_t* s, uint8_t* d, int count, const Arguments&)
{
    const auto& alphaOnly = reductionTables().alphaOnly;
    for (int i = 0; i < count; ++i) d[i] = alphaOnly[s[4 * i + 3]];
}

// The exact reduction of one pixel to its luminance over grey `base` (mode 0) or over white
// (mode 2), summed from the tables in the order the one-pixel conversion uses.
template <bool overWhite>
uint8_t exactLuminanceReduction(const uint8_t* p, double base, const ReductionTables& t)
{
    const double y = static_cast<float>(t.red[p[0]] + t.green[p[1]] + t.blue[p[2]]);
    const double a = t.unit[p[3]];
    const float x = overWhite ? static_cast<float>(1.0 - a * (1.0 - y)) : static_cast<float>(base + a * (y - base));
    return static_cast<uint8_t>(M::r8OfUnitSingle(x));
}

// The same reduction estimated in single precision for a block of 64 pixels, which vectorises
// (a whole block, so no remainder loop keeps the vectoriser away). The estimate of the value ×
// 255 is within 3e-4 of the exact one (a few float roundings of values at most 255), so wherever
// it lies more than kMargin from a rounding boundary k + 0.5 it rounds to the exact result.
// Returns whether any pixel lies closer; those are marked in nearBoundary for the caller to redo
// exactly. Needs grey within 0..1 (the value then is too). Over white is over grey 1:
// 1 − a(1 − y) = 1 + a(y − 1) as an estimate. Built for AVX2 as well, chosen at run time: only
// estimates run there, so every machine stores the same bytes.
constexpr int kEstimateBlock = 64;

__attribute__((target_clones("avx2", "default"))) bool estimateLuminanceReductions(
    const uint8_t* __restrict s, uint8_t* __restrict d, float grey, uint8_t* __restrict nearBoundary)
{
    constexpr float kMargin = 1.0f / 1024.0f;
    constexpr float kRed = 0.299f / 255.0f, kGreen = 0.587f / 255.0f, kBlue = 0.114f / 255.0f;
    constexpr bool little = std::endian::native == std::endian::little;
    constexpr int redShift = little ? 0 : 24, greenShift = little ? 8 : 16, blueShift = little ? 16 : 8;
    constexpr int alphaShift = little ? 24 : 0;
    int anyNearBoundary = 0;
    for (int i = 0; i < kEstimateBlock; ++i) {
        uint32_t pixel;  // one 32-bit load per pixel lets the samples come apart in vector lanes
        std::memcpy(&pixel, s + 4 * i, sizeof pixel);
        const auto sample = [pixel](int shift) { return static_cast<float>(static_cast<int>((pixel >> shift) & 0xFF)); };
        const float y = kRed * sample(redShift) + kGreen * sample(greenShift) + kBlue * sample(blueShift);
        const float a = sample(alphaShift) * (1.0f / 255.0f);
        // v + 0.5 with v ≥ −1e-3: truncation is the rounding of v, halves up.
        const float halfUp = (grey + a * (y - grey)) * 255.0f + 0.5f;
        const int rounded = static_cast<int>(halfUp);
        const float fraction = halfUp - static_cast<float>(rounded);
        d[i] = static_cast<uint8_t>(rounded);
        const int near = (fraction < kMargin) | (fraction > 1.0f - kMargin);
        nearBoundary[i] = static_cast<uint8_t>(near);
        anyNearBoundary |= near;
    }
    return anyNearBoundary != 0;
}

template <bool overWhite>
void rgba8ToMono8Luminance(const uint8_t* s, uint8_t* d, int count, const Arguments& args)
{
    const ReductionTables& tables = reductionTables();
    const float base = args.r;
    const float grey = overWhite ? 1.0f : base;
    int start = 0;
    for (; start + kEstimateBlock <= count; start += kEstimateBlock) {
        uint8_t nearBoundary[kEstimateBlock];
        if (!estimateLuminanceReductions(s + 4 * start, d + start, grey, nearBoundary)) continue;
        for (int i = 0; i < kEstimateBlock; ++i)
            if (nearBoundary[i])
                d[start + i] = exactLuminanceReduction<overWhite>(s + 4 * (start + i), base, tables);
    }
    // The last pixels of a row, fewer than a block.
    for (; start < count; ++start) d[start] = exactLuminanceReduction<overWhite>(s + 4 * start, base, tables);
}

RowKernel kernelFor(const Arguments& args)
{
    if (args.from == 1 && args.to == 5) return mono8ToRGBA8;
    if (args.from == 7 && args.to == 5) return rgba16ToRGBA8;
    if (args.from == 5 && args.to == 1) {
        if (args.mode == 1) return rgba8ToMono8AlphaOnly;
        if (args.mode == 2) return rgba8ToMono8Luminance<true>;
        if (args.r >= 0.0f && args.r <= 1.0f) return rgba8ToMono8Luminance<false>;
    }
    return eachPixel;
}

}  // namespace

void TavPixelRowConverter::convertRow(int from, int to, const void* src, void* dst, int count, float r, float g,
                                      float b, int mode)
{
    if (count <= 0) return;
    const Arguments args{from, to, r, g, b, mode};
    const RowKernel kernel = kernelFor(args);
    const auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    const size_t sourceStride = TavPixelTools::bytesPerPixel(from);
    const size_t destStride = TavPixelTools::bytesPerPixel(to);
    const bool overlapping = s < d + destStride * count && d < s + sourceStride * count;
    if (!overlapping) {
        kernel(s, d, count, args);
        return;
    }
    // Overlapping runs go block by block through a copy of the source block, in the direction a
    // per-pixel loop would walk, so no block reads bytes that an earlier block has overwritten.
    constexpr int kBlock = 256;
    alignas(16) uint8_t block[kBlock * 16];  // 16 bytes: the widest pixel
    const bool backward = d > s || (d == s && destStride > sourceStride);
    const int blocks = (count + kBlock - 1) / kBlock;
    for (int n = 0; n < blocks; ++n) {
        const int first = (backward ? blocks - 1 - n : n) * kBlock;
        const int length = first + kBlock <= count ? kBlock : count - first;
        std::memcpy(block, s + first * sourceStride, length * sourceStride);
        kernel(block, d + first * destStride, length, args);
    }
}

void TavPixelRowConverter::convertRows(int from, int to, const void* src, int srcBytesPerRow, void* dst,
                                       int dstBytesPerRow, int width, int height, float r, float g, float b, int mode)
{
    if (width <= 0 || height <= 0) return;
    const auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    const auto rowOf = [](auto* base, int bytesPerRow, size_t y) { return base + y * ptrdiff_t(bytesPerRow); };
    const size_t sourceBytes = size_t(height - 1) * srcBytesPerRow + size_t(width) * TavPixelTools::bytesPerPixel(from);
    const size_t destBytes = size_t(height - 1) * dstBytesPerRow + size_t(width) * TavPixelTools::bytesPerPixel(to);
    const bool overlapping = s < d + destBytes && d < s + sourceBytes;
    const auto convert = [&](size_t y) {
        convertRow(from, to, rowOf(s, srcBytesPerRow, y), rowOf(d, dstBytesPerRow, y), width, r, g, b, mode);
    };
    if (!overlapping) {
        // Small images are not worth waking the workers for.
        constexpr size_t kParallelPixels = size_t(1) << 16;
        if (size_t(width) * size_t(height) >= kParallelPixels) TavParallelRows::apply(size_t(height), convert);
        else for (int y = 0; y < height; ++y) convert(y);
        return;
    }
    const bool upward = d > s || (d == s && dstBytesPerRow > srcBytesPerRow);
    for (int n = 0; n < height; ++n) convert(upward ? height - 1 - n : n);
}
