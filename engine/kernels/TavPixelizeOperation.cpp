/*
 * Hands the shader its cell size and ratio, and reports how far beyond an output rect the cells
 * can reach.
 */
#include "engine/kernels/TavPixelizeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>

namespace {
const bool tavPixelizeOperationRegistered =
    TavOperationRegistry::registerOperation<TavPixelizeOperation>(QStringLiteral("TavPixelizeOperation"));

const QString kPixelizeSize = QStringLiteral("size");
const QString kPixelizeRatio = QStringLiteral("ratio");
}  // namespace

void TavPixelizeOperation::init()
{
    initWithUniformsAndShader({"mipmapSize", "ratio"}, "TavPixelizeOperation.glsl");
}

double TavPixelizeOperation::reach() const
{
    // A full cell, not half: a pixel at one edge of its cell averages pixels up to the opposite
    // edge. Size 7.2 gives 8.
    return std::ceil(floatParameter(kPixelizeSize));
}

void TavPixelizeOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformFloatForName(float(valueForMipmapLevel(floatParameter(kPixelizeSize), mipmapLevelOfInputStorage())), QStringLiteral("mipmapSize"));
    setUniformFloatForName(floatParameter(kPixelizeRatio), kPixelizeRatio);
}
