/*
 * Feeds a gradient fragment shader. The operation registers under its name during static
 * initialisation, init() declares the uniforms and picks the shader, and setUniforms() turns the
 * current parameters into uniform values for a pass. There the two end points are reduced to an
 * origin, a length and a unit direction.
 */
#include "engine/gpu/TavGradientOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "util/TavValueAdditions.h"

#include <cmath>

namespace {
const bool tavGradientOperationRegistered =
    TavOperationRegistry::registerOperation<TavGradientOperation>(QStringLiteral("TavGradientOperation"));

// The tile width in pixels that fragment positions are measured against.
constexpr int kTileSize = 512;
}  // namespace

void TavGradientOperation::init()
{
    for (const char* name :
         {"shape", "repeat", "invert", "dither", "ditherSeed", "origin", "distance", "vector", "imageWidth",
          "imageHeight", "tileSize", "tileOriginXDocSpace", "tileOriginYDocSpace", "tileSizeDocSpace"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavGradientOperation.glsl"));
}

void TavGradientOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTileDetails();
    for (const char* name : {"shape", "repeat", "imageWidth", "imageHeight"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    for (const char* name : {"invert", "dither"})
        setUniformIntForName(TavOperationParameters::boolValue(*this, QLatin1String(name)) ? 1 : 0,
                             QLatin1String(name));
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QStringLiteral("ditherSeed"), 0.0f),
                           QStringLiteral("ditherSeed"));

    const TavPoint point1 = tavbezier::CGPointValue(parameters().value(QStringLiteral("point1")));
    const TavPoint point2 = tavbezier::CGPointValue(parameters().value(QStringLiteral("point2")));
    // With point1 at (100, 100) and point2 at (400, 500) the differences are 300 and 400, so
    // distance becomes 500 and vector becomes (0.6, 0.8).
    const float dx = float(point2.x - point1.x);
    const float dy = float(point2.y - point1.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    setUniformPointForName(point1, QStringLiteral("origin"));
    setUniformFloatForName(distance, QStringLiteral("distance"));
    // Coinciding points give a distance of 0. The zero vector then stands in for the division by
    // zero, which would send NaN to the shader.
    setUniformPointForName(distance > 0 ? TavPoint(dx / distance, dy / distance) : TavPoint(0, 0),
                           QStringLiteral("vector"));
    setUniformIntForName(kTileSize, QStringLiteral("tileSize"));
}
