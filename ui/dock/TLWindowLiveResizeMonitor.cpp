/*
 * Turns a window's stream of resize events into one start and one end notification, using a flag
 * and a timer that each resize sets afresh.
 */
#include "ui/dock/TLWindowLiveResizeMonitor.h"

#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"

#include <QEvent>

TLWindowLiveResizeMonitor::TLWindowLiveResizeMonitor(QObject* window) : QObject(window) { window->installEventFilter(this); }

// Defined here because the unique_ptr member needs the complete TavTimer type, which the header
// only declares.
TLWindowLiveResizeMonitor::~TLWindowLiveResizeMonitor() = default;

bool TLWindowLiveResizeMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) windowDidResize();
    return QObject::eventFilter(watched, event);
}

void TLWindowLiveResizeMonitor::windowDidResize()
{
    const auto center = TavNotificationCenter::defaultCenter();
    if (!m_inLiveResize) {
        // Set before posting, so listeners that ask already see a live resize.
        m_inLiveResize = true;
        center->postNotificationName(TLWindowWillStartLiveResizeNotification);
    }
    m_endTimer = TavTimerService::shared().scheduleTimer(kQuietSeconds, false, [this] {
        m_inLiveResize = false;
        TavNotificationCenter::defaultCenter()->postNotificationName(TLWindowDidEndLiveResizeNotification);
    });
}
