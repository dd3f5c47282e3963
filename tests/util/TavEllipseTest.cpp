#include "tests/util/UtilTestSupport.h"
#include "util/TavEllipse.h"

#include "util/TavGeomUtilities.h"
#include "util/TavMatrix3.h"

#include "platform/TavException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Points = QList<TavPoint>;
constexpr double kPi = std::numbers::pi;

const TavEllipse kWide = TavEllipseMakeFromQuadWithAngles({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 0, 2 * kPi);

// count points of the ellipse about centre with the half axes, turned by rotation, from angle
// `from` over `turns` whole turns (negative: the other way round).
Points ellipseStroke(TavPoint centre, double a, double b, double rotation, double from, double turns, int count)
{
    Points stroke;
    for (int i = 0; i < count; ++i) {
        const double t = from + turns * 2 * kPi * i / (count - 1);
        const double x = a * std::cos(t), y = b * std::sin(t);
        stroke.append({centre.x + x * std::cos(rotation) - y * std::sin(rotation),
                       centre.y + x * std::sin(rotation) + y * std::cos(rotation)});
    }
    return stroke;
}

TEST(TavEllipse, PointsAlongTheArc)
{
    const Points points = TavEllipsePoints(5, kWide);
    const Points expected{{100, 25}, {50, 0}, {0, 25}, {50, 50}, {100, 25}};
    ASSERT_EQ(points.size(), 5);
    for (int i = 0; i < 5; ++i) expectNear(points[i], expected[i]);

    // One point is the start of the arc, no point for a density below one.
    TavEllipse quarter = kWide;
    quarter.startAngle = kPi / 2;
    const Points one = TavEllipsePoints(1, quarter);
    ASSERT_EQ(one.size(), 1);
    expectNear(one[0], {50, 0});
    EXPECT_TRUE(TavEllipsePoints(0, kWide).isEmpty());
    EXPECT_TRUE(TavEllipsePoints(-3, kWide).isEmpty());

    EXPECT_THROW(TavEllipseMakeFromQuadWithAngles({{0, 0}, {1, 0}, {1, 1}}, 0, 1), TavException);
}

TEST(TavEllipse, AnglesAndNearestPoints)
{
    EXPECT_EQ(TavEllipseAngleOfPoint({150, 25}, kWide), 0);
    EXPECT_NEAR(TavEllipseAngleOfPoint({50, -10}, kWide), kPi / 2, 1e-12);
    EXPECT_NEAR(TavEllipseAngleOfPoint({50, 60}, kWide), 3 * kPi / 2, 1e-12);
    // The direction is taken in the ellipse's own square frame.
    EXPECT_NEAR(TavEllipseAngleOfPoint({100, 0}, kWide), kPi / 4, 1e-12);
    expectNear(TavEllipseNearestPoint({50, -10}, kWide), {50, 0});

    // A stroke on the ellipse has distance 0, one beside it the distance of its points.
    EXPECT_NEAR(TavEllipseMeanDistanceToPoints(TavEllipsePoints(40, kWide), kWide), 0, 1e-6);
    // Point 0 carries no weight; (50, −10) lies 10 and (−5, 25) 5 from the ellipse.
    const double w1 = std::hypot(100, 35), w2 = std::hypot(55, 35);
    EXPECT_NEAR(TavEllipseMeanDistanceToPoints({{150, 25}, {50, -10}, {-5, 25}}, kWide), (w1 * 10 + w2 * 5) / (w1 + w2),
                1e-4);
    EXPECT_EQ(TavEllipseMeanDistanceToPoints({{3, 3}}, kWide), 0);
}

TEST(TavEllipse, CircleAndAxisRatio)
{
    const TavEllipse circle = TavEllipseMakeCircular(kWide);
    expectNear(circle.p0, {12.5, -12.5});
    expectNear(circle.p1, {87.5, -12.5});
    expectNear(circle.p2, {87.5, 62.5});
    expectNear(circle.p3, {12.5, 62.5});
    EXPECT_EQ(circle.startAngle, kWide.startAngle);
    EXPECT_EQ(circle.sweepAngle, kWide.sweepAngle);
    EXPECT_EQ(TavEllipseAxisRatio(kWide), 2);
    EXPECT_NEAR(TavEllipseAxisRatio(circle), 1, 1e-12);
}

TEST(TavEllipse, ArcCoveredByAStroke)
{
    // The stroke's parameter runs against the ellipse's angle (which turns towards −y). Drawn
    // almost once round in the direction of increasing angle, the other way, and one and a half
    // times round.
    for (const double turns : {-0.99, 0.99, -1.49}) {
        const Points stroke = ellipseStroke({50, 25}, 50, 25, 0, 0.3, turns, 60);
        const TavEllipse arc = TavEllipseWithAnglesCoveringPoints(kWide, stroke);
        EXPECT_NEAR(arc.sweepAngle, -turns * 2 * kPi, 1e-9) << turns;
        EXPECT_NEAR(arc.startAngle, 2 * kPi - 0.3, 1e-9) << turns;
    }
    EXPECT_EQ(TavEllipseWithAnglesCoveringPoints(kWide, {}).sweepAngle, 2 * kPi);
    const TavEllipse single = TavEllipseWithAnglesCoveringPoints(kWide, {{50, -10}});
    EXPECT_NEAR(single.startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(single.sweepAngle, 3 * kPi / 2, 1e-12);
}

TEST(TavEllipse, FitReproducesASampledEllipse)
{
    const Points stroke = ellipseStroke({200, 100}, 80, 40, kPi / 6, 0, 1, 90);
    const TavEllipse fitted = TavEllipseFitToPoints(stroke);
    const double side1 = TavPointDistance(fitted.p0, fitted.p1), side2 = TavPointDistance(fitted.p1, fitted.p2);
    EXPECT_NEAR(std::max(side1, side2), 160, 0.5);
    EXPECT_NEAR(std::min(side1, side2), 80, 0.5);
    expectNear(TavAveragePoint({fitted.p0, fitted.p1, fitted.p2, fitted.p3}), {200, 100}, 0.5);
    EXPECT_NEAR(std::fabs(fitted.sweepAngle), 2 * kPi, 0.2);
    // Every stroke point lies on the fitted ellipse.
    EXPECT_LT(TavEllipseMeanDistanceToPoints(stroke, fitted), 0.5);
}

TEST(TavEllipse, StrokeWithoutAnEllipseGivesTheFixedOne)
{
    Points flat;
    for (int x = 0; x <= 100; x += 5) flat.append({double(x), 0});
    const TavEllipse fixed = TavEllipseFitToPoints(flat);
    EXPECT_EQ(fixed.p0, TavPoint(100, 100));
    EXPECT_EQ(fixed.p1, TavPoint(500, 100));
    EXPECT_EQ(fixed.p2, TavPoint(500, 300));
    EXPECT_EQ(fixed.p3, TavPoint(100, 300));
    EXPECT_EQ(fixed.startAngle, 0);
    EXPECT_EQ(fixed.sweepAngle, 2 * kPi);
}

TEST(TavEllipse, MatrixFunctions)
{
    const TavMatrix3 a{{2, 1, 0, 1, 3, 1, 0, 1, 4}};
    const TavMatrix3 product = TavMatrix3Multiply(a, TavMatrix3Invert(a));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(product(i, j), i == j ? 1 : 0, 1e-12);
    EXPECT_EQ(TavMatrix3Add(a, TavMatrix3Scale(a, -1)).m, TavMatrix3{}.m);
    EXPECT_FALSE(std::isfinite(TavMatrix3Invert(TavMatrix3{})(0, 0)));

    // The eigenvalues of diag(5, 2, 1), largest angle term first, and an eigenvector of each.
    const TavMatrix3 diagonal{{5, 0, 0, 0, 2, 0, 0, 0, 1}};
    const std::array<double, 3> values = TavMatrix3SymmetricEigenvalues(diagonal);
    EXPECT_NEAR(values[0], 5, 1e-12);
    EXPECT_NEAR(values[1], 1, 1e-12);
    EXPECT_NEAR(values[2], 2, 1e-12);
    const TavMatrix3 mixed{{2, 1, 0, 1, 2, 0, 0, 0, 5}};
    const std::array<double, 3> mixedValues = TavMatrix3SymmetricEigenvalues(mixed);
    TavMatrix3 shifted = mixed;
    EXPECT_NEAR(mixedValues[1], 1, 1e-12);
    for (int i = 0; i < 3; ++i) shifted(i, i) -= mixedValues[1];  // λ = 1: (1, −1, 0)/√2
    const TavVector3 v = TavMatrix3Eigenvector(shifted);
    EXPECT_NEAR(v.x, 1 / std::sqrt(2), 1e-9);
    EXPECT_NEAR(v.y, -1 / std::sqrt(2), 1e-9);
    EXPECT_NEAR(v.z, 0, 1e-9);
}

} // namespace
