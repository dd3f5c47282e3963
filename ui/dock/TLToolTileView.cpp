/*
 * Paints the tile in its colour and asks for a repaint only when the colour really changes.
 */
#include "ui/dock/TLToolTileView.h"

#include <QPainter>

void TLToolTileView::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    update();
}

void TLToolTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}
