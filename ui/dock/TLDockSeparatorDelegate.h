#pragma once
// What a dock view asks of the row or column container whose separators it shows. Points and
// rectangles are in the dock view's coordinates.

#include <QList>
#include <QPointF>
#include <QRect>

class TLDockSeparatorDelegate {
public:
    virtual ~TLDockSeparatorDelegate() = default;
    virtual QList<QRect> separatorRects() const = 0;
    virtual void separatorWillStartDraggingAtPoint(QPointF point) = 0;
    virtual void separatorDraggedByOffset(QPointF offset) = 0;
    virtual void separatorDidEndDragging() = 0;
};
