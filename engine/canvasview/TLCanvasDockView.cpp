/*
 * Takes widgets as parts, makes them children and sets their geometry from the dock's size. New
 * parts, a new ruler thickness and a resize all end in layoutParts, which skips null parts.
 */
#include "engine/canvasview/TLCanvasDockView.h"

#include <algorithm>

void TLCanvasDockView::setParts(const Parts& parts)
{
    m_parts = parts;
    for (QWidget* part : {parts.canvasView, parts.topRuler, parts.leftRuler, parts.unitView, parts.topMousePointer, parts.leftMousePointer,
                          parts.verticalScroller, parts.horizontalScroller, parts.statusBar})
        if (part) {
            // Qt hides a widget when its parent changes, so a part has to be shown afterwards.
            // Raising in list order puts later parts on top.
            part->setParent(this);
            part->raise();
        }
    layoutParts();
}

void TLCanvasDockView::setRulerThickness(int thickness)
{
    m_rulerThickness = thickness;
    layoutParts();
}

void TLCanvasDockView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TLCanvasDockView::layoutParts()
{
    // The rulers keep their thickness while hidden; the canvas and the scrollers move by t.
    const int r = kRulerThickness;
    const int t = m_rulerThickness;
    const int w = width();
    const int bottom = std::max(0, height() - kStatusBarHeight);
    const int canvasWidth = std::max(0, w - t);
    const int canvasHeight = std::max(0, bottom - t);
    const auto place = [](QWidget* part, const QRect& frame) {
        if (part) part->setGeometry(frame);
    };
    place(m_parts.canvasView, {t, t, canvasWidth, canvasHeight});
    place(m_parts.unitView, {0, 0, r, r});
    place(m_parts.topRuler, {r, 0, std::max(0, w - r), r});
    place(m_parts.topMousePointer, {r, 0, std::max(0, w - r), r});
    place(m_parts.leftRuler, {0, r, r, std::max(0, bottom - r)});
    place(m_parts.leftMousePointer, {0, r, r, std::max(0, bottom - r)});
    // Both scrollers stop 15 points short to leave their shared corner free: in an 800 x 600 dock
    // with t = 18 this one spans y 18 to 564 and the horizontal one x 18 to 785.
    place(m_parts.verticalScroller, {w - kScrollerThickness, t, kScrollerThickness, std::max(0, canvasHeight - kScrollerThickness)});
    place(m_parts.horizontalScroller, {t, bottom - kScrollerThickness, std::max(0, canvasWidth - kScrollerThickness), kScrollerThickness});
    place(m_parts.statusBar, {0, bottom, w, kStatusBarHeight});
}
