/*
 * Builds the outer rectangle and its hole as mapped polygons in one path and fills what lies
 * between them; changing either rectangle requests a redraw.
 */
#include "engine/canvas/TavFilledRectangleHelper.h"

#include "engine/canvas/TavOutlineStyle.h"
#include "util/TavGeomUtilities.h"

#include <QPainter>

void TavFilledRectangleHelper::setRectangleBounds(const TavRect& bounds)
{
    m_rectangleBounds = bounds;
    redraw();
}

void TavFilledRectangleHelper::setRectangleHole(const TavRect& hole)
{
    m_rectangleHole = hole;
    redraw();
}

QPainterPath TavFilledRectangleHelper::shadePath() const
{
    if (m_rectangleBounds.isNull() || m_rectangleBounds.width() == 0 || m_rectangleBounds.height() == 0) return {};
    QPainterPath path = TavOutlinePath(TavOutlineViewPoints(canvas(), TavPolygonFromRect(m_rectangleBounds)), true);
    // Mapped through the canvas like the outer quad, so the two stay aligned when the view is
    // rotated.
    if (!m_rectangleHole.isNull()) path.addPath(TavOutlinePath(TavOutlineViewPoints(canvas(), TavPolygonFromRect(m_rectangleHole)), true));
    // Keeps the hole clear even when both quads run in the same direction, where a winding fill
    // would cover it.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void TavFilledRectangleHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    const QPainterPath path = shadePath();
    if (path.isEmpty()) return;
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.5f));
}
