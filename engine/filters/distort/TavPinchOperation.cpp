/*
 * Supplies the pinch's radial mapping to the shared elliptic distortion, which calls it for the
 * border points of a tile.
 */
#include "engine/filters/distort/TavPinchOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>

namespace {
const bool tavPinchOperationRegistered = TavOperationRegistry::registerOperation<TavPinchOperation>(QStringLiteral("TavPinchOperation"));

// Half of the GPU pass's 3.14159.
constexpr double kHalfPi = 1.570795;
}  // namespace

TavPinchOperation::TavPinchOperation() : TavEllipticDistortOperation(kPrefix, kAmount.key, true) {}

void TavPinchOperation::init() { initWithUniformsAndShader({kAmount.key}, "TavPinchOperation.glsl"); }

bool TavPinchOperation::mapNormalised(TavPoint n, double r, TavPoint& mapped) const
{
    if (r >= 1) return false;
    // At r = 0.5 a strength of 0.5 gives f = 0.707^-0.5 ≈ 1.19, so the pixel reads from about
    // 0.59. At r = 0 the power could be infinite, and infinity times 0 is NaN, hence the 1.
    const double f = r > 0 ? std::pow(std::sin(kHalfPi * r), -cache().strength) : 1.0;
    mapped = TavPoint(f * n.x, f * n.y);
    return true;
}
