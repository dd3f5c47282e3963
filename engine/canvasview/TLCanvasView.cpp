/*
 * Turns Qt's input events into TavInputEvent values and passes them to the delegate. Mouse and
 * tablet samples are mapped first and meet in pointerEvent, which picks a route by the mapped
 * type, not by the Qt handler that ran. Presses, drags and releases then go through mouseDown,
 * mouseDragged and mouseUp, whose two tip flags decide what is forwarded, so a press has to come
 * before its drags. Keys skip the mapping and go to the processing manager, with only modifier
 * changes reaching the delegate. Resizes of the window and of the view meet in continueLiveResize.
 */
#include "engine/canvasview/TLCanvasView.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/canvas/TavCanvas.h"
#include "platform/TavClock.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {
// A live resize ends when no resize followed for this long.
constexpr double kLiveResizeQuietSeconds = 0.15;

// Decides which tip flag an event belongs to: whatever is not a tablet point counts as the mouse.
bool isTabletPoint(const TavInputEvent& event) { return event.subtype == TavInputEvent::kTabletPointSubtype; }
bool hasUpperSideButton(const TavInputEvent& event) { return event.buttonMask & TavInputEvent::kUpperSideButton; }
}  // namespace

TLCanvasView::TLCanvasView(QWidget* parent) : QWidget(parent)
{
    // Hovers and the pointer's entering and leaving reach the view without a button down.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    // The view needs keyboard focus, by click or Tab, because modifier changes are read from its
    // own key events.
    setFocusPolicy(Qt::StrongFocus);
}

TLCanvasView::~TLCanvasView() = default;

TavProcessingManager& TLCanvasView::processingManager() const
{
    return m_processingManager ? *m_processingManager : TavProcessingManager::sharedInstance();
}

// Null only clears the pointer, and later resizes then leave the display view out. The geometry is
// set here at once because resizeEvent would do it only at the next resize.
void TLCanvasView::setDisplayView(QWidget* view)
{
    m_displayView = view;
    if (!view) return;
    view->setParent(this);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setGeometry(rect());
}

// The hand stays until something else sets this widget's cursor.
void TLCanvasView::cursorTimerAction() { setCursor(Qt::ClosedHandCursor); }

void TLCanvasView::updateLastInputEvent() const { processingManager().updateLastInputEvent(); }

// ---------------------------------------------------------------------------------------------
// The delegate protocol's pointer entry points

void TLCanvasView::mouseDown(const TavInputEvent& event)
{
    updateLastInputEvent();
    if (isTabletPoint(event)) {
        // Returning before the flag is set also drops the drags that follow, since mouseDragged
        // finds no tip down (unless the mouse button is).
        if (hasUpperSideButton(event)) return;
        m_stylusTipDown = true;
    } else {
        m_mouseTipDown = true;
    }
    if (auto* delegate = touchDelegate()) delegate->mouseDown(event);
}

void TLCanvasView::mouseDragged(const TavInputEvent& event)
{
    // Runs before the filters, so a drag that is dropped below still counts as input.
    updateLastInputEvent();
    if (event.subtype == TavInputEvent::kTabletProximitySubtype) return;
    if (!m_stylusTipDown && !m_mouseTipDown) return;
    if (auto* delegate = touchDelegate()) delegate->mouseDragged(event);
}

void TLCanvasView::mouseUp(const TavInputEvent& event)
{
    updateLastInputEvent();
    if (isTabletPoint(event)) {
        // The release of a pen press that was never forwarded stops here, so the delegate gets no
        // pen release without its press.
        if (hasUpperSideButton(event) || !m_stylusTipDown) return;
        m_stylusTipDown = false;
    } else {
        m_mouseTipDown = false;
    }
    if (auto* delegate = touchDelegate()) delegate->mouseUp(event);
}

void TLCanvasView::pointerEvent(const TavInputEvent& event)
{
    auto* delegate = touchDelegate();
    switch (event.type) {
    case TavInputEvent::kLeftMouseDown:
        mouseDown(event);
        break;
    case TavInputEvent::kLeftMouseDragged:
        mouseDragged(event);
        break;
    case TavInputEvent::kLeftMouseUp:
        mouseUp(event);
        break;
    case TavInputEvent::kRightMouseDown:
        updateLastInputEvent();
        if (delegate) delegate->rightMouseDown(event);
        break;
    case TavInputEvent::kRightMouseUp:
        updateLastInputEvent();
        if (delegate) delegate->rightMouseUp(event);
        break;
    // Unlike presses, drags and releases, a hover does not update the manager's last input event.
    case TavInputEvent::kMouseMoved:
        // A hovering pen or mouse: no drag, only the hover.
        if (delegate) delegate->mouseMoved(event);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Qt events

bool TLCanvasView::event(QEvent* event)
{
    switch (event->type()) {
    // QWidget has no handler of its own for native gestures, so they are picked out here before
    // the base class sees them.
    case QEvent::NativeGesture:
        nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Ignored and returned as false, so that Qt takes the touch as not handled by this widget.
        event->ignore();
        return false;
    default:
        return QWidget::event(event);
    }
}

void TLCanvasView::mousePressEvent(QMouseEvent* event)
{
    pointerEvent(TavInputMapping::shared().eventForMouseEvent(*event));
    event->accept();
}

void TLCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    pointerEvent(TavInputMapping::shared().eventForMouseEvent(*event));
    event->accept();
}

void TLCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    pointerEvent(TavInputMapping::shared().eventForMouseEvent(*event));
    event->accept();
}

