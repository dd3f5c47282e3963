/*
 * Checks 3x3 perspective transforms: building them from a rectangle and a quad, applying,
 * inverting, joining and comparing them, and converting to and from QTransform. Points act as
 * column vectors, so x' = (m00 x + m01 y + m02) / w and y' = (m10 x + m11 y + m12) / w, with w =
 * m20 x + m21 y + m22. Expected values are compared exactly where the arithmetic allows it and
 * with a tolerance elsewhere. Several tests pin down what happens on zero widths, zero weights,
 * singular matrices and NaN.
 */
#include "tests/util/UtilTestSupport.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr TavPerspectiveTransform kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Compares by value, so 0 and -0 match and a NaN fails, unlike
// TavPerspectiveTransformEqualToTransform, which compares bytes.
void expectElementsEqual(const TavPerspectiveTransform& a, const TavPerspectiveTransform& b)
{
    const double ea[] = {a.m00, a.m01, a.m02, a.m10, a.m11, a.m12, a.m20, a.m21, a.m22};
    const double eb[] = {b.m00, b.m01, b.m02, b.m10, b.m11, b.m12, b.m20, b.m21, b.m22};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ea[i], eb[i]) << "element " << i;
}

} // namespace

TEST(TavPerspectiveTransform, RectToQuadMapsTheRectCornersInRectOrder)
{
    struct Case {
        TavRect rect;
        TavPoint p0, p1, p2, p3;
    };
    // Corners go row by row: top left, top right, bottom left, bottom right. Listing them round
    // the outline instead would swap the last two and cross the quad.
    const Case cases[] = {
        {{10, 20, 100, 50}, {10, 20}, {110, 20}, {10, 70}, {110, 70}},     // own corners
        {{0, 0, 64, 32}, {5, 7}, {80, 2}, {-3, 40}, {70, 55}},             // general quad
        {{-8, 4, 16, 2}, {0, 0}, {10, 1}, {1, 9}, {12, 13}},               // perspective, shifted rect
        {{0, 0, 1, 1}, {0, 0}, {4, 0}, {1, 3}, {5, 3}},                    // parallelogram
    };
    for (const Case& c : cases) {
        const TavPerspectiveTransform t = TavPerspectiveTransformMakeRectToQuad(c.p0, c.p1, c.p2, c.p3, c.rect);
        const QList<TavPoint> mapped = TavPointsApplyPerspectiveTransform(TavQuadFromRect(c.rect), t);
        ASSERT_EQ(mapped.size(), 4);
        expectNear(mapped[0], c.p0);
        expectNear(mapped[1], c.p1);
        expectNear(mapped[2], c.p2);
        expectNear(mapped[3], c.p3);
    }
}

TEST(TavPerspectiveTransform, RectToOwnCornersIsIdentityWithinRounding)
{
    // The rectangle does not start at the origin, so its offset has to cancel out of the
    // translation column as well as the scale.
    const TavRect r{10, 20, 100, 50};
    const TavPerspectiveTransform t = TavPerspectiveTransformMakeRectToQuad({10, 20}, {110, 20}, {10, 70}, {110, 70}, r);
    const double e[] = {t.m00 - 1, t.m01, t.m02, t.m10, t.m11 - 1, t.m12, t.m20, t.m21, t.m22 - 1};
    for (double v : e) EXPECT_NEAR(v, 0, 1e-12);
}

TEST(TavPerspectiveTransform, ParallelogramGivesAnAffineTransform)
{
    // Corners swapped left to right: the horizontal mirror x' = W - x.
    const double w = 49, h = 30;
    const TavPerspectiveTransform t =
        TavPerspectiveTransformMakeRectToQuad({w, 0}, {0, 0}, {w, h}, {0, h}, {0, 0, w, h});
    // Opposite corners have equal sums here, p0 + p3 = p1 + p2, which marks a parallelogram. The
    // last row must then be exactly 0, 0, 1, with no rounding residue, so these checks use no
    // tolerance.
    EXPECT_EQ(t.m20, 0);
    EXPECT_EQ(t.m21, 0);
    EXPECT_EQ(t.m22, 1);
    EXPECT_TRUE(TavPerspectiveTransformIsAffine(t));
    expectNear(TavPerspectiveTransformApplyToPoint({12, 7}, t), {w - 12, 7}, 1e-12);

    // Here (0, 0) + (5, 3) equals (4, 0) + (1, 3), so a sheared quad counts as a parallelogram
    // too.
    const TavPerspectiveTransform skew = TavPerspectiveTransformMakeRectToQuad({0, 0}, {4, 0}, {1, 3}, {5, 3}, {0, 0, 2, 2});
    EXPECT_EQ(skew.m20, 0);
    EXPECT_EQ(skew.m21, 0);
}

