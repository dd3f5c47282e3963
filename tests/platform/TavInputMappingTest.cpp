/*
 * Feeds hand-built Qt mouse, tablet, wheel, gesture and key events to TavInputMapping and checks
 * the TavInputEvent that comes back. Small helpers build the events, and each is mapped while it
 * is still alive. Most tests use a mapping of their own, because one mapping carries state from
 * call to call: the last click for counting, and which button is the upper side one. The last test
 * goes another way, sending events through the application so that the installed filter updates
 * the current modifier flags.
 */
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Qt's events cannot be copied or moved: the helpers hand out owned ones, mapped at once.
std::unique_ptr<QMouseEvent> mouseEvent(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons,
                                        ulong timestampMs, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The same point serves as local and global position, so these tests don't tell which of the
    // two the mapping reads.
    auto event = std::make_unique<QMouseEvent>(type, position, position, button, buttons, modifiers);
    // The constructor used here takes no timestamp, and click counting depends on it, so it is set
    // afterwards.
    event->setTimestamp(timestampMs);
    return event;
}

// Hands out one of two lasting stylus devices, picked by pointer type. They are created on first
// use and kept until the process ends, because a tablet event holds a pointer to its device rather
// than a copy. Any type other than Eraser gets the pen.
const QPointingDevice& stylus(QPointingDevice::PointerType end)
{
    static const auto make = [](QPointingDevice::PointerType type, qint64 id) {
        return new QPointingDevice(QStringLiteral("test pen"), id, QInputDevice::DeviceType::Stylus, type,
                                   QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                                       QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt |
                                       QInputDevice::Capability::Rotation,
                                   1, 3);
    };
    // Separate ids keep the two ends distinct as devices, though they share a name and
    // capabilities.
    static const QPointingDevice* pen = make(QPointingDevice::PointerType::Pen, 41);
    static const QPointingDevice* eraser = make(QPointingDevice::PointerType::Eraser, 42);
    return end == QPointingDevice::PointerType::Eraser ? *eraser : *pen;
}

// Builds a tablet event at (30, 40) and maps it before it goes out of scope. The changed button is
// given as NoButton throughout, so the results tested here follow from the event type, the held
// buttons and the device. Tilt is in degrees, as Qt reports it.
TavInputEvent mapTablet(TavInputMapping& mapping, QEvent::Type type, QPointingDevice::PointerType end, qreal pressure, float xTilt,
                        float yTilt, Qt::MouseButtons buttons)
{
    const QTabletEvent event(type, &stylus(end), QPointF(30, 40), QPointF(30, 40), pressure, xTilt, yTilt, 0, 0, 0, Qt::NoModifier,
                             Qt::NoButton, buttons);
    return mapping.eventForTabletEvent(event);
}

