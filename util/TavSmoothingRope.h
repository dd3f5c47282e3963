#pragma once
// The rope that rope-mode smoothing shows between the pointer and the brush tip: a parabola that
// sags between the ends while the rope is slack, and the straight band drawn when it is taut.
// Pure functions.

#include "util/TavGeomTypes.h"

#include <QList>

#include <array>
#include <optional>

// y = a·x² + b·x + c, as {a, b, c}.
using TavParabola = std::array<double, 3>;

// The parabola through the three points; nothing when x1 equals x0.
std::optional<TavParabola> TavParabolaThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2);
// The length between the two x values, measured along 9 chords.
float TavParabolaLength(const TavParabola& parabola, double xStart, double xEnd);
// The rope of length ropeLength hanging between the ends (downwards, or upwards when sagDown is
// false): a ternary search on the height at the middle until the length is within 0.2, at most 20
// rounds. Nothing for ends one above the other.
std::optional<TavParabola> TavRopeParabola(bool sagDown, TavPoint p0, TavPoint p1, double ropeLength);
// The band of the given width centred on the segment, in ring order: p0 - n, p0 + n, p1 + n, p1 - n
// with n the half-width normal. Ends that coincide give four copies of the point.
QList<TavPoint> TavQuadAroundSegment(TavPoint p0, TavPoint p1, double width);
