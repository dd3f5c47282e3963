// The dab's paint colour: a per-stroke colour drawn when a stroke begins, per-dab colour dynamics
// from the pen and random per-dab jitter, in RGB, HSB and normalised Lab.

#include "engine/brushes/TavPaintStroke.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/storage/TavRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out the paint colour of one dab and stores it in m_pixelDouble. addColorDynamics starts
// from the stroke state's colour, settles a stroke-wide colour on a dab at length 0 and keeps it
// in the shared state for the later dabs. It then applies mixing, pen-driven shifts and random
// jitter in that order, each on the previous result. The HSB and Lab functions work on plain
// values and touch no stroke state. The dab needs a stroke state, and the dab at length 0 has to
// run before the others.
constexpr double kGreyLimit = 0.0001;

double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

// Black has luma 0, so luminosityRatio tests for it before dividing by the old colour's luma.
bool isBlack(const TavPixelDouble& c) { return !(c.r > 0 || c.g > 0 || c.b > 0); }

// The ratio by which a new hue and saturation change the colour's luma at its old brightness.
float luminosityRatio(const TavPixelDouble& color, bool preserveLum, double hue, double saturation, double brightness)
{
    if (!preserveLum || isBlack(color)) return 1;
    double r, g, b;
    TavHSBToRGB(hue, saturation, brightness, &r, &g, &b);
    // Pure red has luma 0.299 and pure green 0.587, so a hue shift from red to green gives 0.587 /
    // 0.299 = 1.96, which fromHSB divides out again.
    return float(luma(r, g, b) / luma(color.r, color.g, color.b));
}

TavPixelDouble fromHSB(double hue, double saturation, double brightness, float ratio)
{
    TavPixelDouble c;
    TavHSBToRGB(hue, saturation, brightness, &c.r, &c.g, &c.b);
    if (ratio != 0 && ratio != 1) {
        // Dividing by the ratio restores the old luma: pure green at ratio 1.96 becomes 0.51. A
        // ratio below 1 brightens the colour; the largest component bounds the divisor from below,
        // so no component passes 1 and the hue holds, though the luma may then stay under the old
        // one.
        const float m = std::max({ratio, float(c.r), float(c.g), float(c.b)});
        c.r = std::clamp(c.r / m, 0.0, 1.0);
        c.g = std::clamp(c.g / m, 0.0, 1.0);
        c.b = std::clamp(c.b / m, 0.0, 1.0);
    }
    return c;
}

// Moves x by the fraction |d| of its way to 0 or to 1, so x in 0..1 stays there for d in −1..1:
// 0.4 becomes 0.2 for d = −0.5 and 0.7 for d = 0.5.
double shifted(double x, double d) { return d < 0 ? x * (1 + d) : x + (1 - x) * d; }

double randomAround(TavRandom& randomizer, double x, double range)
{
    // The window is cut at 0 and 1, not moved: x = 0.9 with range 0.3 draws from 0.6 to 1.
    return randomizer.nextFloatMinMax(float(std::max(0.0, x - range)), float(std::min(1.0, x + range)));
}

TavPixelDouble mixed(const TavPixelDouble& c, const TavRgb& target, double amount)
{
    return {c.r + (target.r - c.r) * amount, c.g + (target.g - c.g) * amount, c.b + (target.b - c.b) * amount, c.a};
}

bool offNeutral(float component) { return std::fabs(component - 0.5f) > 0.0001f; }

} // namespace

TavPixelDouble TavPaintStroke::dynamicHSVRandomizerDynHDynSDynVPreserveLum(TavPixelDouble color, TavRandom&, float dynH, float dynS, float dynV,
                                                                        bool preserveLum)
{
    double h, s, v;
    TavRGBToHSB(color.r, color.g, color.b, &h, &s, &v);
    // A shift of ±1 is half a turn of the hue circle, so one correction by 1 is enough to wrap it.
    // Greys keep their hue and saturation, as they have no hue to shift.
    double hue = s < kGreyLimit ? h : h + dynH / 2.0;
    if (hue > 1) hue -= 1;
    if (hue < 0) hue += 1;
    const double saturation = shifted(s, s < kGreyLimit ? 0.0 : dynS);
    // Taken at the old brightness v, so that only the luma change from hue and saturation is
    // evened out and the shift by dynV remains.
    const float ratio = luminosityRatio(color, preserveLum, hue, saturation, v);
    return fromHSB(hue, saturation, shifted(v, dynV), ratio);
}

TavPixelDouble TavPaintStroke::randomizedHSVRandomizerDynHDynSDynVPreserveLum(TavPixelDouble color, TavRandom& randomizer, float dynH, float dynS,
                                                                           float dynV, bool preserveLum)
{
    double h, s, v;
    TavRGBToHSB(color.r, color.g, color.b, &h, &s, &v);
    if (s < kGreyLimit) dynH = dynS = 0;
    // Adding 1 before fmod keeps a hue below 0 on the circle: −0.05 becomes 0.95.
    const double hue = std::fmod(randomizer.nextFloatMinMax(float(h - dynH / 2.0), float(h + dynH / 2.0)) + 1.0, 1.0);
    const double saturation = randomAround(randomizer, s, dynS);
    const float ratio = luminosityRatio(color, preserveLum, hue, saturation, v);
    const double brightness = randomAround(randomizer, v, dynV);
    return fromHSB(hue, saturation, brightness, ratio);
}

