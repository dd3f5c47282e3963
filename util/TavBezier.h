#pragma once
// Cubic bezier curves and bicubic bezier surfaces: evaluation, dragging a point of a curve or a
// surface, the surface of a rect, nearest grid parameters and control bounds. Pure value
// functions; any thread may call them. A curve runs in t from p0 to p3; a surface point at
// (u, v) lies at u along a row (p0 -> p3) and v across the rows (c0 -> c3).

#include "util/TavGeomTypes.h"

TavPoint TavBezierCurvePointAtT(double t, const TavBezierCurve& curve);
// Moves the controls so that the curve's point at t moves by exactly the drag vector; the two
// controls nearest to t share the move.
TavBezierCurve TavBezierCurveDragAtT(TavPoint drag, double t, const TavBezierCurve& curve);
TavRect TavBezierCurveControlBounds(const TavBezierCurve& curve);

TavBezierSurface TavBezierSurfaceMakeWithRect(const TavRect& rect);
// Byte-for-byte equality of the 16 points (-0 differs from 0).
bool TavBezierSurfaceEqualToSurface(const TavBezierSurface& a, const TavBezierSurface& b);
// The iso-u grid line, running in v.
TavBezierCurve TavBezierSurfaceCurveAtU(double u, const TavBezierSurface& surface);
// The iso-v grid line, running in u.
TavBezierCurve TavBezierSurfaceCurveAtV(double v, const TavBezierSurface& surface);
TavPoint TavBezierSurfacePointAtUV(double u, double v, const TavBezierSurface& surface);
// (u, v) of the sample of the (n + 1) x (n + 1) grid nearest to the point; the first of equal
// samples (lower v, then lower u) wins; (0, 0) for n <= 0.
TavPoint TavBezierSurfaceNearestParameters(int n, TavPoint point, const TavBezierSurface& surface);
// Moves the controls so that the surface point at (u, v) follows the drag.
TavBezierSurface TavBezierSurfaceDragPoint(TavPoint drag, double u, double v, const TavBezierSurface& surface);
TavBezierSurface TavBezierSurfaceApplyPerspectiveTransform(const TavBezierSurface& surface, const TavPerspectiveTransform& transform);
TavRect TavBezierSurfaceControlBounds(const TavBezierSurface& surface);
