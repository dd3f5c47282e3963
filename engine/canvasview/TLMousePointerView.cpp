/*
 * Stores each new pointer position in the parent's coordinates and repaints synchronously, so the
 * line follows the pointer without waiting for a queued paint event.
 */
#include "engine/canvasview/TLMousePointerView.h"

#include "util/TavColorAdditions.h"

#include <QPainter>

TLMousePointerView::TLMousePointerView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TLMousePointerView::updatePointerPosition(const QPointF& position)
{
    if (position == m_position) return;
    m_position = position;
    repaint();
}

double TLMousePointerView::lineOffset() const
{
    // pos() is also in the parent's coordinates, so with this view at x = 20 a pointer at x = 50
    // puts a vertical line at 30.
    const QPointF own = m_position - QPointF(pos());
    return m_pointerOrientation == kVerticalLine ? own.x() : own.y();
}

void TLMousePointerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(color::qColor(color::tavloraLightGrayColor()), 1));
    const double offset = lineOffset();
    if (m_pointerOrientation == kVerticalLine) painter.drawLine(QPointF(offset, 0), QPointF(offset, height()));
    else painter.drawLine(QPointF(0, offset), QPointF(width(), offset));
}
