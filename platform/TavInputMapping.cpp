/*
 * Translates Qt's mouse, tablet, wheel, native gesture and key events into TavInputEvent values.
 * Each conversion starts from baseEvent, which fills in the modifiers, and then sets the fields
 * its kind of event has, leaving the others at their defaults. Mouse and pen presses share one
 * click counter in the mapping object, so presses must pass through in the order they happen, and
 * a release reports the count of the press before it. Wheel, gesture and key conversions leave
 * that state alone.
 */
#include "platform/TavInputMapping.h"

#include "platform/TavModifierFlags.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegreesPerFullTilt = 60.0;
// One notch of an ordinary wheel in Qt's angleDelta units, which are eighths of a degree: 15
// degrees times 8.
constexpr double kWheelStepAngle = 120.0;

struct KeyEntry {
    int qtKey;
    int code;
};

// Searched from the top by keyCodeForKey; a key without a row here is reported as -1.
constexpr KeyEntry kKeyTable[] = {
    {Qt::Key_L, TavInputMapping::kKeyL},
    {Qt::Key_BracketRight, TavInputMapping::kKeyRightBracket},
    {Qt::Key_BracketLeft, TavInputMapping::kKeyLeftBracket},
    {Qt::Key_Comma, TavInputMapping::kKeyComma},
    {Qt::Key_Period, TavInputMapping::kKeyPeriod},
    {Qt::Key_Return, TavInputMapping::kKeyReturn},
    {Qt::Key_Tab, TavInputMapping::kKeyTab},
    {Qt::Key_Space, TavInputMapping::kKeySpace},
    {Qt::Key_QuoteLeft, TavInputMapping::kKeyGrave},
    {Qt::Key_Escape, TavInputMapping::kKeyEscape},
    {Qt::Key_Left, TavInputMapping::kKeyLeftArrow},
    {Qt::Key_Right, TavInputMapping::kKeyRightArrow},
    {Qt::Key_Down, TavInputMapping::kKeyDownArrow},
    {Qt::Key_Up, TavInputMapping::kKeyUpArrow},
};

// Press, release and drag types of the button that started a mouse event.
struct ButtonTypes {
    int down;
    int up;
    int dragged;
};

ButtonTypes typesForButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return {TavInputEvent::kLeftMouseDown, TavInputEvent::kLeftMouseUp, TavInputEvent::kLeftMouseDragged};
    case Qt::RightButton:
        return {TavInputEvent::kRightMouseDown, TavInputEvent::kRightMouseUp, TavInputEvent::kRightMouseDragged};
    default:
        return {TavInputEvent::kOtherMouseDown, TavInputEvent::kOtherMouseUp, TavInputEvent::kOtherMouseDragged};
    }
}

// The button a drag is reported for: the left one when held, then the right, then any other.
Qt::MouseButton draggingButton(Qt::MouseButtons buttons)
{
    if (buttons & Qt::LeftButton) return Qt::LeftButton;
    if (buttons & Qt::RightButton) return Qt::RightButton;
    // Also the answer when no button is held; eventForMouseEvent then reports a plain move and
    // ignores the drag type.
    return Qt::MiddleButton;
}

int pointingDeviceTypeFor(QPointingDevice::PointerType type)
{
    switch (type) {
    case QPointingDevice::PointerType::Pen:
        return TavInputEvent::kPenTip;
    case QPointingDevice::PointerType::Eraser:
        return TavInputEvent::kEraserEnd;
    case QPointingDevice::PointerType::Cursor:
        return TavInputEvent::kCursorDevice;
    default:
        return TavInputEvent::kUnknownPointingDevice;
    }
}

TavInputEvent baseEvent(const QInputEvent& event)
{
    TavInputEvent mapped;
    mapped.modifierFlags = TavModifierFlags::flagsForModifiers(event.modifiers());
    return mapped;
}
}  // namespace

TavInputMapping& TavInputMapping::shared()
{
    // One instance for all callers, so the click count carries on between events whoever converts
    // them.
    static TavInputMapping mapping;
    return mapping;
}

