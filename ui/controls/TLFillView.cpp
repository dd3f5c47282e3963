/*
 * Repaints just the exposed rectangle with the stored colour, so painting never covers more than
 * the area Qt asks for.
 */
#include "ui/controls/TLFillView.h"

#include <QPaintEvent>
#include <QPainter>

TLFillView::TLFillView(std::optional<QColor> fill, QWidget* parent, Compositing compositing) : QWidget(parent), m_compositing(compositing)
{
    setFill(std::move(fill));
}

void TLFillView::setFill(std::optional<QColor> fill)
{
    m_fill = std::move(fill);
    // Recomputed with each colour, because paintEvent draws nothing without one and Qt must then
    // clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent, m_compositing == Compositing::Copy && m_fill.has_value());
    update();
}

void TLFillView::paintEvent(QPaintEvent* event)
{
    if (!m_fill) return;
    QPainter painter(this);
    painter.setCompositionMode(m_compositing == Compositing::Copy ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
    painter.fillRect(event->rect(), *m_fill);
}
