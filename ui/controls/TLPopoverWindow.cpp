/*
 * Keeps a frameless window, its frame view and its content view in step. Rectangles are held with
 * y growing upwards and converted to Qt's coordinates where widget geometry is read or set. A
 * change of side, distance or content size works out a new window frame, applies it through
 * setFrameDisplay and then places the content. That order matters, because the content's rectangle
 * is converted with the window's current height.
 */
#include "ui/controls/TLPopoverWindow.h"

#include "ui/controls/TLFlippedGeometry.h"

TLPopoverWindow::TLPopoverWindow(const TavRect& contentRect) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    m_frameView = new TLPopoverWindowFrame(this);
    setContentSize(contentRect.size);
}

void TLPopoverWindow::setContentView(QWidget* view)
{
    // Setting the same view again must stop here, or the next line would delete it.
    if (view == m_contentView) return;
    delete m_contentView;
    m_contentView = view;
    if (!view) return;
    // This puts the window at the screen's origin; displaying the popover moves it to its place.
    setFrameDisplay({TavPoint::zero(), m_frameView->frameRectForContentRect({0, 0, double(view->width()), double(view->height())}).size}, false);
    view->setParent(m_frameView);
    setContentViewFrame(m_frameView->contentRectForFrameRect(m_frameView->bounds()));
    // Qt hides a widget when its parent changes, so it has to be shown again.
    view->show();
}

void TLPopoverWindow::setContentSize(const TavSize& size)
{
    setFrameDisplay({TavPoint::zero(), m_frameView->frameRectForContentRect({TavPoint::zero(), size}).size}, false);
}

void TLPopoverWindow::updateContentWithSize(const TavSize& size)
{
    if (!m_contentView || TavSize(m_contentView->width(), m_contentView->height()) == size) return;
    // Read before the resize, because the value depends on the window's height: content 100 high
    // at the top of a window 120 high has y 20, but would read 70 once the window is 170 high.
    const TavPoint contentOrigin = contentViewFrame().origin;
    setFrameDisplay({frame().origin, m_frameView->frameRectForContentRect({TavPoint::zero(), size}).size}, false);
    setContentViewFrame({contentOrigin, size});
}

void TLPopoverWindow::setPopoverPosition(unsigned position)
{
    if (position == popoverPosition()) return;
    const TavRect oldFrame = frame();
    // Taken while the frame view still has the old side; the new origin is worked out from it.
    const TavPoint oldAttachment = m_frameView->attachmentPoint();
    const double band = m_frameView->bandDepth();
    TavSize size = oldFrame.size;
    const auto bandAlongWidth = [](unsigned side) { return side == TLPopoverPositionRight || side == TLPopoverPositionLeft; };
    const auto bandAlongHeight = [](unsigned side) { return side == TLPopoverPositionTop || side == TLPopoverPositionBottom; };
    // The band is removed from the old side's dimension and added to the new one's. With a band of
    // 10, going from right to top turns 110 by 50 into 100 by 60.
    if (bandAlongWidth(popoverPosition())) size.width -= band;
    if (bandAlongHeight(popoverPosition())) size.height -= band;
    m_frameView->setPopoverPosition(position);
    if (bandAlongWidth(position)) size.width += band;
    if (bandAlongHeight(position)) size.height += band;
    const TavRect bounds{TavPoint::zero(), size};
    const TavPoint newAttachment = m_frameView->attachmentPointForRect(bounds);
    const bool wasActive = isVisible() && isActiveWindow();
    // The attachment point keeps its place on the screen.
    const TavPoint origin{oldFrame.origin.x + oldAttachment.x - newAttachment.x, oldFrame.origin.y + oldAttachment.y - newAttachment.y};
    setFrameDisplay({origin, size}, true);
    setContentViewFrame(m_frameView->contentRectForFrameRect(bounds));
    if (wasActive && !isActiveWindow()) activateWindow();
}

// The window's edge on the popover's side stays put and the content moves away from it. On the
// right, going from 5 to 8 turns x 100, width 200 into x 97, width 203: the right edge remains at
// 300.
void TLPopoverWindow::setDistance(double distance)
{
    const double delta = distance - m_frameView->distance();
    if (delta == 0) return;
    TavRect windowFrame = frame();
    // Must be computed before the frame view learns the new distance, as the cases below add the
    // difference themselves.
    TavRect content = m_frameView->contentRectForFrameRect({TavPoint::zero(), windowFrame.size});
    switch (popoverPosition()) {
    case TLPopoverPositionRight:
        windowFrame.origin.x -= delta;
        windowFrame.size.width += delta;
        break;
    case TLPopoverPositionTop:
        windowFrame.origin.y -= delta;
        windowFrame.size.height += delta;
        break;
    case TLPopoverPositionLeft:
        windowFrame.size.width += delta;
        // The left edge is fixed here, so the content's offset within the window has to grow
        // instead of the window's origin moving.
        content.origin.x += delta;
        break;
    case TLPopoverPositionBottom:
        windowFrame.size.height += delta;
        content.origin.y += delta;
        break;
    default: break;
    }
    m_frameView->setDistance(distance);
    setFrameDisplay(windowFrame, true);
    setContentViewFrame(content);
}

void TLPopoverWindow::setPopoverBackgroundColor(std::optional<QColor> color)
{
    m_frameView->setBackgroundColor(std::move(color));
    m_frameView->update();
}

TavRect TLPopoverWindow::frame() const { return flipped::screenRectFromGlobal(geometry()); }

void TLPopoverWindow::setFrameDisplay(const TavRect& frame, bool display)
{
    setGeometry(flipped::globalFromScreenRect(frame));
    // rect() already has the new size here, since the window's geometry was set first.
    m_frameView->setGeometry(rect());
    updateMask();
    if (display) m_frameView->update();
}

TavRect TLPopoverWindow::contentViewFrame() const
{
    if (!m_contentView) return TavRect::zero();
    return flipped::rectInHeight(TavRect::fromQRectF(QRectF(m_contentView->geometry())), height());
}

void TLPopoverWindow::setContentViewFrame(const TavRect& frame)
{
    if (m_contentView) m_contentView->setGeometry(flipped::rectInHeight(frame, height()).toQRectF().toRect());
}

void TLPopoverWindow::updateMask()
{
    // The mask confines the window to the body, so the band beside it is neither drawn nor
    // pressed. A null body removes the mask.
    const TavRect body = m_frameView->contentRectForFrameRect(m_frameView->bounds());
    if (body.isNull()) clearMask();
    else setMask(flipped::rectInHeight(body, height()).toQRectF().toRect());
}
