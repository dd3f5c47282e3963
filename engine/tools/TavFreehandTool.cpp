/*
 * Turns the samples of one pointer gesture into dabs on the active layer's stroke drawable, or
 * hands the gesture to a shape handler chosen by the drawing mode. Begin resets the stroke state
 * and fills the first slot of a three-node window; each freehand move steadies its sample, adds a
 * node and, once the window is full, paints the middle one as a curve. Every painted path is
 * loaded with the state carried from the path before and hands it back afterwards, so begin has to
 * run before the first move. The end measures the remaining tail, paints it and blits the
 * drawable; a revoke clears the drawable instead.
 */
#include "engine/tools/TavFreehandTool.h"

#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperty.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/tools/TavBrushQuickChangesLibrary.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// With the previous sample at x = 10 and the newest at 20, the newest node is moved to 18 before
// it shapes the curve.
constexpr float kNewestSamplePull = 0.8f;  // the newest sample is pulled back by a fifth
// Weight of the newest rate in a running average: from 60, one sample at 20 gives 60 + (20 − 60) ×
// 0.1 = 56.
constexpr float kFramerateBlend = 0.1f;
constexpr float kFullTurn = 6.2831855f;
constexpr double kWarmUpAzimuth = 1.57;
constexpr double kWarmUpRotation = -1.57;

// An angle brought into [−π, π).
double normalizedAngle(double angle)
{
    constexpr double pi = std::numbers::pi;
    // fmod keeps the sign of its first operand, so negative sums need the extra turn below. An
    // angle of 3π/2 becomes 5π/2, then π/2, and comes out as −π/2.
    angle = std::fmod(angle + pi, 2 * pi);
    if (angle < 0) angle += 2 * pi;
    return angle - pi;
}

// The point a fraction t of the way from a to b in every field; the rotation along the shorter arc.
TavPrPoint blend(const TavPrPoint& a, const TavPrPoint& b, double t)
{
    // Azimuth is mixed linearly like the other fields; only the rotation wraps. Halfway from 3.0
    // to −3.1 the wrapped difference is about 0.18, so the rotation becomes about 3.09 and not the
    // plain mean of −0.05.
    const auto mix = [t](double u, double v) { return u + (v - u) * t; };
    return {mix(a.x, b.x),
            mix(a.y, b.y),
            mix(a.pressure, b.pressure),
            mix(a.velocity, b.velocity),
            mix(a.azimuth, b.azimuth),
            normalizedAngle(a.azimuthRotation + normalizedAngle(b.azimuthRotation - a.azimuthRotation) * t)};
}

TavPrPoint midpoint(const TavPrPoint& a, const TavPrPoint& b) { return blend(a, b, 0.5); }


TavPrPoint prPoint(const TavPoint& location, double pressure, double velocity, double azimuth, double rotation)
{
    return {location.x, location.y, pressure, velocity, azimuth, rotation};
}

// Keeps the low 32 bits of the random value. Each call draws again, so the two generators are
// seeded separately.
uint32_t freshSeed() { return static_cast<uint32_t>(TavProcessRandom::random()); }

}  // namespace

// Halves the wrapped difference instead of averaging the two numbers, since angles on either side
// of ±π would otherwise average to one pointing the opposite way.
double TavFreehandTool::midAngle(double a, double b) { return normalizedAngle(a + normalizedAngle(b - a) / 2); }

// For ordinary paths the main dabs draw from the first generator and the second brush from the
// other, so switching the second brush on leaves the random sequence of the main dabs as it was.
TavFreehandTool::TavFreehandTool() : m_randomizer(freshSeed()), m_randomizer2(freshSeed()) {}

void TavFreehandTool::buildProperties()
{
    TavTool::buildProperties();
    if (needsBrush()) addBrushSlot();
    if (needsColor()) addColorSlot();
    const auto& props = properties();
    auto& presets = TavPresetManager::sharedInstance();
    // The stored integer is compared directly with the DrawingMode values when a gesture is
    // routed, so the presets in the container and the enum have to keep the same numbers.
    props->addRangedPropertyWithKey(QStringLiteral("drawingMode"), QStringLiteral("Drawing Mode"), 1, 6, 6, 1)->setDataObj(presets.drawingModesPresetContainer());
    props->addRangedPropertyWithKey(QStringLiteral("fromCenter"), QStringLiteral("fromCenter"), 0, 1, 0, 1);
    props->addRangedPropertyWithKey(QStringLiteral("smoothingMode"), QStringLiteral("Smoothing Mode"), 1, 3, 1, 1)->setDataObj(presets.smoothingModesContainer());
    props->addRangedPropertyWithKey(QStringLiteral("smoothingEnablingMode"), QStringLiteral("Smoothing Mode"), 1, 3, 1, 1)
        ->setDataObj(presets.smoothingEnablingModesContainer());
    props->addRangedPropertyWithKey(QStringLiteral("toolSmoothing"), QStringLiteral("Tool Smoothing"), 0, 50, 0, 1);
}

// --- Brush-derived answers -----------------------------------------------------------------------

