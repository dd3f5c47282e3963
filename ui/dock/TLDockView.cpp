/*
 * Feeds hover moves, presses, a dock's Enter events and leaving the view into
 * setPointerOverSeparator, which sets the cursor and m_moveCursor. A move with a button held
 * starts a drag if m_moveCursor is set; m_dragging then carries it on, with offsets measured from
 * the press point. Release queues finalizeDragging, which sends the last offset, refreshes the
 * rectangles and tells the delegate that the drag has ended.
 */
#include "ui/dock/TLDockView.h"

#include <QChildEvent>
#include <QMouseEvent>

#include <algorithm>

TLDockView::TLDockView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TLDockView::updateSeparatorTrackingRects()
{
    // The old list goes first, so without a delegate the view is left with no separators to hit.
    removeTrackingRects();
    if (!m_delegate) return;
    m_trackingRects = m_delegate->separatorRects();
    for (const QRect& separator : m_trackingRects) m_separatorIsHorizontal = separator.width() > separator.height();
}

void TLDockView::removeTrackingRects() { m_trackingRects.clear(); }

void TLDockView::trackPointer(QPointF point)
{
    const auto inside = std::find_if(m_trackingRects.cbegin(), m_trackingRects.cend(), [point](const QRect& separator) {
        return QRectF(separator).contains(point);
    });
    setPointerOverSeparator(inside == m_trackingRects.cend() ? nullptr : &*inside);
}

void TLDockView::setPointerOverSeparator(const QRect* separator)
{
    if (separator) {
        m_separatorIsHorizontal = separator->width() > separator->height();
        m_moveCursor = true;
        setCursor(separatorCursor());
    } else if (m_moveCursor) {
        m_moveCursor = false;
        // If the pointer leaves the gap during a drag the resize cursor stays; mouseReleaseEvent
        // puts the arrow back.
        if (!m_dragging) setCursor(Qt::ArrowCursor);
    }
}

void TLDockView::mousePressEvent(QMouseEvent* event)
{
    // The press may come without a move before it (a touch, a synthetic event).
    trackPointer(event->position());
    m_dragStartPoint = event->position();
    event->accept();
}

void TLDockView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton) {
        trackPointer(event->position());
        return;
    }
    // While m_dragging is still false this is the drag's first move, so the start is announced
    // once, at the press point.
    if (m_moveCursor && !m_dragging && m_delegate) m_delegate->separatorWillStartDraggingAtPoint(m_dragStartPoint);
    if (!m_moveCursor && !m_dragging) return;
    m_dragging = true;
    if (m_delegate) m_delegate->separatorDraggedByOffset(event->position() - m_dragStartPoint);
}

void TLDockView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPointF offset = event->position() - m_dragStartPoint;
        // The offset is copied because the event is gone when the queued call runs. With this view
        // as context, Qt drops the call if the view is destroyed first.
        QMetaObject::invokeMethod(this, [this, offset] { finalizeDragging(offset); }, Qt::QueuedConnection);
    }
    m_dragging = false;
    if (!m_moveCursor) setCursor(Qt::ArrowCursor);
}

void TLDockView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
}

bool TLDockView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && watched->parent() == this) setPointerOverSeparator(nullptr);
    return QWidget::eventFilter(watched, event);
}

void TLDockView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setPointerOverSeparator(nullptr);
}

void TLDockView::finalizeDragging(QPointF offset)
{
    if (!m_delegate) return;
    m_delegate->separatorDraggedByOffset(offset);
    // Taken after the last offset, so that the next hover is tested against where the separators
    // ended up.
    updateSeparatorTrackingRects();
    m_delegate->separatorDidEndDragging();
}
