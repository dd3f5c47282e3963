/*
 * Supplies the streak's angle and radius to the shader and tells how much source an output rect
 * needs. Both sides read the same two parameters, so a longer streak in the shader needs a larger
 * margin here.
 */
#include "engine/kernels/TavMotionBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <cmath>

namespace {
const bool tavMotionBlurOperationRegistered = TavOperationRegistry::registerOperation<TavMotionBlurOperation>(QStringLiteral("TavMotionBlurOperation"));

const QString kMotionAngle = QStringLiteral("angle");
const QString kMotionRadius = QStringLiteral("radius");
}  // namespace

void TavMotionBlurOperation::init()
{
    initWithUniformsAndShader({"angle", "radius"}, "TavMotionBlurOperation.glsl");
}

float TavMotionBlurOperation::angle() const
{
    return TavOperationParameters::floatValue(*this, kMotionAngle, 0.0f);
}

TavRect TavMotionBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    // Half the streak lies on each side of a pixel: a radius of 15 gives ceil(7.5) = 8.
    const double reach = std::ceil(TavKernelParameters::radius(*this) * 0.5);
    // The sine goes across and the cosine down; absolute values serve because the margin applies
    // to both opposite sides.
    return TavKernelGrowth::grownToWholeLevelPixels(rect, std::abs(std::sin(-angle())) * reach, std::abs(std::cos(-angle())) * reach, level);
}

void TavMotionBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    setUniformFloatForName(angle(), kMotionAngle);
    setUniformFloatForName(float(valueForMipmapLevel(TavKernelParameters::radius(*this), mipmapLevelOfInputStorage())), kMotionRadius);
}
