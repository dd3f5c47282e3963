/*
 * Turns platform pointer and pen input into samples and keeps a private copy of the latest one in
 * state shared by the whole class. A sample is first located in view and document space and
 * snapped to the guides, then given pen values or fixed mouse values, and only then copied into
 * the shared slot. The slot links each stored sample to the one before it, which supplies the
 * previous positions and, where needed, the last known pen direction. Proximity input takes a side
 * path that can switch tools through the installed container.
 */
#include "engine/canvas/TavEvent.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEventToolsContainer.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kHalfPi = std::numbers::pi / 2;
// The altitude curve: [0, 0.3] onto [0, 0.95] and [0.3, pi/2] onto [0.95, pi/2].
constexpr double kCurveKnee = 0.3;
constexpr double kCurveKneeValue = 0.95;
constexpr double kCurveUpperSpan = 1.2707963267948965;        // pi/2 - 0.3
constexpr double kCurveUpperValueSpan = 0.6207963267948966;   // pi/2 - 0.95
constexpr float kPressureExponent = 1.6f;
// Below this interval two samples count as this far apart, so that bursts do not read as flings.
constexpr double kMinimumVelocityInterval = 0.0125;
// Divides the distance when the clock did not advance between two positions, where a real speed
// cannot be computed.
constexpr double kUntimedVelocityDivisor = 100;

struct ClassState {
    std::shared_ptr<TavEvent> currentEvent;
    // Starts as unknown, so the first tip or eraser end to come near counts as a change.
    int pointingDeviceType = TavInputEvent::kUnknownPointingDevice;
    std::shared_ptr<TavEventToolsContainer> toolsContainer;
};

ClassState& classState()
{
    // Built on first use, so it does not depend on the initialisation order of other static
    // objects.
    static ClassState state;
    return state;
}

bool isPenPoint(const TavInputEvent& event)
{
    // The subtype counts only for types up to the last pointer type, and a scroll wheel event is
    // excluded whatever its subtype.
    return event.type <= TavInputEvent::kLastPointerType && event.type != TavInputEvent::kScrollWheel &&
           event.subtype == TavInputEvent::kTabletPointSubtype;
}

// The pen's altitude from its tilt, through the altitude curve, in single precision.
float altitudeForTilt(const TavPoint& tilt)
{
    // The larger tilt component decides. Tilt (0.5, 0) gives t = 0.785, which the curve raises to
    // about 1.187.
    const float t = float((1 - std::max(std::abs(tilt.x), std::abs(tilt.y))) * kHalfPi);
    // Maps [0, pi/2] onto itself, so it acts as a clamp: a tilt component beyond 1 would make t
    // negative and ends at 0.
    const double fixed = TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(t, 0, float(kHalfPi));
    const double altitude = fixed < kCurveKnee ? fixed / kCurveKnee * kCurveKneeValue
                                               : (fixed - kCurveKnee) / kCurveUpperSpan * kCurveUpperValueSpan + kCurveKneeValue;
    return float(altitude);
}

// An angle in [-pi, pi) relative to the reference angle.
double angleRelativeTo(double angle, double reference)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn.
    // Angle 3 against reference -1 gives 0.858 here and about -2.283 as the result.
    double r = std::fmod(angle - reference + std::numbers::pi, 2 * std::numbers::pi);
    if (r < 0) r += 2 * std::numbers::pi;
    return r - std::numbers::pi;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Building samples

std::shared_ptr<TavEvent> TavEvent::eventForMouseEventInView(const TavInputEvent& event, QWidget* view)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    auto sample = create();
    sample->m_osEvent = event;
    sample->m_canvasView = view;
    sample->m_time = TavClock::now();
    sample->m_prevTime = sample->m_time;

    const TavPoint p = TavCanvas::viewPointFromWidgetPoint(event.position, view ? view->height() : 0);
    sample->m_location = canvas ? canvas->convertPointToDocumentSpace(p) : TavPoint::zero();
    sample->m_offsetLocation = sample->m_location;
    sample->m_snappedLocation = sample->m_location;
    sample->updateSnappedLocation();
    sample->m_screenLocation = p;
    // The previous position starts equal to the current one, so screenVelocity() reads 1 until a
    // different previous position is set.
    sample->setPrevScreenLocation(p);
    sample->m_azimuthRotationValid = true;

    if (event.subtype == TavInputEvent::kTabletProximitySubtype) {
        proximityEventForMouseEvent(event);
        // Proximity input has no direction of its own; marking it invalid lets setCurrentEvent()
        // carry over the last rotation.
        sample->m_azimuthRotationValid = false;
    } else if (isPenPoint(event)) {
        sample->fillPenValues(event);
    } else {
        // A mouse reads as an upright pen at full pressure.
        sample->m_azimuth = kHalfPi;
        sample->m_pressure = 1;
        sample->m_azimuthVector = {0, 1};
        sample->m_azimuthRotation = -kHalfPi;
    }
    sample->m_lastInGroup = true;
    // Stored last because the slot copies the fields as they are now; later changes to the
    // returned sample do not reach it.
    setCurrentEvent(sample);
    return sample;
}

