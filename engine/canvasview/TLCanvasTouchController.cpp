/*
 * Turns pointer, gesture, wheel and modifier input on the canvas into calls on the current tool's
 * driver and into view changes made by m_navigation. tool() picks the tool anew on each call from
 * the long-press, Alt and Space states, while m_eventTool keeps the one that got the press, so
 * that the release reaches the same tool. A press is often held back until the first drag, the
 * long press or the release shows what it means, with m_toolMouseDownSent guarding against a
 * second one. Alt with Meta replaces the stroke by a drag that changes the brush's size, opacity
 * or flow. The cursor follows the current tool, the pointer's place and, through a timer, the
 * zoom.
 */
#include "engine/canvasview/TLCanvasTouchController.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"

#include <QApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// A tool whose long press is not the eyedropper waits at least this long.
constexpr float kOtherLongPressSeconds = 0.4f;
// An eyedropper delay setting at or below this turns that long press off; other long-press tools
// still get their minimum wait.
constexpr float kNoLongPressDelay = 0.01f;
// A pen may wobble this far in total (window points) and still make a long press.
constexpr float kLongPressWobble = 3.5f;
// A long-press timer this late fired after the main thread was busy (a large dab, a slow frame),
// while the pointer's moves may still wait in the queue: it waits the grace, in which they arrive
// and cancel it, before it counts as a press held still.
constexpr double kLongPressLateness = 0.05;
constexpr double kLongPressGrace = 0.05;
// Points of drag that span a property from zero to its maximum: with 200, a 50-point drag changes
// it by a quarter of the maximum.
constexpr float kBrushSizeDragRange = 200;
constexpr float kCurvedBrushSizeDragRange = 500;
// Alt + scroll zooms by the line deltas of the wheel, 5 points each.
constexpr double kScrollLinePoints = 5;
// A notch of a mouse wheel pans as far as the desktop scrolls a view for it: its scroll lines
// (QStyleHints::wheelScrollLines, 3 unless the user set another number) of 20 points each.
constexpr double kWheelPanLinePoints = 20;
// Alt + scroll zooms by 1 + 0.006 per point: 0.3 of the gesture's 50-point factor travel.
constexpr double kScrollZoomTravel = 0.3;
constexpr double kPinchTravel = 50;
// Points of made-up travel per radian: a turn of 10 degrees is 0.1745 radians, so about 63 points.
constexpr double kRotationTravel = 360;
constexpr double kCursorUpdateInterval = 0.01;
constexpr double kForcedCursorUpdateEarly = 0.2;
constexpr double kForcedCursorUpdateLate = 0.6;
constexpr int kForcedCursorUpdates = 5;
constexpr int kCursorShapeStandardWhileOption = 5;

// A tool's own flow and strength, which come before the brush's flow.
const QString kFlowKey = QStringLiteral("flow");
const QString kStrengthKey = QStringLiteral("strength");

// A missing table and an empty key both give null, so callers can chain lookups without checking
// each one first.
std::shared_ptr<TavProperty> propertyOf(const std::shared_ptr<TavProperties>& properties, const QString& key)
{
    return properties && !key.isEmpty() ? properties->propertyForKey(key) : nullptr;
}

std::shared_ptr<TavProperties> ownPropertiesOf(const TLCanvasTouchController::Tool& tool) { return tool ? tool->properties() : nullptr; }

// Written through the owning table, so that controls follow and the undo steps merge.
void setPropertyValue(const std::shared_ptr<TavProperty>& property, float value)
{
    const auto table = property->properties();
    if (table) {
        table->setFloatForKey(value, property->propertiesKey());
    } else {
        property->setValue(value);
    }
}
}  // namespace

// The observers need a shared pointer to the controller as their target, which does not exist yet
// inside the constructor, so they are registered here. Their handlers hold a bare pointer to
// m_navigation, which lives only as long as the controller.
std::shared_ptr<TLCanvasTouchController> TLCanvasTouchController::create()
{
    std::shared_ptr<TLCanvasTouchController> controller(new TLCanvasTouchController());
    TLCanvasNavigation* navigation = &controller->m_navigation;
    controller->m_canvasFrameObserver = TavObserver::observeNotificationForActiveDocTargetSelector(
        TavCanvas::TavCanvasFrameDidChange, TavObjectRef(controller), [navigation](const TavNotification&) { navigation->canvasFrameDidChange(); });
    controller->m_windowLiveResizeObserver = TavObserver::observeNotificationTargetSelector(
        TLCanvasView::TavWindowWillStartLiveResize, TavObjectRef(controller),
        [navigation](const TavNotification&) { navigation->windowWillStartLiveResize(); });
    return controller;
}

