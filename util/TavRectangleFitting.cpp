/*
 * Fits a rectangle or square to the points of a stroke. The convex hull is built first, then the
 * smallest enclosing rectangle is searched among the directions of the hull's edges. That
 * rectangle only supplies the angle and a first guess of the sides: each side is then moved to the
 * mean position of the stroke points nearest to it. The measuring is done in a frame turned so
 * that the rectangle is axis-aligned, and the result is turned back by the same angle.
 */
#include "util/TavRectangleFitting.h"

#include "util/TavGeomUtilities.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Orders by x; NaN coordinates go last so that the order stays strict and weak.
bool xLess(const TavPoint& a, const TavPoint& b)
{
    if (std::isnan(a.x) || std::isnan(b.x)) return !std::isnan(a.x) && std::isnan(b.x);
    return a.x < b.x;
}

QList<TavPoint> rotated(const QList<TavPoint>& points, double angle)
{
    return TavPointsApplyAffineTransform(points, TavAffineTransformMakeRotation(angle));
}

struct Side {
    int count = 0;
    double sum = 0;
    // Divides 0 by 0 for a side without points, so callers must rule out a zero count first.
    double mean() const { return sum / count; }
};

} // namespace

QList<TavPoint> TavConvexHull(const QList<TavPoint>& points)
{
    // Taking both a first and a last point below needs at least two points.
    if (points.size() < 2) return points;
    QList<TavPoint> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), xLess);
    // The leftmost and rightmost points are on the hull, and the line between them splits the rest
    // into two independent halves. Points exactly on that line go to the right half.
    const TavPoint a = sorted.takeFirst();
    const TavPoint b = sorted.takeLast();

    QList<TavPoint> left, right;
    for (const TavPoint& p : sorted) (TavCrossProduct(TavPointSubtract(b, a), TavPointSubtract(p, a)) > 0 ? left : right).append(p);

    QList<TavPoint> hull{a, b};
    // The first call inserts between a and b, the second after b, so the hull ends up in order
    // round its outline. The rectangle search relies on this, as it treats list neighbours as
    // edges.
    TavQuickHullSide(left, hull, a, b);
    TavQuickHullSide(right, hull, b, a);
    return hull;
}

void TavQuickHullSide(QList<TavPoint>& candidates, QList<TavPoint>& hull, TavPoint p, TavPoint q)
{
    if (candidates.isEmpty()) return;
    // The first of equally far candidates wins, and the first one when no distance compares.
    TavPoint far = candidates.front();
    double farthest = -1;
    for (const TavPoint& x : candidates) {
        const double d = TavPointDistance(TavProjectionOnLine(p, q, x), x);
        if (d > farthest) {
            farthest = d;
            far = x;
        }
    }
    // p must already be in the hull. Placing far directly after it keeps the outline in order for
    // the two calls below, which fill the gaps from p to far and from far to q.
    hull.insert(hull.indexOf(p) + 1, far);
    // Removes duplicates of far too, so the candidates shrink with each level and the recursion
    // ends.
    candidates.removeAll(far);

    // Candidates inside the triangle p, far, q (or on its sides) can be no hull vertices.
    QList<TavPoint> beyondFirst, beyondSecond;
    for (const TavPoint& x : candidates) {
        if (TavCrossProduct(TavPointSubtract(far, p), TavPointSubtract(x, p)) > 0)
            beyondFirst.append(x);
        else if (TavCrossProduct(TavPointSubtract(q, far), TavPointSubtract(x, far)) > 0)
            beyondSecond.append(x);
    }
    TavQuickHullSide(beyondFirst, hull, p, far);
    TavQuickHullSide(beyondSecond, hull, far, q);
}

