/*
 * Converts floats to and from packed forms, cuts them to half precision, and computes curve shapes
 * and quadratic roots. The functions keep no state between calls. RGBAFromFloat and floatFromRGBA
 * undo each other, as do halfPackFloat and halfUnpackFloat, so a change to one side's scale or
 * layout must be made on the other too.
 */
#include "app/shell/TLAppController.h"

#include "util/TavSmooth.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr float kPi = 3.14159f;
// The largest finite half, and the bounds of its normal and subnormal ranges.
constexpr float kHalfMax = 65504.0f;
const float kHalfMinNormal = std::ldexp(1.0f, -14);
const float kHalfSubnormalStep = std::ldexp(1.0f, -24);
// The 13 low mantissa bits a float has beyond a half's 10.
constexpr std::uint32_t kHalfDroppedMantissaBits = 0x1FFFu;
// halfPackFloat: exponents from -15 to 15 (2^15 = 32768 the largest) in 30 steps.
constexpr int kPackedExponentBias = 15;
constexpr float kPackedExponentSteps = 30.0f;
constexpr int kSmoothingRadius = 2;
constexpr double kSmoothingFactor = 1.0;
}  // namespace

// Stays in the range from 0 up to 1 for negative input as well: -0.25 gives 0.75.
float TLAppController::fract(float x) { return x - std::floor(x); }

float TLAppController::dotProduct(const std::array<float, 4>& v1, const std::array<float, 4>& v2)
{
    return v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2] + v1[3] * v2[3];
}

float TLAppController::floatFromRGBA(const std::array<float, 4>& rgba)
{
    return 2.0f * dotProduct(rgba, {1.0f, 1.0f / 255.0f, 1.0f / 65025.0f, 1.0f / 16581375.0f});
}

std::array<float, 4> TLAppController::RGBAFromFloat(float x)
{
    // Halving maps inputs from 0 up to, but not including, 2 into the range that fract preserves;
    // 2 itself would come back as 0. Each channel subtracts the part carried by the next, so the
    // weighted sum in floatFromRGBA collapses to y and its factor of 2 restores x.
    const float y = x / 2.0f;
    const float f1 = fract(y), f2 = fract(255.0f * y), f3 = fract(65025.0f * y), f4 = fract(16581375.0f * y);
    return {f1 - f2 / 255.0f, f2 - f3 / 255.0f, f3 - f4 / 255.0f, f4};
}

float TLAppController::halfPrecision(float x)
{
    if (std::isnan(x)) return x;
    const float magnitude = std::fabs(x);
    float half;
    // Bits are cut off, not rounded: 1.0009 becomes 1.0, as the next half is about 1.00098.
    // Anything above 65504 turns into infinity.
    if (magnitude > kHalfMax) half = std::numeric_limits<float>::infinity();
    else if (magnitude < kHalfMinNormal) half = std::floor(magnitude / kHalfSubnormalStep) * kHalfSubnormalStep;
    else half = std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) & ~kHalfDroppedMantissaBits);
    return std::copysign(half, x);
}

std::array<float, 2> TLAppController::halfPackFloat(float x)
{
    const float magnitude = std::min(std::fabs(x), kHalfMax);
    // Zero leaves early because its logarithm is not finite. The pair of zeros is reserved for it,
    // so positive values of 2^-15 or less also unpack as zero.
    if (magnitude == 0.0f) return {0.0f, 0.0f};
    const int exponent = std::clamp(int(std::floor(std::log2(magnitude))), -kPackedExponentBias, kPackedExponentBias);
    // The mantissa in [1, 2) maps to [0, 0.5); a negative value takes the upper half.
    const float mantissa = std::clamp(magnitude / std::ldexp(1.0f, exponent), 1.0f, 2.0f) - 1.0f;
    // For -6 the exponent is 2 and the mantissa 1.5, giving 17/30 and 0.25 + 0.5 = 0.75; unpacking
    // returns -1.5 * 4 = -6.
    return {float(exponent + kPackedExponentBias) / kPackedExponentSteps, mantissa * 0.5f + (x < 0 ? 0.5f : 0.0f)};
}

float TLAppController::halfUnpackFloat(const std::array<float, 2>& packed)
{
    if (packed[0] == 0.0f && packed[1] == 0.0f) return 0.0f;
    // Rounded because a step divided by 30 is rarely exact in a float.
    const int exponent = int(std::lround(packed[0] * kPackedExponentSteps)) - kPackedExponentBias;
    const bool negative = packed[1] >= 0.5f;
    const float mantissa = 1.0f + (negative ? packed[1] - 0.5f : packed[1]) * 2.0f;
    return (negative ? -1.0f : 1.0f) * std::ldexp(mantissa, exponent);
}

float TLAppController::sinusLowLinear(float x)
{
    const float t = 0.75f * x;
    const float s = std::sin(2.0f * kPi * t);
    // The two pieces meet at 1 where x is 1/3; from there the curve falls to 0 at x = 1.
    return t < 0.25f ? s : 0.5f * s + 0.5f;
}

float TLAppController::sinusLow(float a, float exponent) { return sinusLowLinear(1.0f - std::pow(1.0f - a, exponent + 1.0f)); }

float TLAppController::sinusHig(float a, float exponent) { return sinusLowLinear(1.0f - std::pow(a, exponent + 1.0f)); }

float TLAppController::sinusMid(float a, float exponent)
{
    // Exponents below 1 blend from a plain sine to the raised cosine, and both branches agree at
    // exponent 1.
    const float c = std::sin(kPi * a);
    const float m = 0.5f * std::cos(2.0f * kPi * (a - 0.5f)) + 0.5f;
    return exponent < 1.0f ? c + (m - c) * exponent : std::pow(m, exponent);
}

// Needs a nonzero a; a negative discriminant gives NaN. For 1, -3, 2 this root is 1 and the other
// 2.
float TLAppController::rownKwadr1(float a, float b, float c) { return (-b - std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a); }

float TLAppController::rownKwadr2(float a, float b, float c) { return (-b + std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a); }

QList<double> TLAppController::testSmoothing()
{
    const auto smooth = TavSmooth::createWithMaxRadius(kSmoothingRadius);
    for (const double x : {0.0, 100.0, 0.0}) smooth->addPoint(x, 0, 0, 0);
    QList<double> smoothed;
    for (int index = 0; index < smooth->pointsCount(); ++index)
        smoothed.append(smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(index, kSmoothingRadius, kSmoothingFactor, -1).x);
    return smoothed;
}
