/*
 * Measures, transforms and samples strokes, quads and polygons held as point lists. Path lengths,
 * nearest and farthest searches, trimming and stroke-to-polygon distances measure through
 * TavPointDistance and so share its single-precision rounding, while projection, area and the
 * edge-crossing arithmetic stay in double. The containment test and the area split a polygon into
 * triangles around its first point, and the intersection uses the containment test to find corners
 * of one polygon inside the other. No state is kept between calls, so the order of calls does not
 * matter.
 */
#include "util/TavGeomUtilities.h"

#include "platform/TavException.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// QTransform multiplies row vectors, so x' takes m11 and m21, not m11 and m12. Swapping the two
// off-diagonal members would turn a rotation the opposite way.
TavPoint applyAffine(TavPoint p, const QTransform& t)
{
    return {t.m11() * p.x + t.m21() * p.y + t.dx(), t.m12() * p.x + t.m22() * p.y + t.dy()};
}

std::array<TavPoint, 4> corners(const TavQuad& quad) { return {quad.p0, quad.p1, quad.p2, quad.p3}; }

template <typename Points>
TavRect boundsOf(const Points& points)
{
    // front() below needs at least one point, so the empty case must leave first.
    if (points.empty()) return TavRect::zero();
    double minX = points.front().x, minY = points.front().y;
    double maxX = minX, maxY = minY;
    for (const TavPoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The last two values are extents, not the far corner: (1, 5) and (4, 2) give origin (1, 2)
    // with width 3 and height 3.
    return {minX, minY, maxX - minX, maxY - minY};
}

// Distance from p to the nearest of the polygon's first edgeCount edges
// (p[j] -> p[(j + 1) mod n]); the largest float when there is no edge.
double distanceToEdges(TavPoint p, const QList<TavPoint>& polygon, qsizetype edgeCount)
{
    const qsizetype n = polygon.size();
    // Stays at this start value when edgeCount is 0, since the loop then never runs.
    double best = std::numeric_limits<float>::max();
    for (qsizetype j = 0; j < edgeCount; ++j) {
        const TavPoint nearest = TavNearestPointOnSegment(polygon[j], polygon[(j + 1) % n], p);
        best = std::min(best, TavPointDistance(p, nearest));
    }
    return best;
}

bool triangleContainsPoint(TavPoint a, TavPoint b, TavPoint c, TavPoint p)
{
    // Each value is a cross product telling on which side of one edge p lies. For (0,0), (4,0),
    // (0,4) the point (1,1) gives 4, 8, 4 and is inside; (5,1) gives a negative s2 beside a
    // positive s1 and is outside. Comparing signs with each other accepts either winding. A
    // product of 0 counts as not negative.
    const double s1 = (p.x - b.x) * (a.y - b.y) - (p.y - b.y) * (a.x - b.x);
    const double s2 = (p.x - c.x) * (b.y - c.y) - (p.y - c.y) * (b.x - c.x);
    const double s3 = (p.x - a.x) * (c.y - a.y) - (p.y - a.y) * (c.x - a.x);
    const bool n1 = s1 < 0, n2 = s2 < 0, n3 = s3 < 0;
    return n1 == n2 && n2 == n3;
}

} // namespace

void TavGeomAssert(bool condition, const char* conditionText)
{
    // An ordinary exception, so unlike the assert macro the check also runs in builds that define
    // NDEBUG.
    if (!condition) throw TavException("Assertion failure", conditionText);
}

double TavPointDistance(TavPoint a, TavPoint b)
{
    // Subtracting in double before narrowing keeps small differences between large coordinates.
    // The squares can still vanish in single precision: points 1e-30 apart have distance 0
    // although they are not equal.
    const float dx = TavNarrowToFloat(b.x - a.x);
    const float dy = TavNarrowToFloat(b.y - a.y);
    const float squared = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(squared));
}