void TavFreehandTool::setBrush(std::shared_ptr<TavBrushPresetItem> brush)
{
    // Compares pointers: another item with equal settings still counts as a new brush.
    if (brush == m_brush) return;
    // While sub-objects are being transferred the brush is only stored: no recent brush, no
    // previous brush, no limits and no change notice.
    if (isTransferringSubObjects()) {
        m_brush = std::move(brush);
        return;
    }
    const bool preview = isBrushPreviewTool();
    // Has to run before the exchange below, while m_brush is still the outgoing brush, which may
    // be null.
    if (!preview) handOverRecentBrush(m_brush);
    resetFavouritePresetIdentifier();
    // From here on m_brush is the new brush, so the limit updates, the cursor and whoever receives
    // the change notice work with it.
    m_prevBrush = std::exchange(m_brush, std::move(brush));
    updateFlowPropertyMaximumValueWithQuiet(false);
    updateSizePropertyMaximumValueWithQuiet(false);
    if (preview) return;
    // A null brush is accepted: it skips the quick changes, but the cursor is still rebuilt and
    // the change still reported.
    if (m_brush) {
        const auto& quickChanges = TavBrushQuickChangesLibrary::sharedInstance();
        quickChanges->updateQuickChangesForBrush(m_brush);
        quickChanges->updateSliderValueStopsForBrush(m_brush);
    }
    updateCursor();
    objectChanged(QStringLiteral("brush"));
}

void TavFreehandTool::setColor(std::shared_ptr<TavColorPresetItem> color)
{
    replaceColorItem(m_color, std::move(color));
}

std::shared_ptr<TavPresetItem> TavFreehandTool::brushItem() const { return m_brush; }

void TavFreehandTool::setBrushItem(const std::shared_ptr<TavPresetItem>& brush)
{
    // The cast yields null for a null item as well as for one of another kind, so the brush can't
    // be cleared this way; setBrush with null does that.
    if (auto given = std::dynamic_pointer_cast<TavBrushPresetItem>(brush)) setBrush(std::move(given));
}

std::shared_ptr<TavPresetItem> TavFreehandTool::colorItem() const { return m_color; }

void TavFreehandTool::setColorItem(const std::shared_ptr<TavPresetItem>& color)
{
    if (auto given = std::dynamic_pointer_cast<TavColorPresetItem>(color)) setColor(std::move(given));
}

// The answer without a brush makes a stroke start at zero pressure in freehandBeginWithEvent.
bool TavFreehandTool::sharpTaper() const { return !m_brush || m_brush->properties()->boolForKey(TavBrushKeys::kSharpTaper); }

float TavFreehandTool::pressureSmoothingValue() const
{
    if (!needsBrush() || !m_brush) return 0;
    // The factor keeps the weight of the old pressure below 1 at a setting of 1. The new sample
    // then still counts for 0.01; with a weight of exactly 1 the pressure would stay stuck at the
    // first node's value.
    return m_brush->properties()->floatForKey(TavBrushKeys::kPressureSmoothing) * 0.99f;
}

bool TavFreehandTool::dualBrushEnabled() const
{
    if (!m_brush || !allowsAuxStamp()) return false;
    const auto& brushProps = m_brush->properties();
    if (!brushProps->boolForKey(TavBrushKeys::kAuxStampEnabled)) return false;
    const int auxMode = brushProps->integerForKey(TavBrushKeys::kAuxMode);
    // Mode 0 suits every tool that allows the aux stamp, mode 1 needs the tool's further consent,
    // and any other mode leaves the second brush off.
    return auxMode == 0 || (auxMode == 1 && allowsAuxStampWithoutEachStrokeEnabled());
}

// --- Modes -----------------------------------------------------------------------------------------

int TavFreehandTool::drawingMode() const { return properties()->integerForKey(QStringLiteral("drawingMode")); }

// In mode 6 a gesture starts as freehand and stops being so once m_freehandAutoshape is set.
// isLineMode turns true at that same moment, so the rest of the gesture is routed to the line
// handlers.
bool TavFreehandTool::isFreehandMode() const
{
    const int mode = drawingMode();
    return mode == kFreehand || (mode == kFreehandAndLine && !m_freehandAutoshape);
}

int TavFreehandTool::smoothingMode() const { return properties()->integerForKey(QStringLiteral("smoothingMode")); }

int TavFreehandTool::smoothingEnablingMode() const { return properties()->integerForKey(QStringLiteral("smoothingEnablingMode")); }

// --- The document ----------------------------------------------------------------------------------

std::shared_ptr<TavStrokeDrawing> TavFreehandTool::activeStrokeDrawing() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return nullptr;
    // Null covers three cases alike: no active image, no active drawable, or a drawable of another
    // kind. Callers have to check the result.
    return std::dynamic_pointer_cast<TavStrokeDrawing>(image->sessions().activeDrawable());
}

bool TavFreehandTool::hasActiveRasterLayer() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Accepts a drawable of any kind, so a true answer does not imply that activeStrokeDrawing
    // returns one.
    return image && image->sessions().activeDrawable() != nullptr;
}

// --- Activation --------------------------------------------------------------------------------

void TavFreehandTool::activate()
{
    TavTool::activate();
    prepare();
    // Zero means nothing has been recorded yet, so later activations keep the value already held.
    if (m_previousDrawingMode == 0) updatePreviousDrawingMode();
}

void TavFreehandTool::updatePreviousDrawingMode()
{
    // Only two values are recorded: line, rectangle, ellipse and polygon all count as kFreehand
    // here.
    m_previousDrawingMode = drawingMode() == kFreehandAndLine ? kFreehandAndLine : kFreehand;
}

