/*
 * Checks cubic curves, and surfaces made of rows of such curves, by evaluating them at parameters,
 * dragging them, searching for the nearest sample and comparing them. Drags are tested through
 * their effect: the point at the same parameter is computed before and after, and the difference
 * has to be the drag. Results of arithmetic are mostly compared with expectNear, values that must
 * come through untouched with EXPECT_EQ.
 */
#include "tests/util/UtilTestSupport.h"
#include "util/TavBezier.h"

#include <gtest/gtest.h>

namespace {

// With evenly spaced controls on the x axis the point at t is simply (30t, 0).
const TavBezierCurve kStraight{{0, 0}, {10, 0}, {20, 0}, {30, 0}};

TEST(TavBezierTest, CurvePointEndsAreExact)
{
    // Most of these end coordinates have no exact binary form, so rounding in the evaluation at 0
    // or 1 would show.
    const TavBezierCurve curve{{1.1, 2.2}, {5, 9}, {-3, 4}, {7.7, 8.8}};
    EXPECT_EQ(TavBezierCurvePointAtT(0, curve), curve.p0);
    EXPECT_EQ(TavBezierCurvePointAtT(1, curve), curve.p3);
    expectNear(TavBezierCurvePointAtT(0.5, kStraight), {15, 0});
}

TEST(TavBezierTest, DragMovesThePointAndTheNearestControls)
{
    const TavBezierCurve half = TavBezierCurveDragAtT({10, 0}, 0.5, kStraight);
    // At t = 0.5 the two inner controls weigh 3/8 each, 3/4 together. To move the point by 10,
    // both have to move by 10 / 0.75 = 40/3.
    expectNear(half.p1, {10 + 40.0 / 3, 0});
    expectNear(half.p2, {20 + 40.0 / 3, 0});
    EXPECT_EQ(half.p0, kStraight.p0);
    EXPECT_EQ(half.p3, kStraight.p3);
    expectNear(TavBezierCurvePointAtT(0.5, half), {25, 0});

    struct Case {
        double t;
        bool p0, p1, p2, p3;
    };
    // The controls that move depend on t: the first two at 0.25, the last two at 0.8, and just the
    // end point itself at 0 and 1.
    for (const Case c : {Case{0.25, true, true, false, false}, Case{0.8, false, false, true, true}, Case{0, true, false, false, false},
                         Case{1, false, false, false, true}}) {
        const TavBezierCurve dragged = TavBezierCurveDragAtT({0, 6}, c.t, kStraight);
        EXPECT_EQ(dragged.p0 != kStraight.p0, c.p0) << c.t;
        EXPECT_EQ(dragged.p1 != kStraight.p1, c.p1) << c.t;
        EXPECT_EQ(dragged.p2 != kStraight.p2, c.p2) << c.t;
        EXPECT_EQ(dragged.p3 != kStraight.p3, c.p3) << c.t;
        const TavPoint before = TavBezierCurvePointAtT(c.t, kStraight);
        expectNear(TavBezierCurvePointAtT(c.t, dragged), {before.x, before.y + 6});
    }
}

TEST(TavBezierTest, RectSurface)
{
    const TavBezierSurface s = TavBezierSurfaceMakeWithRect({0, 0, 30, 60});
    // The controls split the rectangle into thirds: c1 is the row at y = 60 / 3 = 20, and its p2
    // lies at x = 2 * 30 / 3 = 20.
    EXPECT_EQ(s.c1.p2, (TavPoint{20, 20}));
    EXPECT_EQ(s.c3.p0, (TavPoint{0, 60}));
    expectNear(TavBezierSurfacePointAtUV(0.5, 0.5, s), {15, 30});
    // A fixed u gives a curve running down the surface, a fixed v one running across it.
    const TavBezierCurve left = TavBezierSurfaceCurveAtU(0, s);
    expectNear(left.p1, {0, 20});
    expectNear(left.p3, {0, 60});
    const TavBezierCurve top = TavBezierSurfaceCurveAtV(0, s);
    EXPECT_EQ(top.p3, (TavPoint{30, 0}));
    EXPECT_EQ(TavBezierSurfaceControlBounds(s), (TavRect{0, 0, 30, 60}));
}

TEST(TavBezierTest, SurfaceDragMovesThePointByTheDrag)
{
    const TavBezierSurface s = TavBezierSurfaceMakeWithRect({0, 0, 30, 60});
    const TavPoint before = TavBezierSurfacePointAtUV(0.4, 0.7, s);
    const TavBezierSurface dragged = TavBezierSurfaceDragPoint({5, -3}, 0.4, 0.7, s);
    expectNear(TavBezierSurfacePointAtUV(0.4, 0.7, dragged), {before.x + 5, before.y - 3});
}

TEST(TavBezierTest, NearestParameters)
{
    const TavBezierSurface s = TavBezierSurfaceMakeWithRect({0, 0, 100, 100});
    // Ten steps put the samples at multiples of 0.1. The point lies beyond the right edge, so u
    // ends at 1, and y = 42 is closest to the sample at 40, so v is 0.4.
    expectNear(TavBezierSurfaceNearestParameters(10, {150, 42}, s), {1, 0.4});
    // Equidistant from the samples at v = 0 and v = 0.5: the first met wins.
    expectNear(TavBezierSurfaceNearestParameters(2, {50, 25}, s), {0.5, 0});
    // Without a positive number of steps there is nothing to sample, and the result is the origin
    // of the parameters.
    EXPECT_EQ(TavBezierSurfaceNearestParameters(0, {50, 50}, s), (TavPoint{0, 0}));
    EXPECT_EQ(TavBezierSurfaceNearestParameters(-3, {50, 50}, s), (TavPoint{0, 0}));
}

TEST(TavBezierTest, EqualityIsBytewise)
{
    const TavBezierSurface a = TavBezierSurfaceMakeWithRect({0, 0, 30, 60});
    TavBezierSurface b = a;
    EXPECT_TRUE(TavBezierSurfaceEqualToSurface(a, b));
    // Negative zero equals zero for the == operator but differs in its sign bit, so a bytewise
    // comparison must tell the surfaces apart.
    b.c0.p0.x = -0.0;
    EXPECT_FALSE(TavBezierSurfaceEqualToSurface(a, b));
}

}  // namespace