TavPoint TavNearestPointOnSegment(TavPoint a, TavPoint b, TavPoint p)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double lengthSquared = ex * ex + ey * ey;
    // Equal ends (or ends so close that the squared length vanishes) leave no direction.
    if (a == b || lengthSquared == 0) return a;

    // t is the unclamped position along the segment, 0 at a and 1 at b, so q may lie beyond either
    // end.
    const double t = (ex * (p.x - a.x) + ey * (p.y - a.y)) / lengthSquared;
    const TavPoint q{a.x + t * ex, a.y + t * ey};
    const double dA = TavPointDistance(q, a);
    const double dB = TavPointDistance(q, b);
    const double length = TavPointDistance(a, b);
    // The distances decide whether q overshot. With a = (0,0), b = (10,0), p = (15,3), q is
    // (15,0): dA = 15 exceeds the length 10 and dB = 5, so b is returned. For p = (4,3), q = (4,0)
    // passes both tests and is returned itself.
    if (dA > length && dA > dB) return b;
    if (dA < dB && dB > length) return a;
    return q;
}

TavPoint TavProjectionOnLine(TavPoint a, TavPoint b, TavPoint p)
{
    // Coinciding ends would make the division below 0 / 0.
    if (a == b) return a;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    // t is not clamped, unlike the result of TavNearestPointOnSegment: (15,3) projected on the
    // line through (0,0) and (10,0) gives (15,0).
    return {a.x + t * dx, a.y + t * dy};
}

QTransform TavAffineTransformMakeRotation(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // The arguments are m11, m12, m21, m22, dx, dy, so -s lands in m21, where applyAffine
    // multiplies it by y. A quarter turn takes (1,0) to (0,1).
    return QTransform(c, s, -s, c, 0, 0);
}

QList<TavPoint> TavQuadFromRect(const TavRect& rect)
{
    const double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // Joining these corners in sequence crosses over itself; use TavPolygonFromRect where the
    // points must run round the outline.
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
}