void TavFreehandTool::deactivate()
{
    m_freehandShiftLineMode = false;
    // Without a remembered end, the next Shift line starts from the gesture's initial event.
    m_lastEndingEvent = nullptr;
    // Timer actions run on this tool and can paint, so they are stopped before the base class
    // deactivates it.
    cancelTimers();
    TavTool::deactivate();
    removeHelpersIfExist();
}

void TavFreehandTool::cancelTimers()
{
    cancelAirbrushTimer();
    cancelFreehandAutoshapeTimer();
    cancelSmoothingTimer();
}

// --- Routing ---------------------------------------------------------------------------------------

void TavFreehandTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Without a brush the shared stroke state keeps the settings it had. Brush and colour are both
    // put in before startNewStroke is called on the state.
    if (m_brush) m_strokeState->updateWithBrush(*m_brush);
    m_strokeState->updateWithColor(m_color);
    resetFreehandLineMode();
    resetAveragePathCountData();
    resetSmoothingLocations();
    updateSmoothingCountForEvent(event);
    m_strokeState->startNewStroke();
    m_drawing.perspectiveDistance = -1;
    m_drawing.perspectivePoint = m_smoothingRopeP1 = m_smoothingRopeP2 = {};
    updateStrokeBlendingMode();
    // In the spring modes the rope has no length of its own at the start; in the rope mode it gets
    // the full smoothing distance.
    m_smoothingRopeLength = smoothingAnySpringMode() ? 0 : smoothingDistanceInScreenLocation();
    // Polygon mode is spared so that the outline and markers put up by an earlier gesture are
    // still there for this one.
    if (drawingMode() != kPolygon) removeHelpersIfExist();

    // Tested ahead of isFreehandMode, which is also true in this case and would otherwise take the
    // gesture.
    if (isFreehandShiftLineMode()) {
        // The choice is held in a flag: move and end consult it before the mode, instead of asking
        // for the Shift key again.
        m_freehandShiftLineMode = true;
        // The line starts where an earlier stroke ended if that event is still remembered. It is
        // then moved to the current event at once, so it spans both points from the press on.
        lineBeginWithEvent(m_lastEndingEvent ? m_lastEndingEvent : initialEvent());
        lineMoveWithEvent(event);
    } else if (isFreehandMode()) {
        freehandBeginWithEvent(event);
    } else if (isLineMode()) {
        lineBeginWithEvent(event);
    } else if (isRectangleMode()) {
        rectangleBeginWithEvent(event);
    } else if (isEllipseMode()) {
        ellipseBeginWithEvent(event);
    } else if (isPolygonMode()) {
        polygonBeginWithEvent(event);
    }
}

void TavFreehandTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_freehandShiftLineMode) {
        lineMoveWithEvent(event);
    } else if (isFreehandMode()) {
        freehandMoveWithEvent(event);
    } else if (isLineMode()) {
        lineMoveWithEvent(event);
    } else if (isRectangleMode()) {
        rectangleMoveWithEvent(event);
    } else if (isEllipseMode()) {
        ellipseMoveWithEvent(event);
    } else if (isPolygonMode()) {
        polygonMoveWithEvent(event);
    }
}

void TavFreehandTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    setLastPaintLocation(event->screenLocation());
    // Cleared ahead of the handlers, so an ending event that a handler stores outlasts this call.
    m_lastEndingEvent = nullptr;
    if (m_freehandShiftLineMode) {
        lineEndWithEvent(event);
        // Reset after the handler has run, so that lineEndWithEvent still sees the flag set.
        m_freehandShiftLineMode = false;
    } else if (isFreehandMode()) {
        freehandEndWithEvent(event);
    } else if (isLineMode()) {
        lineEndWithEvent(event);
    } else if (isRectangleMode()) {
        rectangleEndWithEvent(event);
    } else if (isEllipseMode()) {
        ellipseEndWithEvent(event);
    } else if (isPolygonMode()) {
        polygonEndWithEvent(event);
    }
    // Comes after the handlers because painting the tail can start the airbrush timer again.
    cancelTimers();
    resetFreehandLineMode();
}

void TavFreehandTool::moveWithPredictedEvent(const std::shared_ptr<TavEvent>& event)
{
    // Predicted samples are dropped in the shape modes and during a Shift line.
    if (allowPredicting() && isFreehandMode() && !m_freehandShiftLineMode) freehandPredictedMoveWithEvent(event);
}

bool TavFreehandTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    doRevoke();
    return true;
}

// --- Freehand --------------------------------------------------------------------------------------

