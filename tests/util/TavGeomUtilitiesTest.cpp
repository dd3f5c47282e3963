#include "util/TavGeomUtilities.h"

#include "platform/TavException.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Points = QList<TavPoint>;

const Points kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Points quadPoints(const TavQuad& q) { return {q.p0, q.p1, q.p2, q.p3}; }

std::string reasonOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TavException& e) {
        return e.reason();
    }
    return "no exception";
}

} // namespace

TEST(TavGeomUtilities, DistanceIsFormedInSinglePrecision)
{
    const float d = 0.1f;
    EXPECT_EQ(TavPointDistance({0, 0}, {0.1, 0}), std::sqrt(static_cast<double>(d * d)));
    EXPECT_NE(TavPointDistance({0, 0}, {0.1, 0}), 0.1);
    EXPECT_EQ(TavPointDistance({1, 1}, {4, 5}), 5);
    // Differences beyond the single-precision range become infinite rather than undefined.
    EXPECT_TRUE(std::isinf(TavPointDistance({-1e300, 0}, {1e300, 0})));
}

TEST(TavGeomUtilities, NearestPointOnSegment)
{
    EXPECT_EQ(TavNearestPointOnSegment({2, 2}, {2, 2}, {9, 9}), TavPoint(2, 2));
    EXPECT_EQ(TavNearestPointOnSegment({0, 0}, {10, 0}, {4, 3}), TavPoint(4, 0));
    EXPECT_EQ(TavNearestPointOnSegment({0, 0}, {10, 0}, {14, 3}), TavPoint(10, 0)); // beyond B
    EXPECT_EQ(TavNearestPointOnSegment({0, 0}, {10, 0}, {-4, 3}), TavPoint(0, 0));  // before A
}

