#pragma once
// Cubic segments of pressure points: a paint node (in point, anchor, out point) raised to a cubic,
// the flatness test, de Casteljau splitting and flattening by recursive halving. Every field of the
// pressure point is carried through, so pressure and tilt vary smoothly along the curve. Angles
// are radians.

#include "util/TavGeomTypes.h"

#include <QList>

// x, y, pressure, velocity and azimuth blended linearly; azimuthRotation by TavAngleLerp.
TavPrPoint TavPrPointLerp(const TavPrPoint& p, const TavPrPoint& q, double f);
// The blend of angle a towards b the short way round, in [-pi, pi) (ties turn clockwise).
double TavAngleLerp(double a, double b, double f);

// The quadratic curve in -> anchor -> out raised to a cubic.
TavPrBezier TavPrBezierFromSmoothPoints(const TavPrPoint& inPoint, const TavPrPoint& anchorPoint, const TavPrPoint& outPoint);
// The same for a paint node (anything pointer-like answering inPoint, anchorPoint and outPoint);
// no node gives the all-zero segment.
template <typename NodePointer>
TavPrBezier TavPrBezierFromSmoothPoints(const NodePointer& node)
    requires requires { node->inPoint(); node->anchorPoint(); node->outPoint(); }
{
    if (!node) return {};
    return TavPrBezierFromSmoothPoints(node->inPoint(), node->anchorPoint(), node->outPoint());
}

// Flat when the two controls lie within one unit (added up) of the chord, or when the controls
// sit on the ends, or the segment is closed. Any NaN makes it not flat.
bool TavPrBezierIsFlat(const TavPrBezier& segment);
// Splits at f; either half may be left out.
void TavPrBezierSubdivide(const TavPrBezier& segment, float f, TavPrBezier* left, TavPrBezier* right);

// Appends the segment's points in curve order: its start only when the array is empty, then the
// ends of its flat pieces, so successive segments share their joints. Halving stops at a depth of
// 16; a segment with a coordinate that is not finite adds nothing.
void TavPrBezierFlattenToPrPoints(QList<TavPrPoint>& points, const TavPrBezier& segment);
void TavPrBezierFlattenToPoints(QList<TavPoint>& points, const TavPrBezier& segment);
