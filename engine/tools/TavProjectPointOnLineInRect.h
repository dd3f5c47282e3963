#pragma once
// Aspect-constrained drags (the rectangle marquee, the crop box) move a corner along a diagonal
// through the anchor. This keeps such a corner inside the canvas without leaving the diagonal.

#include "platform/TavGeometry.h"

// The foot of `point` on the line through `a` and `b` (`a` itself when they coincide), pulled
// back along the line onto the edge of `rect` it crosses. The right, bottom, left and top edges
// are tried in that order, each against the foot itself, and each crossing that lies within its
// edge replaces the result; a crossing beyond its edge, or an edge parallel to the line, leaves
// the result as it was.
TavPoint TavProjectPointOnLineInRect(const TavPoint& point, const TavPoint& a, const TavPoint& b, const TavRect& rect);
