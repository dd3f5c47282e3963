/*
 * Hands the band mask's parameters to its shader, turning hardness into smoothness on the way. The
 * growth of the rects comes from the base class, which uses the plain radius.
 */
#include "engine/kernels/TavDistanceOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool tavDistanceOperationRegistered = TavOperationRegistry::registerOperation<TavDistanceOperation>(QStringLiteral("TavDistanceOperation"));
}  // namespace

void TavDistanceOperation::init()
{
    // Each name set in setUniforms is declared here; "hardness" is missing because the shader is
    // only given its complement.
    for (const char* name : {"textureWidth", "textureHeight", "radius", "smoothness", "position", "invertOutput", "phase"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(fragmentShaderNamed("TavDistanceOperation.glsl"));
}

void TavDistanceOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    // A band thinner than a pixel at a small level still shows: at least one level pixel.
    setUniformFloatForName(std::max(1.0f, levelScaled(QStringLiteral("radius"))), QStringLiteral("radius"));
    // Hardness 0.75 is sent as smoothness 0.25, and hardness 1 as 0, which leaves no falloff
    // inside the band.
    const float hardness = TavOperationParameters::floatValue(*this, QStringLiteral("hardness"), 0.0f);
    setUniformFloatForName(1.0f - hardness, QStringLiteral("smoothness"));
    for (const char* name : {"position", "invertOutput", "phase"}) setUniformIntForName(integerParameter(QLatin1String(name)), QLatin1String(name));
}
