/*
 * Declares the halftone's uniforms and turns its parameters into shader values before a draw. Only
 * the dot size depends on the level; angle, brightness and the switches pass through unchanged.
 * The same size, unscaled, also serves as the reach.
 */
#include "engine/kernels/TavHalftoneOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool tavHalftoneOperationRegistered =
    TavOperationRegistry::registerOperation<TavHalftoneOperation>(QStringLiteral("TavHalftoneOperation"));

const QString kHalftoneSize = QStringLiteral("size");
const QString kHalftoneAngle = QStringLiteral("angle");
const QString kHalftoneBrightness = QStringLiteral("brightness");
}  // namespace

void TavHalftoneOperation::init()
{
    initWithUniformsAndShader({"size", "color", "angle", "transparent", "keepAlpha", "lines", "hardEdges", "brightness"},
                              "TavHalftoneOperation.glsl", true);
}

double TavHalftoneOperation::reach() const
{
    // In document pixels and unrounded, unlike the size the shader receives.
    return floatParameter(kHalftoneSize);
}

void TavHalftoneOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    // Held at 1 or more: a small size on a coarse level can round to 0, which would leave the
    // screen without a cell width.
    setUniformFloatForName(float(std::max(1, roundedForInputLevel(floatParameter(kHalftoneSize)))), kHalftoneSize);
    setUniformFloatForName(floatParameter(kHalftoneAngle), kHalftoneAngle);
    for (const char* flag : {"color", "transparent", "keepAlpha", "lines", "hardEdges"})
        setUniformIntForName(flagParameter(QLatin1String(flag)), QLatin1String(flag));
    setUniformFloatForName(floatParameter(kHalftoneBrightness), kHalftoneBrightness);
}