void TavFreehandTool::freehandBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    updateRecentDistancesWithEvent(event);
    removeHelpersIfExist();
    // A sharp taper begins at zero whatever the pen reports. The true pressure is still recorded
    // in maxEventPressure below, for a gesture that turns out to be a dot.
    const float pressure = sharpTaper() ? 0.0f : static_cast<float>(event->pressure());
    const float velocity = static_cast<float>(event->screenVelocity());

    // A zero floor has no effect on the velocities of ordinary moves; freehandEndWithEvent raises
    // it for the tail.
    m_drawing.prevVelocity = m_stroke.minEndingVelocity = 0;
    m_drawing.prevScreenLocation = m_stroke.beginScreenLocation = event->snappedScreenLocation();
    m_drawing.prevLocation = event->snappedLocation();
    m_stroke.lastEventPressure = m_stroke.maxEventPressure = static_cast<float>(event->pressure());
    m_paintFromSmoothingTimer = 0;
    m_drawing.prevDrawPressure = m_drawing.prevPrevDrawPressure = 0;
    m_lastPaintedIndex = -1;
    m_airbrushPrevLocation = {-99999.9, -99999.9};
    m_stroke.lastMoveEventTime = TavClock::now();
    m_stroke.framerate = 60;

    m_smoother->addPoint(event->snappedLocation().x, event->snappedLocation().y, pressure, velocity);
    m_pointsToSmooth = {};
    m_pointsToSmooth[0] =
        TavPaintNode::createWithAnchorPoint(prPoint(event->snappedLocation(), pressure, velocity, event->azimuth(), event->azimuthRotation()));
    // The index counts the filled slots and so names the next free one. One node alone paints
    // nothing; a freehand end that still finds 1 here may paint a dot.
    m_pointsIndex = 1;
    // The carried state has to be fresh before the two timers below start, since their actions may
    // paint with it.
    resetStrokeDataWithLocation(event->snappedLocation());
    startAirbrushTimerIfNecessary();
    startSmoothingTimerIfNecessary();
}

// Goes further than resetCarriedStrokeState: it also places the previous dab locations at the
// given point and marks the path as not started, so that the first curve begins at its first
// sample.
void TavFreehandTool::resetStrokeDataWithLocation(const TavPoint& location)
{
    resetCarriedStrokeState();
    m_carried.lastPrevStrokeLocation = m_carried.lastPrevStrokeLocation2 = location;
    m_carried.lastMovementVector = {};
    m_stroke.strokeFullLength = 0;
    m_carried.pathStarted = false;
}

// Puts the initial values back to marks that lie outside their real ranges: −1 for the velocity,
// −10 for the angles and the movement. calculateInitialValues recognises these and chooses each
// value anew.
void TavFreehandTool::resetCarriedStrokeState()
{
    m_carried.lastRemainder = m_carried.lastRemainder2 = 0;
    m_carried.strokeLength = 0;
    m_drawing.strokeLengthWhenEndingStarted = kNotEnding;
    m_carried.initialVelocity = -1;
    m_carried.initialDirection = m_carried.initialRotatingAngle = -10;
    m_carried.initialMovement = {-10, -10};
}

void TavFreehandTool::setRandomizer(const TavRandom& randomizer)
{
    m_randomizer = randomizer;
    // The initial rotation and movement are drawn from this generator, so they are discarded and
    // drawn again from the new one.
    resetCarriedStrokeState();
}

void TavFreehandTool::setRandomizer2(const TavRandom& randomizer)
{
    m_randomizer2 = randomizer;
    // Only the second brush's remainder is reset, as the initial values don't come from this
    // generator.
    m_carried.lastRemainder2 = 0;
}

// These totals belong to one gesture. The end of a stroke reads the screen length from them to
// tell a short touch from a line.
void TavFreehandTool::resetAveragePathCountData()
{
    m_stroke.paintPathCount = 0;
    m_stroke.paintPathFullLength = m_stroke.paintPathMaxLength = 0;
    m_stroke.paintPathPressureSum = m_stroke.paintPathFullScreenLength = 0;
}

void TavFreehandTool::freehandMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    updateRecentDistancesWithEvent(event);
    m_stroke.lastEventPressure = static_cast<float>(event->pressure());
    m_stroke.maxEventPressure = std::max(m_stroke.maxEventPressure, m_stroke.lastEventPressure);

    // The preview pass feeds in no new pointer sample, so it must not count towards the event
    // rate.
    if (!m_finalizing) {
        const double now = TavClock::now();
        const double dt = now - m_stroke.lastMoveEventTime;
        m_stroke.lastMoveEventTime = now;
        // A gap of 0.05 s gives 20. Equal or backward clock readings count as 60, which also
        // avoids a division by zero.
        const float rate = dt > 0 ? static_cast<float>(std::min(60.0, 1.0 / dt)) : 60.0f;
        m_stroke.framerate += (rate - m_stroke.framerate) * kFramerateBlend;
    }

    // Tablets that report pressure alone must not pile dabs up on one spot.
    const bool stoodStill = event->snappedLocation() == event->prevSnappedLocation();
    if (stoodStill && !m_stroke.lastSegment && event->pressure() != event->prevPressure()) {
        // In state 3 one pressure-only sample passes and lowers the state to 2, so the next one is
        // dropped unless the state has returned to 3.
        if (m_paintFromSmoothingTimer != 3) return;
        m_paintFromSmoothingTimer = 2;
    }

    // The press is the reference for the perspective line; without an initial event the location
    // serves as its own reference.
    TavPoint location = perspectiveFixedLocationWithEventLocationPrevRevoke(
        event, event->snappedLocation(), initialEvent() ? initialEvent()->snappedLocation() : event->snappedLocation(), true);
    float pressure = static_cast<float>(event->pressure());
    float velocity = static_cast<float>(event->screenVelocity());
    if (smoothingDistanceInScreenLocation() > 0) {
        const std::optional<SmoothedPoint> steadied =
            smoothingAnySpringMode() ? springStepWithEventLocation(event, location) : ropeStepWithEventLocation(event, location);
        // Nothing is painted while the steadied point has no reason to advance, though the
        // pressure and event-rate records above have already been updated.
        if (!steadied) return;
        location = steadied->location;
        pressure = steadied->pressure;
        velocity = steadied->velocity;
    } else if (m_stroke.lastSegment) {
        // The release is not smoothed here: the tail keeps the last drawn pressure, or runs to
        // zero for a sharp taper, instead of taking the pressure of the lifting pen.
        pressure = sharpTaper() ? 0.0f : m_drawing.prevDrawPressure;
    } else {
        m_smoother->addPoint(location.x, location.y, event->pressure(), event->screenVelocity());
        const SmoothedPoint newest = calculateSmoothingLocationAndPressure();
        pressure = newest.pressure;
        velocity = newest.velocity;
    }
    // Matters at the end of a stroke: after a last velocity of 300, a release reported as 0 is
    // still painted at 300.
    velocity = std::max(velocity, m_stroke.minEndingVelocity);
    m_drawing.prevVelocity = velocity;

    bool refresh = event->lastInGroup();
    const bool previewDue = !event->predictedComing() && event->lastInGroup() && !m_stroke.lastSegment && shouldFinalizeWithEvent(event);
    // The real segment is drawn without a refresh when a preview of the tail follows at once.
    if (previewDue) refresh = false;
    drawWithEventLocationPressureVelocityLastSegmentRefresh(event, location, pressure, velocity, m_stroke.lastSegment, refresh);
    if (previewDue) {
        // The preview advances the window and the carried state as real paint would. Putting both
        // back lets the next real sample continue from the true end of the stroke.
        savePaintPointsData();
        finalizeWithEvent(event);
        restorePaintPointsData();
    }
}

