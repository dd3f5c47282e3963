// The pigment model on the CPU: the forward table's bytes, the look-up, the polynomial and the mix
// of two colours.

#include "engine/gpu/TavPigmentLUT.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using MixColor = std::array<float, 3>;

void expectMixNear(const MixColor& actual, const MixColor& expected, float tolerance, const char* what)
{
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}

// Both the CPU mix and the GPU pigment passes read these bytes; a changed generator must show here.
TEST(PigmentTableBytes, AreTheGeneratedTableDecodedOnce)
{
    const std::vector<uint8_t>& bytes = TavPigmentLUT::forwardTableBytes();
    ASSERT_EQ(bytes.size(), size_t(1) << 20);
    EXPECT_EQ(&TavPigmentLUT::forwardTableBytes(), &bytes);
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Md5);
    EXPECT_EQ(digest.toHex(), "d1a746f23aefa900aecbd5281562c1c5");
}

TEST(PigmentPolynomial, PureConcentrationsGiveTheBasePigments)
{
    expectMixNear(TavPigmentLUT::pigmentMixPolynomial(1, 0, 0, 0), {0.05f, 0.05f, 0.3f}, 1e-6f, "c0");
    expectMixNear(TavPigmentLUT::pigmentMixPolynomial(0, 0, 0, 1), {1, 1, 1}, 1e-6f, "c3");
    // Not limited: concentrations that do not sum to 1 evaluate as given.
    const MixColor doubled = TavPigmentLUT::pigmentMixPolynomial(0, 0, 0, 2);
    EXPECT_NEAR(doubled[0], 8, 1e-5);
    // The same form as the reverse table's.
    expectMixNear(TavPigmentLUT::pigmentMixPolynomial(0.2f, 0.3f, 0.1f, 0.4f), TavPigmentLUT::mixedColorForConcentrations(0.2f, 0.3f, 0.1f),
               1e-6f, "shared polynomial");
}

TEST(PigmentLookup, ReadsGridTexelsAndInterpolates)
{
    const std::vector<uint8_t>& bytes = TavPigmentLUT::forwardTableBytes();
    const auto texel = [&](int r, int g, int b) {
        const size_t offset = size_t((b / 8) * 64 + g) * 2048 + size_t((b % 8) * 64 + r) * 4;
        return MixColor{bytes[offset] / 255.0f, bytes[offset + 1] / 255.0f, bytes[offset + 2] / 255.0f};
    };
    expectMixNear(TavPigmentLUT::pigmentMixLookup(10 / 63.0f, 40 / 63.0f, 23 / 63.0f), texel(10, 40, 23), 1e-5f, "grid");
    expectMixNear(TavPigmentLUT::pigmentMixLookup(1, 1, 1), texel(63, 63, 63), 1e-6f, "top level");
    const MixColor low = texel(50, 3, 15), high = texel(50, 3, 16);
    expectMixNear(TavPigmentLUT::pigmentMixLookup(50 / 63.0f, 3 / 63.0f, 15.5f / 63.0f),
               {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2}, 1e-5f, "between tiles");
    expectMixNear(TavPigmentLUT::pigmentMixLookup(-1, 2, NAN), TavPigmentLUT::pigmentMixLookup(0, 1, 0), 0, "limited inputs");
}

TEST(PigmentMix, EndsComeBackAndAColourMixedWithItselfStays)
{
    const MixColor a{0.9f, 0.2f, 0.1f}, b{0.1f, 0.3f, 0.8f};
    expectMixNear(TavPigmentLUT::pigmentMix(a, b, 0), a, 1e-5f, "w = 0");
    expectMixNear(TavPigmentLUT::pigmentMix(a, b, 1), b, 1e-5f, "w = 1");
    for (float w : {0.0f, 0.3f, 0.5f, 1.0f}) expectMixNear(TavPigmentLUT::pigmentMix(a, a, w), a, 1e-5f, "itself");
    // The residual keeps the input as given, so the end comes back clamped.
    expectMixNear(TavPigmentLUT::pigmentMix({1.2f, -0.1f, 0.5f}, b, 0), {1, 0, 0.5f}, 1e-5f, "outside 0..1");
    const MixColor green = TavPigmentLUT::pigmentMix({0, 0, 1}, {1, 1, 0}, 0.5f);
    EXPECT_GT(green[1], green[0]);
    EXPECT_GT(green[1], green[2]);
}

}  // namespace
