/*
 * Fills one table of samples, then answers lookups by blending two neighbouring entries.
 */
#include "engine/storage/TavGauss.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int kLength = 16599;
}

const TavGauss& TavGauss::shared()
{
    static const TavGauss curve;
    return curve;
}

void TavGauss::makeGaussianCurve()
{
    m_curve.assign(kLength, 0.0f);
    // The power bends the fall-off: entry 8299, read at x = 0.5, holds about 0.23, where
    // sinusCurve(0.5) gives 0.5.
    for (int i = 0; i < kLength; ++i)
        m_curve[i] = static_cast<float>(sinusCurve(1.0 - std::pow(1.0 - (i + 1) / 16600.0, 1.66)));
}

double TavGauss::sinusCurve(double x)
{
    constexpr double pi = std::numbers::pi;
    return (std::sin((1.0 - x) * pi - pi / 2.0) + 1.0) / 2.0;
}

float TavGauss::valueFor(float x) const
{
    // Clamped first: a position outside 0..1 must read an end of the table, not memory beside it.
    if (!(x > 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    const float p = static_cast<float>(kLength - 1) * x;
    const int i = static_cast<int>(p);
    // At x = 1, i is 16598, the last entry, with no right neighbour to blend.
    if (i + 1 >= kLength) return 0.0f;
    return m_curve[i] + (m_curve[i + 1] - m_curve[i]) * (p - std::floor(p));
}

int TavGauss::fixedLengthForLength(int length)
{
    // Truncates: 10 gives 16.
    return static_cast<int>(length * 1.66);
}