TEST(InputMappingTest, MouseEventsGetTypesButtonsModifiersAndClickCounts)
{
    TavInputMapping mapping;
    // Read from the style hints rather than fixed, so that the steps below stay just inside or
    // just outside the limit on any desktop setting.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct Step {
        std::unique_ptr<QMouseEvent> event;
        int type;
        int clickCount;
    };
    // The steps run in order on one mapping, and a press is judged against the press before it.
    // The second press comes exactly one interval after the first and one pixel away, so it counts
    // 2. The next comes interval + 1 ms later and starts again at 1. The one after that is only 1
    // ms later but 49 pixels away, so it is 1 too.
    const Step steps[] = {
        {mouseEvent(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, 1000), TavInputEvent::kLeftMouseDown, 1},
        {mouseEvent(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton, 1010), TavInputEvent::kLeftMouseUp, 1},
        {mouseEvent(QEvent::MouseButtonPress, {11, 10}, Qt::LeftButton, Qt::LeftButton, 1000 + interval), TavInputEvent::kLeftMouseDown, 2},
        {mouseEvent(QEvent::MouseMove, {40, 10}, Qt::NoButton, Qt::LeftButton, 1100 + interval), TavInputEvent::kLeftMouseDragged, 0},
        // Too late for a double click, then too far.
        {mouseEvent(QEvent::MouseButtonPress, {11, 10}, Qt::LeftButton, Qt::LeftButton, 1001 + 2 * interval), TavInputEvent::kLeftMouseDown, 1},
        {mouseEvent(QEvent::MouseButtonPress, {60, 10}, Qt::LeftButton, Qt::LeftButton, 1002 + 2 * interval), TavInputEvent::kLeftMouseDown, 1},
        {mouseEvent(QEvent::MouseButtonPress, {60, 10}, Qt::RightButton, Qt::RightButton, 9000), TavInputEvent::kRightMouseDown, 1},
        {mouseEvent(QEvent::MouseMove, {61, 10}, Qt::NoButton, Qt::RightButton, 9001), TavInputEvent::kRightMouseDragged, 0},
        {mouseEvent(QEvent::MouseButtonRelease, {61, 10}, Qt::MiddleButton, Qt::NoButton, 9002), TavInputEvent::kOtherMouseUp, 1},
        {mouseEvent(QEvent::MouseMove, {62, 10}, Qt::NoButton, Qt::NoButton, 9003), TavInputEvent::kMouseMoved, 0},
    };
    int index = 0;
    for (const Step& step : steps) {
        const TavInputEvent mapped = mapping.eventForMouseEvent(*step.event);
        EXPECT_EQ(mapped.type, step.type) << index;
        EXPECT_EQ(mapped.subtype, TavInputEvent::kMouseSubtype) << index;
        // Zero in the table means that the count is not checked, as for moves and drags.
        if (step.clickCount) {
            EXPECT_EQ(mapped.clickCount, step.clickCount) << index;
        }
        ++index;
    }
    const TavInputEvent withKeys = mapping.eventForMouseEvent(
        *mouseEvent(QEvent::MouseMove, {1, 2}, Qt::NoButton, Qt::NoButton, 0, Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier));
    // Qt's Control maps to kCommand and Qt's Meta to kControl, so the two names cross over; Shift
    // keeps its own.
    EXPECT_EQ(withKeys.modifierFlags, TavModifierFlags::kShift | TavModifierFlags::kCommand | TavModifierFlags::kControl);
    EXPECT_EQ(withKeys.position, TavPoint(1, 2));
}

