#include "engine/filters/stylize/TavWindRows.h"

#include "engine/kernels/TavNoiseLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

using Floats = TavNoiseLanes::Floats;
using Words = TavPixelWords::Words;
using Ints = TavNoiseLanes::Ints;
constexpr int kLanes = TavNoiseLanes::kLanes;
using TavNoiseLanes::laneIndices;
using TavNoiseLanes::pixelNoise;

// The longest walk the shader takes.
constexpr int kMaximumSteps = 1200;
// How far a lighter, darker or more opaque pixel must beat the nearer ones to start a streak.
constexpr float kOriginThreshold = 0.1f / 255.0f;

[[gnu::always_inline]] inline bool anyLane(Ints mask)
{
#if defined(__AVX512F__)
    return _mm512_test_epi32_mask(__m512i(mask), __m512i(mask)) != 0;
#elif defined(__AVX2__)
    return !_mm256_testz_si256(__m256i(mask), __m256i(mask));
#else
    int32_t any = 0;
    for (int k = 0; k < kLanes; ++k) any |= mask[k];
    return any != 0;
#endif
}

struct Colour {
    Floats r, g, b, a;
};

// Each channel through signed integers, which convert to floats in one instruction.
[[gnu::always_inline]] inline Floats channel(Words w, int shift)
{
    return __builtin_convertvector(Ints(w >> shift & 0xffu), Floats) * (1.0f / 255.0f);
}

[[gnu::always_inline]] inline Colour unpack(Words w) { return {channel(w, 0), channel(w, 8), channel(w, 16), channel(w, 24)}; }

[[gnu::always_inline]] inline Words pack(const Colour& c)
{
    return TavPixelWords::fromFloat(c.r) | TavPixelWords::fromFloat(c.g) << 8 | TavPixelWords::fromFloat(c.b) << 16 |
           TavPixelWords::fromFloat(c.a) << 24;
}

[[gnu::always_inline]] inline Floats mixed(Floats p1, Floats p2, Floats p3, Floats p4, Floats fx, Floats fy)
{
    return (1.0f - fy) * (p1 + fx * (p2 - p1)) + fy * (p3 + fx * (p4 - p3));
}

// The bilinear read of the shaders: straight colours weighed by their alphas, clear where the
// mixed alpha is none.
[[gnu::always_inline]] inline Colour mixedColour(Words w1, Words w2, Words w3, Words w4, Floats fx, Floats fy)
{
    const Colour c1 = unpack(w1), c2 = unpack(w2), c3 = unpack(w3), c4 = unpack(w4);
    const Floats alpha = mixed(c1.a, c2.a, c3.a, c4.a, fx, fy);
    const auto channel = [&](Floats Colour::*ch) {
        const Floats value = mixed(c1.*ch * c1.a, c2.*ch * c2.a, c3.*ch * c3.a, c4.*ch * c4.a, fx, fy) / (alpha > 0.0f ? alpha : Floats{} + 1.0f);
        return alpha > 0.0f ? value : Floats{};
    };
    return {channel(&Colour::r), channel(&Colour::g), channel(&Colour::b), alpha > 0.0f ? alpha : Floats{}};
}

// The pixel at (x, y) of the storage, or its nearest edge pixel, as a clamped texture reads.
[[gnu::always_inline]] inline uint32_t pixelAt(const TavCPUPixels& pixels, int x, int y)
{
    uint32_t word;
    std::memcpy(&word, pixels.row(std::clamp(y, 0, pixels.height - 1)) + size_t(std::clamp(x, 0, pixels.width - 1)) * 4, 4);
    return word;
}

// The lane count of pixels from (x, y) along the row of the storage, clamped as pixelAt is.
[[gnu::always_inline]] inline Words pixelsFrom(const TavCPUPixels& pixels, int x, int y)
{
    if (x >= 0 && x + kLanes <= pixels.width && y >= 0 && y < pixels.height) return TavPixelWords::load(pixels.row(y) + size_t(x) * 4);
    Words words;
    for (int k = 0; k < kLanes; ++k) words[k] = pixelAt(pixels, x + k, y);
    return words;
}

// The source pixels one step reads for every lane: with AllNearest the nearest one alone (w1);
// else also the three right of and below the one up and left of the point, where the point lies
// between them, and the lanes that read the nearest one all the same, as the shaders' reads take
// them.
template <bool AllNearest>
struct Probe {
    static constexpr bool kAllNearest = AllNearest;
    Words w1, w2, w3, w4;
    Floats fx, fy;
    Ints nearest;
};

// What a walk compares at every step: the mean of the colour channels and the alpha.
struct Shade {
    Floats lightness, alpha;
};