void TavFreehandTool::drawWithEventLocationPressureVelocityLastSegmentRefresh(const std::shared_ptr<TavEvent>& event, const TavPoint& location,
                                                                              float pressure, float velocity, bool lastSegment, bool refresh)
{
    m_azimuth = static_cast<float>(event->azimuthRotation());
    double azimuth = event->azimuth();
    double rotation = event->azimuthRotation();

    // The press has no movement behind it, so the first node takes the velocity of the move that
    // follows.
    if (m_pointsIndex == 1) {
        const auto& first = m_pointsToSmooth[0];
        first->setInVelocity(velocity);
        first->setAnchorVelocity(velocity);
        first->setOutVelocity(velocity);
    }
    if (moved() && m_pointsIndex > 0) {
        const auto& previous = *m_pointsToSmooth[m_pointsIndex - 1];
        // A measuring pass must leave these alone, because the real tail later reads
        // prevDrawPressure.
        if (!m_calculatingFullLength) {
            m_drawing.prevPrevDrawPressure = m_drawing.prevDrawPressure;
            m_drawing.prevDrawPressure = pressure;
        }
        const float s = pressureSmoothingValue();
        // With s = 0.5, a previous pressure of 0.4 and a new one of 0.8, the node gets 0.6. The
        // previous value is itself smoothed, so older samples keep fading through.
        pressure = (1 - s) * pressure + s * previous.anchorPressure();
        velocity = (velocity + previous.anchorVelocity()) / 2;
        azimuth = (azimuth + previous.anchorAzimuth()) / 2;
        rotation = midAngle(previous.anchorPoint().azimuthRotation, rotation);
    } else if (!moved() && m_pointsIndex > 0) {
        // The stroke's first node takes the first move's values.
        if (sharpTaper()) pressure = 0;
        auto& first = *m_pointsToSmooth[0];
        const auto firstValues = [&](TavPrPoint point) {
            point.pressure = pressure;
            point.velocity = velocity;
            point.azimuth = azimuth;
            return point;
        };
        // The in, anchor and out points are all rewritten, so the node doesn't change pressure
        // along its own curve. Location and rotation stay those of the press.
        first.setInPoint(firstValues(first.inPoint()));
        first.setAnchorPoint(firstValues(first.anchorPoint()));
        first.setOutPoint(firstValues(first.outPoint()));
    }
    // A full window drops the sample rather than writing past the array.
    if (m_pointsIndex >= static_cast<int>(m_pointsToSmooth.size())) return;
    m_pointsToSmooth[m_pointsIndex++] = TavPaintNode::createWithAnchorPoint(prPoint(location, pressure, velocity, azimuth, rotation));

    // The first move after the press only fills the second slot; a curve needs the sample after it
    // as well.
    if (m_pointsIndex < 3) return;
    m_drawing.refreshCanvas = refresh && !event->predictedComing();
    if (lastSegment) {
        // Prepares the tail without painting it. With P1 and P2 in the window and P3 as the final
        // point, slot 0 keeps P1's out point but takes P2 as its anchor, and slot 1 becomes P3.
        // The following paintPointsTouch3d call then finds two nodes and draws from the last
        // painted midpoint, bending at P2, to P3.
        m_pointsToSmooth[0]->setAnchorPoint(m_pointsToSmooth[1]->anchorPoint());
        m_pointsToSmooth[1] = m_pointsToSmooth[2];
        m_pointsToSmooth[2] = nullptr;
        m_pointsIndex = 2;
        return;
    }
    paintPointsTouch3d(event->stylus(), event->touch3d());
}

