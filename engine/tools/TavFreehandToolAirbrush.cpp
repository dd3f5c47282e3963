// Beside the freehand road: the airbrush that keeps depositing paint while the pen rests, the
// record of recent motion that triggers shape recognition in drawing mode 6, the perspective-assist
// constraint, the brush-size keys and the stroke statistics the shape modes read.

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavFreehandTool.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "util/TavBitmapImage.h"
#include "util/TavRequests.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kIncreaseBrushSizeKey = 30;  // "]"
constexpr int kDecreaseBrushSizeKey = 33;  // "["
constexpr int kPreviousBrushKey = 43;      // ","
constexpr int kNextBrushKey = 47;          // "."

// Yields null when the preset manager's brushes container is of another type, since the cast is
// dynamic.
std::shared_ptr<TavBrushesPresetContainer> brushesLibrary()
{
    return std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
}
}  // namespace

// --- Airbrush ----------------------------------------------------------------------------------------

std::unique_ptr<TavTimer> TavFreehandTool::scheduleTimerCalling(double interval, bool repeats, void (TavFreehandTool::*action)())
{
    // The callback holds only a weak reference, so a pending timer never keeps the tool alive, and
    // one that fires after the tool is gone does nothing. This relies on the tool being owned by a
    // shared_ptr: otherwise the weak reference is empty and the action never runs.
    const std::weak_ptr<TavPresetItem> weakSelf = weak_from_this();
    return TavTimerService::shared().scheduleTimer(interval, repeats, [weakSelf, action] {
        // The locked pointer keeps the tool alive until the action returns. The downcast is needed
        // because weak_from_this() is typed on the base class TavPresetItem.
        if (const auto self = std::static_pointer_cast<TavFreehandTool>(weakSelf.lock())) (self.get()->*action)();
    });
}

void TavFreehandTool::scheduleAirbrushTimerWithInterval(double interval)
{
    // Cancelling comes before the checks, so a timer armed under an earlier brush is dropped even
    // when the present one may not start a new timer.
    cancelAirbrushTimer();
    if (!m_brush || !m_brush->properties()->boolForKey(TavBrushKeys::kAirbrush) || !canStartAirbrushTimer()) return;
    // One shot, not repeating: airbrushTimerAction arms the next one itself, which lets a tick end
    // the chain simply by returning.
    m_airbrushTimer = scheduleTimerCalling(interval, false, &TavFreehandTool::airbrushTimerAction);
}

void TavFreehandTool::startAirbrushTimerIfNecessary() { scheduleAirbrushTimerWithInterval(kAirbrushFirstInterval); }

void TavFreehandTool::restartAirbrushTimerIfNecessary() { scheduleAirbrushTimerWithInterval(kAirbrushRepeatInterval); }

void TavFreehandTool::cancelAirbrushTimer() { m_airbrushTimer.reset(); }

// One tick of the airbrush. The early returns arm nothing, so the chain stops there until a start
// or restart call; the other two paths, pen moved and paint deposited, both re-arm it with the
// repeat interval.
void TavFreehandTool::airbrushTimerAction()
{
    m_airbrushTimer.reset();
    if (isCorrectLayerSelected() != kLayerFine || !TavProcessingManager::sharedInstance().canProcessOpenGL()) return;
    if (m_drawing.prevDrawPressure == 0) return;
    const auto event = TavEvent::currentEvent();
    if (!event) return;
    // The last argument allows a revoke, so a tick that settles on a new perspective direction may
    // restart the stroke from its initial event.
    TavPoint location = perspectiveFixedLocationWithEventLocationPrevRevoke(
        event, event->snappedLocation(), initialEvent() ? initialEvent()->snappedLocation() : event->snappedLocation(), true);
    // With smoothing on, the painted end of the stroke can differ from the pen's place, so the
    // deposit goes to the last drawn location instead.
    if (smoothingDistanceInScreenLocation() > 0) location = m_drawing.prevLocation;
    // Paint needs two ticks at exactly the same place. If the pen comes to rest at (10, 10), the
    // first tick only stores that point and re-arms; the second finds it unchanged and deposits.
    if (location != m_airbrushPrevLocation) {
        // The pen moved: the stroke itself covers it.
        m_airbrushPrevLocation = location;
        restartAirbrushTimerIfNecessary();
        return;
    }
    // Pressure comes from the last drawn sample, while the angles are read from the current event.
    const auto node = TavPaintNode::createWithAnchorPoint(
        {location.x, location.y, m_drawing.prevDrawPressure, 0, event->azimuth(), event->azimuthRotation()});
    paintNodeStylusTouch3dAirbrush(node, event->stylus(), event->touch3d(), 1);
    if (dualBrushEnabled()) paintNodeStylusTouch3dAirbrush(node, event->stylus(), event->touch3d(), 2);
    restartAirbrushTimerIfNecessary();
}