[[gnu::always_inline]] inline Floats channelSum(Words w)
{
    return __builtin_convertvector(Ints((w & 0xffu) + (w >> 8 & 0xffu) + (w >> 16 & 0xffu)), Floats);
}

[[gnu::always_inline]] inline Floats alphaOf(Words w) { return __builtin_convertvector(Ints(w >> 24), Floats); }

// The shade of what the probe reads, without its colour, which only the steps that start a streak
// need: the mixed alpha, and the mixed premultiplied channel sum divided by it. Sums of 8-bit
// colours that differ lie far further apart than the origin threshold, so the rounding of this
// form and the shaders' decide alike.
template <class P>
[[gnu::always_inline]] inline Shade shadeOf(const P& p)
{
    const Shade nearest{channelSum(p.w1) * (1.0f / 765.0f), alphaOf(p.w1) * (1.0f / 255.0f)};
    if constexpr (P::kAllNearest) {
        return nearest;
    } else {
        const Floats a1 = alphaOf(p.w1), a2 = alphaOf(p.w2), a3 = alphaOf(p.w3), a4 = alphaOf(p.w4);
        const Floats alpha = mixed(a1, a2, a3, a4, p.fx, p.fy);
        const Floats sum = mixed(channelSum(p.w1) * a1, channelSum(p.w2) * a2, channelSum(p.w3) * a3, channelSum(p.w4) * a4, p.fx, p.fy);
        const Floats lightness = alpha > 0.0f ? sum / ((alpha > 0.0f ? alpha : Floats{} + 1.0f) * 765.0f) : Floats{};
        return {p.nearest ? nearest.lightness : lightness, p.nearest ? nearest.alpha : alpha * (1.0f / 255.0f)};
    }
}

template <class P>
[[gnu::always_inline]] inline Colour colourOf(const P& p)
{
    const Colour nearest = unpack(p.w1);
    if constexpr (P::kAllNearest) {
        return nearest;
    } else {
        const Colour mix = mixedColour(p.w1, p.w2, p.w3, p.w4, p.fx, p.fy);
        const auto pick = [&](Floats Colour::*ch) { return p.nearest ? nearest.*ch : mix.*ch; };
        return {pick(&Colour::r), pick(&Colour::g), pick(&Colour::b), pick(&Colour::a)};
    }
}

// What a streak's origin must have more of than the pixels nearer the one it reaches: lightness,
// or darkness with "dark".
[[gnu::always_inline]] inline Floats brightness(const Shade& shade, bool dark) { return dark ? 1.0f - shade.lightness : shade.lightness; }

// The pixels at (x[k], y[k]) of the storage for every lane k, clamped as pixelAt is.
[[gnu::always_inline]] inline Words pixelsAt(const TavCPUPixels& pixels, Ints x, Ints y)
{
    x = x < 0 ? Ints{} : x;
    x = x > pixels.width - 1 ? Ints{} + (pixels.width - 1) : x;
    y = y < 0 ? Ints{} : y;
    y = y > pixels.height - 1 ? Ints{} + (pixels.height - 1) : y;
    const Ints index = y * int(pixels.bytesPerRow / 4) + x;
    Words words;
    for (int k = 0; k < kLanes; ++k) TavPixelWords::loadLane(words, k, pixels.data + size_t(index[k]) * 4);
    return words;
}

// A register of neighbouring pixels of a row walking together: their results so far, the running
// maxima their origins must beat (of the lightness, or of the darkness with "dark", and of the
// alpha), and each one's last step (−1 for lanes past the row's end).
struct Lanes {
    Colour result;
    Floats brightest, opaquest;
    Floats lastStep;
};

// The linear wind: every pixel takes the same steps, so the lanes read neighbouring pixels.
template <bool Nearest>
class LinearPath {
public:
    using Sample = Probe<Nearest>;
    LinearPath(const std::vector<TavWindRows::Step>& steps, int x, int y) : m_steps(steps), m_x(x), m_y(y) {}
    int lastStep() const { return int(m_steps.size()) - 1; }
    void limit(Lanes& lanes) const { lanes.lastStep = lanes.lastStep < 0.0f ? lanes.lastStep : Floats{} + float(lastStep()); }
    [[gnu::always_inline]] Sample probe(const TavCPUPixels& pixels, int i) const
    {
        const TavWindRows::Step& step = m_steps[size_t(i)];
        const int x = m_x + step.dx - pixels.originX, y = m_y + step.dy - pixels.originY;
        Sample sample;
        sample.w1 = pixelsFrom(pixels, x, y);
        if constexpr (!Nearest) {
            sample.w2 = pixelsFrom(pixels, x + 1, y);
            sample.w3 = pixelsFrom(pixels, x, y + 1);
            sample.w4 = pixelsFrom(pixels, x + 1, y + 1);
            sample.fx = Floats{} + step.fx;
            sample.fy = Floats{} + step.fy;
            sample.nearest = Ints{};
        }
        return sample;
    }

private:
    const std::vector<TavWindRows::Step>& m_steps;
    int m_x, m_y;
};