int TavInputMapping::keyCodeForKey(int qtKey)
{
    const auto* entry = std::find_if(std::begin(kKeyTable), std::end(kKeyTable), [qtKey](const KeyEntry& e) { return e.qtKey == qtKey; });
    return entry == std::end(kKeyTable) ? -1 : entry->code;
}

// 45 degrees gives 0.75; steeper angles than 60 are clamped to 1 so that the range holds for every
// pen.
double TavInputMapping::tiltForDegrees(double degrees) { return std::clamp(degrees / kDegreesPerFullTilt, -1.0, 1.0); }

unsigned TavInputMapping::phaseForScrollPhase(Qt::ScrollPhase phase)
{
    switch (phase) {
    case Qt::ScrollBegin:
        return TavInputEvent::kPhaseBegan;
    case Qt::ScrollUpdate:
        return TavInputEvent::kPhaseChanged;
    case Qt::ScrollEnd:
        return TavInputEvent::kPhaseEnded;
    default:
        // Wheels without phases, and momentum after the fingers left.
        return TavInputEvent::kPhaseNone;
    }
}

unsigned TavInputMapping::buttonMaskForButtons(Qt::MouseButtons buttons) const
{
    // The lower side button is whichever of right and middle is not the upper one. With the upper
    // set to right, holding tip and right gives 1 | 4 = 5, and middle would add 2.
    const Qt::MouseButton lower = m_upperSideButton == Qt::MiddleButton ? Qt::RightButton : Qt::MiddleButton;
    unsigned mask = 0;
    if (buttons & Qt::LeftButton) mask |= TavInputEvent::kTipButton;
    if (buttons & lower) mask |= TavInputEvent::kLowerSideButton;
    if (buttons & m_upperSideButton) mask |= TavInputEvent::kUpperSideButton;
    return mask;
}

int TavInputMapping::clickCountForPress(const TavPoint& position, quint64 timestampMs)
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    // The timestamp order is tested before the subtraction because the values are unsigned: an
    // earlier timestamp would wrap round to a huge difference.
    const bool follows = m_lastClickCount > 0 && timestampMs >= m_lastPressTimestamp &&
                         timestampMs - m_lastPressTimestamp <= quint64(hints->mouseDoubleClickInterval()) &&
                         std::hypot(position.x - m_lastPressPosition.x, position.y - m_lastPressPosition.y) <=
                             hints->mouseDoubleClickDistance();
    // The count keeps growing past two, and each press is measured against the one just before it.
    // With a 400 ms interval, presses in one spot at 1000, 1300 and 1800 ms count 1, 2 and 1.
    m_lastClickCount = follows ? m_lastClickCount + 1 : 1;
    m_lastPressPosition = position;
    m_lastPressTimestamp = timestampMs;
    return m_lastClickCount;
}

TavInputEvent TavInputMapping::eventForMouseEvent(const QMouseEvent& event)
{
    TavInputEvent mapped = baseEvent(event);
    mapped.position = TavPoint::fromQPointF(event.position());
    mapped.buttonMask = buttonMaskForButtons(event.buttons());
    // For a move, Qt's button() is NoButton, so the drag type has to come from the buttons that
    // are held.
    const ButtonTypes types = typesForButton(event.type() == QEvent::MouseMove ? draggingButton(event.buttons()) : event.button());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt widgets receive a double-click event in place of the second press; treated as a press, it
    // lets the counter above reach 2 and the following release find its down event.
    case QEvent::MouseButtonDblClick:
        mapped.type = types.down;
        mapped.clickCount = clickCountForPress(mapped.position, event.timestamp());
        mapped.pressure = 1;
        break;
    case QEvent::MouseButtonRelease:
        mapped.type = types.up;
        // Pressure stays 0 on release, and the mask no longer has the released button, since Qt's
        // buttons() leaves it out.
        mapped.clickCount = m_lastClickCount;
        break;
    default:
        mapped.type = event.buttons() == Qt::NoButton ? int(TavInputEvent::kMouseMoved) : types.dragged;
        mapped.pressure = event.buttons() == Qt::NoButton ? 0 : 1;
        break;
    }
    return mapped;
}