TEST(TavGeomUtilities, QuadsFromRectsInRectAndRingOrder)
{
    EXPECT_EQ(TavQuadFromRect({0, 0, 10, 20}), (Points{{0, 0}, {10, 0}, {0, 20}, {10, 20}}));
    EXPECT_EQ(TavPolygonFromRect({0, 0, 10, 20}), (Points{{0, 0}, {10, 0}, {10, 20}, {0, 20}}));
    // A rect with negative sizes still starts at its minimum corner.
    EXPECT_EQ(TavQuadFromRect({10, 20, -10, -20}), (Points{{0, 0}, {10, 0}, {0, 20}, {10, 20}}));
    EXPECT_EQ(TavQuadWithPoints({1, 2}, {3, 4}, {5, 6}, {7, 8}), (Points{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
}

TEST(TavGeomUtilities, QuadValuesUnderAffineTransforms)
{
    QTransform rotate;
    rotate.rotate(90); // (x, y) -> (-y, x)
    TavRect bounds;
    const TavQuad q = TavQuadFromRectApplyingAffineTransform({1, 2, 3, 4}, rotate, &bounds);
    const Points mapped = quadPoints(q);
    const Points expected{{-2, 1}, {-2, 4}, {-6, 1}, {-6, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mapped[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(mapped[i].y, expected[i].y, 1e-12);
    }
    EXPECT_NEAR(bounds.origin.x, -6, 1e-12);
    EXPECT_NEAR(bounds.origin.y, 1, 1e-12);
    EXPECT_NEAR(bounds.size.width, 4, 1e-12);
    EXPECT_NEAR(bounds.size.height, 3, 1e-12);
    // The bounds are optional.
    EXPECT_EQ(quadPoints(TavQuadFromRectApplyingAffineTransform({1, 2, 3, 4}, QTransform::fromTranslate(1, 1))),
              (Points{{2, 3}, {5, 3}, {2, 7}, {5, 7}}));

    const QTransform affine(2, 0, 1, 3, 5, 7); // x' = 2x + y + 5, y' = 3y + 7
    EXPECT_EQ(quadPoints(TavQuadApplyAffineTransform({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, affine)),
              (Points{{5, 7}, {7, 7}, {6, 10}, {8, 10}}));
    EXPECT_EQ(TavPointsApplyAffineTransform({{0, 0}, {1, 1}}, affine), (Points{{5, 7}, {8, 10}}));

    const TavQuad shifted = TavQuadSubtractPoint({{1, 1}, {5, 1}, {1, 4}, {5, 4}}, {1, 2});
    EXPECT_EQ(quadPoints(shifted), (Points{{0, -1}, {4, -1}, {0, 2}, {4, 2}}));
    EXPECT_EQ(TavQuadBoundingRect({{3, 9}, {-1, 2}, {4, 5}, {0, 0}}), TavRect(-1, 0, 5, 9));
}

TEST(TavGeomUtilities, BoundsMeansAndExtremesOfPoints)
{
    EXPECT_EQ(TavBoundingRectOfPoints({}), TavRect::zero());
    EXPECT_EQ(TavBoundingRectOfPoints({{3, 4}}), TavRect(3, 4, 0, 0));
    EXPECT_EQ(TavBoundingRectOfPoints({{3, 4}, {-1, 8}, {2, 0}}), TavRect(-1, 0, 4, 8));

    EXPECT_EQ(TavAveragePoint({}), TavPoint::zero());
    EXPECT_EQ(TavAveragePoint({{0, 0}, {4, 2}, {2, 7}}), TavPoint(2, 3));

    EXPECT_EQ(TavFarthestPointFromPoint({}, {1, 1}), TavPoint::zero());
    EXPECT_EQ(TavNearestPointToPoint({}, {1, 1}), TavPoint::zero());
    // Ties go to the earlier point.
    const Points ring{{1, 0}, {0, 3}, {3, 0}, {0, -3}, {0, 1}};
    EXPECT_EQ(TavFarthestPointFromPoint(ring, {0, 0}), TavPoint(0, 3));
    EXPECT_EQ(TavNearestPointToPoint(ring, {0, 0}), TavPoint(1, 0));
}

TEST(TavGeomUtilities, PathLengths)
{
    const Points path{{0, 0}, {3, 4}, {3, 10}, {0, 10}};
    EXPECT_EQ(TavPathLength(path), 14);
    EXPECT_EQ(TavPathLengthBetweenIndexes(path, 1, 2), 6);
    EXPECT_EQ(TavPathLengthBetweenIndexes(path, 2, 2), 0);
    EXPECT_EQ(TavPathLengthBetweenIndexes(path, 3, 1), 0);
    EXPECT_EQ(TavPathLengthBetweenIndexes(path, -5, 99), 14); // clamped to the array
    EXPECT_EQ(TavPathLength({}), 0);
    EXPECT_EQ(TavPathLength({{5, 5}}), 0);

    EXPECT_EQ(TavClosedPathLength(kUnitSquare), 4);
    EXPECT_EQ(TavClosedPathLength({}), 0);
    EXPECT_EQ(TavClosedPathLength({{0, 0}, {3, 4}}), 10);
}

TEST(TavGeomUtilities, StraightnessTest)
{
    EXPECT_TRUE(TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 0.01}, {2, 0}}, 0, 2, 0.95));
    EXPECT_FALSE(TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 1}, {2, 0}}, 0, 2, 0.95));
    EXPECT_TRUE(TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 1}, {2, 0}}, 0, 2, 0.7));
    // Exactly straight: the ratio 1 is not below a threshold of 1.
    EXPECT_FALSE(TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 0}, {2, 0}}, 0, 2, 1.0));

    // A closed stroke (ends that coincide) and a stroke standing still are no lines.
    EXPECT_FALSE(TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 0}, {0, 0}}, 0, 2, 0.95));
    EXPECT_FALSE(TavArrayOfPointsIsLineWithIndexes({{3, 3}, {3, 3}}, 0, 1, -1));
    EXPECT_EQ(reasonOf([] { TavArrayOfPointsIsLineWithIndexes({{0, 0}, {1, 0}}, 0, 2, 0.95); }),
              "from >= 0 && to < points.count");
}

TEST(TavGeomUtilities, TrimmedLocations)
{
    Points line;
    for (int i = 0; i <= 10; ++i) line.append({double(i), 0});
    EXPECT_EQ(TavTrimmedLocations(line, 0, 0), line.mid(1));
    // Fractions 0.1 and 0.9 themselves are kept.
    EXPECT_EQ(TavTrimmedLocations(line, 0.1, 0.1), line.mid(1, 9));
    EXPECT_EQ(TavTrimmedLocations(line, 0.25, 0.5), line.mid(3, 3));
    EXPECT_TRUE(TavTrimmedLocations({{1, 1}, {1, 1}, {1, 1}}, 0.1, 0.1).isEmpty());
    EXPECT_TRUE(TavTrimmedLocations({}, 0, 0).isEmpty());

    EXPECT_EQ(reasonOf([&] { TavTrimmedLocations(line, 0.5, 0.5); }), "start + end < 1.0");
}

