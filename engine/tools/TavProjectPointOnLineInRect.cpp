/*
 * Projects a point onto a line and, when the foot lies outside the rectangle, looks for the spot
 * where the line crosses the edge that was passed. Two helpers solve the line for one coordinate,
 * and the main function checks that the crossing lies between the ends of that edge.
 */
#include "engine/tools/TavProjectPointOnLineInRect.h"

#include "util/TavGeomUtilities.h"

#include <optional>

namespace {

// Where the line through a with direction (dx, dy) meets x = edgeX, as its y; none when the line
// runs parallel to that edge.
std::optional<double> crossingWithVertical(const TavPoint& a, double dx, double dy, double edgeX)
{
    // This also covers a and b coinciding: both differences are then 0, neither helper finds a
    // crossing, and the foot is returned.
    if (dx == 0) return std::nullopt;
    // For a at (0, 0), direction (4, 2) and edgeX 10, this gives 0 + 2 * 10 / 4 = 5.
    return a.y + dy * (edgeX - a.x) / dx;
}

std::optional<double> crossingWithHorizontal(const TavPoint& a, double dx, double dy, double edgeY)
{
    if (dy == 0) return std::nullopt;
    return a.x + dx * (edgeY - a.y) / dy;
}

}  // namespace

TavPoint TavProjectPointOnLineInRect(const TavPoint& point, const TavPoint& a, const TavPoint& b, const TavRect& rect)
{
    const TavPoint foot = TavProjectionOnLine(a, b, point);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const auto withinY = [&rect](double y) { return rect.minY() <= y && y <= rect.maxY(); };
    const auto withinX = [&rect](double x) { return rect.minX() <= x && x <= rect.maxX(); };

    // Take a rectangle of 0..100 by 0..80, a line from (0, 0) through (2, 1) and a foot at (200,
    // 100). The right edge is crossed at y = 50, giving (100, 50). The bottom edge would be
    // crossed at x = 160, beyond the rectangle, so (100, 50) stands.
    TavPoint result = foot;
    if (foot.x > rect.maxX()) {
        if (const auto y = crossingWithVertical(a, dx, dy, rect.maxX()); y && withinY(*y)) result = {rect.maxX(), *y};
    }
    if (foot.y > rect.maxY()) {
        if (const auto x = crossingWithHorizontal(a, dx, dy, rect.maxY()); x && withinX(*x)) result = {*x, rect.maxY()};
    }
    if (foot.x < rect.minX()) {
        if (const auto y = crossingWithVertical(a, dx, dy, rect.minX()); y && withinY(*y)) result = {rect.minX(), *y};
    }
    if (foot.y < rect.minY()) {
        if (const auto x = crossingWithHorizontal(a, dx, dy, rect.minY()); x && withinX(*x)) result = {*x, rect.minY()};
    }
    // When the line misses the rectangle altogether this is still the foot, so a caller can't take
    // the result to be inside.
    return result;
}
