#pragma once
// Shape recognition of hand-drawn closed strokes as rectangles and squares: the stroke's convex
// hull (quickhull), the smallest-area rectangle around the hull, and the rectangle moved side by
// side onto the stroke points nearest to each side, so that it runs through the drawn stroke
// rather than around it. Pure value functions; corners come in ring order.

#include "util/TavGeomTypes.h"

#include <QList>

// The hull ring: the point of least x, the hull side to its left up to the point of greatest x,
// then the other side back. Points on a hull edge may be vertices. Fewer than two points are
// answered unchanged.
QList<TavPoint> TavConvexHull(const QList<TavPoint>& points);

// One quickhull step: inserts into hull, after p, the candidate farthest from the line p->q,
// then recurses on the candidates outside the two new edges. Candidates are consumed.
void TavQuickHullSide(QList<TavPoint>& candidates, QList<TavPoint>& hull, TavPoint p, TavPoint q);

// The smallest-area rectangle containing the hull with one side along a hull edge (the first
// such edge wins ties); with square, the square of its longer side around the same centre.
QList<TavPoint> TavMinimumAreaRectangle(const QList<TavPoint>& hull, bool square);

// The minimum-area rectangle of the stroke, each side moved onto the mean of the stroke points
// nearest to it; with square, the square of the mean side around the fitted centre. A stroke
// that leaves a side without points gives the minimum-area rectangle itself.
QList<TavPoint> TavRectangleOrSquarePassingThroughPoints(const QList<TavPoint>& points, bool square);
QList<TavPoint> TavRectanglePassingThroughPoints(const QList<TavPoint>& points);
QList<TavPoint> TavSquarePassingThroughPoints(const QList<TavPoint>& points);
