/*
 * Turns pixels about the centre of an elliptic area by an angle that swings with the normalised
 * radius. cacheOwnParameters stores the wave count that mapNormalised reads.
 */
#include "engine/filters/distort/TavCircleWavesOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>

namespace {
const bool tavCircleWavesOperationRegistered =
    TavOperationRegistry::registerOperation<TavCircleWavesOperation>(QStringLiteral("TavCircleWavesOperation"));

// The GPU pass's π.
constexpr double kPi = 3.14159;
}  // namespace

TavCircleWavesOperation::TavCircleWavesOperation() : TavEllipticDistortOperation(kPrefix, kAngle.key, false) {}

void TavCircleWavesOperation::init() { initWithUniformsAndShader({kAngle.key, kCount.key}, "TavCircleWavesOperation.glsl"); }

void TavCircleWavesOperation::cacheOwnParameters(Cache& cache) const
{
    cache.count = TavOperationParameters::floatValue(*this, kCount, 0.0f);
}

bool TavCircleWavesOperation::mapNormalised(TavPoint n, double r, TavPoint& mapped) const
{
    // Leaves mapped untouched; the turn has already faded to zero at the rim.
    if (r >= 1) return false;
    // Strength 0.5, count 1 and r = 0.25 give 0.5 × 1 × 0.75² ≈ 0.28.
    const double a = cache().strength * std::sin(r * kPi * 2 * cache().count) * (1 - r) * (1 - r);
    mapped = turned(n, a);
    return true;
}
