#pragma once
// Boxing of the geometry values into QVariant, so they can live in lists, undo records and
// operation parameters. Each accessor answers the stored value only for a variant made by its
// own maker: a variant holding anything else (or nothing) gives the zero value instead of being
// read as the wrong structure.

#include "util/TavGeomTypes.h"

#include <QVariant>

namespace tavbezier {

QVariant valueWithTavBezierCurve(const TavBezierCurve& curve);
TavBezierCurve TavBezierCurveValue(const QVariant& value);

QVariant valueWithTavBezierSurface(const TavBezierSurface& surface);
TavBezierSurface TavBezierSurfaceValue(const QVariant& value);

QVariant valueWithTavPerspectiveTransform(const TavPerspectiveTransform& transform);
TavPerspectiveTransform TavPerspectiveTransformValue(const QVariant& value);

QVariant valueWithTavEllipse(const TavEllipse& ellipse);
TavEllipse TavEllipseValue(const QVariant& value);

QVariant valueWithTavPrPoint(const TavPrPoint& point);
TavPrPoint TavPrPointValue(const QVariant& value);

// Boxed points compare equal (QVariant ==) when their coordinates are equal.
QVariant valueWithCGPoint(const TavPoint& point);
TavPoint CGPointValue(const QVariant& value);

QVariant valueWithCGRect(const TavRect& rect);
TavRect CGRectValue(const QVariant& value);

QVariant valueWithCGSize(const TavSize& size);
TavSize CGSizeValue(const QVariant& value);

} // namespace tavbezier