TEST(TavPerspectiveTransform, RectWithoutWidthIsNotDividedByZero)
{
    const TavPerspectiveTransform t = TavPerspectiveTransformMakeRectToQuad({1, 2}, {3, 2}, {1, 12}, {3, 12}, {0, 0, 0, 10});
    // The zero width counts as 1, so m00 is the plain difference 3 - 1 = 2, and m02 is p0.x
    // because the rectangle starts at 0.
    EXPECT_EQ(t.m00, 2);
    EXPECT_EQ(t.m02, 1);
    for (double v : {t.m00, t.m01, t.m02, t.m10, t.m11, t.m12, t.m20, t.m21, t.m22}) EXPECT_TRUE(std::isfinite(v));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN width gets the same treatment as zero; a test for equality with 0 alone would let it
    // through into m00.
    const TavPerspectiveTransform n = TavPerspectiveTransformMakeRectToQuad({1, 2}, {3, 2}, {1, 12}, {3, 12}, {0, 0, nan, 1});
    EXPECT_EQ(n.m00, 2);
}

TEST(TavPerspectiveTransform, DegenerateQuadWithZeroDenominatorUsesUnitWeights)
{
    // p1 == p3 makes the denominator exactly 0 while the quad is no parallelogram.
    const TavPerspectiveTransform t = TavPerspectiveTransformMakeRectToQuad({0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 0, 1, 1});
    // With both weights at 1, m00 = (1 - 0) + 1 * 1 = 2. Corner (1, 0) still lands on p1, as (2,
    // 0) / 2, but (1, 1) gives (2, 2) / 3 and misses p3: the result is finite, not a true fit.
    expectElementsEqual(t, {2, 0, 0, 0, 2, 0, 1, 1, 1});
}

TEST(TavPerspectiveTransform, ApplyAtZeroWeightReturnsTheNumerators)
{
    // The last row 1, 0, 0 makes the weight equal to x, so it vanishes at (0, 5), leaving 2 * 0 +
    // 3 = 3 and 5 + 4 = 9.
    const TavPerspectiveTransform t{2, 0, 3, 0, 1, 4, 1, 0, 0};
    const TavPoint p = TavPerspectiveTransformApplyToPoint({0, 5}, t);
    EXPECT_EQ(p, TavPoint(3, 9));
    // Elsewhere the point is divided by the weight.
    expectNear(TavPerspectiveTransformApplyToPoint({2, 5}, t), {3.5, 4.5});
}

TEST(TavPerspectiveTransform, Invert)
{
    // A singular matrix comes back unchanged and is reported as not invertible.
    bool invertible = true;
    const TavPerspectiveTransform zero{};
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(TavPerspectiveTransformInvert(zero, &invertible), zero));
    EXPECT_FALSE(invertible);
    // The second row is twice the first, so the determinant is exactly 0 although the matrix is
    // not empty.
    const TavPerspectiveTransform singular{1, 2, 3, 2, 4, 6, 0, 0, 1};
    // Set back to true so that the false below must come from this call and not from the one
    // before.
    invertible = true;
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(TavPerspectiveTransformInvert(singular, &invertible), singular));
    EXPECT_FALSE(invertible);

    // The flag is false on entry, which shows that success writes it too.
    expectElementsEqual(TavPerspectiveTransformInvert(TavPerspectiveTransformMakeTranslation(5, -3), &invertible),
                        TavPerspectiveTransformMakeTranslation(-5, 3));
    EXPECT_TRUE(invertible);

    const TavPerspectiveTransform t = TavPerspectiveTransformMakeRectToQuad({5, 7}, {80, 2}, {-3, 40}, {70, 55}, {0, 0, 64, 32});
    // The flag pointer may be left out.
    const TavPerspectiveTransform inverse = TavPerspectiveTransformInvert(t);
    for (const TavPoint p : {TavPoint{0, 0}, TavPoint{13, 29}, TavPoint{64, 32}})
        expectNear(TavPerspectiveTransformApplyToPoint(TavPerspectiveTransformApplyToPoint(p, t), inverse), p);

    // A NaN determinant is not 0: the NaN spreads instead of the input coming back.
    TavPerspectiveTransform withNan = kIdentity;
    withNan.m21 = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(TavPerspectiveTransformInvert(withNan).m00));
}

