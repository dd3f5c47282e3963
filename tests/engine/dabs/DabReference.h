/*
 * Every function here works on one pixel or one value and keeps no state, so calls can come in any
 * order. A main dab may first blend its colour with the pixel below, channel by channel or through
 * luminance and saturation, and then mixes colour and alpha separately. The eraser, dodge and
 * burn, sponge and blur-sharpen take the old pixel and a coverage and return the new one. Colours
 * stay unmultiplied between calls, so code that averages them weights by alpha and guards the
 * division by a zero result.
 */
#pragma once
// CPU transcriptions of the brush dab formulas, the reference the GPU passes are checked against.
// Colours are straight RGB in 0..1; single precision like the shaders.

#include <algorithm>
#include <array>
#include <cmath>

namespace dabref {

using Rgb = std::array<float, 3>;
using Rgba = std::array<float, 4>;

constexpr float kPi = 3.14159f;

// For v in 0..1 this is v < 0.5; exactly 0.5 floors to 1 and counts as the upper half.
inline bool belowHalf(float v) { return std::floor(v + 0.5f) == 0.0f; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lum(const Rgb& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }
inline float minOf(const Rgb& c) { return std::min({c[0], c[1], c[2]}); }
inline float maxOf(const Rgb& c) { return std::max({c[0], c[1], c[2]}); }
inline float sat(const Rgb& c) { return maxOf(c) - minOf(c); }

// f also gets the channel index, so it can look up the same channel of a second colour.
template <class F>
Rgb perChannel(const Rgb& c, F f)
{
    return {f(c[0], 0), f(c[1], 1), f(c[2], 2)};
}

inline Rgb clipColor(Rgb c)
{
    const float l = lum(c), n = minOf(c), x = maxOf(c);
    // Scaling about l keeps the luminance and moves the lowest channel to exactly 0: l + (n - l) *
    // l / (l - n) = 0. The next step brings the highest to 1 in the same way. The guards avoid a
    // zero divisor.
    if (n < 0 && l - n > 0) c = perChannel(c, [&](float v, int) { return l + (v - l) * l / (l - n); });
    if (x > 1 && x - l > 0) c = perChannel(c, [&](float v, int) { return l + (v - l) * (1 - l) / (x - l); });
    return perChannel(c, [](float v, int) { return clamp01(v); });
}

// The luminance weights add up to 1, so adding d to each channel moves the luminance by d;
// clipColor then pulls the result back into range.
inline Rgb setLum(const Rgb& x, const Rgb& y)
{
    const float d = lum(y) - lum(x);
    return clipColor(perChannel(x, [&](float v, int) { return v + d; }));
}

inline Rgb setSat(const Rgb& x, const Rgb& y)
{
    const float s = sat(x), m = minOf(x);
    // The lowest channel goes to 0 and the highest to sat(y): (0.2, 0.4, 0.6) with a saturation of
    // 0.8 gives (0, 0.4, 0.8). A grey x has no spread to scale and gives black.
    return perChannel(x, [&](float v, int) { return s > 0 ? (v - m) * sat(y) / s : v - m; });
}

// Table A per channel, with the guarded divisions by a top of 0.
inline float blendChannel(float t, float b, int mode)
{
    switch (mode) {
    case 3: return std::min(t, b);
    case 4: return t * b;
    // The order of the tests matters: b = 1 gives 1 even when t is 0.
    case 5: return b >= 1 ? 1 : (t <= 0 ? 0 : std::max(0.0f, 1 - (1 - b) / t));
    case 6: return std::max(0.0f, t + b - 1);
    case 8: return std::max(t, b);
    case 9: return b + t - b * t;
    case 10: return std::min(1.0f, b / std::max(1 - t, 0.0000001f));
    case 11: return std::min(1.0f, b + t);
    case 13: return belowHalf(b) ? 2 * b * t : 1 - 2 * (1 - b) * (1 - t);
    case 14: return belowHalf(t) ? 2 * b * t + b * b * (1 - 2 * t) : std::sqrt(b) * (2 * t - 1) + 2 * b * (1 - t);
    case 15: return belowHalf(t) ? 2 * b * t : 1 - 2 * (1 - b) * (1 - t);
    case 16:
        if (belowHalf(t)) return clamp01(t <= 0 ? 0 : 1 - (1 - b) / (2 * t));
        return clamp01(t >= 1 ? 1 : b / (1 - 2 * (t - 0.5f)));
    case 17: return belowHalf(t) ? std::max(b + 2 * t - 1, 0.0f) : std::min(b + 2 * (t - 0.5f), 1.0f);
    case 18: return belowHalf(t) ? std::min(b, 2 * t) : std::max(b, 2 * (t - 0.5f));
    // A ramp 0.2 wide whose start depends on t: at t = 0 it rises from b = 0.8 to 1, at t = 1 from
    // b = 0 to 0.2.
    case 19: return clamp01((b + 0.8f * (t - 1)) / 0.2f);
    case 20: return std::abs(b - t);
    case 21: return b + t - 2 * b * t;
    case 22: return std::max(0.0f, b - t);
    case 23: return t <= 0 ? (b > 0 ? 1.0f : 0.0f) : std::min(1.0f, b / t);
    default: return t;
    }
}

inline Rgb blendTableA(const Rgb& t, const Rgb& b, int mode)
{
    switch (mode) {
    case 7: return lum(b) < lum(t) ? b : t;
    case 12: return lum(b) > lum(t) ? b : t;
    case 24: return setLum(setSat(t, b), b);
    case 25: {
        const float gray = lum(b);
        // A top saturation of 0.2 leaves b as it is, and higher ones push it away from grey.
        // Nothing is clamped here, so channels can leave 0..1.
        return perChannel(b, [&](float v, int) { return gray + (v - gray) * 5 * sat(t); });
    }
    case 26: return setLum(t, b);
    case 27: return setLum(b, t);
    default: return perChannel(t, [&](float v, int i) { return blendChannel(v, b[size_t(i)], mode); });
    }
}

inline Rgb blendEachStamp(const Rgb& t, const Rgba& bottom, int mode)
{
    if (mode == 0) return t;
    const Rgb f = blendTableA(t, {bottom[0], bottom[1], bottom[2]}, mode);
    // The bottom's alpha weights the blend, so over a clear pixel the dab keeps its own colour.
    return perChannel(t, [&](float v, int i) { return v + (f[size_t(i)] - v) * bottom[3]; });
}

inline float combineTableB(float a, float t, int mode)
{
    switch (mode) {
    case 3: return std::min(t, a);
    case 8: return std::max(t, a);
    case 4: return t * a;
    // The divisor runs from 6/255 at t = 0 to 1 at t = 1, so it cannot reach zero in range. Mode
    // 10 mirrors this.
    case 5: return std::max(0.0f, 1 - (1 - a) / (6.0f / 255 + (1 - 6.0f / 255) * t));
    case 6: return std::max(0.0f, t + a - 1);
    case 19: return clamp01((a + 0.7f * (t - 1)) / 0.3f);
    case 13: return belowHalf(a) ? 2 * a * t : 1 - 2 * (1 - a) * (1 - t);
    case 10: return std::min(1.0f, a / (1 - t * (1 - 6.0f / 255)));
    case 29: return clamp01(std::max(2 * a * (1 - t), 2 * a - t));
    case 30: return clamp01(3 * a - t);
    default: return a * t;
    }
}

inline float combineTableC(float a, float v, float o, int mode)
{
    // o fades v towards 1: v = 0.5 at o = 0.5 gives 0.75, and o = 0 gives 1, which leaves a
    // unchanged in the default case.
    const float w = 1 - (1 - v) * o;
    switch (mode) {
    case 22: return std::max(0.0f, a - v * o);
    case 3: return std::min(a, w);
    case 13: return belowHalf(a) ? 2 * a * w : 1 - 2 * (1 - a) * (1 - w);
    case 5: return std::max(0.0f, 1 - (1 - a) / (6.0f / 255 + (1 - 6.0f / 255) * w));
    case 10: return std::min(1.0f, a / (1 - v * o * (1 - 6.0f / 255)));
    case 6: return std::max(0.0f, w + a - 1);
    case 19: return clamp01((a + 0.7f * (v * o - 1)) / 0.3f);
    case 29: return clamp01(std::max(a * 12 * o * (1 - v), a * 12 * o - v));
    case 30: return clamp01(a * 12 * o - v);
    default: return a * w;
    }
}

// Steps 5 and 6 of the main dab for a dab of coverage a (after flow) and colour c over bottom.
struct MainDab {
    float maxAlpha = 1;
    float glazing = 0;
    bool applyInputColor = true;
    bool blendEachStamp = false;
    int blendMode = 0;
};

inline Rgba mainDab(const Rgba& bottom, float a, const Rgb& colour, const MainDab& p)
{
    const float summed = bottom[3] + a * (1 - bottom[3]);
    // Glazing moves the cap from maxAlpha at 0 to maxAlpha * a at 1. With 0.6, a = 0.5 and glazing
    // 0.5 it is 0.45.
    const float cap = p.maxAlpha + (p.maxAlpha * a - p.maxAlpha) * p.glazing;
    // Under a cap, alpha moves towards it by a: from 0.2 towards 0.45 at a = 0.5 gives 0.325.
    // Taking the larger of cap and bottom keeps a dab from lowering alpha already above the cap.
    const float alpha = cap < 1 ? bottom[3] + (std::max(cap, bottom[3]) - bottom[3]) * a : summed;
    Rgb c = {bottom[0], bottom[1], bottom[2]};
    if (p.applyInputColor) {
        const Rgb t = p.blendEachStamp ? blendEachStamp(colour, bottom, p.blendMode) : colour;
        // The colour weight uses the uncapped sum, even where the cap limits alpha. Over a clear
        // pixel it is a / a = 1.
        c = alpha > 0 && summed > 0 ? perChannel(t, [&](float v, int i) {
            return bottom[size_t(i)] + (v - bottom[size_t(i)]) * (a / summed);
        })
                                    : t;
    }
    return {c[0], c[1], c[2], alpha};
}

// The eraser merge of content top over layer bottom.
struct Eraser {
    float inputAlpha = 1;
    bool lockAlpha = false;
    bool paintBlack = false;
    bool hardEdges = false;
};

inline Rgba eraser(const Rgba& b, const Rgba& t, const Eraser& p)
{
    // The threshold comes before inputAlpha, so a hard edge still erases at partial strength.
    const float a = (p.hardEdges ? (t[3] < 0.5f ? 0.0f : 1.0f) : t[3]) * p.inputAlpha;
    if (p.paintBlack) {
        const float alpha = b[3] + a * (1 - b[3]);
        // Black adds nothing to the sum, so just the layer's share remains.
        const auto channel = [&](int i) { return alpha > 0 ? b[size_t(i)] * b[3] * (1 - a) / alpha : 0.0f; };
        return {channel(0), channel(1), channel(2), alpha};
    }
    if (p.lockAlpha)
        return {b[0] + (t[0] - b[0]) * a, b[1] + (t[1] - b[1]) * a, b[2] + (t[2] - b[2]) * a, b[3]};
    return {b[0], b[1], b[2], b[3] * (1 - a)};
}

inline float low(float v)
{
    // Rises from 0 to 1 at v = 0.25, then falls smoothly back to 0 at 0.75.
    if (v < 0.25f) return std::sin(2 * kPi * v);
    if (v < 0.75f) return 0.5f + 0.5f * std::sin(2 * kPi * v);
    return 0;
}

// Dodge and burn without "protectColors": the change of a channel at full strength.
inline float dodgeBurnChange(float v, int mode)
{
    const auto half = [](float x) { return std::sin(kPi * x); };
    switch (mode) {
    case 1: return (1 - v) * 0.5f;
    // The square root moves the peak of the change from v = 0.5 to v = 0.25.
    case 2: return half(std::sqrt(v)) * 0.25f;
    case 3: return v;
    case 4: return 0.25f;
    case 5: return v - 1;
    case 6: return -half(v) * 0.25f;
    case 7: return -v * 0.5f;
    case 8: return -0.25f;
    default: return 0;
    }
}

inline Rgba dodgeBurn(const Rgba& b, float a, int mode)
{
    const auto channel = [&](int i) { return clamp01(b[size_t(i)] + dodgeBurnChange(b[size_t(i)], mode) * a); };
    return {channel(0), channel(1), channel(2), b[3]};
}

inline Rgba sponge(const Rgba& b, float a, int mode)
{
    constexpr float s = 0.5f;
    const Rgb c = {b[0], b[1], b[2]};
    const float l = lum(c);
    const float hi = maxOf(c);
    const float S = hi > 0 ? (hi - minOf(c)) / hi : 0;
    const float d = low(0.75f * S) + 0.5f;
    // k scales each channel's distance from the luminance: below 1 dulls the colour, above 1
    // strengthens it.
    float k = 1;
    if (mode == 1) k = 1 - s;
    else if (mode == 2) k = (1.7f - 1) * s * 2 + 1;
    else if (mode == 3) k = S > 0 ? std::max(0.0f, S - 0.2f * d * s * 2) / S : 0;
    else if (mode == 4) k = ((S > 0 ? (S + 0.2f * d) / S : S + 0.2f * d) - 1) * s * 2 + 1;
    if (mode == 2 || mode == 4) {
        for (float v : c) {
            // Limits k so that no channel passes 0 or 1: with l = 0.5 and v = 0.2 the limit is 0.5
            // / 0.3, about 1.67. Channels equal to l are skipped, as they would divide by zero.
            if (v < l) k = std::min(k, l / (l - v));
            else if (v > l) k = std::min(k, (l - 1) / (l - v));
        }
        k = std::max(1.0f, k);
    }
    const auto channel = [&](int i) {
        const float sponged = l + (c[size_t(i)] - l) * k;
        return c[size_t(i)] + (sponged - c[size_t(i)]) * a;
    };
    return {channel(0), channel(1), channel(2), b[3]};
}

// The blur-sharpen pass at one pixel: centre and its eight neighbours (straight colours), tip
// coverage a.
inline Rgba blurSharpen(const Rgba& centre, const std::array<Rgba, 8>& neighbours, float a, float inputAlpha,
                        bool sharpen)
{
    // The neighbours weigh 1 each. Dividing by w + 8 leaves even areas unchanged; a negative w
    // makes the neighbours count against the centre, which sharpens.
    const float w = sharpen ? -512 + inputAlpha * (-64 + 512) : 64 + inputAlpha * (0.25f - 64);
    Rgba filtered{};
    for (size_t c = 0; c < 4; ++c) {
        // Weighting colour by alpha keeps clear neighbours from tinting the result.
        const auto premultiplied = [c](const Rgba& p) { return c < 3 ? p[c] * p[3] : p[3]; };
        float sum = w * premultiplied(centre);
        for (const Rgba& n : neighbours) sum += premultiplied(n);
        filtered[c] = clamp01(sum / (w + 8));
    }
    const float alpha = centre[3] * (1 - a) + filtered[3] * a;
    Rgba out{};
    for (size_t c = 0; c < 3; ++c)
        out[c] = alpha > 0 ? (centre[c] * centre[3] * (1 - a) + filtered[c] * a) / alpha : centre[c];
    out[3] = alpha;
    return out;
}

}  // namespace dabref
