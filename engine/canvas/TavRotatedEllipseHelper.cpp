/*
 * Builds the outline of a turned ellipse in document space, maps it to view points and strokes it.
 * Centre, size and angle are kept apart, and the points are worked out anew for each path.
 */
#include "engine/canvas/TavRotatedEllipseHelper.h"

#include "engine/canvas/TavEllipseHelper.h"
#include "engine/canvas/TavOutlineStyle.h"

#include <cmath>

void TavRotatedEllipseHelper::setCenterPoint(const TavPoint& center)
{
    m_centerPoint = center;
    redraw();
}

void TavRotatedEllipseHelper::setSize(const TavSize& size)
{
    m_size = size;
    redraw();
}

void TavRotatedEllipseHelper::setAngle(double angle)
{
    m_angle = angle;
    redraw();
}

QList<TavPoint> TavRotatedEllipseHelper::ellipsePoints() const
{
    const TavPoint c = m_centerPoint;
    const TavRect upright(c.x - m_size.width / 2, c.y - m_size.height / 2, m_size.width, m_size.height);
    const double cosA = std::cos(m_angle);
    const double sinA = std::sin(m_angle);
    QList<TavPoint> points = TavEllipseHelper::ellipsePointsInRect(upright);
    for (TavPoint& p : points) {
        const double dx = p.x - c.x;
        const double dy = p.y - c.y;
        // A turn about the centre: at a quarter turn (cosine 0, sine 1) the offset (10, 0) becomes
        // (0, 10). Being done before the canvas mapping, it is independent of the view's own
        // rotation.
        p = {c.x + cosA * dx - sinA * dy, c.y + sinA * dx + cosA * dy};
    }
    return points;
}

QPainterPath TavRotatedEllipseHelper::outlinePath() const { return TavOutlinePath(TavOutlineViewPoints(canvas(), ellipsePoints()), true); }

void TavRotatedEllipseHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    TavStrokeOutline(painter, outlinePath());
}