TavPixelDouble TavPaintStroke::dynamicLABRandomizerDynLDynADynB(TavPixelDouble color, TavRandom&, float dynL, float dynA, float dynB)
{
    double L, A, B;
    TavRGBToNormalizedLab(color.r, color.g, color.b, &L, &A, &B);
    TavPixelDouble c;
    TavNormalizedLabToRGB(shifted(L, dynL), shifted(A, dynA), shifted(B, dynB), &c.r, &c.g, &c.b);
    return c;
}

TavPixelDouble TavPaintStroke::randomizedLABRandomizerDynLDynADynB(TavPixelDouble color, TavRandom& randomizer, float dynL, float dynA, float dynB)
{
    double L, A, B;
    TavRGBToNormalizedLab(color.r, color.g, color.b, &L, &A, &B);
    // The draws are separate statements because C++ leaves the evaluation order of function
    // arguments open; inside the call below, a seed could give different colours.
    const double lightness = randomAround(randomizer, L, dynL);
    const double a = randomAround(randomizer, A, dynA);
    const double b = randomAround(randomizer, B, dynB);
    TavPixelDouble c;
    TavNormalizedLabToRGB(lightness, a, b, &c.r, &c.g, &c.b);
    return c;
}

// components holds three HSB values, then three Lab values, each in 0..1 with 0.5 meaning no
// shift.
void TavPaintStroke::addColorDynamics(const TavBrushPresetItem&, TavRandom& randomizer, float mixAmount, const float components[6])
{
    TavPaintStrokeState& state = stroke();
    const TavPaintStrokeBrushCache& c = state.brush;
    const bool jitter = c.jitterEnabled;
    TavPixelDouble color{state.color.r, state.color.g, state.color.b, 0};
    if (jitter || c.dynamicsEnabled) {
        const bool firstPosition = m_currentLength == 0;
        // The stroke jitter is drawn at length 0 only, and not when colorChanged is set.
        if (firstPosition && !state.colorChanged) {
            if (jitter && c.jitterStrokeWithColor > 0) color = mixed(color, c.dynamicColor, randomizer.nextFloatMinMax(0, c.jitterStrokeWithColor));
            if (jitter && (c.jitterStrokeHue > 0 || c.jitterStrokeSaturation > 0 || c.jitterStrokeLightness > 0))
                color = randomizedHSVRandomizerDynHDynSDynVPreserveLum(color, randomizer, c.jitterStrokeHue, c.jitterStrokeSaturation,
                                                                       c.jitterStrokeLightness, c.jitterStrokeHuePreserveLuminosity);
            if (jitter && (c.jitterStrokeLabL > 0 || c.jitterStrokeLabA > 0 || c.jitterStrokeLabB > 0))
                color = randomizedLABRandomizerDynLDynADynB(color, randomizer, c.jitterStrokeLabL, c.jitterStrokeLabA, c.jitterStrokeLabB);
        }
        // Stored even without stroke jitter, since later dabs take their base colour from here and
        // not from state.color.
        if (firstPosition)
            state.strokeValues.strokeColor = {color.r, color.g, color.b};
        else
            color = {state.strokeValues.strokeColor.r, state.strokeValues.strokeColor.g, state.strokeValues.strokeColor.b, 0};

        // With colorChanged set, the dab at length 0 shows the stroke's colour unaltered.
        if (!(state.colorChanged && firstPosition)) {
            double amount = mixAmount;
            if (c.jitterWithColor > 0 && jitter) amount = randomAround(randomizer, mixAmount, c.jitterWithColor);
            if (amount > 0) color = mixed(color, c.dynamicColor, amount);
            // 2c − 1 maps 0..1 to a shift in −1..1: 0.75 gives 0.5, and 0.5 gives none.
            if (offNeutral(components[0]) || offNeutral(components[1]) || offNeutral(components[2]))
                color = dynamicHSVRandomizerDynHDynSDynVPreserveLum(color, randomizer, 2 * components[0] - 1, 2 * components[1] - 1,
                                                                    2 * components[2] - 1, c.dynamicsPreserveLuminosity);
            if (offNeutral(components[3]) || offNeutral(components[4]) || offNeutral(components[5]))
                color = dynamicLABRandomizerDynLDynADynB(color, randomizer, 2 * components[3] - 1, 2 * components[4] - 1, 2 * components[5] - 1);
            if (jitter && (c.jitterHue > 0 || c.jitterSaturation > 0 || c.jitterLightness > 0))
                color = randomizedHSVRandomizerDynHDynSDynVPreserveLum(color, randomizer, c.jitterHue, c.jitterSaturation, c.jitterLightness,
                                                                       c.jitterHuePreserveLuminosity);
            if (jitter && (c.jitterLabL > 0 || c.jitterLabA > 0 || c.jitterLabB > 0))
                color = randomizedLABRandomizerDynLDynADynB(color, randomizer, c.jitterLabL, c.jitterLabA, c.jitterLabB);
        }
    }
    if (m_preview && !c.showColoredPreview) {
        const double y = luma(color.r, color.g, color.b);
        m_pixelDouble = {y, y, y, 1};
    } else {
        // The colour helpers leave alpha at 0, so the opaque alpha is set here.
        m_pixelDouble = {color.r, color.g, color.b, 1};
    }
}
