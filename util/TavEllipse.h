#pragma once
// The ellipse unit: an ellipse is the quad that bounds it (ring order) and an arc on it. Makes an
// ellipse from a quad, lists points along its arc, finds the angle of a point and the matching
// point on the ellipse, measures how far a stroke lies from it, turns it into a circle, and fits
// one to a hand-drawn stroke by direct least squares. Pure value functions.
//
// Frame: the quad turned by minus the direction of its first side p0->p1 has the bounding rect
// b; the point at angle φ is (midX + b.width/2·cos φ, midY − b.height/2·sin φ) there, turned
// back. Increasing angles move from the frame's +x side towards its −y side.

#include "util/TavGeomTypes.h"

#include <QList>

// Requires four points.
TavEllipse TavEllipseMakeFromQuadWithAngles(const QList<TavPoint>& quad, double startAngle, double sweepAngle);

// density points from the start angle to the end of the sweep, both ends included; a density of
// 1 gives the start point alone, a density below 1 no points.
QList<TavPoint> TavEllipsePoints(int density, const TavEllipse& ellipse);
TavPoint TavEllipsePointAtAngle(double angle, const TavEllipse& ellipse);
// The angle, in [0, 2π), of the direction of the point seen from the centre in the ellipse's own
// square frame.
double TavEllipseAngleOfPoint(TavPoint point, const TavEllipse& ellipse);
TavPoint TavEllipseNearestPoint(TavPoint point, const TavEllipse& ellipse);
// Mean distance of the stroke from the ellipse, each point weighted by the step that reached it;
// 0 for a stroke without length.
double TavEllipseMeanDistanceToPoints(const QList<TavPoint>& points, const TavEllipse& ellipse);

// The least-squares ellipse through the stroke, with the arc the stroke covers. A stroke that
// fits no ellipse (a straight one, say) gives the fixed ellipse in (100, 100)-(500, 300).
TavEllipse TavEllipseFitToPoints(const QList<TavPoint>& points);
// The same quad with the arc the stroke covers, in the stroke's direction; a stroke that circles
// more than once sweeps more than 2π.
TavEllipse TavEllipseWithAnglesCoveringPoints(const TavEllipse& ellipse, const QList<TavPoint>& points);
// The circle of the mean diameter, same centre, orientation and arc.
TavEllipse TavEllipseMakeCircular(const TavEllipse& ellipse);
// First side over second side; near 1 for a circle.
double TavEllipseAxisRatio(const TavEllipse& ellipse);
