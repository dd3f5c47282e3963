#pragma once
// Functions on point arrays, quads and polygons: quads from rects, transformed points, bounds,
// means, nearest and farthest points, point-in-polygon, path lengths, straightness, polygon area,
// stroke-to-polygon distances, trimming and resampling strokes, convex polygon intersection.
//
// Pure value functions: they return new values and never change their arguments. Polygons are
// closed implicitly (last point joined to the first). A broken precondition throws TavException
// whose reason names the condition.
//
// Rect order of a quad: (minX, minY), (maxX, minY), (minX, maxY), (maxX, maxY).
// Ring order: (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY).
//
// Affine transforms are QTransform read through its six affine members (see TavPerspectiveTransform.h).

#include "util/TavGeomTypes.h"

#include <QList>

#include <cmath>
#include <limits>
#include <numbers>

class QTransform;

// Throws TavException naming the condition when it does not hold.
void TavGeomAssert(bool condition, const char* conditionText);

// The distance of two points as the geometry functions measure it: the coordinate differences
// in single precision, their squares summed in single precision, the root in double precision.
double TavPointDistance(TavPoint a, TavPoint b);

// The point of the segment a->b nearest to p.
TavPoint TavNearestPointOnSegment(TavPoint a, TavPoint b, TavPoint p);

// The rotation by angle radians about the origin: x' = cos·x − sin·y, y' = sin·x + cos·y.
QTransform TavAffineTransformMakeRotation(double angle);

// u.x·v.y − u.y·v.x
// A double narrowed to single precision; values beyond the float range become infinities (what the
// hardware does, without the undefined conversion).
inline float TavNarrowToFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// A full turn in radians.
inline constexpr double kTwoPi = 2 * std::numbers::pi;
// The angle brought into [0, 2 pi).
inline double TavAngleIntoZeroTwoPi(double angle)
{
    const double wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0 ? wrapped + kTwoPi : wrapped;
}

// The point turned by angle radians about the centre, as TavAffineTransformMakeRotation turns.
inline TavPoint TavPointRotatedAbout(TavPoint point, TavPoint centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return {centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

inline double TavCrossProduct(TavPoint u, TavPoint v) { return u.x * v.y - u.y * v.x; }
inline TavPoint TavPointSubtract(TavPoint a, TavPoint b) { return {a.x - b.x, a.y - b.y}; }

// The foot of p on the infinite line through a and b; a when a and b coincide.
TavPoint TavProjectionOnLine(TavPoint a, TavPoint b, TavPoint p);

// Quads and rects.
QList<TavPoint> TavQuadFromRect(const TavRect& rect);    // rect order
QList<TavPoint> TavPolygonFromRect(const TavRect& rect); // ring order
QList<TavPoint> TavQuadWithPoints(TavPoint p0, TavPoint p1, TavPoint p2, TavPoint p3);
TavQuad TavQuadApplyAffineTransform(const TavQuad& quad, const QTransform& transform);
// The rect's corners in rect order, mapped; bounds (when given) receives their bounding rect.
TavQuad TavQuadFromRectApplyingAffineTransform(const TavRect& rect, const QTransform& transform,
                                               TavRect* bounds = nullptr);
TavQuad TavQuadSubtractPoint(const TavQuad& quad, TavPoint point);
TavRect TavQuadBoundingRect(const TavQuad& quad);

// Point arrays. Empty arrays give the zero rect or the zero point.
QList<TavPoint> TavPointsApplyAffineTransform(const QList<TavPoint>& points, const QTransform& transform);
TavRect TavBoundingRectOfPoints(const QList<TavPoint>& points);
TavPoint TavAveragePoint(const QList<TavPoint>& points);
// Ties go to the earlier point.
TavPoint TavFarthestPointFromPoint(const QList<TavPoint>& points, TavPoint point);
TavPoint TavNearestPointToPoint(const QList<TavPoint>& points, TavPoint point);

double TavPathLength(const QList<TavPoint>& points);
// Length of the polyline from index from to index to; 0 when from >= to. Indexes outside the
// array are clamped to it.
double TavPathLengthBetweenIndexes(const QList<TavPoint>& points, int from, int to);
// Includes the closing edge.
double TavClosedPathLength(const QList<TavPoint>& points);
// True when threshold < straight distance / path length between the two indexes; false when
// either is 0 (a closed or standing stroke). Requires valid indexes.
bool TavArrayOfPointsIsLineWithIndexes(const QList<TavPoint>& points, int from, int to, double threshold);

// The points after the first whose arc-length fraction lies in [start, 1 - end]; requires
// start + end < 1. A path of length 0 gives an empty array.
QList<TavPoint> TavTrimmedLocations(const QList<TavPoint>& points, double start, double end);
// Points every spacing units of arc length from the first point, then the last point. A spacing
// that is not positive gives the input unchanged.
QList<TavPoint> TavResamplePath(const QList<TavPoint>& points, double spacing);

// Polygons. Exact for convex polygons and polygons star-shaped from their first point.
bool TavPolygonContainsPoint(const QList<TavPoint>& polygon, TavPoint point);
double TavPolygonArea(const QList<TavPoint>& polygon);
// The largest distance of a point from the closed polygon's edges; 0 unless both arrays have
// at least 3 points.
double TavMaxDistanceFromPointsToPolygon(const QList<TavPoint>& points, const QList<TavPoint>& polygon);
// Mean distance of the stroke from the polygon's edges, each stroke point weighted by the length
// of the step that reached it; an open polygon leaves out its closing edge. 0 for a stroke
// without length.
double TavMeanDistanceFromPathToPolygon(const QList<TavPoint>& points, const QList<TavPoint>& polygon, bool closed);
// The corner points of the intersection of two convex polygons, unordered and possibly repeated:
// the edge crossings, then A's corners inside B, then B's corners inside A.
QList<TavPoint> TavPolygonIntersection(const QList<TavPoint>& a, const QList<TavPoint>& b);
