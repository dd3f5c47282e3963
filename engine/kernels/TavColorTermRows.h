#pragma once
// The colour terms the colour kernels' shaders share (TavColorFunctions.glsl), for their CPU rows:
// each over a vector of pixels at once, one lane per pixel, with the shaders' branches as lane
// selections. Colours are straight, hues in turns, as there.

#include "engine/gpu/TavCPURows.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace colorterms {

using Floats = TavPixelWords::Floats;
using Words = TavPixelWords::Words;
constexpr int kLanes = TavPixelWords::kLanes;

struct Colors {
    Floats r, g, b;
};

[[gnu::always_inline]] inline Floats splat(float value) { return Floats{} + value; }
[[gnu::always_inline]] inline Floats maxOf(Floats a, Floats b) { return a > b ? a : b; }
[[gnu::always_inline]] inline Floats minOf(Floats a, Floats b) { return a < b ? a : b; }
[[gnu::always_inline]] inline Floats clamp01(Floats v) { return minOf(maxOf(v, Floats{}), splat(1.0f)); }
[[gnu::always_inline]] inline Floats maxOf(const Colors& c) { return maxOf(c.r, maxOf(c.g, c.b)); }
[[gnu::always_inline]] inline Floats minOf(const Colors& c) { return minOf(c.r, minOf(c.g, c.b)); }
[[gnu::always_inline]] inline Floats mixed(Floats from, Floats to, Floats t) { return from * (1.0f - t) + to * t; }
[[gnu::always_inline]] inline Colors mixed(const Colors& from, const Colors& to, Floats t)
{
    return {mixed(from.r, to.r, t), mixed(from.g, to.g, t), mixed(from.b, to.b, t)};
}
[[gnu::always_inline]] inline Floats luminance(const Colors& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
[[gnu::always_inline]] inline Floats floorOf(Floats v)
{
    using Ints = int32_t __attribute__((vector_size(sizeof(Floats))));
    const Floats truncated = __builtin_convertvector(__builtin_convertvector(v, Ints), Floats);
    return truncated > v ? truncated - 1.0f : truncated;
}
[[gnu::always_inline]] inline Floats wrapTurns(Floats h) { return h - floorOf(h); }

// The pixels' colours, 8-bit channels as fractions, and back with the alphas given.
[[gnu::always_inline]] inline Colors colorsOf(Words pixels)
{
    return {TavPixelWords::toFloat(pixels & 0xffu), TavPixelWords::toFloat(pixels >> 8 & 0xffu),
            TavPixelWords::toFloat(pixels >> 16 & 0xffu)};
}
[[gnu::always_inline]] inline Words pixelsOf(const Colors& c, Words alphas)
{
    return TavPixelWords::fromFloat(c.r) | TavPixelWords::fromFloat(c.g) << 8 | TavPixelWords::fromFloat(c.b) << 16 | alphas << 24;
}

// The hexcone hue; 0 for greys. One division for the three channels' distances.
[[gnu::always_inline]] inline Floats hueTurns(const Colors& c)
{
    const Floats hi = maxOf(c);
    const Floats d = hi - minOf(c);
    const Floats sixth = (1.0f / 6.0f) / (d > 0.0f ? d : splat(1.0f));
    const Floats dr = (hi - c.r) * sixth + 0.5f;
    const Floats dg = (hi - c.g) * sixth + 0.5f;
    const Floats db = (hi - c.b) * sixth + 0.5f;
    const Floats h = c.r == hi ? db - dg : c.g == hi ? 1.0f / 3.0f + dr - db : 2.0f / 3.0f + dg - dr;
    return d <= 0.0f ? Floats{} : wrapTurns(h);
}

// Hue, saturation and lightness of a colour limited to [0, 1].
[[gnu::always_inline]] inline Colors rgbToHsl(Colors c)
{
    c = {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
    const Floats hi = maxOf(c), lo = minOf(c);
    const Floats l = (hi + lo) / 2.0f;
    const Floats d = hi - lo;
    const auto grey = d <= 0.0f;
    const Floats divisor = l < 0.5f ? hi + lo : 2.0f - hi - lo;
    const Floats s = d / (grey ? splat(1.0f) : divisor);
    return {grey ? Floats{} : hueTurns(c), grey ? Floats{} : s, l};
}

[[gnu::always_inline]] inline Floats hslChannel(Floats p, Floats q, Floats h)
{
    h = wrapTurns(h);
    return h < 1.0f / 6.0f ? p + (q - p) * 6.0f * h : h < 0.5f ? q : h < 2.0f / 3.0f ? p + (q - p) * (2.0f / 3.0f - h) * 6.0f : p;
}

[[gnu::always_inline]] inline Colors hslToRgb(const Colors& hsl)
{
    const Floats h = hsl.r, s = hsl.g, l = hsl.b;
    const Floats q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const Floats p = 2.0f * l - q;
    const Colors colour{hslChannel(p, q, h + 1.0f / 3.0f), hslChannel(p, q, h), hslChannel(p, q, h - 1.0f / 3.0f)};
    const auto grey = s <= 0.0f;
    return {grey ? l : colour.r, grey ? l : colour.g, grey ? l : colour.b};
}

// Pulls a colour into [0, 1] along the line through its luminance grey.
[[gnu::always_inline]] inline Colors clip(Colors x)
{
    const Floats l = luminance(x), n = minOf(x), m = maxOf(x);
    const auto towards = [&x, &l](auto condition, Floats factor) {
        x = {condition ? l + (x.r - l) * factor : x.r, condition ? l + (x.g - l) * factor : x.g,
             condition ? l + (x.b - l) * factor : x.b};
    };
    const Floats belowSpan = l - n, aboveSpan = m - l;
    const auto lowAway = (l - n > 0.0001f) | (n - l > 0.0001f);
    const auto highAway = (m - l > 0.0001f) | (l - m > 0.0001f);
    towards((n < 0.0f) & lowAway, l / (lowAway ? belowSpan : splat(1.0f)));
    towards((m > 1.0f) & highAway, (1.0f - l) / (highAway ? aboveSpan : splat(1.0f)));
    return {clamp01(x.r), clamp01(x.g), clamp01(x.b)};
}

// The result scaled back to the original's luminance, then brought under 1 by its largest channel.
[[gnu::always_inline]] inline Colors preservedLuminosity(const Colors& original, const Colors& result)
{
    const Floats l1 = luminance(result);
    const auto dark = l1 <= 0.0001f;
    const Floats scale = dark ? splat(1.0f) : luminance(original) / (dark ? splat(1.0f) : l1);
    const Colors scaled{result.r * scale, result.g * scale, result.b * scale};
    const Floats peak = maxOf(scaled);
    const Floats divisor = (peak > 1.0f) & ~dark ? peak : splat(1.0f);
    return {scaled.r / divisor, scaled.g / divisor, scaled.b / divisor};
}

// The weights of the tones, from the unchanged input pixel: blacks, whites, neutrals.
[[gnu::always_inline]] inline Colors toneWeights(const Colors& c)
{
    const Floats hi = maxOf(c), lo = minOf(c);
    const Floats blacks = maxOf(0.5f - hi, Floats{}) * 2.0f;
    const Floats whites = maxOf(lo - 0.5f, Floats{}) * 2.0f;
    return {blacks, whites, (1.0f - blacks) * (1.0f - whites) * (1.0f - (hi - lo))};
}

// A saturation and lightness change of -1 to 1, the same for every lane: below 0 it scales
// towards none, above 0 it mixes towards full saturation or white.
[[gnu::always_inline]] inline Floats changedSaturation(Floats s, float change)
{
    return change < 0.0f ? s * (change + 1.0f) : mixed(s, splat(1.0f), splat(change));
}
[[gnu::always_inline]] inline Colors changedLightness(const Colors& c, float change)
{
    if (change < 0.0f) return {c.r * (change + 1.0f), c.g * (change + 1.0f), c.b * (change + 1.0f)};
    return mixed(c, Colors{splat(1.0f), splat(1.0f), splat(1.0f)}, splat(change));
}

// A slider triple: hue as the adjustments keep it (degrees / 180, half of one a turn),
// saturation, lightness.
struct HslChange {
    float hueTurns;
    float saturation;
    float lightness;

    static HslChange ofValues(float hue, float saturation, float lightness) { return {hue * 0.5f, saturation, lightness}; }
    bool changes() const { return hueTurns != 0.0f || saturation != 0.0f || lightness != 0.0f; }
};

// The change blended into x by the weights.
[[gnu::always_inline]] inline Colors adjustHsl(const Colors& x, Floats weight, const HslChange& change)
{
    Colors hsl = rgbToHsl(x);
    hsl.r += change.hueTurns;
    hsl.g = changedSaturation(hsl.g, change.saturation);
    return mixed(x, changedLightness(hslToRgb(hsl), change.lightness), weight);
}

// A curve of the shaders over [0, 1] (a cosine ramp, a bell, a sine), read from a table of its
// values at 4096 steps with linear interpolation between them: within 1e-4 of the curve for the
// smooth ones here, where one call of the function for each lane costs more than the whole pixel.
class UnitCurve {
public:
    static constexpr int kSteps = 4096;
    template <class Curve>
    explicit UnitCurve(Curve&& curve)
    {
        for (int i = 0; i <= kSteps; ++i) m_values[size_t(i)] = curve(float(i) / kSteps);
    }
    // The curve at each lane's value, clamped to [0, 1].
    [[gnu::always_inline]] Floats at(Floats t) const
    {
        using Ints = int32_t __attribute__((vector_size(sizeof(Floats))));
        const Floats scaled = clamp01(t) * float(kSteps);
        Ints index = __builtin_convertvector(scaled, Ints);
        index = index >= kSteps ? index - 1 : index;
        const Floats fraction = scaled - __builtin_convertvector(index, Floats);
        Floats low, high;
        for (int lane = 0; lane < kLanes; ++lane) {
            low[lane] = m_values[size_t(index[lane])];
            high[lane] = m_values[size_t(index[lane]) + 1];
        }
        return low + (high - low) * fraction;
    }

private:
    std::array<float, kSteps + 1> m_values;
};

// One change of the hue-range kernels' chain, in the shaders' order: a hue range weighed by the
// pixel's hue, a tone by the input's tone weights, or the whole picture. Change is the kernel's
// values of one range (an HslChange, the selective colour's four inks).
template <class Change>
struct RangeStep {
    enum class Weight { HueRange, Blacks, Whites, Neutrals, Whole } weight;
    // A hue range's centre in turns and its bounds (outer min, outer max, inner min, inner max)
    // for the kernels that have them.
    float centre = 0;
    std::array<float, 4> bounds{};
    Change change{};

    // Appends the step unless its change is none: the shaders skip it.
    static void appendIfChanging(std::vector<RangeStep>& steps, const RangeStep& step)
    {
        if (step.change.changes()) steps.push_back(step);
    }
};
using HslStep = RangeStep<HslChange>;

// The steps run over the pixel in their order, hueWeight(h, step) weighing a hue range's and
// apply(x, weight, step) making each change, then the result scaled back to the input's luminance
// when asked.
template <class Step, class HueWeight, class Apply>
[[gnu::always_inline]] inline Colors adjustedBySteps(const Colors& pixel, const std::vector<Step>& steps, bool preserveLuminosity,
                                                     HueWeight&& hueWeight, Apply&& apply)
{
    if (steps.empty()) return pixel;
    // The pixel's hue and tone weights only where a step reads them.
    bool ranges = false, tonal = false;
    for (const Step& step : steps) {
        ranges |= step.weight == Step::Weight::HueRange;
        tonal |= step.weight != Step::Weight::HueRange && step.weight != Step::Weight::Whole;
    }
    const Floats h = ranges ? hueTurns(pixel) : Floats{};
    const Colors tones = tonal ? toneWeights(pixel) : Colors{};
    Colors x = pixel;
    for (const Step& step : steps) {
        switch (step.weight) {
        case Step::Weight::HueRange: x = apply(x, hueWeight(h, step), step); break;
        case Step::Weight::Blacks: x = apply(x, tones.r, step); break;
        case Step::Weight::Whites: x = apply(x, tones.g, step); break;
        case Step::Weight::Neutrals: x = apply(x, tones.b, step); break;
        case Step::Weight::Whole: x = apply(x, splat(1.0f), step); break;
        }
    }
    return preserveLuminosity ? preservedLuminosity(pixel, x) : x;
}

// The selective kernels' weight of a hue range: the shaders' bell around its centre (1 there, 0
// from 1/6 turn away) times the pixel's saturation.
[[gnu::always_inline]] inline Floats selectiveBell(Floats h, float centre, Floats saturation)
{
    static const UnitCurve bell([](float t) {
        const float v = 1.0f - std::abs(2.0f * t - 1.0f);
        const float rising = std::pow(v, 1.3f);
        return rising / (rising + std::pow(1.0f - v, 1.3f));
    });
    const Floats u = wrapTurns(1.0f + h + 0.5f - centre);
    return bell.at((u - (0.5f - 1.0f / 6.0f)) / (2.0f / 6.0f)) * saturation;
}

}  // namespace colorterms