// --- Recent motion and the auto-shape trigger -----------------------------------------------------

void TavFreehandTool::startFreehandAutoshapeTimer()
{
    cancelFreehandAutoshapeTimer();
    m_freehandAutoshapeTimer = scheduleTimerCalling(kAutoshapeInterval, true, &TavFreehandTool::freehandAutoshapeTimerAction);
}

void TavFreehandTool::cancelFreehandAutoshapeTimer() { m_freehandAutoshapeTimer.reset(); }

// Restarts the clock read by timeSinceBegin() along with the sample lists, so the delay and the
// distances are measured from the same moment. m_strokeLocations and m_strokePrPoints must be
// cleared together, as they are filled in step.
void TavFreehandTool::resetRecentDistances()
{
    m_recentDistancesBeginTime = TavClock::now();
    m_recentDistances.clear();
    m_strokeLocations.clear();
    m_strokePrPoints.clear();
    m_autoshapeFullLength = -1;
}

void TavFreehandTool::resetFreehandLineMode()
{
    resetRecentDistances();
    m_freehandAutoshape = false;
}

// Drops samples older than the window, then records the event. A null event only does the
// dropping: the auto-shape timer calls it that way so that old motion expires while a resting pen
// sends no events.
void TavFreehandTool::updateRecentDistancesWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (isAutoshapeMode() && !m_freehandAutoshapeTimer) startFreehandAutoshapeTimer();
    const double now = TavClock::now();
    while (!m_recentDistances.isEmpty() && now - m_recentDistances.front().first > kRecentDistancesWindow) m_recentDistances.removeFirst();
    if (!event) return;
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Distances are taken in the canvas's view space rather than the document's; without an active
    // canvas the document location is used as it is.
    const TavPoint view = canvas ? canvas->convertPointFromDocumentSpace(event->snappedLocation()) : event->snappedLocation();
    const bool recording = !m_predictedSaved && m_paintFromSmoothingTimer <= 1;
    // Consecutive duplicates are left out of the stroke lists. Both lists grow only here, one
    // entry each, so equal indexes describe the same sample.
    if (recording && (m_strokeLocations.isEmpty() || m_strokeLocations.last() != view)) {
        m_strokePrPoints.append({view.x, view.y, event->pressure(), event->screenVelocity(), event->azimuth(), event->azimuthRotation()});
        m_strokeLocations.append(view);
        // The freehand stroke keeps its own perspective constraint; a shape follows the pen.
        if (!isFreehandMode()) updateLastMovedLocationWithEvent(event);
    }
    // Every event is added here, even a duplicate or one that was not recorded for the stroke.
    m_recentDistances.append({now, view});
}

// Sums the path travelled within the window, not the net displacement. Samples (0, 0), (3, 4), (0,
// 0) give 10, so scribbling on one spot does not count as resting. Fewer than two samples give 0.
float TavFreehandTool::recentDistance() const
{
    float distance = 0;
    for (qsizetype i = 1; i < m_recentDistances.size(); ++i) {
        const TavPoint& a = m_recentDistances[i - 1].second;
        const TavPoint& b = m_recentDistances[i].second;
        distance += static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
    }
    return distance;
}

