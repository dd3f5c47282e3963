/*
 * Converts between a content rectangle and the frame around it, and fills the content area in the
 * background colour. Both conversions share one band helper, so window sizing and painting agree
 * on where the body lies.
 */
#include "ui/controls/TLPopoverWindowFrame.h"

#include "ui/controls/TLFlippedGeometry.h"

#include <QPainter>

TLPopoverWindowFrame::TLPopoverWindowFrame(QWidget* parent) : QWidget(parent) {}

// With y growing upwards, right and top bands only enlarge the size, while left and bottom bands
// also move the origin. At the left, depth 10 turns x 0, width 100 into x -10, width 110; depth
// -10 restores it.
TavRect TLPopoverWindowFrame::rectWithBandOfDepth(const TavRect& rect, double depth) const
{
    TavRect banded = rect;
    switch (m_popoverPosition) {
    case TLPopoverPositionRight: banded.size.width += depth; break;
    case TLPopoverPositionTop: banded.size.height += depth; break;
    case TLPopoverPositionLeft:
        banded.size.width += depth;
        banded.origin.x -= depth;
        break;
    case TLPopoverPositionBottom:
        banded.size.height += depth;
        banded.origin.y -= depth;
        break;
    default: break;
    }
    return banded;
}

// Adds margin, band, then border; contentRectForFrameRect must undo them in reverse. At the top
// with margin 2, band 10 and border 1, 100 by 50 becomes 106 by 66.
TavRect TLPopoverWindowFrame::frameRectForContentRect(const TavRect& content) const
{
    return rectWithBandOfDepth(content.insetBy(-m_viewMargin, -m_viewMargin), bandDepth()).insetBy(-m_borderWidth, -m_borderWidth);
}

TavRect TLPopoverWindowFrame::contentRectForFrameRect(const TavRect& frame) const
{
    return rectWithBandOfDepth(frame.insetBy(m_borderWidth, m_borderWidth), -bandDepth()).insetBy(m_viewMargin, m_viewMargin);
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
    // Without a colour the body stays unpainted too.
    if (!m_backgroundColor) return;
    QPainter painter(this);
    painter.fillRect(flipped::rectInHeight(contentRectForFrameRect(bounds()), height()).toQRectF(), *m_backgroundColor);
}
