#pragma once
// The part of a segment inside a rectangle, as its two crossings with the rectangle's edges:
// the edges are met in the order top, right, bottom, left; the first crossing is one end and the
// last crossing more than 0.01 away from it the other. A segment that meets the border in fewer
// than two places (inside, outside, or touching one corner only) has no such part. The end nearer the
// segment's start comes first (the later crossing on a tie).

#include "platform/TavGeometry.h"

#include <optional>
#include <utility>

std::optional<std::pair<TavPoint, TavPoint>> TavClipSegmentToRect(const TavPoint& start, const TavPoint& end, const TavRect& rect);
