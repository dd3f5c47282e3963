#pragma once
// The CPU rows of the streak blurs (motion, radial and zoom): the work of their one GL pass
// (TavStreakBlur.glsl after the member's shader) on RGBA 8-bit pixels. Each pixel becomes the
// average of premultiplied samples along its path, read from the pass's source as the GL pass
// reads its input texture: nearest texels, clamped to the edge, mixed bilinearly by the shader's
// own formula where it interpolates. A member gives the path of each pixel as a walker:
//
//   float reach() const;           // L, the samples' reach on either side
//   Float4 pair(float i);          // the two premultiplied samples at offset i, added; called
//                                  // for i = 1, 1 + s, 1 + 2s … in that order
//
// The premultiplied samples are in units of 1 / (255 × 255): (r·a, g·a, b·a, 255·a) for 8-bit
// channels and alpha.

#include "engine/gpu/TavCPURows.h"
#include "engine/kernels/TavKernelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TavStreakBlurRows {

using Float4 = float __attribute__((vector_size(16)));

// The level pixel grid of a pass and where document space lies on it.
struct Grid {
    // Document pixels per level pixel: 2^(level − 1).
    float scale = 1;
};

// Reads the pixels of a pass's source at positions of the level's pixel grid (absolute, as the
// source's origin places them) or of document space.
class Sampler {
public:
    Sampler(const TavCPUPixels& source, const Grid& grid)
        : m_source(source), m_scale(grid.scale), m_inverseScale(1.0f / grid.scale)
    {
    }

    // The texel at a level position, as a nearest-filtered read clamped to the edge gives it.
    Float4 nearestAtLevel(float mx, float my) const
    {
        const int x = std::clamp(int(std::floor(mx)) - m_source.originX, 0, m_source.width - 1);
        const int y = std::clamp(int(std::floor(my)) - m_source.originY, 0, m_source.height - 1);
        return premultiplied(m_source.row(y) + size_t(x) * 4);
    }
    // The four texels around a level position mixed bilinearly, each read as nearestAtLevel.
    [[gnu::always_inline]] Float4 bilinearAtLevel(float mx, float my) const { return bilinear<Border::Clamp>(mx, my); }
    // The four document pixel centres around a document position mixed bilinearly, each read
    // from the texel under it, and transparent beyond the source.
    [[gnu::always_inline]] Float4 bilinearAtDocument(float px, float py) const
    {
        // At level 1 the centres are the texels' own.
        if (m_scale == 1) return bilinear<Border::Clear>(px, py);
        const float qx = px - 0.5f, qy = py - 0.5f, x0 = std::floor(qx), y0 = std::floor(qy);
        const float cx = x0 + 0.5f, cy = y0 + 0.5f;
        return mixed(atDocument(cx, cy), atDocument(cx + 1, cy), atDocument(cx, cy + 1), atDocument(cx + 1, cy + 1), qx - x0, qy - y0);
    }

private:
    // What a read beside the source gives: its nearest edge texel, or transparency.
    enum class Border { Clamp, Clear };
    using Float8 = TavKernelRows::PixelPair;

