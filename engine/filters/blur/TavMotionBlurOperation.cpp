/*
 * Gives the shared streak blur its straight path. On the GPU the angle and the level's radius
 * travel as uniforms; on the CPU prepareCPURows works out the direction and half length once, and
 * the const processCPURow only reads them, so it has to run first.
 */
#include "engine/filters/blur/TavMotionBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <cmath>

namespace {
const bool tavMotionBlurOperationRegistered = TavOperationRegistry::registerOperation<TavMotionBlurOperation>(QStringLiteral("TavMotionBlurOperation"));

const QString kMotionAngle = TavMotionBlurOperation::kAngle;
const QString kMotionRadius = QLatin1String(TavKernelParameters::kRadius);
}  // namespace

void TavMotionBlurOperation::init()
{
    initWithUniformsAndShader({kAngle.key, TavKernelParameters::kRadius}, "TavMotionBlurOperation.glsl");
}

float TavMotionBlurOperation::angle() const
{
    return TavOperationParameters::floatValue(*this, kMotionAngle, 0.0f);
}

TavRect TavMotionBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    const double reach = std::ceil(TavKernelParameters::radius(*this) * 0.5);
    // The absolute values make room on both sides in whichever quadrant the angle lies. Radius 41
    // at angle 0 gives a reach of 21: nothing across, 21 down.
    return TavKernelGrowth::grownToWholeLevelPixels(rect, std::abs(std::sin(-angle())) * reach, std::abs(std::cos(-angle())) * reach, level);
}

float TavMotionBlurOperation::levelRadius() const
{
    return float(valueForMipmapLevel(TavKernelParameters::radius(*this), mipmapLevelOfInputStorage()));
}

void TavMotionBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    setUniformFloatForName(angle(), kMotionAngle);
    // Sent in the level's pixels, not the document's, to match the length the CPU rows use.
    setUniformFloatForName(levelRadius(), kMotionRadius);
}

bool TavMotionBlurOperation::prepareCPURows()
{
    m_directionX = std::sin(-angle());
    m_directionY = std::cos(-angle());
    // The path extends to both sides of the pixel, so it takes half the length: 40 level pixels
    // become a reach of 20.
    m_reach = levelRadius() * 0.5f;
    return TavStreakBlurOperation::prepareCPURows();
}

void TavMotionBlurOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    averageAlongPaths(pass, y, [this](float mx, float my, const TavStreakBlurRows::Sampler& sampler) {
        return TavStreakBlurRows::StraightPath{sampler, mx, my, m_directionX, m_directionY, m_reach};
    });
}
