/*
 * Checks how raw mouse, pen and proximity input becomes canvas samples with position, pressure,
 * direction and velocity. Builders make the raw input, and the fixture supplies an active
 * document, a 600-high view and a virtual clock, so positions and times are exact. Creating a
 * sample also feeds a process-wide current-event slot that accepts one sample per time value, so
 * tests must advance the clock where they need the slot to change. Pen proximity acts through a
 * static tools container, which the fixture clears after each test.
 */
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavEventToolsContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/canvas/CanvasTestDocument.h"
#include "tests/support/TemporarySettings.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

// The position is in Qt widget coordinates, with y growing down from the top of the view.
TavInputEvent mouseDown(TavPoint position = {})
{
    TavInputEvent event;
    event.type = TavInputEvent::kLeftMouseDown;
    event.position = position;
    event.pressure = 1;
    return event;
}

// Tilt runs from -1 to 1 on each axis, with positive y leaning toward the user. The tablet subtype
// is what sets this apart from a mouse drag, since the event type is the mouse's own.
TavInputEvent penPoint(TavPoint tilt, float pressure = 1, TavPoint position = {})
{
    TavInputEvent event;
    event.type = TavInputEvent::kLeftMouseDragged;
    event.subtype = TavInputEvent::kTabletPointSubtype;
    event.position = position;
    event.pressure = pressure;
    event.tilt = tilt;
    event.pointingDeviceType = TavInputEvent::kPenTip;
    return event;
}

// Builds a pen end entering or leaving range; pressure and tilt keep their defaults.
TavInputEvent proximity(int pointingDeviceType, bool entering = true)
{
    TavInputEvent event;
    event.type = TavInputEvent::kTabletProximity;
    event.subtype = TavInputEvent::kTabletProximitySubtype;
    event.pointingDeviceType = pointingDeviceType;
    event.enteringProximity = entering;
    return event;
}

// Records tool switches by name, so that a test can check their number and order.
class RecordingToolsContainer : public TavEventToolsContainer {
public:
    QStringList calls;
    void activateRecentPaintToolWhenEraser() override { calls << "activateRecentPaintToolWhenEraser"; }
    void activateEraserToolWhenAnyPaint() override { calls << "activateEraserToolWhenAnyPaint"; }
};

// The document member installs itself on construction, so it is already active when SetUp() gives
// its canvas a transform.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        // The canvas shows document space one to one: document (x, y) is view (x, H - y).
        document->canvas->setCanvasTransformDOC(QTransform(1, 0, 0, -1, 0, kViewHeight));
        // The view must be as high as the flip in the transform above, or points would not come
        // back to their document position.
        view.resize(800, int(kViewHeight));
    }
    void TearDown() override
    {
        TavTimerService::install(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavEvent::setToolsContainer(nullptr);
    }

    static constexpr double kViewHeight = 600;
    TemporarySettings settings;
    // The current-event slot lives for the process: start after its sample, so that the first
    // sample of a test is a new one.
    std::shared_ptr<TavVirtualTimerService> clock =
        TavVirtualTimerService::create(TavEvent::currentEvent() ? TavEvent::currentEvent()->time() + 1 : 1000);
    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install();
    QWidget view;
};

TEST_F(EventTest, MouseSamplesAreUprightFullPressure)
{
    const auto sample = TavEvent::eventForMouseEventInView(mouseDown({100, 50}), &view);
    EXPECT_DOUBLE_EQ(sample->pressure(), 1);
    EXPECT_DOUBLE_EQ(sample->azimuth(), kHalfPi);
    EXPECT_EQ(sample->azimuthVector(), TavPoint(0, 1));
    // This value is fixed for a mouse. The pen formula atan2(-x, y) would give 0 for the vector
    // (0, 1).
    EXPECT_DOUBLE_EQ(sample->azimuthRotation(), -kHalfPi);
    EXPECT_TRUE(sample->azimuthRotationValid());
    EXPECT_TRUE(sample->lastInGroup());
    EXPECT_EQ(sample->canvasView(), &view);
    EXPECT_EQ(sample->time(), clock->now());
    // A new sample is its own predecessor until a caller sets the previous values.
    EXPECT_EQ(sample->prevTime(), clock->now());
    // The tilt is a fraction of a quarter turn: 1 is upright and 0 is flat.
    EXPECT_FLOAT_EQ(TavEvent::tiltForEvent(mouseDown()), 1.0f);
}

