#include "engine/kernels/TavThresholdOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredThresholdOperation = TavOperationRegistry::registerOperation<TavThresholdOperation>(QStringLiteral("TavThresholdOperation"));
}  // namespace

void TavThresholdOperation::init()
{
    initWithShaderUniforms("TavThresholdOperation.glsl",
        {{QStringLiteral("level"), UniformKind::Int}, {QStringLiteral("alphaLevel"), UniformKind::Int}});
}

TavPixelWords::Words TavThresholdOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    // The uniforms: level, alpha level. A level of 0 leaves its part alone; a part reaches its
    // level with a thousandth of an 8-bit step to spare.
    const float level = parameter(0), alphaLevel = parameter(1);
    Words out = pixels;
    if (level > 0.0f) {
        const auto reached = luminance(colorsOf(pixels)) * 255.0f + 0.001f >= level;
        out = TavPixelWords::withAlpha(reached ? Words{} + 0x00ffffffu : Words{}, TavPixelWords::alpha(pixels));
    }
    if (alphaLevel > 0.0f) {
        const auto reached = TavPixelWords::toFloat(TavPixelWords::alpha(pixels)) * 255.0f + 0.001f >= alphaLevel;
        out = TavPixelWords::withAlpha(out, reached ? Words{} + 255u : Words{});
    }
    return out;
}