QList<TavPoint> TavPolygonFromRect(const TavRect& rect)
{
    const double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

QList<TavPoint> TavQuadWithPoints(TavPoint p0, TavPoint p1, TavPoint p2, TavPoint p3) { return {p0, p1, p2, p3}; }

TavQuad TavQuadApplyAffineTransform(const TavQuad& quad, const QTransform& transform)
{
    return {applyAffine(quad.p0, transform), applyAffine(quad.p1, transform), applyAffine(quad.p2, transform),
            applyAffine(quad.p3, transform)};
}

TavQuad TavQuadFromRectApplyingAffineTransform(const TavRect& rect, const QTransform& transform, TavRect* bounds)
{
    const QList<TavPoint> c = TavQuadFromRect(rect);
    const TavQuad mapped = TavQuadApplyAffineTransform({c[0], c[1], c[2], c[3]}, transform);
    // The bounds are axis-aligned around the mapped corners, so a unit square turned by 45 degrees
    // reports about 1.414 by 1.414.
    if (bounds) *bounds = TavQuadBoundingRect(mapped);
    return mapped;
}

TavQuad TavQuadSubtractPoint(const TavQuad& quad, TavPoint point)
{
    const auto minus = [point](TavPoint p) { return TavPoint{p.x - point.x, p.y - point.y}; };
    return {minus(quad.p0), minus(quad.p1), minus(quad.p2), minus(quad.p3)};
}

TavRect TavQuadBoundingRect(const TavQuad& quad) { return boundsOf(corners(quad)); }

QList<TavPoint> TavPointsApplyAffineTransform(const QList<TavPoint>& points, const QTransform& transform)
{
    QList<TavPoint> mapped;
    mapped.reserve(points.size());
    for (const TavPoint& p : points) mapped.append(applyAffine(p, transform));
    return mapped;
}

TavRect TavBoundingRectOfPoints(const QList<TavPoint>& points) { return boundsOf(points); }

TavPoint TavAveragePoint(const QList<TavPoint>& points)
{
    // Avoids dividing by a count of 0. The mean is over the listed points, so a repeated point
    // weighs more: (0,0), (0,0), (3,6) average to (1,2).
    if (points.isEmpty()) return TavPoint::zero();
    double sumX = 0, sumY = 0;
    for (const TavPoint& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {sumX / n, sumY / n};
}

TavPoint TavFarthestPointFromPoint(const QList<TavPoint>& points, TavPoint point)
{
    if (points.isEmpty()) return TavPoint::zero();
    TavPoint best = points.front();
    double bestDistance = TavPointDistance(best, point);
    for (const TavPoint& p : points) {
        const double d = TavPointDistance(p, point);
        // The strict comparison is what keeps the earlier point on a tie; with >= the last one
        // would win.
        if (d > bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

TavPoint TavNearestPointToPoint(const QList<TavPoint>& points, TavPoint point)
{
    if (points.isEmpty()) return TavPoint::zero();
    TavPoint best = points.front();
    double bestDistance = TavPointDistance(best, point);
    for (const TavPoint& p : points) {
        const double d = TavPointDistance(p, point);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

double TavPathLength(const QList<TavPoint>& points)
{
    // An empty list passes -1 as the end index, which leaves the summing loop without a step and
    // gives 0.
    return TavPathLengthBetweenIndexes(points, 0, static_cast<int>(points.size()) - 1);
}

double TavPathLengthBetweenIndexes(const QList<TavPoint>& points, int from, int to)
{
    const qsizetype first = std::max(from, 0);
    const qsizetype last = std::min<qsizetype>(to, points.size() - 1);
    double length = 0;
    // Each step adds the segment ending at k, hence the start at first + 1. Indexes -3 to 99 on
    // four points sum the three existing segments.
    for (qsizetype k = first + 1; k <= last; ++k) length += TavPointDistance(points[k - 1], points[k]);
    return length;
}

double TavClosedPathLength(const QList<TavPoint>& points)
{
    const qsizetype n = points.size();
    double length = 0;
    // The modulo joins the last point to the first, so two points 5 apart count the way there and
    // back, 10.
    for (qsizetype k = 0; k < n; ++k) length += TavPointDistance(points[k], points[(k + 1) % n]);
    return length;
}

bool TavArrayOfPointsIsLineWithIndexes(const QList<TavPoint>& points, int from, int to, double threshold)
{
    TavGeomAssert(from >= 0 && to < points.size(), "from >= 0 && to < points.count");
    const double lineDistance = TavPointDistance(points[from], points[to]);
    const double pathDistance = TavPathLengthBetweenIndexes(points, from, to);
    // A stroke that returns to where it started (or stands still) is no line.
    if (lineDistance == 0.0 || pathDistance == 0.0) return false;
    // The ratio is 1 for a straight stroke and drops as it bends: (0,0), (3,0), (3,4) has 5 / 7,
    // about 0.71, a line at threshold 0.7 but not at 0.8.
    return threshold < lineDistance / pathDistance;
}

QList<TavPoint> TavTrimmedLocations(const QList<TavPoint>& points, double start, double end)
{
    TavGeomAssert(start + end < 1.0, "start + end < 1.0");
    QList<TavPoint> trimmed;
    const double total = TavPathLength(points);
    // Written as a negation so that a NaN length is refused as well as 0; it also protects the
    // division by total.
    if (!(total > 0)) return trimmed;

    double length = 0;
    for (qsizetype k = 1; k < points.size(); ++k) {
        length += TavPointDistance(points[k - 1], points[k]);
        const double fraction = length / total;
        // Five points one unit apart with start and end 0.25 have fractions 0.25, 0.5, 0.75 and 1
        // after the first, so the second to fourth points are kept.
        if (start <= fraction && fraction <= 1 - end) trimmed.append(points[k]);
    }
    return trimmed;
}

QList<TavPoint> TavResamplePath(const QList<TavPoint>& points, double spacing)
{
    // Without a positive spacing there is nothing to resample at.
    if (!(spacing > 0)) return points;
    QList<TavPoint> resampled;
    if (points.isEmpty()) return resampled;
    resampled.append(points.front());

    double carried = 0;
    for (qsizetype k = 1; k < points.size(); ++k) {
        const TavPoint from = points[k - 1], to = points[k];
        // carried is the arc length from the last sample to the end of this segment. What stays
        // below the spacing goes over to the next segment, so samples stay evenly spaced round
        // corners.
        carried += TavPointDistance(from, to);
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // A repeated point has no direction; 0 keeps NaN out of the samples.
        const double ux = length == 0 ? 0 : dx / length;
        const double uy = length == 0 ? 0 : dy / length;
        while (spacing < carried) {
            // A spacing too small to change the carried length could never finish: stop instead.
            const double rest = carried - spacing;
            if (!(rest < carried)) break;
            carried = rest;
            // Samples are placed backwards from the segment's end. From (0,0) to (10,0) at spacing
            // 4, carried drops from 10 to 6 and then 2, giving x = 4 and x = 8.
            resampled.append({to.x - carried * ux, to.y - carried * uy});
        }
    }
    // Skips the end point when the last sample already equals it, so it is not listed twice.
    if (!(resampled.back() == points.back())) resampled.append(points.back());
    return resampled;
}

bool TavPolygonContainsPoint(const QList<TavPoint>& polygon, TavPoint point)
{
    // Walks the triangles (0, k, k + 1); fewer than three points form none and give false.
    for (qsizetype k = 1; k + 1 < polygon.size(); ++k) {
        if (triangleContainsPoint(polygon[0], polygon[k], polygon[k + 1], point)) return true;
    }
    return false;
}

double TavPolygonArea(const QList<TavPoint>& polygon)
{
    double area = 0;
    for (qsizetype k = 2; k < polygon.size(); ++k) {
        const double ux = polygon[k - 1].x - polygon[0].x, uy = polygon[k - 1].y - polygon[0].y;
        const double vx = polygon[k].x - polygon[0].x, vy = polygon[k].y - polygon[0].y;
        // The absolute value makes either winding give a positive area. A 2 by 2 square splits
        // into two triangles of area 2 and gives 4.
        area += std::fabs(ux * vy - uy * vx) * 0.5;
    }
    return area;
}

double TavMaxDistanceFromPointsToPolygon(const QList<TavPoint>& points, const QList<TavPoint>& polygon)
{
    if (points.size() < 3 || polygon.size() < 3) return 0;
    // Any distance exceeds -1, so the first point always replaces it. Points inside the polygon
    // count too, by their distance to its outline.
    double largest = -1;
    for (const TavPoint& p : points) largest = std::max(largest, distanceToEdges(p, polygon, polygon.size()));
    return largest;
}

double TavMeanDistanceFromPathToPolygon(const QList<TavPoint>& points, const QList<TavPoint>& polygon, bool closed)
{
    // An open polygon of 4 points has 3 edges; the maximum keeps an empty one from yielding -1.
    const qsizetype edgeCount = closed ? polygon.size() : std::max<qsizetype>(polygon.size() - 1, 0);
    double weighted = 0, totalWeight = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double w = TavPointDistance(points[i - 1], points[i]);
        // The first point only starts a step and has no weight. Steps of 3 and 1 ending 2 and 6
        // away from the edges give (6 + 6) / 4 = 3.
        weighted += w * distanceToEdges(points[i], polygon, edgeCount);
        totalWeight += w;
    }
    // A stroke without length has no mean; 0 rather than 0 / 0.
    return totalWeight > 0 ? weighted / totalWeight : 0;
}

QList<TavPoint> TavPolygonIntersection(const QList<TavPoint>& a, const QList<TavPoint>& b)
{
    QList<TavPoint> result;
    const qsizetype nA = a.size(), nB = b.size();
    for (qsizetype i = 0; i < nA; ++i) {
        const TavPoint ai = a[i], aNext = a[(i + 1) % nA];
        const double dx = aNext.x - ai.x, dy = aNext.y - ai.y;
        for (qsizetype j = 0; j < nB; ++j) {
            const TavPoint bj = b[j], bNext = b[(j + 1) % nB];
            const double sx = bNext.x - bj.x, sy = bNext.y - bj.y;
            const double den = sx * dy - sy * dx;
            // Parallel edges, including those on one line, have no single crossing and would
            // divide by 0 below.
            if (den == 0) continue;
            const double qx = bj.x - ai.x, qy = bj.y - ai.y;
            // nu / den is the position along a's edge and nt / den along b's; comparing numerators
            // with den avoids dividing before a crossing is known. For (0,0)-(2,0) against
            // (1,-1)-(1,1), den is -4 and both numerators are -2, so the crossing lies halfway, at
            // (1,0).
            const double nu = qy * sx - qx * sy;
            const double nt = qy * dx - qx * dy;
            // Both parameters within their edges, the bounds inclusive for a positive
            // denominator and exclusive for a negative one.
            const bool crosses = den > 0 ? (0 <= nu && nu <= den && 0 <= nt && nt <= den)
                                         : (den < nu && nu < 0 && den < nt && nt < 0);
            if (crosses) result.append({bj.x + sx * (nt / den), bj.y + sy * (nt / den)});
        }
    }
    for (const TavPoint& p : a) {
        if (TavPolygonContainsPoint(b, p)) result.append(p);
    }
    for (const TavPoint& p : b) {
        if (TavPolygonContainsPoint(a, p)) result.append(p);
    }
    return result;
}
