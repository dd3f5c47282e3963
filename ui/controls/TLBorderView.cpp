#include "ui/controls/TLBorderView.h"

#include "ui/controls/TLMouseTransparency.h"

#include <QPaintEvent>
#include <QPainter>

TLBorderView::TLBorderView(QWidget* parent) : QWidget(parent) { TLMouseTransparency::apply(*this); }

void TLBorderView::setBackgroundColor(std::optional<QColor> color)
{
    m_backgroundColor = std::move(color);
    update();
}

void TLBorderView::paintEvent(QPaintEvent* event)
{
    if (!m_backgroundColor) return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // The line is centred on the bounds, so half of it lies inside the view.
    painter.setPen(QPen(*m_backgroundColor, kLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
}