TEST(InputMappingTest, PenEventsCarryPressureTiltEndAndButtons)
{
    TavInputMapping mapping;
    // Tilt is scaled so that 60 degrees is full: 30 / 60 gives 0.5, and -90 is held at -1. The
    // left button stands for the tip and the middle one for the upper side button, the setting a
    // new mapping starts with.
    const TavInputEvent press =
        mapTablet(mapping, QEvent::TabletPress, QPointingDevice::PointerType::Pen, 0.5, 30, -90, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_EQ(press.type, TavInputEvent::kLeftMouseDown);
    EXPECT_EQ(press.subtype, TavInputEvent::kTabletPointSubtype);
    EXPECT_EQ(press.pointingDeviceType, TavInputEvent::kPenTip);
    EXPECT_FLOAT_EQ(press.pressure, 0.5f);
    EXPECT_EQ(press.tilt, TavPoint(0.5, -1));
    EXPECT_EQ(press.buttonMask, unsigned(TavInputEvent::kTipButton | TavInputEvent::kUpperSideButton));
    EXPECT_EQ(press.position, TavPoint(30, 40));

    const TavInputEvent drag =
        mapTablet(mapping, QEvent::TabletMove, QPointingDevice::PointerType::Eraser, 1, 0, 45, Qt::LeftButton);
    EXPECT_EQ(drag.type, TavInputEvent::kLeftMouseDragged);
    EXPECT_EQ(drag.pointingDeviceType, TavInputEvent::kEraserEnd);
    // 45 / 60 gives 0.75, which a double holds exactly, so the comparison can be exact.
    EXPECT_EQ(drag.tilt, TavPoint(0, 0.75));
    // A held side button alone makes the move a drag, even at zero pressure. With no button held,
    // the same move is a plain kMouseMoved, as the next check shows.
    const TavInputEvent hover =
        mapTablet(mapping, QEvent::TabletMove, QPointingDevice::PointerType::Pen, 0, 0, 0, Qt::RightButton);
    EXPECT_EQ(hover.type, TavInputEvent::kLeftMouseDragged);
    EXPECT_EQ(hover.buttonMask, unsigned(TavInputEvent::kLowerSideButton));
    EXPECT_EQ(mapTablet(mapping, QEvent::TabletMove, QPointingDevice::PointerType::Pen, 0, 0, 0, Qt::NoButton).type,
              TavInputEvent::kMouseMoved);
    // A release is told by the event type: no button is held any more, yet it still maps to
    // kLeftMouseUp.
    EXPECT_EQ(mapTablet(mapping, QEvent::TabletRelease, QPointingDevice::PointerType::Pen, 0, 0, 0, Qt::NoButton).type,
              TavInputEvent::kLeftMouseUp);

    // The side buttons swap when configured so.
    mapping.setUpperSideButton(Qt::RightButton);
    // Naming the right button as the upper one moves the middle button to the lower role, so the
    // two never share a mask. The setting stays on this mapping for the rest of the test.
    EXPECT_EQ(mapping.buttonMaskForButtons(Qt::RightButton), unsigned(TavInputEvent::kUpperSideButton));
    EXPECT_EQ(mapping.buttonMaskForButtons(Qt::MiddleButton), unsigned(TavInputEvent::kLowerSideButton));

    // Entering and leaving proximity share one type and subtype; enteringProximity tells them
    // apart, and the device tells which end of the pen came near.
    const TavInputEvent enter =
        mapTablet(mapping, QEvent::TabletEnterProximity, QPointingDevice::PointerType::Eraser, 0, 0, 0, Qt::NoButton);
    EXPECT_EQ(enter.type, TavInputEvent::kTabletProximity);
    EXPECT_EQ(enter.subtype, TavInputEvent::kTabletProximitySubtype);
    EXPECT_TRUE(enter.enteringProximity);
    EXPECT_EQ(enter.pointingDeviceType, TavInputEvent::kEraserEnd);
    EXPECT_FALSE(mapTablet(mapping, QEvent::TabletLeaveProximity, QPointingDevice::PointerType::Pen, 0, 0, 0, Qt::NoButton).enteringProximity);
}

TEST(InputMappingTest, ScrollsAndGesturesCarryPhases)
{
    TavInputMapping mapping;
    // The pixel delta is set and the angle delta is zero, so the pixels pass through unchanged and
    // the event is marked precise.
    const QWheelEvent precise({5, 6}, {5, 6}, QPoint(3, -4), QPoint(0, 0), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    const TavInputEvent scroll = mapping.eventForWheelEvent(precise);
    EXPECT_EQ(scroll.type, TavInputEvent::kScrollWheel);
    EXPECT_EQ(scroll.phase, unsigned(TavInputEvent::kPhaseChanged));
    EXPECT_TRUE(scroll.hasPreciseScrollingDeltas);
    EXPECT_EQ(scroll.scrollingDelta, TavPoint(3, -4));
    // Without a pixel delta the angle delta is used. Qt counts 120 for one notch of a common
    // wheel, so 240 gives a delta of 2, and the event is not marked precise.
    const QWheelEvent wheel({5, 6}, {5, 6}, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_EQ(mapping.eventForWheelEvent(wheel).scrollingDelta, TavPoint(0, 2));
    EXPECT_FALSE(mapping.eventForWheelEvent(wheel).hasPreciseScrollingDeltas);
    EXPECT_EQ(TavInputMapping::phaseForScrollPhase(Qt::ScrollBegin), unsigned(TavInputEvent::kPhaseBegan));
    EXPECT_EQ(TavInputMapping::phaseForScrollPhase(Qt::ScrollEnd), unsigned(TavInputEvent::kPhaseEnded));
    // Momentum has no phase of its own here: it answers kPhaseNone, not kPhaseChanged.
    EXPECT_EQ(TavInputMapping::phaseForScrollPhase(Qt::ScrollMomentum), unsigned(TavInputEvent::kPhaseNone));

    const auto* touchpad = QPointingDevice::primaryPointingDevice();
    struct Case {
        Qt::NativeGestureType gesture;
        int type;
        unsigned phase;
    };
    // Every gesture carries the value 0.25, so the checks below show that it reaches magnification
    // only for a zoom and rotation only for a turn, and that both stay 0 for begin and end.
    for (const Case c : {Case{Qt::BeginNativeGesture, TavInputEvent::kBeginGesture, TavInputEvent::kPhaseBegan},
                         Case{Qt::ZoomNativeGesture, TavInputEvent::kMagnify, TavInputEvent::kPhaseChanged},
                         Case{Qt::RotateNativeGesture, TavInputEvent::kRotate, TavInputEvent::kPhaseChanged},
                         Case{Qt::EndNativeGesture, TavInputEvent::kEndGesture, TavInputEvent::kPhaseEnded}}) {
        const QNativeGestureEvent gesture(c.gesture, touchpad, 2, {1, 1}, {1, 1}, {1, 1}, 0.25, {});
        const TavInputEvent mapped = mapping.eventForNativeGestureEvent(gesture);
        EXPECT_EQ(mapped.type, c.type) << c.gesture;
        EXPECT_EQ(mapped.phase, c.phase) << c.gesture;
        EXPECT_EQ(mapped.magnification, c.gesture == Qt::ZoomNativeGesture ? 0.25 : 0) << c.gesture;
        EXPECT_EQ(mapped.rotation, c.gesture == Qt::RotateNativeGesture ? 0.25 : 0) << c.gesture;
    }
}

TEST(InputMappingTest, KeysAndTiltFollowTheTable)
{
    struct Case {
        int qtKey;
        int code;
    };
    // A is code 0, so 0 is a real key and -1 is the answer for a key not in the table, as for Q.
    // Tab and Backtab share 48, while Return (36) and Enter (76) stay apart.
    for (const Case c : {Case{Qt::Key_Space, 49}, Case{Qt::Key_QuoteLeft, 50}, Case{Qt::Key_BracketRight, 30},
                         Case{Qt::Key_BracketLeft, 33}, Case{Qt::Key_Comma, 43}, Case{Qt::Key_Period, 47}, Case{Qt::Key_L, 37},
                         Case{Qt::Key_Escape, 53}, Case{Qt::Key_Return, 36}, Case{Qt::Key_Left, 123}, Case{Qt::Key_Up, 126},
                         Case{Qt::Key_A, 0}, Case{Qt::Key_X, 7}, Case{Qt::Key_C, 8}, Case{Qt::Key_V, 9}, Case{Qt::Key_Tab, 48},
                         Case{Qt::Key_Backtab, 48}, Case{Qt::Key_Backspace, 51}, Case{Qt::Key_Enter, 76}, Case{Qt::Key_Q, -1}}) {
        EXPECT_EQ(TavInputMapping::keyCodeForKey(c.qtKey), c.code) << c.qtKey;
    }
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::AltModifier);
    // Key mapping is checked on the shared instance; the key code and flags below come from the
    // event alone, so earlier use of that instance doesn't matter.
    const TavInputEvent key = TavInputMapping::shared().eventForKeyEvent(release);
    EXPECT_EQ(key.type, TavInputEvent::kKeyUp);
    EXPECT_EQ(key.keyCode, 49);
    EXPECT_EQ(key.modifierFlags, TavModifierFlags::kOption);

    // Degrees are divided by 60 and held between -1 and 1: 30 gives 0.5, -60 reaches the limit
    // exactly, and 89 and -75 lie beyond it.
    EXPECT_EQ(TavInputMapping::tiltForDegrees(30), 0.5);
    EXPECT_EQ(TavInputMapping::tiltForDegrees(-60), -1);
    EXPECT_EQ(TavInputMapping::tiltForDegrees(89), 1);
    EXPECT_EQ(TavInputMapping::tiltForDegrees(-75), -1);
}

TEST(InputMappingTest, CurrentModifiersAreThoseOfTheLastInputEvent)
{
    // The filter has to be in place before the first event is sent. The receiver is a plain
    // QObject that handles no keys, so the flags can only be picked up on the event's way through
    // the application.
    TavApplicationInputFilter::installWithProximityHandler({});
    QObject receiver;
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&receiver, &shiftDown);
    EXPECT_EQ(TavModifierFlags::currentFlags(), TavModifierFlags::kShift | TavModifierFlags::kOption);
    // The release carries no modifiers at all, so the flags drop to 0, Option included: they are
    // replaced by those of each event, not adjusted key by key.
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &shiftUp);
    EXPECT_EQ(TavModifierFlags::currentFlags(), 0u);
}

}  // namespace