TLCanvasTouchController::TLCanvasTouchController()
{
    m_navigation.setTransformUpdatedHandler([this] { transformDidUpdate(); });
}

TLCanvasTouchController::~TLCanvasTouchController() = default;

void TLCanvasTouchController::setCanvasView(TLCanvasView* view)
{
    m_canvasView = view;
    m_navigation.setCanvasView(view);
}

TavProcessingManager& TLCanvasTouchController::processingManager() const
{
    return m_processingManager ? *m_processingManager : TavProcessingManager::sharedInstance();
}

// ---------------------------------------------------------------------------------------------
// Queries

TLCanvasTouchController::Tool TLCanvasTouchController::eyedropperTool() const
{
    return TavPresetManager::sharedInstance().toolsContainer()->eyedropperTool();
}

// The order is the priority: either eyedropper state beats Space panning, which beats Alt+Space
// zooming, and the active tool comes last. The answer can change in the middle of a press, when
// the long press fires for instance, so a caller that needs the tool of the press must use
// m_eventTool.
TLCanvasTouchController::Tool TLCanvasTouchController::tool() const
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    if (m_longPressEyedropper || m_optionEyedropper) return tools->eyedropperTool();
    if (m_spacePanning) return tools->panTool();
    if (m_optionSpaceZooming) return tools->zoomTool();
    return tools->activeTool();
}

// Reads the modifier state at the time of the call, not the flags an event carried.
bool TLCanvasTouchController::isOptionKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kOption; }
bool TLCanvasTouchController::isControlKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kControl; }

// Presses, drags and moves are withheld from the tool while processing runs; the view gestures
// below do not ask this.
bool TLCanvasTouchController::canSendTouchToActiveTool() const { return !processingManager().isProcessing(); }

// The far edges are outside: on a canvas 800 wide, x = 0 counts as over it and x = 800 does not.
// Without an active canvas or a sample the answer is false.
bool TLCanvasTouchController::mouseOverCanvasView(const std::shared_ptr<TavEvent>& event) const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!canvas || !event) return false;
    const TavSize size = canvas->canvasSize();
    const TavPoint& p = event->screenLocation();
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

std::shared_ptr<TavEvent> TLCanvasTouchController::sampleForEvent(const TavInputEvent& event) const
{
    return TavEvent::eventForMouseEventInView(event, m_canvasView);
}

// ---------------------------------------------------------------------------------------------
// Press, drag, release

namespace {
// The event's position in window points, y up, as the Meta-Alt drag and the pen wobble measure it.
TavPoint windowLocation(const TavInputEvent& event, const QWidget* view)
{
    QPointF p = event.position.toQPointF();
    if (view) p = view->mapTo(view->window(), p);
    // Qt's y grows downwards, so it is negated to make an upward drag raise the value. The origin
    // does not matter, since callers use differences only.
    return {p.x(), -p.y()};
}
}  // namespace

void TLCanvasTouchController::cancelLongPress() { m_longPressTimer.reset(); }

// Fixes the tool for the rest of the press. The event may be the stored press, the first drag or
// the release, but the time passed on is the one taken in mouseDown, so a press sent late still
// tells the tool when the button went down.
void TLCanvasTouchController::deliverPress(const TavInputEvent& event)
{
    m_toolMouseDownSent = true;
    m_eventTool = tool();
    if (auto* d = driver(); d && m_eventTool) d->mouseDownInCanvasTime(m_eventTool, event, m_canvasView, m_mouseDownTime);
}

