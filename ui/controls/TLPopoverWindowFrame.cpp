#include "ui/controls/TLPopoverWindowFrame.h"

#include "ui/controls/TLFlippedGeometry.h"

#include <QPainter>

TLPopoverWindowFrame::TLPopoverWindowFrame(QWidget* parent) : QWidget(parent) {}

TavRect TLPopoverWindowFrame::frameRectForContentRect(const TavRect& content) const
{
    TavRect frame = content.insetBy(-m_viewMargin, -m_viewMargin);
    const double band = bandDepth();
    switch (m_popoverPosition) {
    case TLPopoverPositionRight: frame.size.width += band; break;
    case TLPopoverPositionTop: frame.size.height += band; break;
    case TLPopoverPositionLeft:
        frame.size.width += band;
        frame.origin.x -= band;
        break;
    case TLPopoverPositionBottom:
        frame.size.height += band;
        frame.origin.y -= band;
        break;
    default: break;
    }
    return frame.insetBy(-m_borderWidth, -m_borderWidth);
}

TavRect TLPopoverWindowFrame::contentRectForFrameRect(const TavRect& frame) const
{
    TavRect content = frame.insetBy(m_borderWidth, m_borderWidth);
    const double band = bandDepth();
    switch (m_popoverPosition) {
    case TLPopoverPositionRight: content.size.width -= band; break;
    case TLPopoverPositionTop: content.size.height -= band; break;
    case TLPopoverPositionLeft:
        content.size.width -= band;
        content.origin.x += band;
        break;
    case TLPopoverPositionBottom:
        content.size.height -= band;
        content.origin.y += band;
        break;
    default: break;
    }
    return content.insetBy(m_viewMargin, m_viewMargin);
}

TavPoint TLPopoverWindowFrame::attachmentPointForRect(const TavRect& rect) const
{
    switch (m_popoverPosition) {
    case TLPopoverPositionRight: return {rect.maxX(), rect.midY()};
    case TLPopoverPositionTop: return {rect.midX(), rect.maxY()};
    case TLPopoverPositionLeft: return {rect.minX(), rect.midY()};
    case TLPopoverPositionBottom: return {rect.midX(), rect.minY()};
    default: return {0, 0};
    }
}

void TLPopoverWindowFrame::paintEvent(QPaintEvent*)
{
    if (!m_backgroundColor) return;
    QPainter painter(this);
    painter.fillRect(flipped::rectInHeight(contentRectForFrameRect(bounds()), height()).toQRectF(), *m_backgroundColor);
}
