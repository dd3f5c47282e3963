// Steadying a freehand stroke before it becomes paint: the spring modes paint a smoothed sample
// that trails the pen by a number of samples, the rope mode paints the end of a rope of fixed
// length that the pen drags, and a frame-rate timer lets a trailing spring stroke catch up while
// the pen rests. The rope's ends are kept for the canvas to draw.

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"
#include "platform/TavClock.h"

#include <algorithm>
#include <cmath>

namespace {
float viewDistance(const TavPoint& a, const TavPoint& b) { return static_cast<float>(std::hypot(a.x - b.x, a.y - b.y)); }

TavPoint viewLocation(const TavPoint& documentLocation)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Without an active canvas the document location is returned unchanged.
    return canvas ? canvas->convertPointFromDocumentSpace(documentLocation) : documentLocation;
}
}  // namespace

// --- Smoothing ---------------------------------------------------------------------------------------

float TavFreehandTool::smoothingValue() const
{
    if (!needsBrush()) return 0;
    const int enabling = smoothingEnablingMode();
    if (enabling == 1) return 0;
    // The perspective constraint already steadies the stroke; smoothing would bend it off its line.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Comes before either setting is read, so neither the tool's nor the brush's amount can switch
    // smoothing back on here.
    if (image && image->helpers().snapToPerspectiveAssist()) return 0;
    const float tool = properties()->floatForKey(QStringLiteral("toolSmoothing"));
    if (enabling == 3) return tool;
    // A missing brush or a negative brush value falls back to the tool's setting. A brush value of
    // 0 is a real choice and turns smoothing off.
    const float brush = m_brush ? m_brush->properties()->floatForKey(TavBrushKeys::kSmoothing) : -1;
    return brush >= 0 ? brush : tool;
}

float TavFreehandTool::smoothingDistanceInScreenLocation() const
{
    // The fraction is dropped, so an amount of 0.9 means no smoothing at all.
    const int amount = static_cast<int>(smoothingValue());
    if (amount == 0) return 0;
    // The rope is twice as long as the amount: 20 gives a rope of 40.
    return smoothingRopeMode() ? 2.0f * amount : static_cast<float>(amount);
}

void TavFreehandTool::updateSmoothingCountForEvent(const std::shared_ptr<TavEvent>&)
{
    // The trail is counted in samples, so it grows with the sample rate to keep the same delay in
    // time: an amount of 20 at a rate of 240 gives 40 samples.
    m_cachedSmoothingCount = static_cast<int>(static_cast<int>(smoothingValue()) * (m_stroke.framerate / 120));
}

// The trail cannot be longer than the samples already present. For an empty smoother the inner
// value is -1 and the outer limit lifts it to 0.
int TavFreehandTool::springSmoothingCount() const { return std::max(0, std::min(m_cachedSmoothingCount, m_smoother->pointsCount() - 1)); }

// With 11 samples and a count of 4 the index is 6. With 3 samples the count is cut to 2 and the
// index stays 0 until the smoother holds more samples than the trail needs.
int TavFreehandTool::smoothingIndex() const { return std::max(0, m_smoother->pointsCount() - 1 - springSmoothingCount()); }

TavFreehandTool::SmoothedPoint TavFreehandTool::calculateSmoothingLocationAndPressure() const
{
    return calculateSmoothingLocationAndPressureForIndexDullEnd(smoothingIndex(), -1);
}

TavFreehandTool::SmoothedPoint TavFreehandTool::calculateSmoothingLocationAndPressureForIndexDullEnd(int index, int dullEndIndex) const
{
    if (m_smoother->pointsCount() == 0) return {};
    const int radius = springSmoothingCount();
    // The factor is 1 up to a radius of 5 and then rises evenly without a jump: a radius of 30
    // gives 6, one of 50 gives 10.
    const double factor = radius < 5 ? 1.0 : double(float((radius - 5) / 45.0 * 9 + 1));
    const TavSmooth::Sample s = m_smoother->smoothPointAtIndexForRadiusForFactorDullEndIndex(index, radius, factor, dullEndIndex);
    return {{s.x, s.y}, static_cast<float>(s.pressure), static_cast<float>(s.velocity)};
}

