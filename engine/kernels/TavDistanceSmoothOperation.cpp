/*
 * Passes the octagon filter's radius, direction and phase to its shader. The radius goes out as an
 * integer, so a level radius of 2.5 is sent as 3 and one of 0.3 as 1.
 */
#include "engine/kernels/TavDistanceSmoothOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavDistanceSmoothOperationRegistered =
    TavOperationRegistry::registerOperation<TavDistanceSmoothOperation>(QStringLiteral("TavDistanceSmoothOperation"));
}  // namespace

void TavDistanceSmoothOperation::init()
{
    for (const char* name : {"textureWidth", "textureHeight", "radius", "invert", "phase"}) addUniform(QLatin1String(name));
    // This shader is loaded as it stands: its records are maxima, not distances, so the shared
    // distance-record functions are not put in.
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavDistanceSmoothOperation.glsl"));
}

void TavDistanceSmoothOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    // At least the pixel's direct neighbours, in whole level pixels (halves away from zero).
    setUniformIntForName(int(std::lround(std::max(1.0f, levelScaled(QStringLiteral("radius"))))), QStringLiteral("radius"));
    for (const char* name : {"invert", "phase"}) setUniformIntForName(integerParameter(QLatin1String(name)), QLatin1String(name));
}