void TLCanvasTouchController::mouseDown(const TavInputEvent& event)
{
    cancelLongPress();
    m_previousLocationInWindow = m_initialLocationInWindow = windowLocation(event, m_canvasView);
    m_spacePanning = m_optionSpaceZooming = false;
    auto* d = driver();

    if (processingManager().isKeyDown(Qt::Key_Space)) {
        if (isOptionKeyDown()) {
            // tool() ranks the eyedropper above the zoom tool, so with this flag still set
            // Alt+Space would pick colours instead of zooming.
            m_optionEyedropper = false;
            m_optionSpaceZooming = true;
        } else {
            m_spacePanning = true;
        }
        if (const Tool current = tool(); d && current) d->updateCursor(current);
        updateCursorWithEvent(event);
    }

    // Read only after the Space flags are settled, so that the questions below go to the pan or
    // zoom tool when Space is held.
    const Tool current = tool();
    bool begin = d && current && d->receiveBeginEventWithoutMoving(current);
    const bool usesLongTap = d && current && d->usesLongTap(current);
    if (usesLongTap && m_controlOptionBrushSizeOpacity == kNoDrag && !m_spacePanning && !m_optionSpaceZooming) {
        const float delay = TLSettings::floatForKey(TLSettingEyedropperDelayKey);
        const bool other = !d->longTapEyedropper(current);
        if (delay > kNoLongPressDelay || other) {
            // With a setting of 0.25 s an eyedropper long press waits 0.25 s and another kind 0.4
            // s; with 0.6 s both wait 0.6 s; with 0.005 s only the other kind gets a timer.
            const float interval = other ? std::max(delay, kOtherLongPressSeconds) : delay;
            scheduleLongPress(interval);
        }
        m_longPressDistance = 0;
        // A tool that uses the long press never gets its press before the first drag.
        begin = false;
    }

    // Time and event are kept because the press may reach the tool only later, from the first
    // drag, the long press or the release.
    m_mouseDownTime = TavClock::now();
    m_mouseDownEvent = event;
    m_mouseDown = true;

    // With the Meta-Alt drag armed the tool gets no press; the drag is measured from this point.
    if (m_controlOptionBrushSizeOpacity != kNoDrag) {
        m_beginLocation = m_initialLocationInWindow;
        return;
    }
    if (begin && canSendTouchToActiveTool() && !m_toolMouseDownSent) deliverPress(event);
}

// The due time is kept beside the timer so that the callback can tell how late it runs.
void TLCanvasTouchController::scheduleLongPress(double interval)
{
    m_longPressDue = TavClock::now() + interval;
    m_longPressTimer = TavTimerService::shared().scheduleTimer(interval, false, [this] { mouseLongPressAction(); });
}

void TLCanvasTouchController::mouseLongPressAction()
{
    // Due at 10.00 s but run at 10.20 s, the press is 0.2 s late and waits another 0.05 s, with a
    // new due time. It is put off again if that call is late too.
    if (TavClock::now() - m_longPressDue > kLongPressLateness) {
        scheduleLongPress(kLongPressGrace);
        return;
    }
    m_longPressTimer.reset();
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current || !m_mouseDownEvent) return;
    const bool eyedropper = d->longTapEyedropper(current);

    bool revoked = false;
    // A pen that wobbled less than the limit has already sent its press to the tool, so that
    // stroke is taken back before the long press takes over.
    if (m_moved && m_toolMouseDownSent) {
        d->mouseRevokeInCanvasEndToolGesture(current, *m_mouseDownEvent, m_canvasView, eyedropper);
        revoked = true;
    }
    // From here tool() answers with the eyedropper until mouseUp clears the flag; it stays false
    // for tools with another long-press action.
    m_longPressEyedropper = eyedropper;
    if (!eyedropper) {
        d->mouseLongPressInCanvas(current, *m_mouseDownEvent, m_canvasView);
        return;
    }
    const Tool dropper = eyedropperTool();
    if (!dropper) return;
    d->setBigCursor(dropper, true);
    d->mouseMovedInCanvas(dropper, *m_mouseDownEvent, m_canvasView);
    updateCursorWithEvent(m_mouseDownEvent);
    // After a revoke m_moved is already set, so the next drag would not send a press and the
    // eyedropper gets it here. Otherwise the first drag or the release delivers it.
    if (revoked) {
        m_eventTool = dropper;
        d->mouseDownInCanvasTime(dropper, *m_mouseDownEvent, m_canvasView, m_mouseDownTime);
        m_toolMouseDownSent = true;
    }
}

