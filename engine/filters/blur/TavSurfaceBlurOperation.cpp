/*
 * Turns the blur's radius and quality into a sampling window and hands that window to the fragment
 * shader. windowInLevel is the shared source: setUniforms sends its radius and step, and
 * sourceRectFromRectInLevel grows rects by its reach, so the pixels gathered match the pixels the
 * shader samples.
 */
#include "engine/filters/blur/TavSurfaceBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavSurfaceBlurOperationRegistered =
    TavOperationRegistry::registerOperation<TavSurfaceBlurOperation>(QStringLiteral("TavSurfaceBlurOperation"));

const QString kSurfaceRadius = QLatin1String(TavKernelParameters::kRadius);
const QString kSurfaceStep = QStringLiteral("step");
const QString kSurfaceHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
}  // namespace

void TavSurfaceBlurOperation::init()
{
    for (const char* name : {"textureWidth", "textureHeight", TavKernelParameters::kRadius, kThreshold.key, "step"}) addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavSurfaceBlurOperation.glsl"));
}

int TavSurfaceBlurOperation::documentRadius() const
{
    return std::max(TavOperationParameters::intValue(*this, kSurfaceRadius), 0);
}

// The radius is at least one level pixel, however small the level. In highest quality the step
// follows the document radius: 100 gives 100 / 50 = 2 and a reach of (100 / 2 + 1) × 2 = 102. In
// the preview a level radius of 100 gives step 5 and reach 105.
TavSurfaceBlurOperation::Window TavSurfaceBlurOperation::windowInLevel(int level) const
{
    const int radius = documentRadius();
    const int levelRadius = std::max(int(std::round(valueForMipmapLevel(radius, level))), 1);
    // A step of 0 (a radius of 0 in highest quality) would leave the window without samples.
    const double perStep = TavOperationParameters::boolValue(*this, kSurfaceHighestQuality) ? radius / 50.0 : levelRadius / 20.0;
    return {levelRadius, std::max(int(std::ceil(perStep)), 1)};
}

int TavSurfaceBlurOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

// The reach is in level pixels while the rect is in document pixels, hence the power of two: a
// reach of 16 at level 3 grows the rect by 64. Levels 0 and 1 are left unscaled.
TavRect TavSurfaceBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    // The outermost samples lie one step beyond the radius; a source grown by the radius alone
    // would read them from the gathered border and differ from tile to tile.
    return TavKernelGrowth::grownBy(rect, std::ldexp(windowInLevel(level).reach(), std::max(level - 1, 0)));
}

TavRect TavSurfaceBlurOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavSurfaceBlurOperation::destRectFromRect(const TavRect& rect) const
{
    // The window is symmetric, so a changed pixel affects the same distance that a pixel reads
    // from.
    return sourceRectFromRectInLevel(rect, 1);
}

void TavSurfaceBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    const Window window = windowInLevel(mipmapLevelOfInputStorage());
    setUniformIntForName(window.radius, kSurfaceRadius);
    setUniformIntForName(TavOperationParameters::intValue(*this, kThreshold), kThreshold);
    setUniformIntForName(window.step, kSurfaceStep);
}
