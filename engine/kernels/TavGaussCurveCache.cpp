/*
 * Keeps one gaussian curve in two forms, the texture for the GPU and the weights read back from it
 * for the CPU. All access goes through curveForRadius, which rebuilds the curve when the radius
 * changes.
 */
#include "engine/kernels/TavGaussCurveCache.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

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
    // The pointer is tested too, because m_radius starts at 0 and a first request for radius 0
    // would otherwise match with no curve built.
    if (m_curve && m_radius == radius) return m_curve;
    if (m_curve) m_curve->cleanup();
    m_curve = TavGaussianBlurOperation::gaussianCurveStorageWithRadius(radius, &m_curveSum);
    m_radius = radius;
    // These weights belong to the old curve; emptying them makes tapsForRadius read the new one.
    m_taps.clear();
    return m_curve;
}

const std::vector<float>& TavGaussCurveCache::tapsForRadius(float radius)
{
    const std::shared_ptr<TavStorage2>& curve = curveForRadius(radius);
    if (!m_taps.empty()) return m_taps;
    const TavStorageLock reading(*curve, TavStorageLock::Kind::Read);
    // Without pixels the caller gets an empty list, and the next call tries again.
    if (!reading.hasPixels()) return m_taps;
    // A texel holds the 16-bit weight, red the high byte.
    const uint8_t* texel = curve->data8();
    // Undoes the fixed-point packing: bytes 128 and 0 give 32768 / 65535, just over 0.5.
    for (int i = 0; i < curve->width(); ++i, texel += 4) m_taps.push_back(float(texel[0] * 256 + texel[1]) / 65535.0f);
    return m_taps;
}

void TavGaussCurveCache::attachForRadius(TavOperation2& kernel, float radius)
{
    const std::shared_ptr<TavStorage2>& curve = curveForRadius(radius);
    kernel.setAuxStorage(curve);
    // The length and sum travel as parameters, so setCurveUniforms, which has no cache at hand,
    // can read them from the kernel.
    kernel.setParameterForName(curve->width(), kCurveLength);
    kernel.setParameterForName(m_curveSum, kCurveSum);
}

void TavGaussCurveCache::setCurveUniforms(TavOperation2& kernel)
{
    kernel.setUniformIntForName(TavOperationParameters::intValue(kernel, kCurveLength), kCurveLength);
    kernel.setUniformFloatForName(TavOperationParameters::floatValue(kernel, kCurveSum, 0.0f), kCurveSum);
}
