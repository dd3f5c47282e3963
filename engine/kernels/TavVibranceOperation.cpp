/*
 * Moves each pixel's colour along the line through its luminance grey by a factor that depends on
 * the colour itself. mapped has one formula for draining and one for growing, then scales the
 * result so that its largest channel matches the original peak. Alpha passes through unchanged.
 */
#include "engine/kernels/TavVibranceOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>

namespace {
const bool registeredVibranceOperation = TavOperationRegistry::registerOperation<TavVibranceOperation>(QStringLiteral("TavVibranceOperation"));
}  // namespace

void TavVibranceOperation::init()
{
    initWithShaderUniforms("TavVibranceOperation.glsl",
        {{QStringLiteral("vibrance")}});
}

TavPixelWords::Words TavVibranceOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    const float vibrance = parameter(0);
    const Colors c = colorsOf(pixels);
    const Floats peak = maxOf(c);
    Floats factor;
    if (vibrance <= 0.0f) {
        // Below 0 the colour drains, the less saturated the more.
        const Floats s = peak > 0.0f ? (peak - minOf(c)) / (peak > 0.0f ? peak : splat(1.0f)) : Floats{};
        static const UnitCurve sine([](float x) { return std::sin(2.0f * 3.14159f * x); });
        const Floats wave = vibrance != 0.0f ? sine.at(s) : Floats{};
        // At -1 the factor is 0.2 - 0.09 * wave: about 0.11 at saturation 0.25, 0.2 at 0.5 and
        // 0.29 at 0.75. At 0 it is exactly 1.
        factor = (0.2f * (1.0f - (vibrance + 1.0f)) + (vibrance + 1.0f)) - 0.09f * wave * -vibrance;
    } else {
        // Above 0 it grows, less so near skin tones.
        const auto ratio = [](Floats a, Floats b) { return b > 0.001f ? a / (b > 0.001f ? b : splat(1.0f)) : splat(10.0f); };
        const auto distance = [](Floats v) { return v < 0.0f ? -v : v; };
        // The distance is 0 where red / green is 1.25 and green / blue 1.3333, as in (0.75, 0.6,
        // 0.45). There full vibrance gives a factor of 1.15, at distance 1 it gives 1.6.
        const Floats skinDistance = clamp01(maxOf(distance(ratio(c.r, c.g) - 1.25f), distance(ratio(c.g, c.b) - 1.3333f)));
        factor = 1.0f + vibrance * 0.6f * mixed(splat(0.25f), splat(1.0f), skinDistance);
    }
    const Floats grey = luminance(c);
    Colors x = mixed(Colors{grey, grey, grey}, c, factor);
    const Floats newPeak = maxOf(x);
    const auto rescaled = newPeak > 0.0001f;
    // A peak of 0.8 that grew to 1.0 gives a scale of 0.8. Near black the divisor is replaced by 1
    // and the value kept, so no division by zero arises.
    const Floats scale = rescaled ? peak / (rescaled ? newPeak : splat(1.0f)) : splat(1.0f);
    const auto limited = [&rescaled, &scale](Floats v) { return rescaled ? minOf(v * scale, splat(1.0f)) : v; };
    x = {limited(x.r), limited(x.g), limited(x.b)};
    return pixelsOf(x, TavPixelWords::alpha(pixels));
}
