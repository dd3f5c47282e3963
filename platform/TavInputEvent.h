#pragma once
// One pointer, pen, scroll or gesture event of the window system in the values the tools and the
// canvas compare: type and subtype numbers, modifier bits, button mask, pen values, phase and
// click count. TavInputMapping builds it from Qt's events.

#include "platform/TavGeometry.h"

#include <cstdint>

class TavInputEvent {
public:
    // Event type numbers. The tools treat every type up to kLastPointerType (except the scroll
    // wheel) as pointer input.
    enum Type : int {
        kLeftMouseDown = 1,
        kLeftMouseUp = 2,
        kRightMouseDown = 3,
        kRightMouseUp = 4,
        kMouseMoved = 5,
        kLeftMouseDragged = 6,
        kRightMouseDragged = 7,
        kKeyDown = 10,
        kKeyUp = 11,
        kRotate = 18,
        kBeginGesture = 19,
        kEndGesture = 20,
        kScrollWheel = 22,
        kTabletProximity = 24,
        kOtherMouseDown = 25,
        kOtherMouseUp = 26,
        kOtherMouseDragged = 27,
        kLastPointerType = 28,
        kMagnify = 30,
    };
    // Subtypes: plain mouse, a pen touching or hovering, a pen entering or leaving proximity.
    enum Subtype : int { kMouseSubtype = 0, kTabletPointSubtype = 1, kTabletProximitySubtype = 2 };
    // Pointing-device types of a pen's ends.
    enum PointingDeviceType : int { kUnknownPointingDevice = 0, kPenTip = 1, kCursorDevice = 2, kEraserEnd = 3 };
    // Button mask bits of a pen.
    enum ButtonBit : unsigned { kTipButton = 1, kLowerSideButton = 2, kUpperSideButton = 4 };
    // Gesture and scroll phases.
    enum Phase : unsigned { kPhaseNone = 0, kPhaseBegan = 1, kPhaseChanged = 4, kPhaseEnded = 8 };

    int type = 0;
    int subtype = kMouseSubtype;
    // Position in the receiving widget's own coordinates (Qt's: origin top-left, y down).
    TavPoint position;
    // Pen pressure 0..1 as the device reports it (1 for a pressed mouse button).
    float pressure = 0;
    // Pen tilt per axis, -1..1 (degrees / 60); positive y leans toward the user.
    TavPoint tilt;
    int pointingDeviceType = kUnknownPointingDevice;
    // For proximity events: the pen arrives (YES) or leaves.
    bool enteringProximity = false;
    unsigned buttonMask = 0;
    uint64_t modifierFlags = 0;
    int clickCount = 0;
    unsigned phase = kPhaseNone;
    // Scroll deltas in points (precise devices) or in wheel lines.
    TavPoint scrollingDelta;
    bool hasPreciseScrollingDeltas = false;
    // Pinch: relative change of scale; rotation gesture: degrees.
    double magnification = 0;
    double rotation = 0;
    // For key events: the key code of the mapping table (-1 for keys it does not list).
    int keyCode = -1;
};
