#pragma once
// What the shape modes of the painting tools compute in screen terms: conversions between
// document and view space through the active canvas (none without a canvas), and the snapping of
// a direction to steps of an angle, rounded half away from zero.

#include "platform/TavGeometry.h"

TavPoint TavViewPointFromDocumentPoint(const TavPoint& point);
TavPoint TavDocumentPointFromViewPoint(const TavPoint& point);
// The angle rounded to the nearest multiple of the step.
double TavAngleSnappedToStep(double angle, double step);
// The point turned about the origin to the nearest multiple of the step, at the same distance.
TavPoint TavPointSnappedToAngleStep(const TavPoint& origin, const TavPoint& point, double step);
// The point turned about the origin to the nearest diagonal, 45° + k·90°, at the same distance.
TavPoint TavPointSnappedToDiagonal(const TavPoint& origin, const TavPoint& point);