TavInputEvent TavInputMapping::eventForTabletEvent(const QTabletEvent& event)
{
    TavInputEvent mapped = baseEvent(event);
    mapped.position = TavPoint::fromQPointF(event.position());
    mapped.pointingDeviceType = pointingDeviceTypeFor(event.pointerType());
    switch (event.type()) {
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        mapped.type = TavInputEvent::kTabletProximity;
        mapped.subtype = TavInputEvent::kTabletProximitySubtype;
        mapped.enteringProximity = event.type() == QEvent::TabletEnterProximity;
        // Leaves early: proximity events keep the default pressure, tilt, button mask and click
        // count, and carry only position, modifiers and which end of the pen it is.
        return mapped;
    case QEvent::TabletPress:
        // A pen press is a left press whichever pen button caused it; the side buttons show only
        // in buttonMask.
        mapped.type = TavInputEvent::kLeftMouseDown;
        mapped.clickCount = clickCountForPress(mapped.position, event.timestamp());
        break;
    case QEvent::TabletRelease:
        mapped.type = TavInputEvent::kLeftMouseUp;
        mapped.clickCount = m_lastClickCount;
        break;
    default:
        // Without a button held, the pen is hovering, which is reported as a move but still with
        // the tablet point subtype, pressure and tilt.
        mapped.type = event.buttons() == Qt::NoButton ? TavInputEvent::kMouseMoved : TavInputEvent::kLeftMouseDragged;
        break;
    }
    mapped.subtype = TavInputEvent::kTabletPointSubtype;
    mapped.buttonMask = buttonMaskForButtons(event.buttons());
    mapped.pressure = float(event.pressure());
    mapped.tilt = {tiltForDegrees(event.xTilt()), tiltForDegrees(event.yTilt())};
    return mapped;
}

TavInputEvent TavInputMapping::eventForWheelEvent(const QWheelEvent& event) const
{
    TavInputEvent mapped = baseEvent(event);
    mapped.type = TavInputEvent::kScrollWheel;
    mapped.position = TavPoint::fromQPointF(event.position());
    mapped.phase = phaseForScrollPhase(event.phase());
    // Qt leaves pixelDelta null when the device gives no pixel distances; the angle is used then,
    // so 60 becomes half a line and -240 two lines the other way.
    mapped.hasPreciseScrollingDeltas = !event.pixelDelta().isNull();
    mapped.scrollingDelta = mapped.hasPreciseScrollingDeltas
                                ? TavPoint::fromQPointF(QPointF(event.pixelDelta()))
                                : TavPoint(event.angleDelta().x() / kWheelStepAngle, event.angleDelta().y() / kWheelStepAngle);
    return mapped;
}

TavInputEvent TavInputMapping::eventForNativeGestureEvent(const QNativeGestureEvent& event) const
{
    TavInputEvent mapped = baseEvent(event);
    mapped.position = TavPoint::fromQPointF(event.position());
    // Zoom and rotate events lie between Qt's separate begin and end events, so they count as
    // changes; the begin, end and default cases overwrite this.
    mapped.phase = TavInputEvent::kPhaseChanged;
    switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
        mapped.type = TavInputEvent::kBeginGesture;
        mapped.phase = TavInputEvent::kPhaseBegan;
        break;
    case Qt::EndNativeGesture:
        mapped.type = TavInputEvent::kEndGesture;
        mapped.phase = TavInputEvent::kPhaseEnded;
        break;
    case Qt::ZoomNativeGesture:
        mapped.type = TavInputEvent::kMagnify;
        mapped.magnification = event.value();
        break;
    case Qt::RotateNativeGesture:
        mapped.type = TavInputEvent::kRotate;
        mapped.rotation = event.value();
        break;
    default:
        // Other gestures, such as swipes, keep type 0, which matches none of the event types.
        mapped.phase = TavInputEvent::kPhaseNone;
        break;
    }
    return mapped;
}

TavInputEvent TavInputMapping::eventForKeyEvent(const QKeyEvent& event) const
{
    TavInputEvent mapped = baseEvent(event);
    // Everything but a release counts as key down, auto-repeated presses included.
    mapped.type = event.type() == QEvent::KeyRelease ? TavInputEvent::kKeyUp : TavInputEvent::kKeyDown;
    mapped.keyCode = keyCodeForKey(event.key());
    return mapped;
}