float TavFreehandTool::timeSinceBegin() const { return static_cast<float>(TavClock::now() - m_recentDistancesBeginTime); }

void TavFreehandTool::freehandAutoshapeTimerAction()
{
    // The timer repeats, so it has to stop itself once the mode has changed or the stroke has
    // already become a shape.
    if (!isAutoshapeMode() || m_freehandAutoshape) {
        cancelFreehandAutoshapeTimer();
        return;
    }
    updateRecentDistancesWithEvent(nullptr);
    // Both tests are needed: a stroke that has just begun also has a tiny recent distance, and the
    // delay since its beginning keeps it from being converted at once.
    if (recentDistance() < 1 && timeSinceBegin() > TLSettings::floatForKey(TLSettingAutoshapeDelayKey)) {
        cancelFreehandAutoshapeTimer();
        switchFromFreehandToAutoshape();
    }
}

void TavFreehandTool::switchFromFreehandToAutoshape()
{
    m_freehandAutoshape = true;
    // Taken at the moment of the switch, pause included; averageStrokeVelocity() later subtracts
    // the delay from it.
    m_velocityTime = timeSinceBegin();
    m_lastShapeProcessingTime = 0;
    // The recorded locations are in view space, so this one is too.
    if (!m_strokeLocations.isEmpty()) m_lastMovedLocation = m_strokeLocations.last();
    // The freehand stroke is revoked before the shape is recognised and drawn in its place.
    doRevoke();
    recognizeShape();
    shapeUpdate();
}

namespace {
// The foot of the perpendicular from the location on the line from the start through the target;
// the start itself when the target is the start.
TavPoint perspectiveProjection(const TavPoint& location, const TavPoint& start, const TavPoint& target)
{
    const double dx = target.x - start.x;
    const double dy = target.y - start.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) return start;
    // t is not clamped, so the foot may lie behind the start or beyond the target. With start (0,
    // 0) and target (10, 0), location (4, 3) gives t = 0.4 and the point (4, 0); location (-5, 2)
    // gives t = -0.5 and (-5, 0).
    const double t = ((location.x - start.x) * dx + (location.y - start.y) * dy) / lengthSquared;
    return {start.x + t * dx, start.y + t * dy};
}

float perspectiveReach(const TavPoint& point, const TavPoint& start)
{
    return std::hypot(static_cast<float>(point.x - start.x), static_cast<float>(point.y - start.y));
}
}  // namespace

// Projects the location on the line from prev towards a perspective point, and remembers that
// point so the stroke keeps its direction. The location comes back unchanged when there is no
// image, no guides, the assist is off, or the guides propose nothing.
TavPoint TavFreehandTool::perspectiveFixedLocationWithEventLocationPrevRevoke(const std::shared_ptr<TavEvent>& event, const TavPoint& location,
                                                                             const TavPoint& prev, bool revoke)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || !image->helpers().guides() || !image->helpers().snapToPerspectiveAssist()) return location;
    const std::optional<TavPoint> proposed = image->helpers().guides()->perspectivePointValueForP1AndP2(prev, location);
    if (!proposed) return location;

    auto& d = m_drawing;
    const TavPoint alongProposed = perspectiveProjection(location, prev, *proposed);
    // A different point wins only when it carries the stroke over a quarter farther than the
    // greatest reach so far. With a stored distance of 40, a proposal must reach beyond 50, which
    // keeps the line from flickering between directions.
    const float proposedReach = perspectiveReach(alongProposed, prev);
    // A stroke starts with a distance of −1, so its first constrained sample takes the proposal.
    if (*proposed != d.perspectivePoint && proposedReach > 1.25f * d.perspectiveDistance) {
        if (revoke && initialEvent()) {
            revokeWithEvent(event);
            beginWithEvent(initialEvent());
        }
        // Stored after the restart above, so nothing beginWithEvent() does to the drawing state
        // can overwrite the new direction.
        d.perspectivePoint = *proposed;
        d.perspectiveDistance = std::max(d.perspectiveDistance, proposedReach);
        return alongProposed;
    }
    const TavPoint alongCurrent = perspectiveProjection(location, prev, d.perspectivePoint);
    // The distance never shrinks here, so moving back towards the start does not make it easier to
    // change direction.
    d.perspectiveDistance = std::max(d.perspectiveDistance, perspectiveReach(alongCurrent, prev));
    return alongCurrent;
}

