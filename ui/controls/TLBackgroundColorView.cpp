/*
 * Fills the exposed area with the pattern when one is set, and otherwise leaves painting to the
 * base class.
 */
#include "ui/controls/TLBackgroundColorView.h"

#include <QPaintEvent>
#include <QPainter>

void TLBackgroundColorView::setBackgroundPattern(std::optional<QBrush> pattern)
{
    setFill(std::nullopt);
    m_pattern = std::move(pattern);
    // A missing or translucent pattern clears the flag, so Qt still paints what lies behind.
    setAttribute(Qt::WA_OpaquePaintEvent, m_pattern && m_pattern->isOpaque());
    update();
}

void TLBackgroundColorView::paintEvent(QPaintEvent* event)
{
    if (!m_pattern) return TLFillView::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(event->rect(), *m_pattern);
}