TEST_F(EventTest, PositionsFlipOnceIntoViewSpace)
{
    // Qt's (100, 50) is 50 points below the view's top: view y 550; the canvas shows the
    // document upright, so the document point is (100, 50) again.
    const auto sample = TavEvent::eventForMouseEventInView(mouseDown({100, 50}), &view);
    EXPECT_EQ(sample->screenLocation(), TavPoint(100, 550));
    EXPECT_EQ(sample->prevScreenLocation(), TavPoint(100, 550));
    EXPECT_EQ(sample->location(), TavPoint(100, 50));
    EXPECT_EQ(sample->snappedLocation(), TavPoint(100, 50));
    EXPECT_EQ(sample->offsetLocation(), TavPoint(100, 50));
    EXPECT_EQ(sample->snappedScreenLocation(), TavPoint(100, 550));
    // Moving up in the view is moving up the picture.
    sample->updateOffset({10, 20});
    // The offset is in view space, where y grows up, so +20 lowers the document y from 50 to 30.
    EXPECT_EQ(sample->offsetLocation(), TavPoint(110, 30));
    EXPECT_EQ(sample->description(),
              "TavEvent location: 100.0,50.0 screenLocation: 100.0,550.0 prevScreenLocation: 100.0,550.0");

    // Without an active document the conversions give zero points.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    const auto orphan = TavEvent::eventForMouseEventInView(mouseDown({100, 50}), &view);
    EXPECT_EQ(orphan->location(), TavPoint::zero());
    EXPECT_EQ(orphan->snappedScreenLocation(), TavPoint::zero());
    // The screen location needs just the view's height and so survives without a document; the
    // snapped one passes through document space and becomes zero.
    EXPECT_EQ(orphan->screenLocation(), TavPoint(100, 550));
}

TEST_F(EventTest, PenValuesFollowPressureAndTilt)
{
    // A negative altitude marks a row whose altitude is not compared.
    struct Case {
        const char* name;
        TavPoint tilt;
        TavPoint vector;
        bool rotationValid;
        double altitude;
    };
    const double diagonal = std::sqrt(0.5);
    // Altitude comes from t = (1 - tilt length) * pi / 2. A tilt of 0.5 gives t = 0.785, above the
    // knee at 0.3, so the result is (0.785 - 0.3) / 1.2708 * 0.6208 + 0.95 = 1.187. Rotation
    // counts as valid in the rows where both tilt axes are non-zero; (0.5, 0) has a direction but
    // no valid rotation.
    const Case cases[] = {
        {"upright", {0, 0}, {0, 0}, false, double(float(kHalfPi))},
        {"leaning right", {0.5, 0}, {1, 0}, false, double(float(kHalfPi - 0.5 * kHalfPi - 0.3) / 1.2707963267948965 * 0.6207963267948966 + 0.95)},
        // Tilt y leans toward the user, which is down in view space.
        {"toward the user", {0, 0.5}, {0, -1}, false, -1},
        {"right and toward the user", {0.6, 0.6}, {diagonal, -diagonal}, true, -1},
        {"left and away", {-0.6, -0.6}, {-diagonal, diagonal}, true, -1},
        {"at 48 degrees", {0.8, 0}, {1, 0}, false, 0.957},
        {"flat", {1, 0.2}, {1 / std::sqrt(1.04), -0.2 / std::sqrt(1.04)}, true, 0},
    };
    for (const Case& c : cases) {
        const auto sample = TavEvent::eventForMouseEventInView(penPoint(c.tilt), &view);
        // Gives each row a time of its own.
        clock->advance(0.01);
        EXPECT_NEAR(sample->azimuthVector().x, c.vector.x, 1e-12) << c.name;
        EXPECT_NEAR(sample->azimuthVector().y, c.vector.y, 1e-12) << c.name;
        EXPECT_EQ(sample->azimuthRotationValid(), c.rotationValid) << c.name;
        if (c.altitude >= 0) {
            EXPECT_NEAR(sample->azimuth(), c.altitude, 5e-4) << c.name;
        }
        // The canvas is not turned here, so the rotation is the plain angle of the vector. It is
        // filled in even where it is flagged as not valid.
        EXPECT_NEAR(sample->azimuthRotation(), std::atan2(-sample->azimuthVector().x, sample->azimuthVector().y), 1e-12) << c.name;
    }
    // t of a 0.8 tilt is about 0.314: just above the knee of the altitude curve.
    EXPECT_NEAR(TavEvent::tiltForEvent(penPoint({0.8, 0})) * kHalfPi, 0.957, 5e-4);
    EXPECT_FLOAT_EQ(TavEvent::tiltForEvent(penPoint({1, 0})), 0.0f);
    // Proximity input has no tilt to read and counts as flat, unlike a mouse, which counts as
    // upright.
    EXPECT_FLOAT_EQ(TavEvent::tiltForEvent(proximity(TavInputEvent::kPenTip)), 0.0f);

    // Pen pressure follows a power curve with exponent 1.6, so half pressure becomes 0.33. Full
    // pressure stays 1 and would not show the curve.
    const auto half = TavEvent::eventForMouseEventInView(penPoint({0, 0}, 0.5f), &view);
    EXPECT_FLOAT_EQ(float(half->pressure()), std::pow(0.5f, 1.6f));
    EXPECT_NEAR(half->pressure(), 0.3299, 1e-4);
}