std::optional<TavFreehandTool::SmoothedPoint> TavFreehandTool::springStepWithEventLocation(const std::shared_ptr<TavEvent>& event,
                                                                                             const TavPoint& location)
{
    const TavPoint pen = event->snappedScreenLocation();
    // The end of the stroke adds the final sample and paints all that still trails behind.
    // Returning nothing tells the caller that no further sample is left to paint.
    if (m_stroke.lastSegment) {
        m_smoother->addPoint(location.x, location.y, sharpTaper() ? 0 : event->pressure(), event->screenVelocity());
        drawStrokeEndWithEvent(event);
        if (m_paintFromSmoothingTimer == 3) m_paintFromSmoothingTimer = 2;
        return std::nullopt;
    }
    // The value 3 is set by smoothingTimerAction() to mark a tick. Repeating the last sample moves
    // the trailing index forward although the pen rests, and going back to 2 lets the next tick
    // through without another wait.
    if (m_paintFromSmoothingTimer == 3) {
        // A tick of the smoothing timer: the resting pen's sample once more.
        m_paintFromSmoothingTimer = 2;
        duplicateLastSmoothingLocationWithPressure(m_stroke.lastEventPressure);
    } else if (moved()) {
        const float e1 = viewDistance(pen, m_smoothingRopeP2);
        const float e2 = viewDistance(event->prevScreenLocation(), m_smoothingRopeP2);
        // When the pen moves away from the painted end, the rope grows by the difference: a length
        // of 12 with distances of 15 before and 20 now becomes 17. The update below may then
        // replace this with a measured length.
        m_smoothingRopeLength = e1 > e2 ? m_smoothingRopeLength + (e1 - e2) : viewDistance(m_drawing.prevScreenLocation, pen);
        m_smoother->addPoint(location.x, location.y, event->pressure(), event->screenVelocity());
        updateSmoothingSpringWithEvent(event);
        m_paintFromSmoothingTimer = 0;
    }
    m_smoothingRopeP1 = pen;
    m_smoothingRopeP2 = m_drawing.prevScreenLocation;
    if (!moved()) return std::nullopt;
    const int index = smoothingIndex();
    // Prevents a second dab at the same place while the index stands still, as it does at the
    // start of a stroke until enough samples have come in.
    if (index == m_lastPaintedIndex) return std::nullopt;
    m_lastPaintedIndex = index;
    const SmoothedPoint trailing = calculateSmoothingLocationAndPressure();
    // A negative value means not yet set, so this runs for the first painted sample. The velocity
    // is scaled up with the trail, from 1 for a count of 1 to 10 for a count of 51, and divided by
    // the canvas zoom.
    if (m_carried.initialVelocity < 0) {
        const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
        const float spread = (static_cast<float>(std::max(springSmoothingCount(), 1)) - 1) / 50 * 9 + 1;
        m_carried.initialVelocity = spread * static_cast<float>(event->screenVelocity()) / (canvas ? canvas->canvasZoom() : 1.0f);
    }
    m_drawing.prevLocation = trailing.location;
    m_drawing.prevScreenLocation = m_smoothingRopeP2 = viewLocation(trailing.location);
    return trailing;
}

std::optional<TavFreehandTool::SmoothedPoint> TavFreehandTool::ropeStepWithEventLocation(const std::shared_ptr<TavEvent>& event,
                                                                                           const TavPoint& location)
{
    const float pressure = static_cast<float>(event->pressure());
    const float velocity = static_cast<float>(event->screenVelocity());
    // The stroke ends where the rope's end lies; the stretch between it and the pen is not
    // painted.
    if (m_stroke.lastSegment) return SmoothedPoint{m_drawing.prevLocation, pressure, velocity};

    const TavPoint pen = event->snappedScreenLocation();
    m_smoothingRopeP1 = pen;
    m_smoothingRopeP2 = m_drawing.prevScreenLocation;
    const float distance = viewDistance(pen, m_drawing.prevScreenLocation);
    // While the rope is slack its end stays where it is, which is what hides small tremors of the
    // pen.
    if (distance <= m_smoothingRopeLength) {
        // Nothing to paint, but the drawn rope has to follow the pen.
        if (event->lastInGroup())
            if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefreshSynchronously();
        return std::nullopt;
    }
    if (!moved()) return std::nullopt;

    // Pulled along the straight line toward the pen until the rope is taut.
    const float k = std::max(0.0f, 1 - m_smoothingRopeLength / distance);
    // With a rope of 40 and the pen 50 away, k is 0.2: the end moves 10 toward the pen and 40
    // remain. This is a reference to the stored location, so the new point has to be computed
    // before that location is overwritten.
    const TavPoint& from = m_drawing.prevLocation;
    const TavPoint pulled{from.x + k * (location.x - from.x), from.y + k * (location.y - from.y)};
    // The velocity is blended by the same share as the position, while the pressure is taken
    // straight from the pen.
    const SmoothedPoint end{pulled, pressure, m_drawing.prevVelocity + k * (velocity - m_drawing.prevVelocity)};
    m_drawing.prevLocation = pulled;
    m_drawing.prevScreenLocation = m_smoothingRopeP2 = viewLocation(pulled);
    return end;
}

