/*
 * Paints the largest circle that fits the widget, centred, in a colour that can be changed at any
 * time with a repaint.
 */
#include "ui/controls/TLRoundMarker.h"

#include "util/TavColorAdditions.h"

#include <QPainter>

#include <algorithm>

TLRoundMarker::TLRoundMarker(QWidget* parent) : QWidget(parent), m_markerColor(color::qColor(color::tavloraOrangeColor()))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TLRoundMarker::setMarkerColor(const QColor& color)
{
    m_markerColor = color;
    update();
}

void TLRoundMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_markerColor);
    // The shorter side decides: in a 20 by 12 widget the diameter is 12, starting at x 4, y 0.
    const qreal diameter = std::min(width(), height());
    painter.drawEllipse(QRectF((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter));
}
