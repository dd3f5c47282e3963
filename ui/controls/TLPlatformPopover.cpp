/*
 * Sizes a frameless window to its content, places it against one side of an anchor rectangle and
 * reports its closing to a delegate. Showing goes through popoverWillOpen, which lays in the
 * background view once; from then on resizeEvent keeps that view and the window mask matched to
 * the size. Losing focus leads to performClose only for transient behaviour.
 */
#include "ui/controls/TLPlatformPopover.h"

#include <QPainter>
#include <QPainterPath>

TLPlatformPopover::TLPlatformPopover(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_focusLoss.watch();
}

void TLPlatformPopover::setContentView(QWidget* view)
{
    if (m_contentView == view) return;
    // The popover owns its content, so the earlier view is destroyed here and callers must not
    // keep using it.
    delete m_contentView;
    m_contentView = view;
    if (!view) return;
    view->setParent(this);
    view->move(0, 0);
    resize(view->size());
}

void TLPlatformPopover::showRelativeToRectOfViewPreferredEdge(const QRect& rect, QWidget* view, Edge edge)
{
    if (!view) return;
    if (m_contentView) resize(m_contentView->size());
    // For an anchor 40 by 20 at (100, 200) and a popover 200 by 100, centredY is 200 + (20 - 100)
    // / 2 = 160, so the right edge gives (140, 160). On the top edge centredX is 20 and the origin
    // (20, 100).
    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    // Centred on the rectangle along the edge.
    const int centredX = anchor.left() + (anchor.width() - width()) / 2;
    const int centredY = anchor.top() + (anchor.height() - height()) / 2;
    QPoint origin;
    switch (edge) {
    case Edge::Left: origin = {anchor.left() - width(), centredY}; break;
    // Uses left plus width because QRect::right() is one less, which would overlap the anchor by a
    // pixel.
    case Edge::Right: origin = {anchor.left() + anchor.width(), centredY}; break;
    case Edge::Top: origin = {centredX, anchor.top() - height()}; break;
    case Edge::Bottom: origin = {centredX, anchor.top() + anchor.height()}; break;
    }
    // Has to follow the resize above, as the background's geometry is taken from the current size.
    popoverWillOpen();
    move(origin);
    show();
    raise();
    m_shown = true;
}

void TLPlatformPopover::performClose()
{
    if (!m_shown) return;
    // Cleared before hiding so that a nested close during hide() returns early and the delegate is
    // told once.
    m_shown = false;
    hide();
    if (m_delegate) m_delegate->popoverDidClose(this);
}

QWidget* TLPlatformPopover::backgroundView()
{
    if (!m_backgroundView) {
        m_backgroundView = new QWidget;
        // Held by the popover until the first showing lays it into the popover.
        m_backgroundView->setParent(this);
        m_backgroundView->hide();
    }
    return m_backgroundView;
}

void TLPlatformPopover::popoverWillOpen()
{
    // Does nothing without a background view; one first requested after a showing is laid in at
    // the next.
    if (!m_backgroundView || m_backgroundLaidOut) return;
    m_backgroundLaidOut = true;
    m_backgroundView->setGeometry(rect().adjusted(kBackgroundInset, kBackgroundInset, -kBackgroundInset, -kBackgroundInset));
    if (m_contentView) m_backgroundView->stackUnder(m_contentView);
    else m_backgroundView->lower();
    m_backgroundView->show();
}

void TLPlatformPopover::setBackgroundColor(const QColor& color)
{
    QWidget* background = backgroundView();
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, color);
    background->setPalette(palette);
    background->setAutoFillBackground(true);
}

std::optional<QColor> TLPlatformPopover::backgroundColor() const
{
    // Auto-fill is switched on only along with a colour, so a background that was requested but
    // never coloured reports none.
    if (!m_backgroundView || !m_backgroundView->autoFillBackground()) return std::nullopt;
    return m_backgroundView->palette().color(QPalette::Window);
}

void TLPlatformPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(body, palette().color(QPalette::Window));
}

void TLPlatformPopover::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask cuts the window to the same rounded shape that paintEvent fills, so the two must
    // share the corner radius.
    setMask(QRegion(body.toFillPolygon().toPolygon()));
    // Before the first showing the background is left alone, since popoverWillOpen will set its
    // geometry.
    if (m_backgroundView && m_backgroundLaidOut) {
        m_backgroundView->setGeometry(rect().adjusted(kBackgroundInset, kBackgroundInset, -kBackgroundInset, -kBackgroundInset));
    }
}