void TavFreehandTool::duplicateLastSmoothingLocationWithPressure(float pressure)
{
    if (m_smoother->pointsCount() == 0) return;
    const TavSmooth::Sample last = m_smoother->lastPoint();
    // A negative pressure means keep the pressure of the last sample.
    m_smoother->addPoint(last.x, last.y, pressure < 0 ? last.pressure : pressure, last.velocity);
}

void TavFreehandTool::startSmoothingTimerIfNecessary()
{
    // Cancelling first ensures that a restart does not leave two timers running.
    cancelSmoothingTimer();
    // The rope mode needs no timer, because its end does not move while the pen rests.
    if (!smoothingAnySpringMode() || !isFreehandMode() || static_cast<int>(smoothingValue()) == 0) return;
    // updateSmoothingSpringWithEvent() ignores events older than this time.
    m_lastSmoothingTimerActionTime = TavClock::now();
    m_smoothingTimer = scheduleTimerCalling(kSmoothingTimerInterval, true, &TavFreehandTool::smoothingTimerAction);
}

void TavFreehandTool::smoothingTimerAction()
{
    // The timer outlives single events, so the conditions for painting are checked again at the
    // tick and the timer stops itself once one of them fails.
    if (!isFreehandMode() || isCorrectLayerSelected() != kLayerFine || !TavProcessingManager::sharedInstance().canProcessOpenGL()) {
        cancelSmoothingTimer();
        return;
    }
    if (!moved()) return;
    // Real moves reset the count; the first two ticks after one wait for the next sample.
    if (m_paintFromSmoothingTimer++ < 2) return;
    // From the third tick on, the counter has just gone from 2 to 3, which
    // springStepWithEventLocation() recognises as a tick.
    const auto event = TavEvent::currentEvent();
    if (!event) return;
    freehandMoveWithEvent(event);
    if (m_smoothingRopeLength == 0) {
        // The step before set the counter back to 2. Raising it to 3 makes the second call count
        // as a tick too, so two samples are added in this round.
        ++m_paintFromSmoothingTimer;
        freehandMoveWithEvent(event);
    }
}

std::optional<TavImageActiveTool::SmoothingRope> TavFreehandTool::smoothingRopeLengthAndPoints() const
{
    // A rope shorter than 1, or one whose ends coincide, has nothing to show.
    if (!moved() || m_smoothingRopeLength < 1 || m_smoothingRopeP1 == m_smoothingRopeP2) return std::nullopt;
    const bool rope = smoothingRopeMode();
    const float distance = viewDistance(m_smoothingRopeP1, m_smoothingRopeP2);
    // The rope mode reports its fixed length even while slack, whereas a spring has no length of
    // its own and reports the present distance between its ends.
    return TavImageActiveTool::SmoothingRope{m_smoothingRopeP1, m_smoothingRopeP2, rope ? m_smoothingRopeLength : distance,
                                             rope ? smoothingDistanceInScreenLocation() : 0.0f};
}

void TavFreehandTool::updateSmoothingSpringWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const double time = event ? event->time() : TavClock::now();
    // Late events must not overwrite a length measured for a newer moment.
    if (time < m_lastSmoothingTimerActionTime) return;
    m_lastSmoothingTimerActionTime = time;
    if (m_smoother->pointsCount() == 0) {
        m_smoothingRopeLength = 0;
        return;
    }
    m_smoothingRopeLength = viewDistance(viewLocation(calculateSmoothingLocationAndPressure().location), m_smoothingRopeP1);
}

bool TavFreehandTool::shouldFinalizeWithEvent(const std::shared_ptr<TavEvent>&) const
{
    // A nonzero amount is not enough: at a low sample rate, or with a single sample, the trail can
    // still be zero and there is nothing to catch up.
    return smoothingLiveSpringMode() && smoothingDistanceInScreenLocation() > 0 && springSmoothingCount() > 0;
}

void TavFreehandTool::drawStrokeEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const int n = m_smoother->pointsCount();
    const int start = m_lastPaintedIndex + 1;
    // The taper is applied before the loop reads the samples and is given the number still
    // unpainted. Sharp taper skips it, since its last sample was already added with zero pressure.
    if (!sharpTaper() && !m_finalizing) m_smoother->makeDullEndTaperWithDelayMaxCount(0.1, n - start);
    for (int j = start; j < n; ++j) {
        const SmoothedPoint p = calculateSmoothingLocationAndPressureForIndexDullEnd(j, -1);
        const bool last = j == n - 1;
        // With 12 samples and index 8 painted last, this paints 9, 10 and 11. The last one alone
        // is marked as the final segment and refreshes the canvas, unless the stroke is a
        // prediction. When nothing is left over, the loop does not run.
        drawWithEventLocationPressureVelocityLastSegmentRefresh(event, p.location, std::max(p.pressure, 0.0f), p.velocity, last,
                                                                last && !m_predicted);
    }
}
