/*
 * Takes the value and saturation ranges from the layer's histogram, then converts each pixel to
 * HSB, stretches the parts asked for and converts it back.
 */
#include "engine/kernels/TavAutoLightnessSaturationOperation.h"

#include "engine/kernels/TavAutoAdjustmentPass.h"
#include "engine/storage/TavColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping catches fractions outside 0 to 1, which unselected pixels beyond the counted range can
// produce.
uint8_t byteOfFraction(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

void TavAutoLightnessSaturationOperation::processCPU() { processWithSaturationAndLightness(true, true); }

void TavAutoLightnessSaturationOperation::processWithSaturationAndLightness(bool saturation, bool lightness)
{
    TavAutoAdjustmentPass pass(*this);
    if (!pass.hasPixels()) return;
    const auto histogram = pass.histogram();
    const std::array<int, 2> v = histogram->minMaxV();
    const std::array<int, 2> s = histogram->minMaxS();
    histogram->cleanup();
    const double vLo = v[0] / 255.0, vHi = v[1] / 255.0;
    const double sLo = s[0] / 255.0, sHi = s[1] / 255.0;
    // Equal ends would make the divisor below zero, so that stretch is left out.
    const bool stretchesValue = lightness && vLo != vHi;
    const bool stretchesSaturation = saturation && sLo != sHi;

    pass.writeMapped([&](uint8_t r, uint8_t g, uint8_t b) -> TavAutoAdjustmentPass::Colour {
        double hue, sat, value;
        TavRGBToHSB(r / 255.0, g / 255.0, b / 255.0, &hue, &sat, &value);
        // With a range of 0.2 to 0.8, a value of 0.65 becomes 0.75.
        if (stretchesValue) value = (value - vLo) / (vHi - vLo);
        // The spread is measured on the input bytes, so the value stretch above does not affect
        // which pixels count as near-grey.
        if (stretchesSaturation && std::max({r, g, b}) - std::min({r, g, b}) > 10)
            sat = sLo + (1.0 - sLo) * std::clamp((sat - sLo) / (sHi - sLo), 0.0, 1.0);
        double red, green, blue;
        TavHSBToRGB(hue, sat, value, &red, &green, &blue);
        return {byteOfFraction(red), byteOfFraction(green), byteOfFraction(blue)};
    });
}