TEST_F(EventTest, AltitudeHelperClampsAndMapsOntoAQuarterTurn)
{
    // An empty range returns 0 and avoids a division by zero.
    EXPECT_FLOAT_EQ(TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(0.7f, 0.5f, 0.5f), 0.0f);
    // Input beyond either end is clamped first; inside the range the mapping is linear, so the
    // middle gives pi / 4.
    EXPECT_FLOAT_EQ(TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(2.0f, 0.0f, 1.0f), float(kHalfPi));
    EXPECT_FLOAT_EQ(TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(0.5f, 0.0f, 1.0f), float(kHalfPi / 2));
}

TEST_F(EventTest, PenRotationIsRelativeToTheCanvasAngle)
{
    const double angle = std::numbers::pi / 6;
    QTransform rotated;
    rotated.rotateRadians(angle);
    // Turns the transform the canvas angle is read from; the one that maps positions stays
    // upright.
    document->canvas->setCanvasTransform(rotated);
    // A pen leaning almost straight toward the user points at nearly -pi; relative to a canvas
    // turned by 30 degrees that wraps round to the top of the range.
    const auto sample = TavEvent::eventForMouseEventInView(penPoint({0.01, 1}), &view);
    const double absolute = std::atan2(-0.01 / std::hypot(0.01, 1), -1 / std::hypot(0.01, 1));
    // The absolute angle is about -3.132; less 0.524 it is -3.655, below -pi, so a full turn is
    // added and the result is 2.628. The angle passes through float because the canvas reports it
    // as one.
    EXPECT_NEAR(sample->azimuthRotation(), absolute - double(float(angle)) + 2 * std::numbers::pi, 1e-6);
    // The range includes -pi and leaves out pi, so each direction has one value.
    EXPECT_GE(sample->azimuthRotation(), -std::numbers::pi);
    EXPECT_LT(sample->azimuthRotation(), std::numbers::pi);
}

TEST_F(EventTest, VelocityIsNormalisedByTheMaximumVelocitySetting)
{
    struct Case {
        const char* name;
        int maxVelocity;
        TavPoint from;
        double seconds;
        double expected;
    };
    // Velocity is points per second times a factor, held at 1. The factor falls in a straight line
    // with the setting: 0.003 at 0, 0.0016 at 50, 0.0002 at 100. No movement gives 1, not 0. If no
    // time has passed, or time runs backwards, the distance is divided by 100 in place of the
    // seconds.
    const Case cases[] = {
        {"burst: 800 points per second", 50, {10, 0}, 0.005, 1},
        {"100 points per second", 50, {10, 0}, 0.1, 100 * 0.0016},
        {"standing still", 50, {0, 0}, 0.1, 1},
        {"no later than before", 50, {10, 0}, 0, 10.0 / 100 * 0.0016},
        {"backwards in time", 50, {10, 0}, -1, 10.0 / 100 * 0.0016},
        {"setting 0", 0, {10, 0}, 0.1, 100 * 0.003},
        {"setting 100", 100, {10, 0}, 0.1, 100 * 0.0002},
    };
    for (const Case& c : cases) {
        TLSettings::setIntegerForKey(c.maxVelocity, TLSettingMaxVelocityKey);
        EXPECT_NEAR(TavEvent::velocityForLocPrevTimePrevTime({0, 0}, c.from, 5 + c.seconds, 5), c.expected, 1e-6) << c.name;
    }
    TLSettings::setIntegerForKey(50, TLSettingMaxVelocityKey);
    const auto sample = TavEvent::eventForMouseEventInView(mouseDown(), &view);
    // The sample sits at view (0, 600), so this puts it 10 points away; over 0.1 seconds that is
    // 100 points per second, and 100 * 0.0016 = 0.16.
    sample->setPrevScreenLocation({0, 590});
    sample->setPrevTime(sample->time() - 0.1);
    EXPECT_NEAR(sample->screenVelocity(), 0.16, 1e-6);
}