TEST(TavPerspectiveTransform, EqualityIsByteForByte)
{
    TavPerspectiveTransform a = kIdentity;
    TavPerspectiveTransform b = kIdentity;
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(a, b));
    // -0.0 equals 0 as a number but differs in its sign bit, so the byte comparison tells the two
    // apart.
    b.m10 = -0.0;
    EXPECT_FALSE(TavPerspectiveTransformEqualToTransform(a, b));
    EXPECT_TRUE(TavPerspectiveTransformIsIdentity(b)); // numerically still the identity
    // Both get the same NaN bits, which match as bytes although NaN never equals itself as a
    // number.
    a.m12 = b.m12 = std::numeric_limits<double>::quiet_NaN();
    // Undoes the -0.0, leaving the NaN as the one thing under test.
    b.m10 = 0;
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(a, b));
    EXPECT_FALSE(TavPerspectiveTransformIsIdentity(a));
}

TEST(TavPerspectiveTransform, IsAffineLooksAtTheFirstTwoElementsOfTheLastRowOnly)
{
    struct Case {
        double m20, m21, m22;
        bool affine;
    };
    // The tolerance lies between 5e-9 and 2e-8 and applies to either sign. The last two cases show
    // that m22 has no say, even at 0.
    const Case cases[] = {{5e-9, 0, 1, true}, {2e-8, 0, 1, false}, {0, -5e-9, 1, true},
                          {0, -2e-8, 1, false}, {0, 0, 0, true}, {0, 0, 7, true}};
    for (const Case& c : cases) {
        TavPerspectiveTransform t = kIdentity;
        t.m20 = c.m20;
        t.m21 = c.m21;
        t.m22 = c.m22;
        EXPECT_EQ(TavPerspectiveTransformIsAffine(t), c.affine) << c.m20 << " " << c.m21 << " " << c.m22;
    }
}

TEST(TavPerspectiveTransform, TranslateAddsTheLastRowTimesTheOffset)
{
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(TavPerspectiveTransformTranslate(kIdentity, 4, -6),
                                                        TavPerspectiveTransformMakeTranslation(4, -6)));

    const TavPerspectiveTransform t{1, 2, 3, 4, 5, 6, 0.5, 0.25, 2};
    // Row one gains 2 * (0.5, 0.25, 2), giving 2, 2.5, 7; row two gains 4 times the same, giving
    // 6, 6, 14. Adding the bare offset to the last column would be right only for a last row of 0,
    // 0, 1.
    expectElementsEqual(TavPerspectiveTransformTranslate(t, 2, 4), {2, 2.5, 7, 6, 6, 14, 0.5, 0.25, 2});
    // It is the same as concatenating a translation afterwards.
    const TavPoint p{3, -1};
    expectNear(TavPerspectiveTransformApplyToPoint(p, TavPerspectiveTransformTranslate(t, 2, 4)),
               TavPerspectiveTransformApplyToPoint(
                   p, TavPerspectiveTransformConcat(t, TavPerspectiveTransformMakeTranslation(2, 4))));
}

TEST(TavPerspectiveTransform, ConcatAppliesFirstThenSecond)
{
    const TavPerspectiveTransform translate = TavPerspectiveTransformMakeTranslation(10, 0);
    const TavPerspectiveTransform scale{2, 0, 0, 0, 3, 0, 0, 0, 1};
    // Translating first gives (11, 1), then scaling (22, 3). In the other order the point goes to
    // (2, 3) and then (12, 3).
    EXPECT_EQ(TavPerspectiveTransformApplyToPoint({1, 1}, TavPerspectiveTransformConcat(translate, scale)),
              TavPoint(22, 3));
    EXPECT_EQ(TavPerspectiveTransformApplyToPoint({1, 1}, TavPerspectiveTransformConcat(scale, translate)),
              TavPoint(12, 3));
}

TEST(TavPerspectiveTransform, AffineConversionsKeepTheSixCoefficients)
{
    // a, b, c, d, tx, ty
    const QTransform affine(2, 3, 5, 7, 11, 13);
    const TavPerspectiveTransform t = TavPerspectiveTransformFromAffineTransform(affine);
    // QTransform multiplies row vectors, so its coefficients arrive transposed: x' = 2x + 5y + 11
    // puts a, c, tx in the first row.
    expectElementsEqual(t, {2, 5, 11, 3, 7, 13, 0, 0, 1});
    const QPointF viaQt = affine.map(QPointF(-1.5, 4));
    EXPECT_EQ(TavPerspectiveTransformApplyToPoint({-1.5, 4}, t), TavPoint(viaQt.x(), viaQt.y()));

    // The last row 9, 9, 9 is dropped, not divided through, so the six coefficients come back
    // unscaled.
    const QTransform back = TavAffineTransformFromPerspectiveTransform({2, 5, 11, 3, 7, 13, 9, 9, 9});
    EXPECT_EQ(back, affine);
    EXPECT_TRUE(back.isAffine());
}