    static Float4 premultiplied(const uint8_t* p)
    {
        const float a = float(p[3]);
        return Float4{float(p[0]) * a, float(p[1]) * a, float(p[2]) * a, a * 255.0f};
    }
    // The shader's mix: (1 − dy)(p1 + dx(p2 − p1)) + dy(p3 + dx(p4 − p3)).
    static Float4 mixed(Float4 p1, Float4 p2, Float4 p3, Float4 p4, float dx, float dy)
    {
        return (1.0f - dy) * (p1 + dx * (p2 - p1)) + dy * (p3 + dx * (p4 - p3));
    }
    template <Border border>
    [[gnu::always_inline]] Float4 bilinear(float mx, float my) const
    {
        const float qx = mx - 0.5f, qy = my - 0.5f, x0 = std::floor(qx), y0 = std::floor(qy);
        const float dx = qx - x0, dy = qy - y0;
        const int ix = int(x0) - m_source.originX, iy = int(y0) - m_source.originY;
        if (ix >= 0 && iy >= 0 && ix + 1 < m_source.width && iy + 1 < m_source.height) {
            // The four texels inside: two pairs, weighed in one vector.
            const uint8_t* top = m_source.row(iy) + size_t(ix) * 4;
            const Float8 across = {1 - dx, 1 - dx, 1 - dx, 1 - dx, dx, dx, dx, dx};
            const Float8 sum = TavKernelRows::premultipliedPair(top) * (across * (1 - dy)) + TavKernelRows::premultipliedPair(top + m_source.bytesPerRow) * (across * dy);
            return __builtin_shufflevector(sum, sum, 0, 1, 2, 3) + __builtin_shufflevector(sum, sum, 4, 5, 6, 7);
        }
        return mixed(atEdge<border>(ix, iy), atEdge<border>(ix + 1, iy), atEdge<border>(ix, iy + 1), atEdge<border>(ix + 1, iy + 1), dx, dy);
    }
    template <Border border>
    Float4 atEdge(int x, int y) const
    {
        if (border == Border::Clear && (x < 0 || y < 0 || x >= m_source.width || y >= m_source.height)) return Float4{};
        x = std::clamp(x, 0, m_source.width - 1);
        y = std::clamp(y, 0, m_source.height - 1);
        return premultiplied(m_source.row(y) + size_t(x) * 4);
    }
    Float4 atDocument(float px, float py) const
    {
        const float u = px * m_inverseScale - float(m_source.originX), v = py * m_inverseScale - float(m_source.originY);
        if (u < 0 || v < 0 || u > float(m_source.width) || v > float(m_source.height)) return Float4{};
        return atEdge<Border::Clamp>(int(u), int(v));
    }

    const TavCPUPixels& m_source;
    float m_scale;
    float m_inverseScale;
};

// The walker of a straight path through the pixel at (mx, my) of the level's pixel grid: along the
// unit direction (dx, dy), length level pixels either way, read bilinearly. Motion blur gives every
// pixel the same direction, zoom blur the one away from its centre.
struct StraightPath {
    const Sampler& sampler;
    float mx, my, dx, dy, length;

    float reach() const { return length; }
    [[gnu::always_inline]] Float4 pair(float i) const
    {
        return sampler.bilinearAtLevel(mx + i * dx, my + i * dy) + sampler.bilinearAtLevel(mx - i * dx, my - i * dy);
    }
};

struct Average {
    bool highestQuality = false;
    // Without highest quality the samples spread over the reach at most this many pairs apart.
    float previewPairs = 1;
};

// Row y of the pass: walkerAt(mx, my, sampler) gives the walker of the pixel whose centre lies at
// (mx, my) in the level's pixel grid; the pixel itself is the centre sample.
template <class WalkerAt>
void averageAlongPaths(const TavCPURowPass& pass, int y, const Grid& grid, const Average& average, WalkerAt&& walkerAt)
{
    const Sampler sampler(pass.source, grid);
    const float my = float(pass.target.originY + y) + 0.5f;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        const float mx = float(pass.target.originX + x) + 0.5f;
        auto walker = walkerAt(mx, my, sampler);
        const float reach = walker.reach();
        float divider = 2 * reach + 1;
        Float4 sum = sampler.nearestAtLevel(mx, my) / divider;
        float spacing = 1;
        if (!average.highestQuality) {
            spacing = std::max(1.0f, reach / average.previewPairs);
            divider /= spacing;
        }
        // Bounded as the shader's loop is: an unbounded reach must not hang a row.
        for (int n = 0; n < 1000000; ++n) {
            const float i = 1 + float(n) * spacing;
            if (!(i < reach + 1)) break;
            Float4 pair = walker.pair(i);
            if (i > reach) pair *= 1 - (i - reach);
            sum += pair / divider;
        }
        uint8_t* pixel = out + size_t(x) * 4;
        if (sum[3] > 0) {
            for (int c = 0; c < 3; ++c) pixel[c] = TavUnorm8::fromFloat(sum[c] / sum[3]);
            pixel[3] = TavUnorm8::fromFloat(sum[3] * (1.0f / (255.0f * 255.0f)));
        } else {
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
        }
    }
}

}  // namespace TavStreakBlurRows