// --- Keys ------------------------------------------------------------------------------------------

QList<TavFreehandTool::KeyCommand> TavFreehandTool::keyCommands() const
{
    return {{QString::number(kDecreaseBrushSizeKey), 4, TavLocalization::tr("Tools", "Decrease Brush Size")},
            {QString::number(kIncreaseBrushSizeKey), 4, TavLocalization::tr("Tools", "Increase Brush Size")},
            {QString(), 0, QString()}};
}

bool TavFreehandTool::keyDown(int keyCode)
{
    if (keyCode == kPreviousBrushKey || keyCode == kNextBrushKey) {
        // The brush-switching keys ignore modifiers, unlike the size keys below.
        const auto brushes = brushesLibrary();
        if (keyCode == kPreviousBrushKey)
            brushes->activatePreviousBrush();
        else
            brushes->activateNextBrush();
        return true;
    }
    if (keyCode != kIncreaseBrushSizeKey && keyCode != kDecreaseBrushSizeKey) return false;
    if (isOptionKeyDown() || isCommandKeyDown()) return false;
    stepBrushSize(keyCode == kIncreaseBrushSizeKey);
    // The key counts as handled even if stepBrushSize() changed nothing, for instance during a
    // gesture.
    return true;
}

void TavFreehandTool::keyShiftFlagChanged()
{
    // Done before the button check, so releasing Shift forgets the ending event even when nothing
    // is being drawn.
    if (!isShiftKeyDown()) m_lastEndingEvent = nullptr;
    if (!isFingerOrLeftMouseButtonDown()) return;
    // A line or recognised shape is drawn again whole: its outline and its paint follow Shift together.
    if (isLineLikeSituation())
        shapeUpdate();
    else if (isRectangleMode())
        updateRectangleRatio();
    else if (isEllipseMode())
        updateEllipseRatio();
    else if (isPolygonMode())
        updatePolygonLineSnap();
}

void TavFreehandTool::increaseBrushSize() { stepBrushSize(true); }

void TavFreehandTool::decreaseBrushSize() { stepBrushSize(false); }

// Moves the size to the next or previous round value: 47 goes up to 50, then 60, and 50 goes down
// to 45. Nothing happens while a tool gesture is running.
void TavFreehandTool::stepBrushSize(bool increase)
{
    if (TavProcessingManager::sharedInstance().hasToolGestureStarted() || !m_brush || !m_brush->stamp()) return;
    const auto& stamp = *m_brush->stamp();
    // The stamp itself names the property that holds its size, so the key must not be hard-coded.
    const QString key = stamp.sizePropertyName();
    const auto property = stamp.properties()->propertyForKey(key);
    if (!property) return;
    const int size = static_cast<int>(stamp.properties()->integerForKey(key));
    const int next = increase ? size + brushSizeIncrementStepForSize(size) : size - brushSizeDecrementStepForSize(size);
    // The step functions know nothing of the property's range; a step past either end is held at
    // the limit here.
    const float limited = std::clamp(static_cast<float>(next), property->minimumValue(), property->maximumValue());
    stamp.properties()->setIntegerForKey(static_cast<qint64>(limited), key);
    updateBrushPreviewForSizeSlider();
}

