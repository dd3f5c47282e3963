#pragma once
// The widget of the canvas dock that receives every pointer, pen, scroll, pinch and key event
// over the picture and hands it to its touch delegate, the canvas touch controller. It tells the
// processing manager that input happened, drops presses of the pen's upper side button and the
// moves of a pen that only hovers, keeps the pen's and the mouse's button state apart, reports
// the pointer entering and leaving, and tells the active canvas model when its frame changes.
// The display view is its child, filling it and transparent for the mouse.
//
// Pen events are accepted so that Qt synthesises no mouse events from them (each pen sample
// would otherwise arrive twice). Touch events are ignored. X11 tells no live resize of a window,
// so the view debounces its own: the first resize of its window (seen before the window's layout
// resizes the view) or of the view itself starts it, announced on the default centre as
// TavWindowWillStartLiveResize without object; 150 ms without another resize end it.
//
// The pointer's entering and leaving come from Qt's enter and leave events over the whole
// widget, which follow its geometry by themselves: there is no tracking area to keep in step.

#include "platform/TavInputEvent.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QNativeGestureEvent;
class TavProcessingManager;
class TavTimer;

// Receiver of the canvas view's events.
class CanvasTouchDelegate {
public:
    virtual ~CanvasTouchDelegate() = default;
    virtual void mouseDown(const TavInputEvent& event) = 0;
    virtual void mouseDragged(const TavInputEvent& event) = 0;
    virtual void mouseUp(const TavInputEvent& event) = 0;
    virtual void rightMouseDown(const TavInputEvent& event) = 0;
    virtual void rightMouseUp(const TavInputEvent& event) = 0;
    virtual void scrollWheel(const TavInputEvent& event) = 0;
    virtual void magnifyWithEvent(const TavInputEvent& event) = 0;
    virtual void rotateWithEvent(const TavInputEvent& event) = 0;
    virtual void mouseEntered(const TavInputEvent& event) = 0;
    virtual void mouseExited(const TavInputEvent& event) = 0;
    // A hover of the mouse or pen (no button down).
    virtual void mouseMoved(const TavInputEvent& event) = 0;
    // The modifier flags changed (from key events of the view).
    virtual void flagsChanged(uint64_t flags) = 0;
};

class TLCanvasView : public QWidget {
public:
    static inline const QString TavWindowWillStartLiveResize = QStringLiteral("TavWindowWillStartLiveResize");

    explicit TLCanvasView(QWidget* parent = nullptr);
    ~TLCanvasView() override;

    // The view accepts no direct touches.
    static constexpr int allowedTouchTypes() { return 0; }

    CanvasTouchDelegate* touchDelegate() const { return m_touchDelegate.lock().get(); }
    void setTouchDelegate(const std::weak_ptr<CanvasTouchDelegate>& delegate) { m_touchDelegate = delegate; }
    // The manager told about every input event; the shared one unless set.
    void setProcessingManager(std::shared_ptr<TavProcessingManager> manager) { m_processingManager = std::move(manager); }

    bool stylusTipDown() const { return m_stylusTipDown; }
    bool mouseTipDown() const { return m_mouseTipDown; }
    bool isInLiveResize() const { return m_inLiveResize; }

    // The display view becomes a child filling this view, transparent for the mouse, so that
    // every pointer event reaches this view.
    QWidget* displayView() const { return m_displayView; }
    void setDisplayView(QWidget* view);

    // Shows the closed hand over the canvas (a pan under way).
    void cursorTimerAction();

    // The entry points of the delegate protocol, after the view's own filtering.
    void mouseDown(const TavInputEvent& event);
    void mouseDragged(const TavInputEvent& event);
    void mouseUp(const TavInputEvent& event);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TavProcessingManager& processingManager() const;
    void updateLastInputEvent() const;
    void keyEvent(QKeyEvent* event, bool down);
    void pointerEvent(const TavInputEvent& event);
    void nativeGestureEvent(QNativeGestureEvent* event);
    void continueLiveResize();

    bool m_stylusTipDown = false;
    bool m_mouseTipDown = false;
    bool m_inLiveResize = false;
    uint64_t m_previousFlags = 0;
    std::weak_ptr<CanvasTouchDelegate> m_touchDelegate;
    std::shared_ptr<TavProcessingManager> m_processingManager;
    std::unique_ptr<TavTimer> m_liveResizeTimer;
    QPointer<QWidget> m_displayView;
};