void TLCanvasTouchController::mouseDragged(const TavInputEvent& event)
{
    const TavPoint location = windowLocation(event, m_canvasView);
    if (event.subtype == TavInputEvent::kTabletPointSubtype) {
        // A pen sample at an unchanged place, such as one where only the pressure differs, is
        // dropped whole: it neither counts as the first drag nor reaches the tool.
        if (location.x == m_previousLocationInWindow.x && location.y == m_previousLocationInWindow.y) return;
        const float dx = float(location.x) - float(m_previousLocationInWindow.x);
        const float dy = float(location.y) - float(m_previousLocationInWindow.y);
        // Adds up the path, not the distance from the start: four moves of 1 point to and fro make
        // 4, which exceeds 3.5 and cancels the long press. A mouse gets no such allowance.
        m_longPressDistance += float(std::sqrt(double(dx * dx + dy * dy)));
        m_previousLocationInWindow = location;
        if (m_longPressDistance > kLongPressWobble) cancelLongPress();
    } else {
        cancelLongPress();
    }

    auto* d = driver();
    const Tool current = tool();
    if (d && current && (d->isEyedropperTool(current) || d->needsBrush(current))) updateCursorWithEvent(event);

    // The first drag sends the held-back press at the place where the button went down, then goes
    // on to be delivered as a drag itself. Without a stored press the drag serves as the press,
    // and nothing more is sent for it.
    if (!m_moved) {
        m_moved = true;
        if (m_controlOptionBrushSizeOpacity == kNoDrag && canSendTouchToActiveTool() && !m_toolMouseDownSent) {
            if (!m_mouseDownEvent) {
                deliverPress(event);
                return;
            }
            deliverPress(*m_mouseDownEvent);
        }
    }

    // The first drag decides the mode, and later ones keep it. A move of 3 points across and 8
    // down changes the size; 8 across and 3 down changes opacity or flow, as does an exact
    // diagonal, unless the setting forces size.
    if (m_controlOptionBrushSizeOpacity == kArmed) {
        const bool alwaysSize = TLSettings::integerForKey(TLSettingControlOptionFingerMoveKey) == 1;
        const double dx = location.x - m_beginLocation.x;
        const double dy = location.y - m_beginLocation.y;
        if (std::abs(dy) > std::abs(dx) || alwaysSize) {
            m_controlOptionBrushSizeOpacity = kBrushSize;
            saveBeginStampSize();
        } else {
            m_controlOptionBrushSizeOpacity = adjustOpacity() ? kOpacity : kFlow;
            saveBeginToolFlowOpacity();
        }
    }

    if (m_controlOptionBrushSizeOpacity == kNoDrag) {
        if (canSendTouchToActiveTool() && d && current) d->mouseDraggedInCanvas(current, event, m_canvasView);
    } else {
        changePropertyWithDrag(event);
    }
    if (m_updateMousePointers) m_updateMousePointers(event);
}

void TLCanvasTouchController::mouseUp(const TavInputEvent& event)
{
    // A release without a press (a dialog closed over the canvas, a drag begun outside it)
    // would otherwise become a click.
    if (!m_mouseDown) return;
    cancelLongPress();
    auto* d = driver();

    if (m_controlOptionBrushSizeOpacity == kNoDrag && canSendTouchToActiveTool() && !m_toolMouseDownSent) {
        // A click: the release serves as the press.
        deliverPress(event);
    }
    // Goes to the tool that got the press, even if a key or the long press has changed what tool()
    // returns since then.
    if (m_toolMouseDownSent && d && m_eventTool) d->mouseUpInCanvas(m_eventTool, event, m_canvasView);
    // optionControlGesture ends neither mode while the button is down, so a key let go during the
    // press takes effect here, after the tool has had its release.
    if (m_optionEyedropper && !isOptionKeyDown()) endOptionEyedropper();
    if (m_controlOptionBrushSizeOpacity != kNoDrag && !(isOptionKeyDown() && isControlKeyDown())) endControlOptionBrushSize();
    if (!m_mouseOnCanvas) setStandardIcon();
    if (processingManager().isCanvasMoving()) processingManager().canvasMovingEnded();

    // Cleared only after the release was delivered, because the code above reads these flags. With
    // the Space flags gone, the tool() call below no longer returns the pan or zoom tool.
    m_moved = m_toolMouseDownSent = m_mouseDown = m_spacePanning = m_optionSpaceZooming = false;
    const Tool current = tool();
    const bool wasEyedropper = d && current && d->isEyedropperTool(current);

    if (d && m_optionEyedropper && !m_longPressEyedropper) d->activatePaintToolWhenCurrentDoesntNeedColor();
    if (d && m_longPressEyedropper) {
        const Tool active = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
        if (active && d->isSmudgeTool(active)) {
            d->activateRecentPaintToolWhenSmudge();
        } else {
            d->activatePaintToolWhenCurrentDoesntNeedColor();
        }
    }
    // Cleared this late because tool() and the choice of the next paint tool above both depend on
    // it.
    m_longPressEyedropper = false;
    if (wasEyedropper && !m_optionEyedropper) updateCursorWithEvent(event);
}

