/*
 * Clips a segment by intersecting it with the four edges of the rectangle in turn. Up to two
 * distinct crossings are kept and finally put in order of their distance from the start.
 */
#include "engine/features/TavClipSegmentToRect.h"

#include <array>
#include <cmath>

namespace {
// The z part of the cross product; it is zero when the two vectors are parallel or one has no
// length.
double cross(TavPoint a, TavPoint b) { return a.x * b.y - a.y * b.x; }

// Where the segment meets the edge, ends included: both parameters lie in 0 ... 1. A crossing at
// a corner is found on both edges that meet there, and the caller keeps it once.
std::optional<TavPoint> crossingOfSegmentAndEdge(TavPoint p, TavPoint q, TavPoint a, TavPoint b)
{
    const TavPoint d(q.x - p.x, q.y - p.y);
    const TavPoint e(b.x - a.x, b.y - a.y);
    const double denominator = cross(d, e);
    // Parallel lines and segments of no length stop here, before the divisions. A segment running
    // along an edge is still found through the neighbouring edges.
    if (denominator == 0) return std::nullopt;
    const TavPoint ap(a.x - p.x, a.y - p.y);
    const double t = cross(ap, e);
    const double u = cross(ap, d);
    const double alongSegment = t / denominator;
    const double along = u / denominator;
    if (alongSegment < 0 || alongSegment > 1 || along < 0 || along > 1) return std::nullopt;
    return TavPoint(a.x + along * e.x, a.y + along * e.y);
}

double distance(TavPoint a, TavPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

std::optional<std::pair<TavPoint, TavPoint>> TavClipSegmentToRect(const TavPoint& start, const TavPoint& end, const TavRect& rect)
{
    const TavPoint topLeft(rect.minX(), rect.minY());
    const TavPoint topRight(rect.maxX(), rect.minY());
    const TavPoint bottomRight(rect.maxX(), rect.maxY());
    const TavPoint bottomLeft(rect.minX(), rect.maxY());
    const std::array<std::pair<TavPoint, TavPoint>, 4> edges{
        {{topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft}, {bottomLeft, topLeft}}};
    std::optional<TavPoint> first;
    std::optional<TavPoint> second;
    // For a rectangle from (0, 0) to (10, 10) and a segment from (-5, 5) to (15, 5), the right
    // edge gives (10, 5) first and the left edge (0, 5) second. The distances 15 and 5 then swap
    // them.
    for (const auto& [from, to] : edges) {
        const auto hit = crossingOfSegmentAndEdge(start, end, from, to);
        if (!hit) continue;
        if (!first) {
            first = hit;
        } else {
            const float dx = float(hit->x - first->x);
            const float dy = float(hit->y - first->y);
            // On the diagonal from (-5, -5) to (15, 15), the top and left edges both yield (0, 0);
            // the repeat is dropped here and (10, 10) stays as the second point.
            if (std::sqrt(dx * dx + dy * dy) > 0.01f) second = hit;
        }
    }
    if (!first || !second) return std::nullopt;
    if (distance(start, *first) < distance(start, *second)) return std::pair(*first, *second);
    return std::pair(*second, *first);
}
