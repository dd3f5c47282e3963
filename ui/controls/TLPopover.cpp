/*
 * Shows and hides the popover's window and keeps track of a recent close by focus loss. Displaying
 * places the window, links it to its parent and starts the detector, whose callback is
 * closeWindow. That sets a flag and starts a repeating timer whose ticks clear it; closePopover
 * alone leaves the flag untouched.
 */
#include "ui/controls/TLPopover.h"

#include "platform/TavClock.h"
#include "ui/controls/TLFlippedGeometry.h"

#include <QWindow>

// The constructor is private, so std::make_shared could not call it.
std::shared_ptr<TLPopover> TLPopover::createWithContentView(QWidget* view) { return std::shared_ptr<TLPopover>(new TLPopover(view)); }

TLPopover::TLPopover(QWidget* view)
    : m_popoverWindow(std::make_unique<TLPopoverWindow>(TavRect(0, 0, view ? view->width() : 0, view ? view->height() : 0))),
      m_focusLoss(m_popoverWindow.get(), [this] { closeWindow(); })
{
    m_popoverWindow->setContentView(view);
}

TLPopover::~TLPopover() = default;

void TLPopover::displayPopoverInWindowAtPoint(QWidget* parent, QPoint point)
{
    if (isVisible()) return;
    const TavPoint screenPoint = flipped::screenPointFromGlobal(parent ? parent->mapToGlobal(point) : point);
    const TavPoint attachment = m_popoverWindow->popoverWindowFrame()->attachmentPoint();
    m_popoverWindow->setFrameDisplay({{screenPoint.x - attachment.x, screenPoint.y - attachment.y}, m_popoverWindow->frame().size}, false);
    // A child window of the parent's: kept above it by the window system.
    m_popoverWindow->winId();
    // windowHandle() is null until the native window exists, hence the winId() call before this.
    m_popoverWindow->windowHandle()->setTransientParent(parent ? parent->window()->windowHandle() : nullptr);
    m_popoverWindow->show();
    m_popoverWindow->raise();
    m_popoverWindow->activateWindow();
    m_focusLoss.watch();
}

void TLPopover::closePopover()
{
    if (!isVisible()) return;
    m_popoverWindow->hide();
    m_popoverWindow->windowHandle()->setTransientParent(nullptr);
    if (m_didCloseHandler) m_didCloseHandler();
}

void TLPopover::closeWindow()
{
    // Set before closing, so that the close handler already sees it.
    m_popoverWasClosed = true;
    closePopover();
    // Also zeroes the counter, which the last tick of an earlier run leaves at 0.1.
    stopCloseWindowTimer();
    m_closeWindowTimer = TavTimerService::shared().scheduleTimer(kCloseWindowTimerInterval, true, [this] { updateCloseWindow(); });
}

void TLPopover::updateCloseWindow()
{
    // The first three ticks find 0, 0.1 and 0.2 and only count on; the fourth finds 0.3 and clears
    // the flag.
    if (m_closeWindowTimerCounter >= kCloseWindowTimerLimit) {
        stopCloseWindowTimer();
        m_popoverWasClosed = false;
    }
    m_closeWindowTimerCounter += kCloseWindowTimerStep;
}

void TLPopover::stopCloseWindowTimer()
{
    if (m_closeWindowTimer) {
        m_closeWindowTimer->invalidate();
        // The timer may be the one calling: it goes on the next turn of the event loop.
        QMetaObject::invokeMethod(this, [timer = std::shared_ptr<TavTimer>(std::move(m_closeWindowTimer))] {}, Qt::QueuedConnection);
    }
    m_closeWindowTimerCounter = 0;
}
