#pragma once
// The one table from Qt's input to the engine's input values (TavInputEvent): modifier bits,
// key codes, event types and subtypes, pen ends, buttons, tilt, phases and click counts.
//
// Qt does not count clicks; the mapping does: a press counts one more than the previous press
// when it follows it within the double-click interval and distance of the platform's style
// hints, else one.

#include "platform/TavInputEvent.h"

#include <Qt>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTabletEvent;
class QWheelEvent;

class TavInputMapping {
public:
    // Key codes that tools and the canvas compare.
    enum KeyCode : int {
        kKeyA = 0,
        kKeyX = 7,
        kKeyC = 8,
        kKeyV = 9,
        kKeyL = 37,
        kKeyRightBracket = 30,
        kKeyLeftBracket = 33,
        kKeyComma = 43,
        kKeyPeriod = 47,
        kKeyTab = 48,
        kKeyReturn = 36,
        kKeySpace = 49,
        kKeyGrave = 50,
        kKeyDelete = 51,  // the key left of the backspace position: Qt's Backspace
        kKeyEscape = 53,
        kKeyKeypadEnter = 76,
        kKeyLeftArrow = 123,
        kKeyRightArrow = 124,
        kKeyDownArrow = 125,
        kKeyUpArrow = 126,
    };

    static TavInputMapping& shared();

    TavInputEvent eventForMouseEvent(const QMouseEvent& event);
    // Points, presses and releases of a pen, and its proximity events.
    TavInputEvent eventForTabletEvent(const QTabletEvent& event);
    TavInputEvent eventForWheelEvent(const QWheelEvent& event) const;
    TavInputEvent eventForNativeGestureEvent(const QNativeGestureEvent& event) const;
    TavInputEvent eventForKeyEvent(const QKeyEvent& event) const;

    // The key code of a Qt key, -1 when the table does not list it.
    static int keyCodeForKey(int qtKey);
    // Tilt in degrees to the engine's -1..1.
    static double tiltForDegrees(double degrees);
    static unsigned phaseForScrollPhase(Qt::ScrollPhase phase);

    // Which stylus button is the upper side button (Qt::MiddleButton unless configured); the
    // other of middle and right is the lower one.
    Qt::MouseButton upperSideButton() const { return m_upperSideButton; }
    void setUpperSideButton(Qt::MouseButton button) { m_upperSideButton = button; }
    unsigned buttonMaskForButtons(Qt::MouseButtons buttons) const;

private:
    // The click count of a press at the position and time (milliseconds of the event).
    int clickCountForPress(const TavPoint& position, quint64 timestampMs);

    Qt::MouseButton m_upperSideButton = Qt::MiddleButton;
    int m_lastClickCount = 0;
    TavPoint m_lastPressPosition;
    quint64 m_lastPressTimestamp = 0;
};
