#pragma once
// The canvas input of one document canvas: turns the canvas view's pointer, pen, scroll, pinch
// and modifier events into tool events (press, drags, release, hover, long press, right press,
// modifier changes) or into changes of the view, which its navigation (TLCanvasNavigation)
// computes. It supplies the temporary tools (space: the pan tool; space with Alt: the zoom tool;
// Alt or a long press: the eyedropper), runs the Meta-Alt drag that changes the brush size,
// opacity or flow, and keeps the pointer cursor in step with the tool.
//
// A press reaches at once only tools that ask for it (receiveBeginEventWithoutMoving); for all
// others it is held back and delivered, with the press event and time, at the first drag, or at
// the release for a click. The release goes to the tool that got the press. A release without a
// press is ignored: it would otherwise paint a dot.
//
// Desktop bindings: Meta + Alt and Alt drags are taken by several Linux window managers (window
// moving, workspace switching); the bindings follow the modifier table of the platform layer.
// Main thread only.

#include "engine/canvasview/TLCanvasNavigation.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvasToolDriver.h"
#include "engine/canvas/TavCanvasTouchControllerInterface.h"
#include "platform/TavGeometry.h"

#include <QCursor>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class TavEvent;
class TavObserver;
class TavPresetTool;
class TavProcessingManager;
class TavProperty;
class TavTimer;

// The application controller: told when the pointer enters and leaves the canvas.
class CanvasTouchControllerDelegate {
public:
    virtual ~CanvasTouchControllerDelegate() = default;
    virtual void mouseDidEnterCanvas() = 0;
    virtual void mouseDidExitCanvas() = 0;
};