// The centred winds: each pixel walks along its own line through the centre, the longer the
// farther it lies from it.
template <bool AllNearest>
class CentredPath {
public:
    using Sample = Probe<AllNearest>;
    CentredPath(const TavWindRows::Settings& settings, int x, int y, Lanes& lanes)
    {
        const Floats px = float(x) + laneIndices() + 0.5f, py = Floats{} + (float(y) + 0.5f);
        m_x = px;
        m_y = py;
        const float toward = settings.mode == 2 ? 1.0f : -1.0f;
        for (int k = 0; k < kLanes; ++k) {
            const float cx = px[k] * settings.documentScale - settings.centerX, cy = py[k] * settings.documentScale - settings.centerY;
            const float distance = std::sqrt(cx * cx + cy * cy);
            // Upwind is away from the centre for the inward wind, towards it for the outward one.
            m_dx[k] = distance > 0.0f ? toward * cx / distance : 1.0f;
            m_dy[k] = distance > 0.0f ? toward * cy / distance : 0.0f;
            m_nearest[k] = AllNearest || std::abs(m_dx[k]) < 0.0001f || std::abs(m_dy[k]) < 0.0001f ? -1 : 0;
            if (lanes.lastStep[k] < 0.0f) continue;
            lanes.lastStep[k] = std::min(std::floor(float(settings.length) * distance / settings.largerSide), float(kMaximumSteps));
            m_lastStep = std::max(m_lastStep, int(lanes.lastStep[k]));
        }
    }
    int lastStep() const { return m_lastStep; }
    void limit(Lanes&) const {}
    [[gnu::always_inline]] Sample probe(const TavCPUPixels& pixels, int i) const
    {
        const Floats ax = m_x + float(i) * m_dx, ay = m_y + float(i) * m_dy;
        const Floats qx = m_nearest ? ax : ax - 0.5f, qy = m_nearest ? ay : ay - 0.5f;
        const Floats x0 = TavNoiseLanes::floorOf(qx), y0 = TavNoiseLanes::floorOf(qy);
        const Ints ix = __builtin_convertvector(x0, Ints) - pixels.originX, iy = __builtin_convertvector(y0, Ints) - pixels.originY;
        Sample sample;
        sample.w1 = pixelsAt(pixels, ix, iy);
        if constexpr (!AllNearest) {
            sample.w2 = pixelsAt(pixels, ix + 1, iy);
            sample.w3 = pixelsAt(pixels, ix, iy + 1);
            sample.w4 = pixelsAt(pixels, ix + 1, iy + 1);
            sample.fx = qx - x0;
            sample.fy = qy - y0;
            sample.nearest = m_nearest;
        }
        return sample;
    }

private:
    Floats m_x, m_y, m_dx, m_dy;
    Ints m_nearest;
    int m_lastStep = -1;
};

// Every step where some lane meets a pixel that beats all nearer ones (lighter, or darker with
// "dark", or more opaque) reads the map there and lays that pixel's colour over those lanes'
// results, fading linearly to nothing at the map's fraction of the walk.
template <class Path>
void walk(const Path& path, const TavCPURowPass& pass, bool dark, Lanes& lanes)
{
    path.limit(lanes);
    const Floats steps = lanes.lastStep;
    for (int i = 0; i <= path.lastStep(); ++i) {
        const auto probe = path.probe(pass.source2, i);
        const Shade shade = shadeOf(probe);
        const Floats bright = brightness(shade, dark), step = Floats{} + float(i);
        const Ints origin = ((bright - lanes.brightest > kOriginThreshold) | (shade.alpha - lanes.opaquest > kOriginThreshold)) & (step <= steps);
        if (!anyLane(origin)) continue;
        lanes.brightest = origin & (bright > lanes.brightest) ? bright : lanes.brightest;
        lanes.opaquest = origin & (shade.alpha > lanes.opaquest) ? shade.alpha : lanes.opaquest;
        const Colour pix = colourOf(probe), streak = colourOf(path.probe(pass.source, i));
        const Floats reach = streak.r * steps;
        const Floats fade = 1.0f - step / (reach > 0.0f ? reach : Floats{} + 1.0f);
        const Floats t = pix.a * streak.g * fade;
        const Floats alpha = lanes.result.a + (1.0f - lanes.result.a) * t;
        const Ints blends = origin & (streak.r > 0.001f) & (reach > 0.0f) & (reach >= step) & (fade > 0.001f) & (alpha > 0.001f);
        const Floats over = 1.0f - t, safeAlpha = alpha > 0.0f ? alpha : Floats{} + 1.0f;
        const auto blend = [&](Floats Colour::*ch) {
            const Floats value = (lanes.result.*ch * lanes.result.a * over + pix.*ch * t) / safeAlpha;
            lanes.result.*ch = blends ? value : lanes.result.*ch;
        };
        blend(&Colour::r);
        blend(&Colour::g);
        blend(&Colour::b);
        lanes.result.a = blends ? alpha : lanes.result.a;
    }
}

}  // namespace

