/*
 * Turns points about an origin in plain trigonometry: the direction from atan2 is rounded to a
 * step and the point rebuilt at its old distance from hypot. The two conversions look the active
 * canvas up on each call and hand the point back unchanged when there is none.
 */
#include "engine/tools/TavShapeSnapping.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"

#include <cmath>
#include <numbers>

TavPoint TavViewPointFromDocumentPoint(const TavPoint& point)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return canvas ? canvas->convertPointFromDocumentSpace(point) : point;
}

TavPoint TavDocumentPointFromViewPoint(const TavPoint& point)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return canvas ? canvas->convertPointToDocumentSpace(point) : point;
}

// The step must not be zero. With a step of 45°, 30° gives round(0.67) = 1 step, so 45°, and 20°
// gives 0.
double TavAngleSnappedToStep(double angle, double step) { return std::round(angle / step) * step; }

namespace {
TavPoint pointAtAngleAndDistance(const TavPoint& origin, double angle, double distance)
{
    return {origin.x + std::cos(angle) * distance, origin.y + std::sin(angle) * distance};
}
}  // namespace

TavPoint TavPointSnappedToAngleStep(const TavPoint& origin, const TavPoint& point, double step)
{
    const double dx = point.x - origin.x;
    const double dy = point.y - origin.y;
    return pointAtAngleAndDistance(origin, TavAngleSnappedToStep(std::atan2(dy, dx), step), std::hypot(dx, dy));
}

// The diagonals are multiples of 90° shifted by 45°, so the angle is shifted, rounded and shifted
// back. A point at (10, 2) from the origin lies at about 11°: 56° rounds to 90°, less 45° gives
// 45°, and the point lands near (7.2, 7.2).
TavPoint TavPointSnappedToDiagonal(const TavPoint& origin, const TavPoint& point)
{
    constexpr double quarter = std::numbers::pi / 2;
    constexpr double eighth = std::numbers::pi / 4;
    const double dx = point.x - origin.x;
    const double dy = point.y - origin.y;
    return pointAtAngleAndDistance(origin, TavAngleSnappedToStep(std::atan2(dy, dx) + eighth, quarter) - eighth, std::hypot(dx, dy));
}