void TLCanvasTouchController::mouseMoved(const TavInputEvent& event)
{
    // Kept even when the pointer is off the canvas: the Alt eyedropper replays it when a key
    // changes without any pointer movement.
    m_mouseMoveEvent = event;
    updateCursorWithEvent(event);
    if (!m_mouseOnCanvas) return;
    const auto sample = sampleForEvent(event);
    auto* d = driver();
    const Tool current = tool();
    if (mouseOverCanvasView(sample) && canSendTouchToActiveTool() && d && current) d->mouseMovedInCanvas(current, event, m_canvasView);
}

void TLCanvasTouchController::rightMouseDown(const TavInputEvent& event)
{
    auto* d = driver();
    const Tool current = tool();
    if (canSendTouchToActiveTool() && d && current) d->rightMouseDownInCanvas(current, event, m_canvasView);
}

// ---------------------------------------------------------------------------------------------
// View gestures

void TLCanvasTouchController::magnifyWithEvent(const TavInputEvent& event)
{
    const auto sample = sampleForEvent(event);
    sample->setPhase(event.phase);
    const TavPoint& p = sample->screenLocation();
    // The navigation takes the zoom from the travel since the previous location, so the
    // magnification is written as a made-up one: 0.1 puts the previous point 5 points to the left.
    sample->setPrevScreenLocation({p.x - kPinchTravel * event.magnification, p.y});
    m_navigation.magnifyWithTavEvent(sample);
}

void TLCanvasTouchController::rotateWithEvent(const TavInputEvent& event)
{
    const auto sample = sampleForEvent(event);
    sample->setPhase(event.phase);
    const TavPoint& p = sample->screenLocation();
    // The same device as in the pinch but with the opposite sign: a positive rotation puts the
    // previous point to the right of the current one.
    sample->setPrevScreenLocation({p.x + event.rotation * std::numbers::pi / 180 * kRotationTravel, p.y});
    m_navigation.rotateWithTavEvent(sample);
}

void TLCanvasTouchController::scrollWheel(const TavInputEvent& event)
{
    if (TavModifierFlags::currentFlags() & TavModifierFlags::kOption) {
        const double scale = event.hasPreciseScrollingDeltas ? 1 : kScrollLinePoints;
        const double dx = event.scrollingDelta.x * scale;
        const double dy = event.scrollingDelta.y * scale;
        if (event.phase == TavInputEvent::kPhaseNone) {
            // A wheel notch carries no gesture phases: each one is a gesture of its own, pinned
            // under the pointer, so the point under it stays there as the zoom changes.
            const auto began = sampleForEvent(event);
            began->setPhase(TavInputEvent::kPhaseBegan);
            m_navigation.magnifyWithTavEvent(began);
        }
        const auto sample = sampleForEvent(event);
        sample->setPhase(event.phase);
        // The larger axis drives the zoom, and a tie goes to the vertical one. A wheel step of 2
        // lines is 10 points, which become 3 points of travel, or a factor of 1 + 3 / 50 = 1.06.
        const float travel = float(std::abs(dy) < std::abs(dx) ? dx : dy);
        const TavPoint& p = sample->screenLocation();
        sample->setPrevScreenLocation({p.x - kScrollZoomTravel * travel, p.y});
        m_navigation.magnifyWithTavEvent(sample);
        return;
    }
    // Precise deltas are already in points and pan one to one; a wheel step of one line with the
    // usual 3 scroll lines pans 60 points.
    const double pan = event.hasPreciseScrollingDeltas ? 1 : kWheelPanLinePoints * QGuiApplication::styleHints()->wheelScrollLines();
    m_navigation.offsetBy({event.scrollingDelta.x * pan, event.scrollingDelta.y * pan});
}