void TavFreehandTool::paintPointsTouch3d(bool stylus, bool touch3d)
{
    const int n = m_pointsIndex;
    if (n < 2) return;
    // The first curve and the two-node tail are exempt, so the stroke's tail reaches its final
    // point in full. The pulled position stays in the window and later curves build on it.
    if (m_carried.pathStarted && n == 3) {
        const TavPrPoint a1 = m_pointsToSmooth[1]->anchorPoint();
        m_pointsToSmooth[2]->setAnchorPoint(blend(a1, m_pointsToSmooth[2]->anchorPoint(), kNewestSamplePull));
    }
    // Has to precede the painting below, which copies these values into the path.
    calculateInitialValues();

    const TavPrPoint a0 = m_pointsToSmooth[0]->anchorPoint();
    const TavPrPoint a1 = m_pointsToSmooth[1]->anchorPoint();
    auto& middle = *m_pointsToSmooth[1];
    if (n == 3) {
        const TavPrPoint a2 = m_pointsToSmooth[2]->anchorPoint();
        // Curves meet at midpoints, so neighbours join without a gap or a kink. Anchors at x = 0,
        // 10, 20 give a first curve from 0 by way of 10 to 15; a next sample at 30 is pulled to 28
        // and gives 15 by way of 20 to 24.
        middle.setInPoint(m_carried.pathStarted ? midpoint(a0, a1) : a0);
        middle.setAnchorPoint(a1);
        middle.setOutPoint(midpoint(a1, a2));
        m_carried.pathStarted = true;
    } else {
        middle.setInPoint(m_pointsToSmooth[0]->outPoint());
        // Overwrites the anchor of slot 1; a1 is a copy taken earlier, so the next line still ends
        // the curve at the final point.
        middle.setAnchorPoint(a0);
        middle.setOutPoint(a1);
    }
    paintNodeStylusTouch3dAirbrush(m_pointsToSmooth[1], stylus, touch3d, 0);

    // The window moves on by the point just painted: two points are left of three, one of two.
    m_pointsToSmooth[0] = m_pointsToSmooth[1];
    m_pointsToSmooth[1] = m_pointsToSmooth[2];
    m_pointsToSmooth[2] = nullptr;
    m_pointsIndex = n - 1;
}

void TavFreehandTool::calculateInitialValues()
{
    // A recognised shape keeps the values carried so far.
    if (isAutoshapeShapeMode()) return;
    auto& c = m_carried;
    // Each value is chosen once per stroke: after that it no longer matches its mark, and later
    // calls leave it alone.
    if (c.initialVelocity < 0) {
        const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
        const float zoom = canvas ? canvas->canvasZoom() : 1.0f;
        // A shape is painted without a window of samples: it starts at rest.
        const auto& second = m_pointsToSmooth[1];
        // Divides out the canvas zoom: 300 at zoom 2 is stored as 150.
        c.initialVelocity = (second ? second->outVelocity() : 0.0f) / zoom;
    }
    if (c.initialDirection < -9) c.initialDirection = eventDirection();
    // The order of draws is part of the result: rotation first, then x and y. Swapping them
    // changes the strokes a given generator produces.
    if (c.initialRotatingAngle < -9) c.initialRotatingAngle = m_randomizer.nextFloatMinMax(0, kFullTurn);
    if (c.initialMovement.x < -9) {
        const bool moves = m_brush && m_brush->properties()->floatForKey(TavBrushKeys::kAuxMovement) >= 0;
        if (moves) {
            const float x = m_randomizer.nextFloatMinMax(0, 1);
            const float y = m_randomizer.nextFloatMinMax(0, 1);
            c.initialMovement = {x, y};
        } else {
            // Stores zero without drawing numbers, so a brush with negative movement uses up less
            // of the random sequence.
            c.initialMovement = {0, 0};
        }
    }
}

void TavFreehandTool::paintNodeStylusTouch3dAirbrush(const std::shared_ptr<TavPaintNode>& node, bool stylus, bool touch3d, int airbrush)
{
    // An empty slot is accepted and paints nothing.
    if (!node) return;
    const auto drawable = activeStrokeDrawing();
    if (drawable) updateParametersOfDrawable(*drawable);
    auto path = TavPaintPath::create();
    path->setStylus(stylus);
    path->setTouch3d(touch3d);
    path->setAirbrush(airbrush);
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Read again for each node, so a symmetry switch takes effect with the next path.
    path->setUseSymmetry(image && image->properties() && image->properties()->boolForKey(QStringLiteral("symmEnabled")));
    path->setNodes({node});
    paintPathOnDrawable(path, drawable);
}