TEST_F(EventTest, CurrentEventSlotKeepsOneCopyPerTimeAndTheLastPenDirection)
{
    const auto leaning = TavEvent::eventForMouseEventInView(penPoint({0.6, 0.6}, 1, {10, 10}), &view);
    const auto slot = TavEvent::currentEvent();
    ASSERT_TRUE(slot);
    // The slot holds a copy, so later changes to the returned sample do not reach it.
    EXPECT_NE(slot, leaning);
    EXPECT_EQ(slot->location(), leaning->location());
    EXPECT_DOUBLE_EQ(slot->azimuthRotation(), leaning->azimuthRotation());
    // The copy takes over the rotation but not the valid flag, which is true on the sample itself.
    EXPECT_FALSE(slot->azimuthRotationValid());

    // A sample of the same time leaves the slot alone.
    TavEvent::eventForMouseEventInView(mouseDown({20, 20}), &view);
    EXPECT_EQ(TavEvent::currentEvent(), slot);

    // An upright pen has no direction: the slot keeps the last one.
    clock->advance(0.02);
    // The clock has moved on, so this sample replaces the slot's content and the old content
    // supplies its previous positions.
    const auto upright = TavEvent::eventForMouseEventInView(penPoint({0, 0}, 1, {30, 30}), &view);
    const auto next = TavEvent::currentEvent();
    EXPECT_NE(next, slot);
    EXPECT_EQ(next->location(), upright->location());
    EXPECT_EQ(next->prevScreenLocation(), leaning->screenLocation());
    EXPECT_EQ(next->prevSnappedLocation(), leaning->snappedLocation());
    EXPECT_DOUBLE_EQ(next->azimuthRotation(), leaning->azimuthRotation());
    // The carried-over direction belongs to the slot alone; the returned sample keeps the value
    // computed from its own tilt.
    EXPECT_NE(upright->azimuthRotation(), leaning->azimuthRotation());

    // A mouse sample always has its direction.
    clock->advance(0.02);
    TavEvent::eventForMouseEventInView(mouseDown(), &view);
    EXPECT_DOUBLE_EQ(TavEvent::currentEvent()->azimuthRotation(), -kHalfPi);
}

TEST_F(EventTest, ProximityOfTheOtherPenEndSwitchesToolsOnce)
{
    const auto tools = std::make_shared<RecordingToolsContainer>();
    TavEvent::setToolsContainer(tools);
    // The pen end last seen is static state and may come from an earlier test. Starting with the
    // tip makes it known, and clearing the calls drops any switch this caused.
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kPenTip));
    tools->calls.clear();

    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kEraserEnd));
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kEraserEnd));
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kPenTip, false));
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kCursorDevice));
    // Four events cause one switch: the repeated eraser, the tip leaving and the cursor device are
    // all ignored.
    EXPECT_EQ(tools->calls, QStringList({"activateEraserToolWhenAnyPaint"}));

    // A proximity sample switches too, and has no direction or pressure.
    const auto sample = TavEvent::eventForMouseEventInView(proximity(TavInputEvent::kPenTip), &view);
    // The switch back shows that the tip leaving range was not remembered as the current end;
    // otherwise this entry would count as a repeat.
    EXPECT_EQ(tools->calls, QStringList({"activateEraserToolWhenAnyPaint", "activateRecentPaintToolWhenEraser"}));
    EXPECT_FALSE(sample->azimuthRotationValid());
    EXPECT_EQ(sample->pressure(), 0);
    EXPECT_EQ(sample->azimuth(), 0);

    // Qt delivers proximity to the application object; the input filter hands it on.
    TavApplicationInputFilter::installWithProximityHandler(&TavEvent::proximityEventForMouseEvent);
    // The pointer type is what marks this device as the eraser end once the filter translates Qt's
    // event.
    const QPointingDevice eraser(QStringLiteral("test pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                                     QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
                                 1, 3);
    QTabletEvent enter(QEvent::TabletEnterProximity, &eraser, {}, {}, 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    // Sent to the application object and not to a widget, because that is where the filter
    // listens.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &enter);
    EXPECT_EQ(tools->calls.last(), "activateEraserToolWhenAnyPaint");
    // A total of three shows that the Qt event was handed on exactly once.
    EXPECT_EQ(tools->calls.size(), 3);
}

}  // namespace
