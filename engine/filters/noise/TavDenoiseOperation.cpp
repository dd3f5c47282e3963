/*
 * Sets up the patch-matching denoise shader and tells the graph how far it reaches. The two radii
 * live as parameters in document pixels: the rectangles are grown by them unscaled, while the
 * uniforms get them scaled to the mipmap level of the input.
 */
#include "engine/filters/noise/TavDenoiseOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavDenoiseOperationRegistered = TavOperationRegistry::registerOperation<TavDenoiseOperation>(QStringLiteral("TavDenoiseOperation"));

const QString kDenoiseWindowRadius = TavDenoiseOperation::kWindowRadius;
const QString kDenoisePatchRadius = TavDenoiseOperation::kPatchRadius;

int denoiseLevelRadius(const TavOperation2& kernel, const QString& name, int level, int least)
{
    // Rounding comes before the lower limit, so a window radius that scales to 1.4 becomes 1 and
    // is then raised to 2.
    const double radius = TavOperation2::valueForMipmapLevel(TavOperationParameters::intValue(kernel, name), level);
    return std::max(int(std::round(radius)), least);
}
}  // namespace

void TavDenoiseOperation::init()
{
    addTextureUniforms();
    for (const QString& name : {QString(kStrength), QString(kSmoothing), QString(kThreshold), kWindowRadius, kPatchRadius}) addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavDenoiseOperation.glsl"));
}

int TavDenoiseOperation::windowRadiusInLevel(int level) const { return denoiseLevelRadius(*this, kDenoiseWindowRadius, level, 2); }

int TavDenoiseOperation::patchRadiusInLevel(int level) const { return denoiseLevelRadius(*this, kDenoisePatchRadius, level, 1); }

TavRect TavDenoiseOperation::sourceRectFromRectInLevel(const TavRect& rect, int) const
{
    // The reach ignores the level and stays in document pixels: window 5 and patch 2 grow the
    // rectangle by 12 on each side.
    const int reach = TavOperationParameters::intValue(*this, kDenoiseWindowRadius) + TavOperationParameters::intValue(*this, kDenoisePatchRadius) + 5;
    return TavKernelGrowth::grownBy(rect, reach);
}

TavRect TavDenoiseOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavDenoiseOperation::destRectFromRect(const TavRect& rect) const
{
    // The level passed here has no effect, as the growth is the same at every level.
    return sourceRectFromRectInLevel(rect, 1);
}

void TavDenoiseOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    autoSetTextureSize();
    // The radii must be scaled for the level the shader samples, or the window would cover a
    // different part of the document in a reduced preview.
    const int level = mipmapLevelOfInputStorage();
    setUniformIntForName(windowRadiusInLevel(level), kDenoiseWindowRadius);
    setUniformIntForName(patchRadiusInLevel(level), kDenoisePatchRadius);
    for (const TavFilterParameter& row : {kStrength, kSmoothing, kThreshold})
        setUniformFloatForName(TavOperationParameters::floatValue(*this, row, 0.0f), row);
}