void TLCanvasView::tabletEvent(QTabletEvent* event)
{
    // Accepted, so that Qt makes no mouse events of the same sample.
    event->accept();
    pointerEvent(TavInputMapping::shared().eventForTabletEvent(*event));
}

void TLCanvasView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    updateLastInputEvent();
    if (auto* delegate = touchDelegate()) delegate->scrollWheel(TavInputMapping::shared().eventForWheelEvent(*event));
}

void TLCanvasView::nativeGestureEvent(QNativeGestureEvent* event)
{
    event->accept();
    const TavInputEvent mapped = TavInputMapping::shared().eventForNativeGestureEvent(*event);
    auto* delegate = touchDelegate();
    switch (mapped.type) {
    case TavInputEvent::kBeginGesture:
    case TavInputEvent::kEndGesture:
    case TavInputEvent::kMagnify:
        // The beginning and end of a pinch or a rotation are the same for the navigation.
        updateLastInputEvent();
        if (delegate) delegate->magnifyWithEvent(mapped);
        break;
    case TavInputEvent::kRotate:
        updateLastInputEvent();
        if (delegate) delegate->rotateWithEvent(mapped);
        break;
    default:
        break;
    }
}

void TLCanvasView::keyEvent(QKeyEvent* event, bool down)
{
    // Holding a key makes Qt repeat press and release pairs; the manager is told only of the real
    // press and the real release.
    if (!event->isAutoRepeat()) {
        if (down) {
            processingManager().keyDown(event->key());
        } else {
            processingManager().keyUp(event->key());
        }
    }
    const uint64_t flags = TavModifierFlags::flagsForModifiers(event->modifiers());
    // Compared with the flags of the last key event, so typing letters with Shift held calls
    // flagsChanged once, not once per letter.
    if (flags != m_previousFlags) {
        m_previousFlags = flags;
        if (auto* delegate = touchDelegate()) delegate->flagsChanged(flags);
    }
}

void TLCanvasView::keyPressEvent(QKeyEvent* event)
{
    keyEvent(event, true);
    // The base class ignores the key, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void TLCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    keyEvent(event, false);
    QWidget::keyReleaseEvent(event);
}

void TLCanvasView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    TavInputEvent entered;
    // Only the position is filled in; the other fields keep their defaults.
    entered.position = TavPoint::fromQPointF(event->position());
    if (auto* delegate = touchDelegate()) delegate->mouseEntered(entered);
}

void TLCanvasView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (auto* delegate = touchDelegate()) delegate->mouseExited(TavInputEvent());
}

void TLCanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Installed once however often the view is shown.
    if (window() != this) window()->installEventFilter(this);
}

bool TLCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    // The window is compared at each event, so a former window that still has the filter starts no
    // resize after the view has moved to another. The event itself is only watched and goes on to
    // its receiver.
    if (watched == window() && event->type() == QEvent::Resize) continueLiveResize();
    return QWidget::eventFilter(watched, event);
}

void TLCanvasView::continueLiveResize()
{
    if (!m_inLiveResize) {
        // Set before the notification is posted, so observers already see isInLiveResize() as true
        // and a resize they cause does not announce a second start.
        m_inLiveResize = true;
        TavNotificationCenter::defaultCenter()->postNotificationName(TavWindowWillStartLiveResize);
    }
    // Each resize replaces the timer and restarts the wait: with resizes at 0, 0.1 and 0.2 s, the
    // flag drops at about 0.35 s.
    m_liveResizeTimer = TavTimerService::shared().scheduleTimer(kLiveResizeQuietSeconds, false, [this] { m_inLiveResize = false; });
}

void TLCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_displayView) m_displayView->setGeometry(rect());
    // Comes before the canvas update, so the start of a live resize is announced before the canvas
    // takes its new frame.
    continueLiveResize();
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->updateCanvasFrame();
}
