#pragma once
// Keeps the interactive parts of the application from stepping on each other: records which
// gesture is in progress (tool stroke, control drag, canvas move), whether the canvas is being
// drawn and whether the display is being refreshed, and answers whether a gesture, a display
// or a tool change may start. It owns the graph processor and refreshes the active image's
// display node, at once or one tile per event-loop turn; a refresh asked for while one runs
// cancels it and is served by exactly one new pass once the cancelled one has reported back, and
// the handler given with the newest request runs when that pass has refreshed every tile.
// It also keeps the time of the last input event and the keys held down. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TavGraphProcessor;
class TavProcessingImage;

class TavProcessingManager : public std::enable_shared_from_this<TavProcessingManager> {
public:
    // Runs at the end of every tool gesture; the preset libraries install it to record the
    // current colour and brush as recent ones.
    using ToolGestureEndedHook = std::function<void()>;

    // The one process-wide manager, made on first use.
    static TavProcessingManager& sharedInstance();
    // A manager with a new graph processor, no gesture and no keys held.
    static std::shared_ptr<TavProcessingManager> create();
    virtual ~TavProcessingManager();
    TavProcessingManager(const TavProcessingManager&) = delete;
    TavProcessingManager& operator=(const TavProcessingManager&) = delete;

    // --- Gesture and state flags -------------------------------------------------------------
    void toolGestureStarted() { m_toolGesture = true; }
    // Also runs the tool-gesture-ended hook, every time.
    void toolGestureEnded();
    void controlGestureStartedOrContinued() { m_controlGesture = true; }
    void controlGestureEnded() { m_controlGesture = false; }
    void displayingStarted() { m_displaying = true; }
    void displayingEnded() { m_displaying = false; }
    void canvasMovingStarted() { m_canvasMoving = true; }
    void canvasMovingEnded() { m_canvasMoving = false; }
    void animationStarted() { m_animation = true; }
    void animationEnded() { m_animation = false; }
    void stopRefreshing() { m_refreshingBlocked = true; }
    void startRefreshing() { m_refreshingBlocked = false; }
    void disable() { m_disabled = true; }
    void enable() { m_disabled = false; }
    // Ends whichever of the tool gesture, control gesture, canvas move and animation is running.
    void resetAllGestures();
    void setToolGestureEndedHook(ToolGestureEndedHook hook) { m_toolGestureEndedHook = std::move(hook); }

    // --- Questions -----------------------------------------------------------------------------
    bool hasToolGestureStarted() const { return m_toolGesture; }
    bool hasControlGestureStarted() const { return m_controlGesture; }
    bool isDisplaying() const { return m_displaying; }
    bool isCanvasMoving() const { return m_canvasMoving; }
    // Virtual so that a stand-in can report a pass that never ends.
    virtual bool isProcessing() const { return m_processing; }
    bool isAnimation() const { return m_animation; }
    bool isEnabled() const { return !m_disabled; }
    bool isRefreshingStopped() const { return m_refreshingBlocked; }
    bool canStartNewGesture() const;
    bool canDisplay() const;
    bool canChangeTool() const;
    // Also false while the active image is in an interactive edit (adjusting, transforming,
    // filtering, liquifying, editing a feature, typing).
    bool canChangeToolUsingKeyShortcut() const;
    // NO while the application is not the active one: long GPU work then runs without yielding.
    bool canProcessOpenGL() const { return m_applicationActive; }
    void setApplicationActive(bool active) { m_applicationActive = active; }
    // Strictly more than the interval has passed since the last recorded input event.
    bool hasTimeIntervalPassedSinceLastInputEvent(double seconds) const;
    bool isKeyDown(int keyCode) const;
    // The modifiers of the current input, from the window system.
    bool isShiftKeyDown() const;
    bool isControlKeyDown() const;
    bool isOptionKeyDown() const;
    bool isCommandKeyDown() const;

    // --- Input bookkeeping ---------------------------------------------------------------------
    void updateLastInputEvent();
    // Key codes are Qt key values, which need more than 16 bits. A key held again moves to the
    // end of the list.
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void keyFlagsChanged(uint64_t flags) { m_modifierFlags = flags; }
    uint64_t modifierFlags() const { return m_modifierFlags; }
    const std::vector<int>& keysDown() const { return m_keysDown; }

    // --- Refresh -------------------------------------------------------------------------------
    // The dirty visible tiles of the display node at the image's level, now; nothing when a
    // refresh is running already.
    void syncProcessDirtyVisible();
    // Every dirty tile of the display node at the level, now.
    void syncProcessDirtyInLevel(int level);
    // The dirty visible tiles one per event-loop turn; the handler, replacing one given before,
    // runs once a pass ends with every tile refreshed (never after a cancelled pass that no new
    // pass serves).
    using PassFinishedHandler = std::function<void()>;
    void asyncProcessDirtyVisible(PassFinishedHandler whenFinished = {});
    // Refreshes level 4 now, or after the running asynchronous refresh finishes uncancelled.
    void processHighestMipmap();
    void doProcessHighestMipmap();
    void cancelProcessing();
    const std::shared_ptr<TavGraphProcessor>& graphProcessor() const { return m_graphProcessor; }
    void setGraphProcessor(std::shared_ptr<TavGraphProcessor> processor) { m_graphProcessor = std::move(processor); }

protected:
    TavProcessingManager() = default;
    // The application clock (TavClock) in seconds; the clock of the last input event.
    virtual double systemUptime() const;

private:
    void init2();
    // The active image when it can be refreshed (it has a display node), else null.
    static std::shared_ptr<TavProcessingImage> activeProcessingImage();
    void startAsyncPass();
    void asyncPassEndedCancelled(bool cancelled);
    void queueAsyncProcessDirtyVisible();

    bool m_toolGesture = false;
    bool m_controlGesture = false;
    bool m_displaying = false;
    bool m_canvasMoving = false;
    bool m_processing = false;
    bool m_applicationActive = true;
    bool m_animation = false;
    bool m_processAfterCancel = false;
    bool m_processHighestMipmap = false;
    bool m_refreshingBlocked = false;
    bool m_disabled = false;
    double m_lastInputEventTime = 0;
    std::vector<int> m_keysDown;
    uint64_t m_modifierFlags = 0;
    std::shared_ptr<TavGraphProcessor> m_graphProcessor;
    ToolGestureEndedHook m_toolGestureEndedHook;
    PassFinishedHandler m_passFinishedHandler;
};

// Stops the shared manager's display refresh for its lifetime: a commit re-renders layers with
// no refresh in between, and the refresh starts again however the commit ends.
class TavRefreshPause {
public:
    TavRefreshPause() { TavProcessingManager::sharedInstance().stopRefreshing(); }
    ~TavRefreshPause() { TavProcessingManager::sharedInstance().startRefreshing(); }
    TavRefreshPause(const TavRefreshPause&) = delete;
    TavRefreshPause& operator=(const TavRefreshPause&) = delete;
};
