#include "util/TavRectangleFitting.h"

#include "util/TavGeomUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = QList<TavPoint>;

// Every expected corner has one result corner within the tolerance (corner order and the
// starting corner are the fit's own).
void expectCornersNear(const Points& actual, const Points& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const TavPoint& e : expected) {
        double nearest = INFINITY;
        for (const TavPoint& a : actual) nearest = std::min(nearest, std::hypot(a.x - e.x, a.y - e.y));
        EXPECT_LT(nearest, tolerance) << "no corner near (" << e.x << ", " << e.y << ")";
    }
}

// The outline of the rectangle (0, 0)-(100, 50) walked once round every 2 units, each point
// pushed off it by a deterministic jitter of at most ±3.
Points jitteredRectangleStroke()
{
    const Points corners{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    Points stroke;
    int n = 0;
    for (qsizetype side = 0; side < 4; ++side) {
        const TavPoint a = corners[side], b = corners[side + 1];
        const int steps = int(std::hypot(b.x - a.x, b.y - a.y) / 2);
        for (int s = 0; s < steps; ++s, ++n) {
            const double t = double(s) / steps;
            const double jitter = 3 * std::sin(n * 2.3);
            stroke.append({a.x + t * (b.x - a.x) + jitter * 0.5, a.y + t * (b.y - a.y) + jitter});
        }
    }
    stroke.append(stroke.front());
    return stroke;
}

TEST(TavRectangleFitting, ConvexHull)
{
    const Points hull = TavConvexHull({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}});
    EXPECT_EQ(hull.size(), 4);
    EXPECT_FALSE(hull.contains(TavPoint(5, 5)));
    for (const TavPoint& corner : {TavPoint(0, 0), TavPoint(10, 0), TavPoint(10, 10), TavPoint(0, 10)})
        EXPECT_TRUE(hull.contains(corner));

    // A point on the line goes to the second side and follows the end point.
    EXPECT_EQ(TavConvexHull({{0, 0}, {5, 0}, {10, 0}}), (Points{{0, 0}, {10, 0}, {5, 0}}));
    // The hull runs from the leftmost point up the left-turning side first.
    EXPECT_EQ(TavConvexHull({{4, -3}, {0, 0}, {2, 1}, {8, 0}, {3, 5}, {4, 1}}),
              (Points{{0, 0}, {3, 5}, {8, 0}, {4, -3}}));
    // Too few points to make a hull are answered as they are.
    EXPECT_EQ(TavConvexHull({{1, 2}}), (Points{{1, 2}}));
    EXPECT_TRUE(TavConvexHull({}).isEmpty());
}

TEST(TavRectangleFitting, QuickHullStepTakesTheFarthestCandidateAndItsCopies)
{
    // Candidates left of (0, 0)->(10, 0): (1, 4) is farthest, (2, 1) falls inside the first
    // triangle, and both copies of (5, 3) go with the one inserted.
    Points hull{{0, 0}, {10, 0}};
    Points candidates{{5, 3}, {5, 3}, {2, 1}, {1, 4}};
    TavQuickHullSide(candidates, hull, {0, 0}, {10, 0});
    EXPECT_EQ(hull, (Points{{0, 0}, {1, 4}, {5, 3}, {10, 0}}));
}

TEST(TavRectangleFitting, MinimumAreaRectangle)
{
    const Points rect{{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    expectCornersNear(TavMinimumAreaRectangle(rect, false), rect, 1e-9);
    // The square of the longer side around the same centre.
    expectCornersNear(TavMinimumAreaRectangle(rect, true), {{0, -3}, {10, -3}, {10, 7}, {0, 7}}, 1e-9);

    // A tilted rectangle is found along its own edges.
    const double c = std::cos(0.4), s = std::sin(0.4);
    Points tilted;
    for (const TavPoint& p : rect) tilted.append({c * p.x - s * p.y, s * p.x + c * p.y});
    const Points fitted = TavMinimumAreaRectangle(TavConvexHull(tilted), false);
    expectCornersNear(fitted, tilted, 1e-9);
    EXPECT_NEAR(TavPolygonArea(fitted), 40, 1e-9);
}

TEST(TavRectangleFitting, RectangleAndSquareThroughAJitteredStroke)
{
    const Points stroke = jitteredRectangleStroke();
    expectCornersNear(TavRectanglePassingThroughPoints(stroke), {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 2);

    // The square of the mean fitted side 75, centred on the rectangle's centre.
    const Points square = TavSquarePassingThroughPoints(stroke);
    expectCornersNear(square, {{12.5, -12.5}, {87.5, -12.5}, {87.5, 62.5}, {12.5, 62.5}}, 2);
    EXPECT_NEAR(TavPointDistance(square[0], square[1]), 75, 1);
    EXPECT_NEAR(TavPointDistance(square[1], square[2]), 75, 1);
}

TEST(TavRectangleFitting, StrokeMissingASideGivesTheEnclosingRectangle)
{
    // Three points cannot reach four sides.
    const Points few{{0, 0}, {4, 3}, {10, 0}};
    EXPECT_EQ(TavRectanglePassingThroughPoints(few), TavMinimumAreaRectangle(TavConvexHull(few), false));
}

} // namespace
