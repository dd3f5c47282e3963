/*
 * Keeps an optional brush and repaints when it is replaced; painting fills just the exposed
 * rectangle, or nothing without a brush.
 */
#include "ui/controls/TLTransparentBackgroundColorView.h"

#include <QPaintEvent>
#include <QPainter>

void TLTransparentBackgroundColorView::setBackgroundColor(std::optional<QBrush> color)
{
    m_backgroundColor = std::move(color);
    update();
}

void TLTransparentBackgroundColorView::paintEvent(QPaintEvent* event)
{
    if (!m_backgroundColor) return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *m_backgroundColor);
}