TEST(TavGeomUtilities, ResamplePath)
{
    struct Case {
        Points path;
        double spacing;
        Points expected;
    };
    const Case cases[] = {
        {{{0, 0}, {25, 0}}, 10, {{0, 0}, {10, 0}, {20, 0}, {25, 0}}},
        // A length equal to the spacing waits for more length.
        {{{0, 0}, {20, 0}}, 10, {{0, 0}, {10, 0}, {20, 0}}},
        // The carried length continues round corners.
        {{{0, 0}, {5, 0}, {5, 10}}, 4, {{0, 0}, {4, 0}, {5, 3}, {5, 7}, {5, 10}}},
        {{{7, 8}}, 10, {{7, 8}}},
        {{{1, 1}, {1, 1}}, 10, {{1, 1}}},
        {{}, 10, {}},
        // Spacings that could never finish give the input back.
        {{{0, 0}, {5, 0}, {25, 0}}, 0, {{0, 0}, {5, 0}, {25, 0}}},
        {{{0, 0}, {5, 0}, {25, 0}}, -3, {{0, 0}, {5, 0}, {25, 0}}},
        {{{0, 0}, {5, 0}, {25, 0}}, std::numeric_limits<double>::quiet_NaN(), {{0, 0}, {5, 0}, {25, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(TavResamplePath(c.path, c.spacing), c.expected) << c.spacing;

    // A spacing lost in the precision of the path length must not loop forever.
    const Points far = TavResamplePath({{0, 0}, {1e30, 0}}, 1);
    EXPECT_EQ(far.back(), TavPoint(1e30, 0));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TavResamplePath({{0, 0}, {inf, 0}}, 1).size(), 2);
}

TEST(TavGeomUtilities, PolygonContainsPoint)
{
    EXPECT_TRUE(TavPolygonContainsPoint(kUnitSquare, {0.5, 0.5}));
    EXPECT_FALSE(TavPolygonContainsPoint(kUnitSquare, {2, 0.5}));
    EXPECT_FALSE(TavPolygonContainsPoint({{0, 0}, {1, 1}}, {0.5, 0.5}));
    EXPECT_FALSE(TavPolygonContainsPoint({}, {0, 0}));
    // Both orientations of a square contain its inside.
    const Points reversed{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_TRUE(TavPolygonContainsPoint(reversed, {0.25, 0.75}));
    // A point on an edge counts as inside only where the edge's value is not negative with the
    // other two: true for one orientation, false for the other.
    EXPECT_TRUE(TavPolygonContainsPoint(kUnitSquare, {0.5, 0}));
    EXPECT_FALSE(TavPolygonContainsPoint(reversed, {0.5, 0}));
}

TEST(TavGeomUtilities, PolygonArea)
{
    EXPECT_EQ(TavPolygonArea(kUnitSquare), 1);
    EXPECT_EQ(TavPolygonArea({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1);
    EXPECT_EQ(TavPolygonArea({{0, 0}, {4, 0}, {0, 3}}), 6);
    EXPECT_EQ(TavPolygonArea({{0, 0}, {4, 0}}), 0);
    EXPECT_EQ(TavPolygonArea({}), 0);
}

TEST(TavGeomUtilities, DistancesFromStrokeToPolygon)
{
    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Max: needs three points on each side.
    EXPECT_EQ(TavMaxDistanceFromPointsToPolygon({{5, 5}, {5, 5}}, square), 0);
    EXPECT_EQ(TavMaxDistanceFromPointsToPolygon({{5, 5}, {1, 1}, {2, 2}}, {{0, 0}, {1, 0}}), 0);
    EXPECT_EQ(TavMaxDistanceFromPointsToPolygon({{5, 5}, {1, 2}, {12, 3}}, square), 5);
    // The closing edge counts for the maximum.
    EXPECT_EQ(TavMaxDistanceFromPointsToPolygon({{0, 5}, {0, 6}, {0, 7}}, square), 0);

    // A stroke on the edges has mean distance 0.
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}}, square, true), 0);
    // A stroke on the closing edge: 0 when closed, measured to the other edges when open.
    const Points onClosingEdge{{0, 2}, {0, 5}, {0, 8}};
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon(onClosingEdge, square, true), 0);
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon(onClosingEdge, square, false), 3.5); // (3*5 + 3*2) / 6
    // Point 0 carries no weight; the others by the step that reached them.
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon({{5, 5}, {5, 1}, {5, 3}}, square, true), (4.0 * 1 + 2.0 * 3) / 6);
    // No length: no mean.
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon({{5, 5}}, square, true), 0);
    EXPECT_EQ(TavMeanDistanceFromPathToPolygon({{5, 5}, {5, 5}}, square, true), 0);
}

TEST(TavGeomUtilities, IntersectionOfConvexPolygons)
{
    const Points a{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Points b{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // Edge crossings, then A's corners inside B, then B's corners inside A.
    EXPECT_EQ(TavPolygonIntersection(a, b), (Points{{2, 1}, {1, 2}, {2, 2}, {1, 1}}));

    const Points farAway{{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    EXPECT_TRUE(TavPolygonIntersection(a, farAway).isEmpty());
    EXPECT_TRUE(TavPolygonIntersection(a, {}).isEmpty());
    EXPECT_TRUE(TavPolygonIntersection({}, b).isEmpty());

    // A polygon inside another contributes just its corners.
    const Points inner{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
    EXPECT_EQ(TavPolygonIntersection(a, inner), inner);
}