// ---------------------------------------------------------------------------------------------
// Modifier keys: Alt eyedropper and the Meta-Alt drag

void TLCanvasTouchController::flagsChanged(uint64_t flags)
{
    // The exclusive or leaves the bits that changed since the last call, so a repeated report of
    // the same keys starts and ends nothing. The active tool is still told each time, even while
    // another tool stands in for it.
    if ((flags ^ m_previousKeyboardFlags) & TavModifierFlags::kOption) keyOptionFlagChanged();
    if ((flags ^ m_previousKeyboardFlags) & TavModifierFlags::kControl) keyControlFlagChanged();
    m_previousKeyboardFlags = flags;
    const Tool active = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    if (auto* d = driver(); d && active) d->flagsChanged(active, flags);
}

void TLCanvasTouchController::keyOptionFlagChanged()
{
    if (!m_longPressEyedropper) optionControlGesture();
}

void TLCanvasTouchController::keyControlFlagChanged()
{
    if (!m_longPressEyedropper) optionControlGesture();
}

void TLCanvasTouchController::optionControlGesture()
{
    auto* d = driver();
    const bool option = isOptionKeyDown();
    const bool control = isControlKeyDown();
    const bool buttonDown = m_mouseDown;
    // Ended before tool() is read below, so that the checks see the tool underneath. Adding Meta
    // to a held Alt thus closes the eyedropper and, if that tool needs a brush, arms the size drag
    // in the same call.
    if (m_optionEyedropper && (!option || control) && !buttonDown) endOptionEyedropper();
    const Tool current = tool();
    const bool needsBrush = d && current && d->needsBrush(current);
    if (m_controlOptionBrushSizeOpacity != kNoDrag && (!option || !control) && !buttonDown && needsBrush) endControlOptionBrushSize();
    if (option && !control && !buttonDown && d && current && d->longTapEyedropper(current)) {
        startOptionEyedropper();
        return;
    }
    if (option && control && !buttonDown && needsBrush) startControlOptionBrushSize();
}

void TLCanvasTouchController::startOptionEyedropper()
{
    cancelLongPress();
    m_optionEyedropper = true;
    auto* d = driver();
    const Tool dropper = eyedropperTool();
    if (d && dropper) {
        d->setBigCursor(dropper, true);
        d->setDontResetCursorInEndEvent(dropper, true);
        // Replays the last move so that the eyedropper starts at the pointer's place without
        // waiting for it to move.
        if (m_mouseMoveEvent) d->mouseMovedInCanvas(dropper, *m_mouseMoveEvent, m_canvasView);
    }
    updateCursorWithEvent(m_mouseMoveEvent);
}

void TLCanvasTouchController::endOptionEyedropper()
{
    auto* d = driver();
    // m_optionEyedropper is still set, so this is the eyedropper whose cursor settings must be
    // undone; clearing the flag first would return another tool.
    const Tool current = tool();
    if (d && current && d->isEyedropperTool(current)) {
        d->setBigCursor(current, false);
        d->setDontResetCursorInEndEvent(current, false);
    }
    if (d && m_optionEyedropper) d->activatePaintToolWhenCurrentDoesntNeedColor();
    m_optionEyedropper = false;
    if (TLSettings::integerForKey(TLSettingCursorShapeKey) == kCursorShapeStandardWhileOption) setStandardIcon();
    updateCursorWithEvent(m_mouseMoveEvent);
}

std::shared_ptr<TavProperty> TLCanvasTouchController::stampSizeProperty() const
{
    auto* d = driver();
    const Tool current = tool();
    return d && current ? d->stampSizeProperty(current) : nullptr;
}

