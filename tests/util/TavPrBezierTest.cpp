/*
 * Checks cubic segments whose points carry pressure, velocity and angles besides a position. A
 * node's in, anchor and out points become a cubic, which is halved until its pieces test flat, and
 * the piece ends are appended to the caller's list. The tests cover that path, the blending and
 * splitting it relies on, and input that would otherwise keep the halving going.
 */
#include "util/TavPrBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

TavPrPoint at(double x, double y, double pressure = 0) { return TavPrPointMake(x, y, pressure, 0, 0, 0); }

// A stand-in for the tool framework's paint node.
struct Node {
    // The segment builder reaches these through a pointer to the node and the three accessors, so
    // their names must match what it calls.
    TavPrPoint in, anchor, out;
    TavPrPoint inPoint() const { return in; }
    TavPrPoint anchorPoint() const { return anchor; }
    TavPrPoint outPoint() const { return out; }
};

bool contains(const QList<TavPoint>& points, TavPoint p)
{
    for (const TavPoint& q : points)
        if (std::abs(q.x - p.x) < 1e-9 && std::abs(q.y - p.y) < 1e-9) return true;
    return false;
}

} // namespace

TEST(TavPrBezier, NodeBecomesACubicThatFlattensThroughItsApex)
{
    const auto node = std::make_shared<Node>(Node{at(0, 0), at(50, 50), at(100, 0)});
    const TavPrBezier segment = TavPrBezierFromSmoothPoints(node);
    // The anchor is a quadratic control point, and each cubic control lies two thirds of the way
    // to it from its end: 50 * 2 / 3 = 33.3, and 100 - 33.3 = 66.7.
    EXPECT_NEAR(segment.startControl.x, 100.0 / 3, 1e-12);
    EXPECT_NEAR(segment.startControl.y, 100.0 / 3, 1e-12);
    EXPECT_NEAR(segment.endControl.x, 200.0 / 3, 1e-12);
    EXPECT_NEAR(segment.endControl.y, 100.0 / 3, 1e-12);

    QList<TavPoint> points;
    TavPrBezierFlattenToPoints(points, segment);
    ASSERT_GT(points.size(), 3);
    EXPECT_EQ(points.front(), (TavPoint{0, 0}));
    EXPECT_EQ(points.back(), (TavPoint{100, 0}));
    // The curve does not reach the anchor: its middle is (0 + 2 * 50 + 0) / 4 = 25 high, and the
    // first halving lands there.
    EXPECT_TRUE(contains(points, {50, 25}));
    // Strictly growing x shows that pieces come out in order and that no joint is added twice.
    for (qsizetype i = 1; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x);

    const TavPrBezier none = TavPrBezierFromSmoothPoints(std::shared_ptr<Node>());
    for (const TavPrPoint& p : {none.start, none.startControl, none.endControl, none.end}) EXPECT_EQ(p, TavPrPoint{});
}

TEST(TavPrBezier, StraightAndClosedNodesAreFlatAtOnce)
{
    struct Case {
        TavPrPoint in, anchor, out;
    };
    // The second case starts and ends on one point, and counts as flat however far its anchor
    // lies.
    for (const Case& c : {Case{at(0, 0), at(5, 5), at(10, 10)}, Case{at(3, 3), at(9, -4), at(3, 3)}}) {
        const TavPrBezier segment = TavPrBezierFromSmoothPoints(c.in, c.anchor, c.out);
        EXPECT_TRUE(TavPrBezierIsFlat(segment));
        QList<TavPrPoint> points;
        TavPrBezierFlattenToPrPoints(points, segment);
        EXPECT_EQ(points, (QList<TavPrPoint>{c.in, c.out}));
        // A second segment adds only its end: the joint is shared.
        TavPrBezierFlattenToPrPoints(points, segment);
        EXPECT_EQ(points.size(), 3);
    }
}

TEST(TavPrBezier, AnglesBlendTheShortWayRound)
{
    // Going from 3 to -3 through pi is a step of only 0.28, and halfway is pi, returned as -pi. A
    // plain average would give 0, the opposite direction.
    EXPECT_NEAR(TavAngleLerp(3.0, -3.0, 0.5), -std::numbers::pi, 1e-12);
    EXPECT_LT(TavAngleLerp(3.0, -3.0, 0.5), 0);
    EXPECT_NEAR(TavAngleLerp(0.1, 0.3, 0.5), 0.2, 1e-12);
    EXPECT_NEAR(TavAngleLerp(-0.1, 0.1, 0.5), 0, 1e-12);
    const TavPrPoint blended = TavPrPointLerp(TavPrPointMake(0, 10, 0.2, 4, 1, 3.0), TavPrPointMake(10, 0, 1, 8, 2, -3.0), 0.5);
    EXPECT_EQ(blended.x, 5);
    EXPECT_EQ(blended.y, 5);
    EXPECT_NEAR(blended.pressure, 0.6, 1e-12);
    EXPECT_EQ(blended.velocity, 6);
    // Just the last field wraps as an angle; azimuth is blended linearly.
    EXPECT_EQ(blended.azimuth, 1.5);
    EXPECT_NEAR(blended.azimuthRotation, -std::numbers::pi, 1e-12);
}

TEST(TavPrBezier, SplitCarriesPressure)
{
    TavPrBezier segment;
    // Pressures rise in equal thirds from 0.2 to 1, so pressure is linear along the curve and 0.6
    // at the middle.
    segment.start = at(0, 0, 0.2);
    segment.startControl = at(10, 20, 0.2 + 0.8 / 3);
    segment.endControl = at(20, 20, 0.2 + 1.6 / 3);
    segment.end = at(30, 0, 1.0);
    TavPrBezier left, right;
    TavPrBezierSubdivide(segment, 0.5f, &left, &right);
    EXPECT_NEAR(left.end.pressure, 0.6, 1e-9);
    EXPECT_EQ(left.end, right.start);
    EXPECT_EQ(left.start, segment.start);
    EXPECT_EQ(right.end, segment.end);
    // The middle weighs the four points 1, 3, 3, 1 over 8: (0 + 30 + 60 + 30) / 8 = 15.
    EXPECT_EQ(left.end.x, 15);
    EXPECT_EQ(left.end.y, 15);
    // Either half may be left out.
    TavPrBezierSubdivide(segment, 0.5f, nullptr, &right);
    TavPrBezierSubdivide(segment, 0.5f, &left, nullptr);
}

// Bad input: halving a segment that never tests flat must end.
TEST(TavPrBezier, NonFiniteSegmentsEndAndAddNothing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf}) {
        TavPrBezier segment = TavPrBezierFromSmoothPoints(at(0, 0), at(bad, 5), at(10, 0));
        EXPECT_FALSE(TavPrBezierIsFlat(segment));
        QList<TavPrPoint> points;
        TavPrBezierFlattenToPrPoints(points, segment);
        EXPECT_TRUE(points.isEmpty());
    }
    // Finite but beyond the single-precision range: the depth limit ends the halving.
    QList<TavPoint> points;
    TavPrBezierFlattenToPoints(points, TavPrBezierFromSmoothPoints(at(-1e300, 0), at(0, 1e300), at(1e300, 0)));
    EXPECT_FALSE(points.isEmpty());
    // Sixteen levels of halving give at most 65536 pieces, each adding its end, plus the one start
    // point.
    EXPECT_LE(points.size(), (1 << 16) + 1);
}
