/*
 * Checks the colour space converters against known values and by taking random colours there and
 * back. Converters with three inputs and three outputs go through apply, which returns what they
 * write through their pointers as one Triple, and expectNear compares it; the CMYK functions carry
 * four ink values and are called directly. Hues are fractions of a full turn, so 1/3 is green and
 * 2/3 is blue.
 */
#include "engine/storage/TavColorSpaces.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Triple {
    double a, b, c;
};

using Convert3 = void (*)(double, double, double, double*, double*, double*);

Triple apply(Convert3 convert, Triple in)
{
    Triple out{};
    convert(in.a, in.b, in.c, &out.a, &out.b, &out.c);
    return out;
}

// The tolerance is absolute and a hue is not wrapped: 0.9999 against an expected 0 fails, though
// both are nearly red.
void expectNear(Triple actual, Triple expected, double tolerance)
{
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
}

TEST(TavColorSpaces, HueModels)
{
    struct Case {
        Convert3 convert;
        Triple in, out;
    };
    const Case cases[] = {
        {TavRGBToHSB, {1, 0, 1}, {5.0 / 6.0, 1, 1}},
        {TavRGBToHSB, {0.5, 0.5, 0.5}, {0, 0, 0.5}},
        {TavRGBToHSB, {2, -1, 2}, {5.0 / 6.0, 1, 1}},  // out-of-range inputs act as 0 and 1
        {TavHSBToRGB, {1.0 / 3.0, 1, 1}, {0, 1, 0}},
        {TavHSBToRGB, {0.7, 0, 0.4}, {0.4, 0.4, 0.4}},
        {TavHSBToRGB, {1, 1, 1}, {1, 0, 0}},  // a full turn is red
        {TavHSBToRGB, {1.5, 2, 2}, {1, 0, 0}},
        {TavRGBToHSL, {1, 0, 0}, {0, 1, 0.5}},
        {TavRGBToHSL, {1, 1, 1}, {0, 0, 1}},
        {TavHSLToRGB, {0.3, 1, 0}, {0, 0, 0}},
        {TavHSLToRGB, {0.3, 1, 1}, {1, 1, 1}},
        {TavHSLToRGB, {2.0 / 3.0, 1, 0.5}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.a << " " << c.in.b << " " << c.in.c);
        expectNear(apply(c.convert, c.in), c.out, 1e-12);
    }
    EXPECT_DOUBLE_EQ(TavRGBToHue(0, 0, 1), 2.0 / 3.0);
    // Equal channels have no hue, so the result is fixed at exactly 0.
    EXPECT_EQ(TavRGBToHue(0.3, 0.3, 0.3), 0.0);
}

TEST(TavColorSpaces, HueModelsRoundTrip)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1000; ++i) {
        // The trip starts from RGB because the other direction loses information: a grey has no
        // hue to give back.
        const Triple rgb{unit(random), unit(random), unit(random)};
        expectNear(apply(TavHSBToRGB, apply(TavRGBToHSB, rgb)), rgb, 1e-12);
        expectNear(apply(TavHSLToRGB, apply(TavRGBToHSL, rgb)), rgb, 1e-12);
    }
}

TEST(TavColorSpaces, CMYK)
{
    double c, m, y, k;
    // Black is where the usual division by 1 - k would be 0 / 0; the coloured inks must come out
    // as 0.
    TavRGBToCMYK(0, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{0, 0, 0, 1}));
    TavRGBToCMYK(1, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{0, 1, 1, 0}));
    TavRGBToCMYK(0.2, 0.5, 0.8, &c, &m, &y, &k);
    double r, g, b;
    TavCMYKToRGB(c, m, y, k, &r, &g, &b);
    expectNear({r, g, b}, {0.2, 0.5, 0.8}, 1e-12);
    // Full k gives exact black whatever the other inks are, hence the tolerance of 0.
    TavCMYKToRGB(0.3, 0.6, 0.9, 1, &r, &g, &b);
    expectNear({r, g, b}, {0, 0, 0}, 0);
    TavCMYKToRGB(-1, 2, 0.5, 0, &r, &g, &b);
    expectNear({r, g, b}, {1, 0, 0.5}, 0);
}

TEST(TavColorSpaces, Lab)
{
    const Triple white = apply(TavRGBToLab, {1, 1, 1});
    EXPECT_NEAR(white.a, 100, 1e-4);
    EXPECT_NEAR(white.b, 0, 0.02);
    EXPECT_NEAR(white.c, 0, 0.02);
    expectNear(apply(TavRGBToLab, {0, 0, 0}), {0, 0, 0}, 1e-6);
    // The normalized a and b have their zero at 128/255, about 0.502, not at 0.5.
    expectNear(apply(TavRGBToNormalizedLab, {0, 0, 0}), {0, 128.0 / 255.0, 128.0 / 255.0}, 1e-6);
    // sRGB red is about (53.24, 80.09, 67.20).
    expectNear(apply(TavRGBToLab, {1, 0, 0}), {53.24, 80.09, 67.20}, 0.05);
    // Out of gamut: clamped.
    const Triple clamped = apply(TavLabToRGB, {50, 200, -200});
    // Both comparisons are false for NaN, so this rejects it too.
    for (double v : {clamped.a, clamped.b, clamped.c}) EXPECT_TRUE(v >= 0 && v <= 1) << v;

    std::mt19937 random(2);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1000; ++i) {
        const Triple rgb{unit(random), unit(random), unit(random)};
        expectNear(apply(TavLabToRGB, apply(TavRGBToLab, rgb)), rgb, 1e-3);
        expectNear(apply(TavNormalizedLabToRGB, apply(TavRGBToNormalizedLab, rgb)), rgb, 1e-3);
    }
}

}  // namespace