class TLCanvasTouchController : public TavCanvasTouchControllerInterface,
                                public CanvasTouchDelegate,
                                public std::enable_shared_from_this<TLCanvasTouchController> {
public:
    // Meta-Alt drag modes.
    enum ControlOptionMode : int { kNoDrag = 0, kArmed = 1, kBrushSize = 2, kOpacity = 3, kFlow = 4 };
    using Tool = std::shared_ptr<TavPresetTool>;

    // Subscribes the frame changes of the active document's canvas and the live resizes of any
    // window.
    static std::shared_ptr<TLCanvasTouchController> create();
    ~TLCanvasTouchController() override;

    TLCanvasNavigation& navigation() { return m_navigation; }
    const TLCanvasNavigation& navigation() const { return m_navigation; }

    // --- Canvas view events ---------------------------------------------------------------------
    void mouseDown(const TavInputEvent& event) override;
    void mouseDragged(const TavInputEvent& event) override;
    void mouseUp(const TavInputEvent& event) override;
    void rightMouseDown(const TavInputEvent& event) override;
    void rightMouseUp(const TavInputEvent&) override {}
    void scrollWheel(const TavInputEvent& event) override;
    void magnifyWithEvent(const TavInputEvent& event) override;
    void rotateWithEvent(const TavInputEvent& event) override;
    void mouseEntered(const TavInputEvent& event) override;
    void mouseExited(const TavInputEvent& event) override;
    void mouseMoved(const TavInputEvent& event) override;
    void flagsChanged(uint64_t flags) override;

    // --- From the application -------------------------------------------------------------------
    void updateCursor();
    // YES: answered (TavCanvasTouchControllerInterface).
    bool redrawCursor() override;
    bool scrollersActive() const { return m_scrollersActive; }
    void setScrollersActive(bool active) { m_scrollersActive = active; }
    bool mouseOnCanvas() const { return m_mouseOnCanvas; }
    void setMouseOnCanvas(bool on) { m_mouseOnCanvas = on; }
    void setDelegate(const std::weak_ptr<CanvasTouchControllerDelegate>& delegate) { m_delegate = delegate; }
    TLCanvasView* canvasView() const { return m_canvasView; }
    void setCanvasView(TLCanvasView* view);
    // Where the ruler pointer markers are told of drags (the canvas controller).
    void setMousePointersHandler(std::function<void(const TavInputEvent&)> handler) { m_updateMousePointers = std::move(handler); }
    // The manager asked about keys, processing and canvas moves; the shared one unless set.
    void setProcessingManager(std::shared_ptr<TavProcessingManager> manager) { m_processingManager = std::move(manager); }

    // --- Queries --------------------------------------------------------------------------------
    // The current tool: the eyedropper during a long press or Alt, the pan tool for a space
    // gesture, the zoom tool for a space-Alt gesture, else the active tool.
    Tool tool() const;
    Tool eyedropperTool() const;
    static bool isOptionKeyDown();
    static bool isControlKeyDown();
    // The active image lets gestures reach the tool: no processing pass runs.
    bool canSendTouchToActiveTool() const;
    bool mouseOverCanvasView(const std::shared_ptr<TavEvent>& event) const;

    // --- State ----------------------------------------------------------------------------------
    bool moved() const { return m_moved; }
    bool toolMouseDownSent() const { return m_toolMouseDownSent; }
    bool isMouseDown() const { return m_mouseDown; }
    const Tool& eventTool() const { return m_eventTool; }
    bool longPressEyedropper() const { return m_longPressEyedropper; }
    bool optionEyedropper() const { return m_optionEyedropper; }
    bool spacePanning() const { return m_spacePanning; }
    bool optionSpaceZooming() const { return m_optionSpaceZooming; }
    int controlOptionBrushSizeOpacity() const { return m_controlOptionBrushSizeOpacity; }
    float longPressDistance() const { return m_longPressDistance; }
    bool hasPendingLongPress() const { return m_longPressTimer != nullptr; }
    float minDragArea() const { return m_minDragArea; }
    float maxDragArea() const { return m_maxDragArea; }

    // --- Navigation commands (TavCanvasTouchControllerInterface) --------------------------------
    void scaleTo(float zoom) override { m_navigation.scaleTo(zoom); }
    bool scaleToFit() override { m_navigation.scaleToFit(); return true; }
    bool scaleToFill() override { m_navigation.scaleToFill(); return true; }
    bool zoomIn() override { m_navigation.zoomIn(); return true; }
    bool zoomOut() override { m_navigation.zoomOut(); return true; }
    bool rotateRight() override { m_navigation.rotateRight(); return true; }
    bool rotateLeft() override { m_navigation.rotateLeft(); return true; }
    bool resetRotation() override { m_navigation.resetRotation(); return true; }
    bool switchToOrFromZoom100() override { m_navigation.switchToOrFromZoom100(); return true; }
    bool switchToOrFromZoomFit() override { m_navigation.switchToOrFromZoomFit(); return true; }
    bool mirror() override { m_navigation.mirror(); return true; }
    bool magnifyWithTavEvent(const std::shared_ptr<TavEvent>& event) override { m_navigation.magnifyWithTavEvent(event); return true; }
    bool offsetWithTavEvent(const std::shared_ptr<TavEvent>& event) override { m_navigation.offsetWithTavEvent(event); return true; }
    // The rotate tool's drag: the view follows the pointer around its centre.
    bool rotateWithTavEvent(const std::shared_ptr<TavEvent>& event) override { m_navigation.rotateWithPointerEvent(event); return true; }
    bool allowSmallZoom(bool allow) override { m_navigation.setAllowSmallZoom(allow); return true; }

private:
    TLCanvasTouchController();
    TavProcessingManager& processingManager() const;
    static TavCanvasToolDriver* driver() { return TavCanvasToolDriver::shared(); }
    std::shared_ptr<TavEvent> sampleForEvent(const TavInputEvent& event) const;
    void cancelLongPress();
    void deliverPress(const TavInputEvent& event);

    // Long press, Alt eyedropper and Meta-Alt drag.
    void mouseLongPressAction();
    void scheduleLongPress(double interval);
    void keyOptionFlagChanged();
    void keyControlFlagChanged();
    void optionControlGesture();
    void startOptionEyedropper();
    void endOptionEyedropper();
    void startControlOptionBrushSize();
    void endControlOptionBrushSize() { m_controlOptionBrushSizeOpacity = kNoDrag; }
    bool adjustOpacity() const;
    std::shared_ptr<TavProperty> stampSizeProperty() const;
    // The property an opacity or flow drag changes, by mode.
    std::shared_ptr<TavProperty> fingerPropertyForMode(int mode) const;
    void saveBeginStampSize();
    void saveBeginToolFlowOpacity();
    void changePropertyWithDrag(const TavInputEvent& event);

    // Cursor.
    void updateCursorWithEvent(const std::optional<TavInputEvent>& event);
    void setToolIcon();
    void setStandardIcon();
    void scheduleForcedCursorUpdates();
    void transformDidUpdate();
    void updateCursorTimerAction();

    TLCanvasNavigation m_navigation;
    std::shared_ptr<TavProcessingManager> m_processingManager;
    std::function<void(const TavInputEvent&)> m_updateMousePointers;
    std::shared_ptr<TavObserver> m_canvasFrameObserver;
    std::shared_ptr<TavObserver> m_windowLiveResizeObserver;

    bool m_moved = false;
    bool m_toolMouseDownSent = false;
    bool m_mouseDown = false;
    Tool m_eventTool;
    std::optional<TavInputEvent> m_mouseMoveEvent;
    std::optional<QCursor> m_currentCursor;
    int m_forceCursorUpdateWhenMouseMove = 0;
    std::unique_ptr<TavTimer> m_longPressTimer;
    // When the long press is due; a timer that fires well after it found the thread busy.
    double m_longPressDue = 0;
    double m_mouseDownTime = 0;
    std::optional<TavInputEvent> m_mouseDownEvent;
    bool m_longPressEyedropper = false;
    float m_longPressDistance = 0;
    bool m_optionEyedropper = false;
    int m_controlOptionBrushSizeOpacity = kNoDrag;
    TavPoint m_previousLocationInWindow;
    TavPoint m_initialLocationInWindow;
    bool m_spacePanning = false;
    bool m_optionSpaceZooming = false;
    std::unique_ptr<TavTimer> m_cursorUpdateTimer;
    std::unique_ptr<TavTimer> m_forceCursorTimerEarly;
    std::unique_ptr<TavTimer> m_forceCursorTimerLate;
    uint64_t m_previousKeyboardFlags = 0;
    TavPoint m_beginLocation;
    float m_beginValue = 0;
    float m_minDragArea = 0;
    float m_maxDragArea = 0;
    bool m_scrollersActive = false;
    bool m_mouseOnCanvas = false;
    std::weak_ptr<CanvasTouchControllerDelegate> m_delegate;
    QPointer<TLCanvasView> m_canvasView;
};