// A smallest enclosing rectangle has a side along some hull edge, so trying each edge's direction
// is enough. Each try turns the whole hull, which makes the cost quadratic in its size. Equal
// areas keep the earlier edge.
QList<TavPoint> TavMinimumAreaRectangle(const QList<TavPoint>& hull, bool square)
{
    const qsizetype n = hull.size();
    double smallestArea = std::numeric_limits<double>::max();
    TavRect best = TavRect::null();
    double angle = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const TavPoint from = hull[i], to = hull[(i + 1) % n];
        const double edgeAngle = std::atan2(from.y - to.y, from.x - to.x);
        const TavRect bounds = TavBoundingRectOfPoints(rotated(hull, -edgeAngle));
        const double area = bounds.size.width * bounds.size.height;
        if (area < smallestArea) {
            smallestArea = area;
            best = bounds;
            angle = edgeAngle;
        }
    }
    if (square && !best.isNull()) {
        // Grows the shorter side about the centre so that the hull stays enclosed: 10 x 4 becomes
        // 10 x 10, reaching 3 further at both ends of the short axis.
        const double side = std::max(best.size.width, best.size.height);
        best = TavRect(best.midX() - side / 2, best.midY() - side / 2, side, side);
    }
    return rotated(TavPolygonFromRect(best), angle);
}

QList<TavPoint> TavRectangleOrSquarePassingThroughPoints(const QList<TavPoint>& points, bool square)
{
    const QList<TavPoint> enclosing = TavMinimumAreaRectangle(TavConvexHull(points), false);
    // Only corners come back from the search, so the angle is recovered from the first edge.
    // Whichever side that is, turning by its negative makes the rectangle axis-aligned.
    const double angle = std::atan2(enclosing[0].y - enclosing[1].y, enclosing[0].x - enclosing[1].x);
    const TavRect b = TavBoundingRectOfPoints(rotated(enclosing, -angle));
    const double minX = b.minX(), minY = b.minY(), maxX = b.maxX(), maxY = b.maxY();
    // Top, right, bottom, left.
    const std::array<std::array<TavPoint, 2>, 4> edges{{{TavPoint{minX, minY}, TavPoint{maxX, minY}},
                                                        {TavPoint{maxX, minY}, TavPoint{maxX, maxY}},
                                                        {TavPoint{maxX, maxY}, TavPoint{minX, maxY}},
                                                        {TavPoint{minX, maxY}, TavPoint{minX, minY}}}};

    // Each stroke point pulls the side nearest to it: its y for top and bottom, x for the others.
    std::array<Side, 4> sides;
    for (const TavPoint& p : rotated(points, -angle)) {
        int closestEdgeIndex = -1;
        double closest = std::numeric_limits<float>::max();
        for (int e = 0; e < 4; ++e) {
            const double d = TavPointDistance(p, TavNearestPointOnSegment(edges[e][0], edges[e][1], p));
            // The strict comparison gives a tie to the lower index: a point on the top left corner
            // counts for the top, not the left.
            if (d < closest) {
                closest = d;
                closestEdgeIndex = e;
            }
        }
        // A distance that is NaN or not below the float maximum selects no side, and -1 must not
        // be used as an index.
        TavGeomAssert(closestEdgeIndex != -1, "closestEdgeIndex != -1");
        Side& side = sides[closestEdgeIndex];
        ++side.count;
        side.sum += closestEdgeIndex % 2 == 0 ? p.y : p.x;
    }
    // A side that attracted no points has no mean, so the enclosing rectangle is answered whole,
    // without squaring, instead of mixing fitted and enclosing sides.
    if (std::any_of(sides.begin(), sides.end(), [](const Side& s) { return s.count == 0; })) return enclosing;

    double top = sides[0].mean(), right = sides[1].mean(), bottom = sides[2].mean(), left = sides[3].mean();
    if (square) {
        const double cx = (left + right) / 2, cy = (top + bottom) / 2;
        // The square's side is the mean of height and width, hence a quarter of their sum for the
        // half. With left 0, right 10, top 0 and bottom 6, half is 4 and the centre (5, 3), giving
        // 1 to 9 across and -1 to 7 down.
        const double half = ((bottom - top) + (right - left)) / 4;
        left = cx - half;
        right = cx + half;
        top = cy - half;
        bottom = cy + half;
    }
    return rotated({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, angle);
}

QList<TavPoint> TavRectanglePassingThroughPoints(const QList<TavPoint>& points)
{
    return TavRectangleOrSquarePassingThroughPoints(points, false);
}

QList<TavPoint> TavSquarePassingThroughPoints(const QList<TavPoint>& points)
{
    return TavRectangleOrSquarePassingThroughPoints(points, true);
}