void TavWindRows::setSettings(const Settings& settings)
{
    m_settings = settings;
    m_settings.largerSide = std::max(settings.largerSide, 1.0f);
    const float dx = std::sin(-settings.angle), dy = std::cos(-settings.angle);
    m_linearNearest = settings.forceNearest || std::abs(dx) < 0.0001f || std::abs(dy) < 0.0001f;
    m_steps.clear();
    for (int i = 0; i <= std::min(settings.length, kMaximumSteps); ++i) {
        // Nearest: the texel under the pixel's centre moved i steps; bilinear: the texel up and
        // left of it, and where the moved centre lies between that one and the next.
        const float x = float(i) * dx + (m_linearNearest ? 0.5f : 0.0f), y = float(i) * dy + (m_linearNearest ? 0.5f : 0.0f);
        const float x0 = std::floor(x), y0 = std::floor(y);
        m_steps.push_back({int(x0), int(y0), m_linearNearest ? 0.0f : x - x0, m_linearNearest ? 0.0f : y - y0});
    }
}

void TavWindRows::processRow(const TavCPURowPass& pass, int y) const
{
    if (pass.pass == 1) mapRow(pass, y);
    else if (pass.source2.data) streakRow(pass, y);
}

// Each pixel's streak length factor (0.2 to 1) in red and opacity factor (0 to 0.9) in green,
// from the noise at its centre in document pixels and at twice that.
void TavWindRows::mapRow(const TavCPURowPass& pass, int y) const
{
    const float seed = m_settings.randomSeed, scale = m_settings.documentScale;
    const Floats documentY = Floats{} + (float(pass.target.originY + y) + 0.5f) * scale;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); x += kLanes) {
        const Floats documentX = (float(pass.target.originX + x) + laneIndices() + 0.5f) * scale;
        const Floats length = 0.2f + 0.8f * pixelNoise(documentX * seed, documentY * seed);
        const Floats opacity = 0.9f * pixelNoise(2.0f * documentX * seed, 2.0f * documentY * seed);
        const Words map = TavPixelWords::fromFloat(length) | TavPixelWords::fromFloat(opacity) << 8 | 0xff000000u;
        std::memcpy(out + size_t(x) * 4, &map, size_t(std::min(kLanes, pass.area.right() - x)) * 4);
    }
}

void TavWindRows::streakRow(const TavCPURowPass& pass, int y) const
{
    const TavCPUPixels& source = pass.source2;
    const int row = pass.target.originY + y;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); x += kLanes) {
        const int column = pass.target.originX + x, count = std::min(kLanes, pass.area.right() - x);
        Lanes lanes;
        Probe<true> own;
        own.w1 = pixelsFrom(source, column - source.originX, row - source.originY);
        const Shade shade = shadeOf(own);
        lanes.result = colourOf(own);
        lanes.brightest = brightness(shade, m_settings.dark);
        lanes.opaquest = shade.alpha;
        lanes.lastStep = laneIndices() < float(count) ? Floats{} : Floats{} - 1.0f;
        const bool dark = m_settings.dark;
        if (m_settings.mode == 2 || m_settings.mode == 3) {
            if (m_settings.forceNearest) walk(CentredPath<true>(m_settings, column, row, lanes), pass, dark, lanes);
            else walk(CentredPath<false>(m_settings, column, row, lanes), pass, dark, lanes);
        } else if (m_linearNearest) {
            walk(LinearPath<true>(m_steps, column, row), pass, dark, lanes);
        } else {
            walk(LinearPath<false>(m_steps, column, row), pass, dark, lanes);
        }
        const Words result = pack(lanes.result);
        std::memcpy(out + size_t(x) * 4, &result, size_t(count) * 4);
    }
}

