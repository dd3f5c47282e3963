/*
 * Turns colours into weighted greys, several pixels at a time, and keeps their alpha. init
 * declares the uniforms whose order mapped relies on, prepareVectors spreads the tint colour over
 * all lanes, and mapped then only reads that stored tint while it works out the pixels.
 */
#include "engine/kernels/TavBlackAndWhiteOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredBlackAndWhiteOperation =
    TavOperationRegistry::registerOperation<TavBlackAndWhiteOperation>(QStringLiteral("TavBlackAndWhiteOperation"));
}  // namespace

void TavBlackAndWhiteOperation::init()
{
    std::vector<ColorUniform> uniforms = {{QStringLiteral("method"), UniformKind::Int},
                                          {QStringLiteral("tint"), UniformKind::Flag},
                                          {QStringLiteral("inputColor"), UniformKind::Color}};
    // The order is a contract: mapped reads by position, so after method, tint and colour these
    // six are parameters 3 to 8.
    for (const char* range : {"red", "green", "blue", "cyan", "magenta", "yellow"}) uniforms.push_back({QLatin1String(range)});
    initWithShaderUniforms("TavBlackAndWhiteOperation.glsl", std::move(uniforms));
}

bool TavBlackAndWhiteOperation::prepareVectors()
{
    const TavColor colour = inputColorValue();
    m_tint = {colorterms::splat(float(colour.red())), colorterms::splat(float(colour.green())), colorterms::splat(float(colour.blue()))};
    return true;
}

TavPixelWords::Words TavBlackAndWhiteOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    // The uniforms: method, the tint switch, the colour, then the weights of red, green, blue,
    // cyan, magenta and yellow.
    const Colors c = colorsOf(pixels);
    const Floats hi = maxOf(c), lo = minOf(c);
    Floats grey{};
    switch (int(parameter(0))) {
    case 1: grey = luminance(c); break;
    case 2: grey = (hi + lo) / 2.0f; break;
    case 3: grey = (c.r + c.g + c.b) / 3.0f; break;
    case 4: grey = lo; break;
    case 5: grey = hi; break;
    // Any other method leaves the grey at 0, and the factors below cannot lift it.
    default: break;
    }
    const Floats h = hueTurns(c);
    // Scaling each weight by the channel spread leaves neutral pixels alone, as their factor is
    // exactly 1.
    const Floats s = hi - lo;
    // 4 at the range's centre, 0 from 1/6 turn away.
    const auto rangeWeight = [&h](float centre) {
        const Floats distance = centre - h;
        // A hue of 1/12 lies midway between red and yellow and gets (1/6 − 1/12) × 24 = 2 from
        // both.
        return maxOf(Floats{}, 1.0f / 6.0f - (distance < 0.0f ? -distance : distance)) * 24.0f;
    };
    // Red sits at both ends of the turn.
    grey *= 1.0f + maxOf(rangeWeight(0.0f), rangeWeight(1.0f)) * parameter(3) * s;
    // These lines follow the hue circle, not the uniform order, hence index 8 for yellow.
    grey *= 1.0f + rangeWeight(1.0f / 6.0f) * parameter(8) * s;
    grey *= 1.0f + rangeWeight(2.0f / 6.0f) * parameter(4) * s;
    grey *= 1.0f + rangeWeight(3.0f / 6.0f) * parameter(6) * s;
    grey *= 1.0f + rangeWeight(4.0f / 6.0f) * parameter(5) * s;
    grey *= 1.0f + rangeWeight(5.0f / 6.0f) * parameter(7) * s;
    if (parameter(1) == 0.0f) return pixelsOf({grey, grey, grey}, TavPixelWords::alpha(pixels));
    // One shift for all three channels keeps their differences, and so the tint's hue, until clip
    // acts.
    const Floats shift = grey - luminance(m_tint);
    return pixelsOf(clip({m_tint.r + shift, m_tint.g + shift, m_tint.b + shift}), TavPixelWords::alpha(pixels));
}
