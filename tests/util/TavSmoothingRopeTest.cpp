/*
 * Checks the geometry of a hanging rope: the parabola through three points, its length, the sag
 * for a given rope length, and the band drawn around a straight segment. Parabolas are
 * coefficients a, b, c of y = ax² + bx + c, and the length function measures what the rope
 * function returns. Cases without a parabola give an empty result, so results are asserted before
 * they are read.
 */
#include "util/TavSmoothingRope.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TavSmoothingRope, ParabolaThroughThreePoints)
{
    const auto p = TavParabolaThroughPoints(0, 0, 1, 1, 2, 4);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (TavParabola{1, 0, 0}));
    const auto q = TavParabolaThroughPoints(-1, 7, 2, 1, 4, 17);  // 2x² - 4x + 1
    ASSERT_TRUE(q);
    EXPECT_NEAR((*q)[0], 2, 1e-12);
    EXPECT_NEAR((*q)[1], -4, 1e-12);
    EXPECT_NEAR((*q)[2], 1, 1e-12);
    // Two points share x = 3 with different y, which no function of x can pass through.
    EXPECT_FALSE(TavParabolaThroughPoints(3, 1, 3, 5, 4, 2));
}

TEST(TavSmoothingRope, LengthAlongNineChords)
{
    // On the straight line y = x chords are exact: 3 across and 3 up give 3√2.
    EXPECT_NEAR(TavParabolaLength({0, 1, 0}, 0, 3), 3 * std::sqrt(2.0), 1e-5);
    EXPECT_EQ(TavParabolaLength({0, 0, 5}, 2, 2), 0);
    // Nine chords under-measure a curve slightly.
    EXPECT_LT(TavParabolaLength({1, 0, 0}, -1, 1), 2.9579);
    // The true length is about 2.95789, so the two bounds allow a small shortfall but not a coarse
    // one.
    EXPECT_GT(TavParabolaLength({1, 0, 0}, -1, 1), 2.9);
}

TEST(TavSmoothingRope, SlackRopesSagAndTautRopesLieStraight)
{
    const auto sagging = TavRopeParabola(true, {0, 0}, {100, 0}, 120);
    ASSERT_TRUE(sagging);
    const auto [a, b, c] = *sagging;
    // y grows downwards: the rope's lowest point is its vertex, at the middle, below the ends.
    ASSERT_LT(a, 0);
    EXPECT_NEAR(-b / (2 * a), 50, 1e-6);
    EXPECT_GT(a * 50 * 50 + b * 50 + c, 0);
    EXPECT_NEAR(TavParabolaLength(*sagging, 0, 100), 120, 0.2);

    const auto rising = TavRopeParabola(false, {0, 0}, {100, 0}, 120);
    ASSERT_TRUE(rising);
    EXPECT_GT((*rising)[0], 0);

    const auto taut = TavRopeParabola(true, {0, 10}, {100, 10}, 100);
    ASSERT_TRUE(taut);
    EXPECT_NEAR(TavParabolaLength(*taut, 0, 100), 100, 0.2);
    // At x = 50 the rope may hang at most 3 from its chord. Even 0.2 of extra length over a span
    // of 100 gives a sag of about 2.7, so a tighter limit would clash with the length tolerance.
    EXPECT_LT(std::abs((*taut)[0] * 2500 + (*taut)[1] * 50 + (*taut)[2] - 10), 3);

    EXPECT_FALSE(TavRopeParabola(true, {5, 0}, {5, 40}, 60));
}

TEST(TavSmoothingRope, BandAroundASegment)
{
    // The width is the full one: 4 puts corners 2 to either side. They run around the outline,
    // both at the start and then both at the end.
    EXPECT_EQ(TavQuadAroundSegment({0, 0}, {10, 0}, 4), (QList<TavPoint>{{0, -2}, {0, 2}, {10, 2}, {10, -2}}));
    EXPECT_EQ(TavQuadAroundSegment({0, 0}, {0, 10}, 2), (QList<TavPoint>{{1, 0}, {-1, 0}, {-1, 10}, {1, 10}}));
    // A band of no length collapses onto its point instead of dividing by zero.
    EXPECT_EQ(TavQuadAroundSegment({3, 4}, {3, 4}, 6), (QList<TavPoint>{{3, 4}, {3, 4}, {3, 4}, {3, 4}}));
}
