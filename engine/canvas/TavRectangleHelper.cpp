/*
 * Remembers one rectangle in document space and one in view space, with a flag for the one set
 * last; the setters ask for a redraw, and drawing strokes the flagged one as a closed outline.
 */
#include "engine/canvas/TavRectangleHelper.h"

#include "engine/canvas/TavOutlineStyle.h"
#include "util/TavGeomUtilities.h"

void TavRectangleHelper::setRectangleBounds(const TavRect& bounds)
{
    m_rectangleBounds = bounds;
    m_screenSpace = false;
    redraw();
}

void TavRectangleHelper::setRectangleBoundsInScreenSpace(const TavRect& bounds)
{
    m_rectangleBoundsInScreenSpace = bounds;
    m_screenSpace = true;
    redraw();
}

QPainterPath TavRectangleHelper::outlinePath() const
{
    const TavRect& bounds = m_screenSpace ? m_rectangleBoundsInScreenSpace : m_rectangleBounds;
    if (bounds.width() == 0 || bounds.height() == 0) return {};
    const QList<TavPoint> corners = TavPolygonFromRect(bounds);
    // Screen-space corners are view points already; sent through the canvas they would move with
    // it.
    return TavOutlinePath(m_screenSpace ? corners : TavOutlineViewPoints(canvas(), corners), true);
}

void TavRectangleHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    TavStrokeOutline(painter, outlinePath());
}