void TavEvent::fillPenValues(const TavInputEvent& event)
{
    m_pressure = pressureForEvent(event);

    const TavPoint& tilt = event.tilt;
    TavPoint unit;
    // An upright pen has no lean and would divide by zero, so it keeps the default direction.
    if (tilt.x != 0 || tilt.y != 0) {
        const double length = std::sqrt(tilt.x * tilt.x + tilt.y * tilt.y);
        unit = {tilt.x / length, tilt.y / length};
    }
    // Tilt y leans toward the user; view space has y up.
    m_azimuthVector = {unit.x, -unit.y};

    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const float canvasAngle = canvas ? canvas->canvasAngle() : 0.0f;
    // Measured from view-space up, positive toward the left: on an unrotated canvas (0, 1) gives 0
    // and (-1, 0) gives pi/2.
    m_azimuthRotation = angleRelativeTo(std::atan2(-m_azimuthVector.x, m_azimuthVector.y), canvasAngle);
    m_azimuthRotationValid = m_azimuthVector.x != 0 && m_azimuthVector.y != 0;

    m_azimuth = altitudeForTilt(tilt);
}

// The exponent softens light touches: 0.5 becomes about 0.33, while 0 and 1 stay as they are.
float TavEvent::pressureForEvent(const TavInputEvent& event) { return std::pow(event.pressure, kPressureExponent); }

float TavEvent::tiltForEvent(const TavInputEvent& event)
{
    if (event.subtype == TavInputEvent::kTabletProximitySubtype) return 0;
    if (!isPenPoint(event)) return 1;
    return float(altitudeForTilt(event.tilt) / kHalfPi);
}

float TavEvent::fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(float azimuth, float minAzimuth, float maxAzimuth)
{
    if (minAzimuth == maxAzimuth) return 0;
    // std::clamp needs ordered bounds, but the formula below keeps the caller's order, so reversed
    // bounds map downward: 1 between 2 and 0 gives pi/4.
    const float clamped = std::clamp(azimuth, std::min(minAzimuth, maxAzimuth), std::max(minAzimuth, maxAzimuth));
    return float((clamped - minAzimuth) / (maxAzimuth - minAzimuth) * kHalfPi);
}

double TavEvent::velocityForLocPrevTimePrevTime(const TavPoint& loc, const TavPoint& prev, double time, double prevTime)
{
    const float dx = float(loc.x - prev.x);
    const float dy = float(loc.y - prev.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // No movement reports full speed, not zero.
    if (distance == 0) return 1;
    const double speed = time > prevTime ? distance / std::max(time - prevTime, kMinimumVelocityInterval) : distance / kUntimedVelocityDivisor;
    const double maxVelocity = TLSettings::integerForKey(TLSettingMaxVelocityKey);
    // A higher setting lowers the factor: 0 gives 0.003, 50 gives 0.0016 and 100 gives 0.0002. At
    // 50, 4 points in 5 ms count as taking 12.5 ms, so 320 points per second yield 0.512.
    const double k = maxVelocity / -100 * 0.0028 + 0.003;
    return std::clamp(float(speed * k), 0.0f, 1.0f);
}

double TavEvent::screenVelocity() const
{
    return float(velocityForLocPrevTimePrevTime(m_screenLocation, m_prevScreenLocation, m_time, m_prevTime));
}

// ---------------------------------------------------------------------------------------------
// Locations

void TavEvent::setPrevScreenLocation(const TavPoint& p)
{
    m_prevScreenLocation = p;
    m_prevTime = TavClock::now();
}

void TavEvent::updateSnappedLocation()
{
    // Without an image there is nothing to point at: the zero point.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto guides = image ? image->helpers().guides() : nullptr;
    // Without guides the location passes through unchanged.
    m_snappedLocation = guides ? guides->snappedLocation(m_location) : image ? m_location : TavPoint::zero();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    m_snappedScreenLocation = canvas ? canvas->convertPointFromDocumentSpace(m_snappedLocation) : TavPoint::zero();
}

void TavEvent::updateOffset(const TavPoint& offset)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // The offset is added before the conversion, so it spans the same distance on screen at any
    // zoom.
    const TavPoint moved(m_screenLocation.x + offset.x, m_screenLocation.y + offset.y);
    m_offsetLocation = canvas ? canvas->convertPointToDocumentSpace(moved) : TavPoint::zero();
}

