#pragma once
// Shape recognition of hand-drawn strokes as triangles and polygons: the largest triangle spanned
// by a stroke, the equilateral triangle on a triangle's longest side, the corner points of a
// stroke drawn as a polygon, and the points with which a recognised polygon is drawn along the
// stroke. Pure value functions.

#include "util/TavGeomTypes.h"

#include <QList>

#include <optional>

// The three points spanning the largest area (the first such triple in visiting order); three
// zero points when no triple has area, nothing for fewer than three points. The last point of
// the array takes part in no triple.
QList<TavPoint> TavLargestTriangleInPoints(const QList<TavPoint>& points);

// From the first three points: the longest side and the apex of the equilateral triangle on it,
// on the side of the third point. Requires three points.
QList<TavPoint> TavEquilateralTriangleFromTriangle(const QList<TavPoint>& points);

// The corners of a stroke drawn as a polygon, from its first to its last resampled point. A
// stroke of two points or fewer is answered unchanged; nothing when resampling leaves two points
// or fewer; too few resampled points to look for corners (under seven) are answered as they are.
std::optional<QList<TavPoint>> TavPolygonVerticesFromPath(const QList<TavPoint>& points);

// The stroke projected onto the edges of a polygon of 2, 3 or 4 corners, walking from edge to
// neighbouring edge and inserting the corner at each change; repeated points appear once. A
// closed stroke is first closed onto its first point.
QList<TavPoint> TavPolygonDrawPointsFromPoints(const QList<TavPoint>& polygonPoints, const QList<TavPoint>& points,
                                               bool closed);