// Loads the carried state into the path, generates its dabs and takes the changed state back at
// the end. That round trip also happens without a drawable and while measuring, so the stroke
// length advances in both cases.
void TavFreehandTool::paintPathOnDrawable(const std::shared_ptr<TavPaintPath>& path, const std::shared_ptr<TavStrokeDrawing>& drawable)
{
    if (!m_calculatingFullLength && drawable) updateParametersOfDrawable(*drawable);
    auto& c = m_carried;
    auto& s = m_stroke;
    path->setCalculatingFullLength(m_calculatingFullLength);
    path->setInitialVelocity(c.initialVelocity);
    if (isBrushPreviewTool()) {
        // A preview pins the previous locations to the node itself, so no movement is carried from
        // one path to the next.
        c.lastPrevStrokeLocation = c.lastPrevStrokeLocation2 = {path->nodes().front()->anchorPoint().x, path->nodes().front()->anchorPoint().y};
        c.lastMovementVector = {};
    } else {
        path->setInitialDirection(c.initialDirection);
        path->setFullLength(s.strokeFullLength);
        path->setInitialRotatingAngle(c.initialRotatingAngle);
        path->setInitialMovement(c.initialMovement);
    }
    path->setRemainder(c.lastRemainder);
    path->setRemainder2(c.lastRemainder2);
    path->setPrevLocation(c.lastPrevStrokeLocation);
    path->setPrevLocation2(c.lastPrevStrokeLocation2);
    path->setMovementVector(c.lastMovementVector);
    path->setLength(c.strokeLength);
    // Holds kNotEnding until freehandEndWithEvent records the length at which the tail begins.
    path->setLengthWhenEndingStarted(m_drawing.strokeLengthWhenEndingStarted);
    path->setBrush(m_brush);
    path->setColor(m_color);
    path->setStrokeState(m_strokeState);
    path->setFlow(pathFlow());
    path->setForceSinglePixelSpacing(forceSinglePixelSpacing());
    path->setForceSingleJitterCount(forceSingleJitterCount());
    path->setForcedWetnessDistance(0);

    const bool dual = dualBrushEnabled();
    TavPaintPath::Dabs mainDabs;
    TavPaintPath::Dabs secondDabs;
    if (m_brush) {
        const bool preview = isBrushPreviewTool();
        // Airbrush 2 yields second-brush dabs alone, 1 main dabs alone, and 0 the main dabs plus
        // the second brush's when that is enabled.
        if (path->airbrush() == 2) {
            secondDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer, false, preview);
        } else {
            mainDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer, false, preview);
            if (path->airbrush() == 0 && dual) secondDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer2, true, preview);
        }
    }

    // While measuring, the dabs are discarded; only the carried state below moves on.
    if (!m_calculatingFullLength) {
        const bool anyDabs = !mainDabs.empty() || !secondDabs.empty();
        // The dabs go to the drawable; the first main one is read once it is drawn.
        const std::shared_ptr<TavPaintStroke> firstMainDab = mainDabs.empty() ? nullptr : mainDabs.front();
        if (anyDabs && path->airbrush() == 0 && !isBrushPreviewTool()) startAirbrushTimerIfNecessary();
        const bool display = m_drawing.refreshCanvas || isBrushPreviewTool();
        if (drawable) {
            const bool secondDrawn = !secondDabs.empty();
            // If second dabs follow, the display is left to their call, so the canvas doesn't show
            // the main dabs without them.
            drawable->drawStrokeArraySecondBrushDisplayPredicted(std::move(mainDabs), false, display && !(dual && secondDrawn), m_predicted);
            if (secondDrawn) drawable->drawStrokeArraySecondBrushDisplayPredicted(std::move(secondDabs), true, display, m_predicted);
        }
        if (!m_predicted) {
            // The length added by this path alone. It needs the old strokeLength, which is
            // overwritten at the end of the method.
            const float d = path->length() - c.strokeLength;
            const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
            const auto current = TavEvent::currentEvent();
            ++s.paintPathCount;
            s.paintPathFullLength += d;
            s.paintPathFullScreenLength += canvas ? canvas->convertDistanceFromDocumentSpace(d) : d;
            // Without a current event the path still counts but adds no pressure, which lowers the
            // mean.
            s.paintPathPressureSum += current ? static_cast<float>(current->pressure()) : 0.0f;
            s.paintPathMaxLength = std::max(s.paintPathMaxLength, d);
            if (firstMainDab) {
                const auto& first = *firstMainDab;
                // The preview pass must not replace the scales recorded from real paint.
                if (!m_finalizing) {
                    m_lastStrokeScale = first.dynamicScale();
                    m_lastStrokeTiltScale = first.tiltScale();
                }
                if (first.preparedForDrawing()) {
                    m_lastStrokeOffset = first.tiltOffset();
                    m_lastStrokeAngle = first.rectAngle() - first.gradationAngle();
                    m_lastStrokeEventAngle = current ? static_cast<float>(current->azimuthRotation()) : 0.0f;
                    m_lastStrokeTiltAngle = first.gradationAngle();
                }
            }
        }
    }

    // The next path starts from exactly these values, which keeps the dabs running on across the
    // joins between nodes.
    c.lastRemainder = path->remainder();
    c.lastRemainder2 = path->remainder2();
    c.lastPrevStrokeLocation = path->prevLocation();
    c.lastPrevStrokeLocation2 = path->prevLocation2();
    c.lastMovementVector = path->movementVector();
    c.strokeLength = path->length();
}

// --- The end of a stroke ---------------------------------------------------------------------------