void TLCanvasTouchController::startControlOptionBrushSize()
{
    // Only arms the mode; the direction of the first drag picks size, opacity or flow.
    m_controlOptionBrushSizeOpacity = kArmed;
    m_minDragArea = 0;
    // A brush without a stamp size still gets a range, so that its opacity or flow can change.
    const auto size = stampSizeProperty();
    m_maxDragArea = size && size->curvatureType() != 0 ? kCurvedBrushSizeDragRange : kBrushSizeDragRange;
}

// A tool with a strength of its own uses the flow mode even if its brush has an opacity.
bool TLCanvasTouchController::adjustOpacity() const
{
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current) return false;
    return propertyOf(d->brushProperties(current), TavBrushKeys::kOpacity) && !propertyOf(ownPropertiesOf(current), kStrengthKey);
}

// Outside the opacity mode a tool that supports flow gets its own flow, else the brush's; other
// tools get their strength, else the property the driver names. The result can be null, and the
// drag then changes nothing.
std::shared_ptr<TavProperty> TLCanvasTouchController::fingerPropertyForMode(int mode) const
{
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current) return nullptr;
    const auto brush = d->brushProperties(current);
    if (!d->supportsSizeOpacityFingerGesture(current) && !(d->needsBrush(current) && brush)) return nullptr;
    if (mode == kOpacity) return propertyOf(brush, TavBrushKeys::kOpacity);
    const auto own = ownPropertiesOf(current);
    if (d->supportsFlow(current)) {
        if (const auto flow = propertyOf(own, kFlowKey)) return flow;
        return propertyOf(brush, TavBrushKeys::kFlow);
    }
    if (const auto strength = propertyOf(own, kStrengthKey)) return strength;
    return propertyOf(own, d->opacityKeyForFingerAction(current));
}

// Turns the current size into a place on the drag range, after undoing the property's curve so
// that equal travel means equal steps along it. A maximum of zero or less is refused, as it is the
// divisor.
void TLCanvasTouchController::saveBeginStampSize()
{
    const auto size = stampSizeProperty();
    if (!size || size->maximumValue() <= 0) return;
    m_beginValue = float(size->getValueForCurvatureValue(size->value())) / size->maximumValue() * m_maxDragArea;
}

void TLCanvasTouchController::saveBeginToolFlowOpacity()
{
    const auto property = fingerPropertyForMode(m_controlOptionBrushSizeOpacity);
    if (!property || property->maximumValue() <= 0) return;
    // A flow of 0.5 with a maximum of 1 starts at 100 on a range of 200.
    m_beginValue = property->value() / property->maximumValue() * m_maxDragArea;
}

void TLCanvasTouchController::changePropertyWithDrag(const TavInputEvent& event)
{
    if (m_maxDragArea <= 0) return;
    const TavPoint location = windowLocation(event, m_canvasView);
    const bool size = m_controlOptionBrushSizeOpacity == kBrushSize;
    const float travel = size ? float(location.y - m_beginLocation.y) : float(location.x - m_beginLocation.x);
    // Measured from the press, not from the previous sample: from 100, a drag of 40 points to the
    // right gives 140, a ratio of 0.7. Travel beyond the range is held at its end, and the pointer
    // must come back over that excess before the value changes again.
    const float v = std::clamp(m_beginValue + travel, m_minDragArea, m_maxDragArea);
    const float ratio = v / m_maxDragArea;
    if (size) {
        if (const auto property = stampSizeProperty()) {
            // Puts the ratio back through the curve that saveBeginStampSize undid.
            setPropertyValue(property, float(property->getCurvatureValueForValue(ratio * property->maximumValue())));
        }
        return;
    }
    if (const auto property = fingerPropertyForMode(m_controlOptionBrushSizeOpacity)) setPropertyValue(property, ratio * property->maximumValue());
}

// ---------------------------------------------------------------------------------------------
// Cursor

void TLCanvasTouchController::setToolIcon()
{
    if (m_scrollersActive || !m_canvasView) return;
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current) return;
    const std::optional<QCursor> cursor = d->cursor(current);
    // Compared with the cursor the view really has, so that an equal one is not set again on each
    // move.
    if (cursor && !(m_canvasView->cursor() == *cursor)) {
        m_currentCursor = cursor;
        m_canvasView->setCursor(*cursor);
    }
}

