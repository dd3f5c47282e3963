/*
 * Turns one colour into transparency, on the GPU through the shader and on the CPU through mapped,
 * which handles a vector of pixels at once. prepareVectors must run before mapped, because it
 * fills the colour that mapped subtracts from every pixel.
 */
#include "engine/kernels/TavColTranspOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredColTranspOperation = TavOperationRegistry::registerOperation<TavColTranspOperation>(QStringLiteral("TavColTranspOperation"));
}  // namespace

void TavColTranspOperation::init()
{
    initWithShaderUniforms("TavColTranspOperation.glsl",
        {{QStringLiteral("inputColor"), UniformKind::Color}});
}

bool TavColTranspOperation::prepareVectors()
{
    // Only red, green and blue are kept; the colour's own alpha plays no part.
    const TavColor colour = inputColorValue();
    m_colour = {colorterms::splat(float(colour.red())), colorterms::splat(float(colour.green())), colorterms::splat(float(colour.blue()))};
    return true;
}

TavPixelWords::Words TavColTranspOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    // The pixel's largest distance from the colour becomes its alpha; its colour is pushed out
    // from the colour by the same factor.
    const Colors p = colorsOf(pixels);
    const Colors d{p.r - m_colour.r, p.g - m_colour.g, p.b - m_colour.b};
    const auto distance = [](Floats v) { return v < 0.0f ? -v : v; };
    const Floats t = maxOf(distance(d.r), maxOf(distance(d.g), distance(d.b)));
    const auto away = t > 0.0f;
    // Every lane is computed, so a lane at distance 0 divides by 1 instead of by zero.
    const Floats reciprocal = 1.0f / (away ? t : splat(1.0f));
    // With white as the colour, an opaque (1, 0.5, 0.5) has distance 0.5 and becomes (1, 0, 0) at
    // alpha 0.5.
    const Colors pushed{d.r * reciprocal + m_colour.r, d.g * reciprocal + m_colour.g, d.b * reciprocal + m_colour.b};
    const TavPixelWords::Words alpha = TavPixelWords::fromFloat(t * TavPixelWords::toFloat(TavPixelWords::alpha(pixels)));
    const TavPixelWords::Words moved = pixelsOf(pushed, alpha);
    // A pixel equal to the colour keeps its channels and gets alpha 0.
    return away ? moved : TavPixelWords::withAlpha(pixels, TavPixelWords::Words{});
}
