#include "tests/util/UtilTestSupport.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPolygonFitting.h"

#include "platform/TavException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = QList<TavPoint>;

// The polyline through the corners, sampled every `step` units.
Points sampled(const Points& corners, double step)
{
    Points stroke{corners.front()};
    for (qsizetype i = 1; i < corners.size(); ++i) {
        const TavPoint a = corners[i - 1], b = corners[i];
        const int steps = std::max(1, int(std::lround(std::hypot(b.x - a.x, b.y - a.y) / step)));
        for (int s = 1; s <= steps; ++s) stroke.append({a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps});
    }
    return stroke;
}

TEST(TavPolygonFitting, LargestTriangle)
{
    // Found at i = 0, j = 2, k = 1; the later triple of equal area does not replace it.
    EXPECT_EQ(TavLargestTriangleInPoints({{0, 0}, {10, 0}, {0, 10}, {1, 1}}), (Points{{0, 0}, {0, 10}, {10, 0}}));
    // The last point takes part in no triple.
    EXPECT_EQ(TavLargestTriangleInPoints({{0, 0}, {1, 0}, {2, 0}, {10, 10}}), (Points{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(TavLargestTriangleInPoints({{0, 0}, {1, 1}}).isEmpty());
}

TEST(TavPolygonFitting, EquilateralTriangleOnTheLongestSideTowardsTheThirdPoint)
{
    const Points up = TavEquilateralTriangleFromTriangle({{0, 0}, {10, 0}, {5, 3}});
    ASSERT_EQ(up.size(), 3);
    EXPECT_EQ(up[0], TavPoint(0, 0));
    EXPECT_EQ(up[1], TavPoint(10, 0));
    expectNear(up[2], {5, 8.660254037844386}, 1e-9);
    expectNear(TavEquilateralTriangleFromTriangle({{0, 0}, {10, 0}, {5, -3}})[2], {5, -8.660254037844386}, 1e-9);
    // The longest side is found wherever it is: here p1-p2.
    const Points other = TavEquilateralTriangleFromTriangle({{5, 3}, {0, 0}, {10, 0}});
    EXPECT_EQ(other[0], TavPoint(0, 0));
    EXPECT_EQ(other[1], TavPoint(10, 0));
    EXPECT_THROW(TavEquilateralTriangleFromTriangle({{0, 0}, {1, 1}}), TavException);
}

TEST(TavPolygonFitting, CornersOfStrokes)
{
    // An L: its two ends and the bend.
    const std::optional<Points> l = TavPolygonVerticesFromPath(sampled({{0, 0}, {0, 100}, {100, 100}}, 2));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 3);
    EXPECT_EQ(l->front(), TavPoint(0, 0));
    expectNear((*l)[1], {0, 100}, 2);
    EXPECT_EQ(l->back(), TavPoint(100, 100));

    // A nearly straight stroke: its ends only.
    Points wavy;
    for (int x = 0; x <= 200; x += 2) wavy.append({double(x), 0.3 * std::sin(x * 0.2)});
    const std::optional<Points> straight = TavPolygonVerticesFromPath(wavy);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->size(), 2);

    // A closed triangle: its three corners and the closing point, without tripping over the
    // coinciding ends.
    const std::optional<Points> triangle = TavPolygonVerticesFromPath(sampled({{0, 0}, {100, 0}, {50, 80}, {0, 0}}, 2));
    ASSERT_TRUE(triangle);
    ASSERT_EQ(triangle->size(), 4);
    expectNear((*triangle)[1], {100, 0}, 3);
    expectNear((*triangle)[2], {50, 80}, 3);
    EXPECT_EQ(triangle->front(), triangle->back());

    // A closed round stroke has no short chords: its ends, which coincide, are split apart at
    // the farthest points until every stretch is straight.
    Points circle;
    for (int i = 0; i <= 120; ++i) circle.append({50 * std::cos(i * kTwoPi / 120), 50 * std::sin(i * kTwoPi / 120)});
    circle.back() = circle.front();
    const std::optional<Points> round = TavPolygonVerticesFromPath(circle);
    ASSERT_TRUE(round);
    EXPECT_GE(round->size(), 6);
    EXPECT_EQ(round->front(), round->back());
}

TEST(TavPolygonFitting, CornersOfShortStrokes)
{
    // Two points or fewer come back as they are.
    EXPECT_EQ(TavPolygonVerticesFromPath({{1, 1}, {5, 5}}), (Points{{1, 1}, {5, 5}}));
    // A stroke standing on one spot resamples to itself: too few points for the corner search,
    // so they are the answer.
    const Points spot{{2, 2}, {2, 2}, {2, 2}, {2, 2}};
    EXPECT_EQ(TavPolygonVerticesFromPath(spot), spot);
    // A stroke that resamples to two points has no polygon.
    EXPECT_FALSE(TavPolygonVerticesFromPath({{0, 0}, {1, 1}, {INFINITY, 0}}).has_value());
}

TEST(TavPolygonFitting, DrawPointsWalkRoundThePolygon)
{
    const Points square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Points stroke{{10, -2}, {50, -2}, {50, -2}, {90, -2}, {102, 10}, {102, 50}, {102, 90}};
    EXPECT_EQ(TavPolygonDrawPointsFromPoints(square, stroke, false),
              (Points{{10, 0}, {50, 0}, {90, 0}, {100, 0}, {100, 10}, {100, 50}, {100, 90}}));

    // Closed: the stroke returns to its first point, round the last corner.
    const Points closedStroke{{10, -2}, {102, 50}, {50, 102}, {-2, 50}};
    EXPECT_EQ(TavPolygonDrawPointsFromPoints(square, closedStroke, true),
              (Points{{10, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}, {0, 0}, {10, 0}}));

    // A stroke along one edge gives no corners.
    EXPECT_EQ(TavPolygonDrawPointsFromPoints({{0, 0}, {100, 0}}, {{10, 1}, {20, -1}}, false), (Points{{10, 0}, {20, 0}}));
    EXPECT_THROW(TavPolygonDrawPointsFromPoints({{0, 0}}, stroke, false), TavException);
}

} // namespace