void TavFreehandTool::updateBrushPreviewForSizeSlider()
{
    if (!needsBrush() || !m_brush || !m_brush->stamp()) return;
    TavStamp& stamp = *m_brush->stamp();
    const TavBitmapImage image = stamp.previewImage();
    if (image.isNull()) return;
    // Stamps without an angle property are previewed at 0.
    const bool hasAngle = stamp.properties()->propertyForKey(QStringLiteral("angle")) != nullptr;
    TavShowBrushPreview({{QStringLiteral("text"), TavLocalization::tr("Tools", "Size: %1 px").arg(stamp.infoSize())},
                         {QStringLiteral("image"), QVariant::fromValue(image)},
                         {QStringLiteral("drawBackground"), true},
                         {QStringLiteral("scale"), stamp.previewScale()},
                         {QStringLiteral("angle"), hasAngle ? stamp.properties()->floatForKey(QStringLiteral("angle")) : 0.0f}},
                        true);
}

namespace {
// The unit sizes land on: 1 below 10, 2 below 20, 5 below 50 … 500 from 2000 on.
int brushSizeUnit(int size, bool upTo)
{
    // The first match wins, so the limits must stay in ascending order. upTo decides which side a
    // limit belongs to: 20 gives 5 when growing but 2 when shrinking, so the sizes run 18, 20, 25
    // in both directions.
    static constexpr std::pair<int, int> kUnits[] = {{10, 1}, {20, 2}, {50, 5}, {100, 10}, {200, 20}, {500, 50}, {1000, 100}, {2000, 200}};
    for (const auto& [limit, unit] : kUnits)
        if (upTo ? size <= limit : size < limit) return unit;
    return 500;
}
}  // namespace

int TavFreehandTool::brushSizeIncrementStepForSize(int size)
{
    const int unit = brushSizeUnit(size, false);
    // Lands on the next multiple of the unit: 23 has unit 5 and remainder 3, so the step is 2 and
    // the size 25. A size already on a multiple moves a whole unit.
    return unit - size % unit;
}

int TavFreehandTool::brushSizeDecrementStepForSize(int size)
{
    const int unit = brushSizeUnit(size, true);
    const int step = size % unit;
    // 23 steps down by its remainder 3 to 20. A remainder of 0 would leave the size stuck, so a
    // whole unit is taken: 2000 goes to 1800.
    return step == 0 ? unit : step;
}

// --- Statistics --------------------------------------------------------------------------------------

float TavFreehandTool::averageStrokePressure() const
{
    // An empty stroke, or one without any pressure, counts as 1, which also avoids dividing by
    // zero.
    if (m_stroke.paintPathPressureSum == 0 || m_stroke.paintPathCount == 0) return 1;
    return m_stroke.paintPathPressureSum / static_cast<float>(m_stroke.paintPathCount);
}

float TavFreehandTool::averageStrokeVelocity() const
{
    // m_velocityTime is set only by the switch to a shape, so other strokes report 0.
    if (!m_freehandAutoshape) return 0;
    // The pause that made the stroke a shape does not count as drawing time.
    const double duration = std::max(m_velocityTime - TLSettings::floatForKey(TLSettingAutoshapeDelayKey), 0.1);
    // The whole length is passed as one straight segment covered in the drawing time. A velocity
    // time of 1.5 with a delay of 0.5 leaves a duration of 1; the floor of 0.1 keeps very quick
    // strokes from dividing by zero or less.
    return static_cast<float>(TavEvent::velocityForLocPrevTimePrevTime({0, 0}, {m_stroke.paintPathFullScreenLength, 0}, duration, 0));
}

float TavFreehandTool::distanceForForcedWetness() const
{
    if (m_freehandAutoshape) {
        if (m_stroke.paintPathCount == 0) return 20;
        // Halfway between the mean and the longest segment: a length of 100 over 20 segments with
        // a longest of 15 gives (5 + 15) / 2 = 10.
        return (m_stroke.paintPathFullLength / static_cast<float>(m_stroke.paintPathCount) + m_stroke.paintPathMaxLength) * 0.5f;
    }
    // Plain freehand gets 0; the other modes get the same 20 as a recognised shape with no
    // segments.
    return isFreehandMode() ? 0 : 20;
}