void TavFreehandTool::freehandEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Drops the fraction: a smoothing of 1.9 counts as 1 and stays below the threshold of 2 used
    // here.
    const int smoothing = static_cast<int>(smoothingValue());
    const auto screen = event->screenLocation();
    const auto prevScreen = event->prevScreenLocation();
    const float step = static_cast<float>(std::hypot(screen.x - prevScreen.x, screen.y - prevScreen.y));
    // An input that reported no pressure at all would otherwise leave a dot of zero pressure.
    if (!event->stylus() && m_stroke.maxEventPressure == 0) m_stroke.maxEventPressure = 1;
    const auto dotWithHighestPressure = [&] {
        // Changes the event itself, so whoever reads its pressure afterwards sees the highest one.
        event->setPressure(m_stroke.maxEventPressure);
        drawDotWithEvent(event);
        blitAfterDot();
    };

    if (smoothing >= 2 && m_pointsIndex == 1) {
        m_smoothingRopeP1 = m_smoothingRopeP2 = {};
        resetSmoothingLocations();
        cancelAirbrushTimer();
        const TavPoint begin = m_stroke.beginScreenLocation;
        // Both the last step and the distance from the press have to be under 4. A release 3 away
        // with a small step paints a dot; one 5 away paints nothing, as smoothing has let no
        // second node through.
        const bool tap = step < 4 && std::hypot(screen.x - begin.x, screen.y - begin.y) < 4;
        if (tap) dotWithHighestPressure();
        return;
    }
    const bool clickWithoutMoving = !moved() && step < 0.001f;
    // Covers a pen that moved by the tool's account while its samples added no node, for instance
    // because only the pressure changed.
    const bool movedButStill = moved() && m_pointsIndex == 1 && event->prevSnappedLocation() == event->snappedLocation();
    if (clickWithoutMoving || movedButStill) {
        drawDotWithEvent(event);
        blitAfterDot();
        return;
    }

    // Set before measuring, so that the measured tail and the painted one use the same velocity
    // floor.
    m_stroke.minEndingVelocity = m_drawing.prevVelocity;
    // The tail's dabs are given the stroke's full length, so that length has to be known before
    // any of them is painted.
    measureLastSegmentWithEvent(event);

    // Under strong smoothing, a touch that never began a path and covered less than 4 on screen
    // ends as a dot.
    if (!m_carried.pathStarted && m_stroke.paintPathFullScreenLength < 4 && smoothing >= 2) {
        dotWithHighestPressure();
        return;
    }
    m_drawing.strokeLengthWhenEndingStarted = m_carried.strokeLength;
    // The flag is up only during this move, which reads it to skip the averaging and to arrange
    // the tail instead of painting it.
    m_stroke.lastSegment = true;
    moveWithEvent(event);
    m_stroke.lastSegment = false;
    m_drawing.refreshCanvas = true;
    m_smoothingRopeP1 = m_smoothingRopeP2 = {};
    resetSmoothingLocations();
    // Paints the tail arranged by the move above; the refresh flag set just before lets it show.
    paintPointsTouch3d(event->stylus(), event->touch3d());
    blitAfterDot();
}

// --- Dot, commit, revoke ---------------------------------------------------------------------------

void TavFreehandTool::drawDotWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto node =
        TavPaintNode::createWithAnchorPoint(prPoint(event->snappedLocation(), event->pressure(), 0, event->azimuth(), event->azimuthRotation()));
    auto path = TavPaintPath::create();
    path->setStylus(event->stylus());
    path->setTouch3d(event->touch3d());
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    path->setUseSymmetry(image && image->properties() && image->properties()->boolForKey(QStringLiteral("symmEnabled")));
    path->setNodes({node});
    m_drawing.refreshCanvas = true;
    // Zero is a real value and not a mark: a dot goes straight to painting, without
    // calculateInitialValues, and so draws no initial rotation from the generator.
    m_carried.initialVelocity = m_carried.initialDirection = m_carried.initialRotatingAngle = 0;
    paintPathOnDrawable(path, activeStrokeDrawing());
}

void TavFreehandTool::drawFakeDot()
{
    const auto drawable = activeStrokeDrawing();
    // Leaves before the carried state is touched when there is nothing to paint on.
    if (!drawable || !hasActiveRasterLayer()) return;
    auto path = TavPaintPath::create();
    path->setNodes({TavPaintNode::createWithAnchorPoint(prPoint({0, 0}, 1, 0, kWarmUpAzimuth, kWarmUpRotation))});
    m_carried.initialVelocity = m_carried.initialDirection = m_carried.initialRotatingAngle = 0;
    m_carried.lastRemainder = m_carried.lastRemainder2 = 0;
    updateStrokeBlendingMode();
    paintPathOnDrawable(path, drawable);
    blitAfterDot();
}

void TavFreehandTool::blitAfterDot()
{
    const auto drawable = activeStrokeDrawing();
    if (!drawable) return;
    // The reason is set first so that it is in place when the blit runs.
    drawable->setBlitReason(name());
    drawable->blit();
}

void TavFreehandTool::doRevoke()
{
    const auto drawable = activeStrokeDrawing();
    if (drawable) drawable->clearDrawableAndRefresh();
    // Posted even without a drawable, as long as there is a notification centre; "blit" set to
    // false marks it as a change that committed nothing.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter())
        center->postNotificationNameObject(QStringLiteral("TavStrokeDidDraw"), QVariantMap{{QStringLiteral("blit"), false}});
    if (drawable) drawable->setFirstStroke(true);
    removeHelpersIfExist();
    // Stops the airbrush and smoothing timers from painting on after the stroke has been cleared.
    cancelTimers();
}