QString TavEvent::description() const
{
    return QStringLiteral("TavEvent") + QString::asprintf(" location: %.1f,%.1f", m_location.x, m_location.y) +
           QString::asprintf(" screenLocation: %.1f,%.1f", m_screenLocation.x, m_screenLocation.y) +
           QString::asprintf(" prevScreenLocation: %.1f,%.1f", m_prevScreenLocation.x, m_prevScreenLocation.y);
}

// ---------------------------------------------------------------------------------------------
// The current-event slot and proximity

std::shared_ptr<TavEvent> TavEvent::currentEvent() { return classState().currentEvent; }

void TavEvent::setCurrentEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event) return;
    const std::shared_ptr<TavEvent> previous = classState().currentEvent;
    // Samples are told apart by time alone. Storing the same one twice must not make it its own
    // predecessor.
    if (previous && previous->m_time == event->m_time) return;

    // A new object is made each time, so code still holding the previous slot sample does not see
    // it change.
    auto copy = create();
    copy->m_time = event->m_time;
    copy->m_location = event->m_location;
    copy->m_snappedLocation = event->m_snappedLocation;
    copy->m_screenLocation = event->m_screenLocation;
    copy->m_snappedScreenLocation = event->m_snappedScreenLocation;
    copy->m_count = event->m_count;
    copy->m_phase = event->m_phase;
    copy->m_stylus = event->m_stylus;
    copy->m_pressure = event->m_pressure;
    copy->m_prevPressure = event->m_prevPressure;
    copy->m_azimuthVector = event->m_azimuthVector;
    copy->m_azimuth = event->m_azimuth;
    copy->m_lastInGroup = event->m_lastInGroup;
    copy->m_osEvent = event->m_osEvent;
    copy->m_canvasView = event->m_canvasView;
    copy->m_predictedComing = event->m_predictedComing;
    copy->m_touch3d = event->m_touch3d;
    // The predecessor is the sample in the slot, not what the incoming sample recorded; the first
    // sample ever stored becomes its own starting point.
    copy->setPrevScreenLocation(previous ? previous->m_screenLocation : event->m_screenLocation);
    copy->m_prevSnappedLocation = previous ? previous->m_snappedLocation : event->m_prevSnappedLocation;

    const double previousRotation = previous ? previous->m_azimuthRotation : event->m_azimuthRotation;
    // With 0.7 in the slot, an invalid sample reading 0 is stored as 0.7. A previous rotation of
    // exactly 0 is not carried over.
    copy->m_azimuthRotation = event->m_azimuthRotationValid || previousRotation == 0 ? event->m_azimuthRotation : previousRotation;
    classState().currentEvent = std::move(copy);
}

void TavEvent::setToolsContainer(std::shared_ptr<TavEventToolsContainer> container)
{
    classState().toolsContainer = std::move(container);
}

void TavEvent::proximityEventForMouseEvent(const TavInputEvent& event)
{
    const int type = event.pointingDeviceType;
    // A pen end that leaves is ignored, so the last end seen stays remembered.
    if (!event.enteringProximity || (type != TavInputEvent::kPenTip && type != TavInputEvent::kEraserEnd)) return;
    ClassState& state = classState();
    // The same end returning asks for nothing, which leaves a tool chosen in the meantime alone.
    if (type == state.pointingDeviceType) return;
    // Recorded even without a container, so one installed later is first called when the other end
    // comes near.
    state.pointingDeviceType = type;
    if (!state.toolsContainer) return;
    if (type == TavInputEvent::kPenTip) state.toolsContainer->activateRecentPaintToolWhenEraser();
    else state.toolsContainer->activateEraserToolWhenAnyPaint();
}
