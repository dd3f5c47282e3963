/*
 * Samples the ellipse in document space, one point per degree, maps the points through the canvas
 * and strokes the closed result.
 */
#include "engine/canvas/TavEllipseHelper.h"

#include "engine/canvas/TavOutlineStyle.h"

#include <cmath>
#include <numbers>

QList<TavPoint> TavEllipseHelper::ellipsePointsInRect(const TavRect& rect)
{
    constexpr double kStep = std::numbers::pi / 180;
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    const double cx = rect.minX() + rx;
    const double cy = rect.minY() + ry;
    QList<TavPoint> points;
    points.reserve(361);
    // For a rectangle at the origin, 200 wide and 100 high, t = 0 gives (200, 50) and t = pi/2
    // about (100, 0), because the sine is subtracted.
    for (double t = 0; t < 2 * std::numbers::pi; t += kStep) points.append({cx + std::cos(t) * rx, cy - std::sin(t) * ry});
    return points;
}

void TavEllipseHelper::setEllipseBounds(const TavRect& bounds)
{
    m_ellipseBounds = bounds;
    // Requested after the bounds are stored, so that the new outline is drawn.
    redraw();
}

QPainterPath TavEllipseHelper::outlinePath() const
{
    if (m_ellipseBounds.width() == 0 || m_ellipseBounds.height() == 0) return {};
    return TavOutlinePath(TavOutlineViewPoints(canvas(), ellipsePointsInRect(m_ellipseBounds)), true);
}

void TavEllipseHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    TavStrokeOutline(painter, outlinePath());
}