void TLCanvasTouchController::setStandardIcon()
{
    if (m_canvasView) m_canvasView->setCursor(Qt::ArrowCursor);
    // Forgetting the tool's cursor keeps updateCursorWithEvent from taking it as still shown.
    m_currentCursor.reset();
}

void TLCanvasTouchController::updateCursorWithEvent(const std::optional<TavInputEvent>& event)
{
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current) return;
    // Off the canvas only the eyedropper goes on updating its cursor.
    if (!m_mouseOnCanvas && !d->isEyedropperTool(current)) return;
    d->updateCursor(current);
    if (!event) return;
    const auto sample = sampleForEvent(*event);
    if (!mouseOverCanvasView(sample) || !canSendTouchToActiveTool()) return;
    const std::optional<QCursor> cursor = d->cursor(current);
    // Both the remembered cursor and the view's own must match, since the view's may have been
    // changed elsewhere.
    const bool unchanged = cursor && m_currentCursor && *cursor == *m_currentCursor && m_canvasView && m_canvasView->cursor() == *cursor;
    if (unchanged && m_forceCursorUpdateWhenMouseMove < 1) return;
    if (m_forceCursorUpdateWhenMouseMove > 0) --m_forceCursorUpdateWhenMouseMove;
    setToolIcon();
}

// Lets the next five cursor updates past the unchanged test, and after 0.2 s and 0.6 s allows one
// more each. The timers set the count to 1 rather than add to it, so they also cut short what is
// left of the five.
void TLCanvasTouchController::scheduleForcedCursorUpdates()
{
    m_forceCursorTimerEarly = TavTimerService::shared().scheduleTimer(kForcedCursorUpdateEarly, false, [this] { m_forceCursorUpdateWhenMouseMove = 1; });
    m_forceCursorTimerLate = TavTimerService::shared().scheduleTimer(kForcedCursorUpdateLate, false, [this] { m_forceCursorUpdateWhenMouseMove = 1; });
    m_forceCursorUpdateWhenMouseMove = kForcedCursorUpdates;
}

void TLCanvasTouchController::mouseEntered(const TavInputEvent&)
{
    if (const auto delegate = m_delegate.lock()) delegate->mouseDidEnterCanvas();
    m_mouseOnCanvas = true;
    scheduleForcedCursorUpdates();
    setToolIcon();
    const Tool active = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    if (auto* d = driver(); d && active) d->prepare(active);
}

void TLCanvasTouchController::mouseExited(const TavInputEvent&)
{
    if (const auto delegate = m_delegate.lock()) delegate->mouseDidExitCanvas();
    // During a drag the tool's cursor stays although the pointer has left; mouseUp then sets the
    // arrow, because m_mouseOnCanvas is false.
    if (!m_moved) setStandardIcon();
    m_mouseOnCanvas = false;
}

void TLCanvasTouchController::updateCursor()
{
    if (m_mouseOnCanvas) {
        // The arrow comes first so that the view's cursor differs from the tool's; otherwise
        // setToolIcon would find them equal and set nothing.
        setStandardIcon();
        setToolIcon();
    }
    scheduleForcedCursorUpdates();
}

bool TLCanvasTouchController::redrawCursor()
{
    if (m_mouseOnCanvas) setToolIcon();
    return true;
}

void TLCanvasTouchController::transformDidUpdate()
{
    auto* d = driver();
    const Tool current = tool();
    if (!d || !current || !(d->needsBrush(current) || d->forceBrushCursor(current))) return;
    // Repeats every 0.01 s until processing is idle. Each transform update puts a new timer in the
    // same member, so a long zoom does not pile up handles.
    m_cursorUpdateTimer = TavTimerService::shared().scheduleTimer(kCursorUpdateInterval, true, [this] { updateCursorTimerAction(); });
}

void TLCanvasTouchController::updateCursorTimerAction()
{
    // The brush cursor follows the zoom once the view is idle.
    if (processingManager().isProcessing()) return;
    m_cursorUpdateTimer->invalidate();
    auto* d = driver();
    // The tool may have changed since the timer was started, so the conditions are tested again.
    const Tool current = tool();
    if (!d || !current || !(d->needsBrush(current) || d->forceBrushCursor(current))) return;
    d->updateCursor(current);
    if (m_mouseOnCanvas) setToolIcon();
}
