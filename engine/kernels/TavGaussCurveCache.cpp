#include "engine/kernels/TavGaussCurveCache.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/storage/TavStorage2.h"

namespace {
const QString kCurveLength = QStringLiteral("curveLength");
const QString kCurveSum = QStringLiteral("curveSum");
}  // namespace

TavGaussCurveCache::~TavGaussCurveCache()
{
    if (m_curve) m_curve->cleanup();
}

const std::shared_ptr<TavStorage2>& TavGaussCurveCache::curveForRadius(float radius)
{
    if (m_curve && m_radius == radius) return m_curve;
    if (m_curve) m_curve->cleanup();
    m_curve = TavGaussianBlurOperation::gaussianCurveStorageWithRadius(radius, &m_curveSum);
    m_radius = radius;
    return m_curve;
}

void TavGaussCurveCache::attachForRadius(TavOperation2& kernel, float radius)
{
    const std::shared_ptr<TavStorage2>& curve = curveForRadius(radius);
    kernel.setAuxStorage(curve);
    kernel.setParameterForName(curve->width(), kCurveLength);
    kernel.setParameterForName(m_curveSum, kCurveSum);
}

void TavGaussCurveCache::setCurveUniforms(TavOperation2& kernel)
{
    kernel.setUniformIntForName(TavOperationParameters::intValue(kernel, kCurveLength), kCurveLength);
    kernel.setUniformFloatForName(TavOperationParameters::floatValue(kernel, kCurveSum, 0.0f), kCurveSum);
}
