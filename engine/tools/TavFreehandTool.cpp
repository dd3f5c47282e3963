#include "engine/tools/TavFreehandTool.h"

#include "app/canvas/TavCanvas.h"
#include "app/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kNewestSamplePull = 0.8f;  // the newest sample is pulled back by a fifth
constexpr float kFramerateBlend = 0.1f;
constexpr float kFullTurn = 6.2831855f;
constexpr double kWarmUpAzimuth = 1.57;
constexpr double kWarmUpRotation = -1.57;

// An angle brought into [−π, π).
double normalizedAngle(double angle)
{
    constexpr double pi = std::numbers::pi;
    angle = std::fmod(angle + pi, 2 * pi);
    if (angle < 0) angle += 2 * pi;
    return angle - pi;
}

// The point a fraction t of the way from a to b in every field; the rotation along the shorter arc.
TavPrPoint blend(const TavPrPoint& a, const TavPrPoint& b, double t)
{
    const auto mix = [t](double u, double v) { return u + (v - u) * t; };
    return {mix(a.x, b.x),
            mix(a.y, b.y),
            mix(a.pressure, b.pressure),
            mix(a.velocity, b.velocity),
            mix(a.azimuth, b.azimuth),
            normalizedAngle(a.azimuthRotation + normalizedAngle(b.azimuthRotation - a.azimuthRotation) * t)};
}

TavPrPoint midpoint(const TavPrPoint& a, const TavPrPoint& b) { return blend(a, b, 0.5); }

double midAngle(double a, double b) { return normalizedAngle(a + normalizedAngle(b - a) / 2); }

TavPrPoint prPoint(const TavPoint& location, double pressure, double velocity, double azimuth, double rotation)
{
    return {location.x, location.y, pressure, velocity, azimuth, rotation};
}

uint32_t freshSeed() { return static_cast<uint32_t>(TavProcessRandom::random()); }

}  // namespace

TavFreehandTool::TavFreehandTool() : m_randomizer(freshSeed()), m_randomizer2(freshSeed()) {}

void TavFreehandTool::buildProperties()
{
    TavTool::buildProperties();
    const auto& props = properties();
    props->addRangedPropertyWithKey(QStringLiteral("drawingMode"), QStringLiteral("Drawing Mode"), 1, 6, 6, 1);
    props->addRangedPropertyWithKey(QStringLiteral("fromCenter"), QStringLiteral("fromCenter"), 0, 1, 0, 1);
    props->addRangedPropertyWithKey(QStringLiteral("smoothingMode"), QStringLiteral("Smoothing Mode"), 1, 3, 1, 1);
    props->addRangedPropertyWithKey(QStringLiteral("smoothingEnablingMode"), QStringLiteral("Smoothing Mode"), 1, 3, 1, 1);
    props->addRangedPropertyWithKey(QStringLiteral("toolSmoothing"), QStringLiteral("Tool Smoothing"), 0, 50, 0, 1);
}

// --- Brush-derived answers -----------------------------------------------------------------------

bool TavFreehandTool::sharpTaper() const { return !m_brush || m_brush->properties()->boolForKey(QStringLiteral("sharpTaper")); }

float TavFreehandTool::pressureSmoothingValue() const
{
    if (!needsBrush() || !m_brush) return 0;
    return m_brush->properties()->floatForKey(QStringLiteral("pressureSmoothing")) * 0.99f;
}

float TavFreehandTool::pathFlow() const
{
    const auto& props = properties();
    if (props->hasPropertyForKey(QStringLiteral("flow"))) return props->floatForKey(QStringLiteral("flow"));
    if (props->hasPropertyForKey(QStringLiteral("strength"))) return props->floatForKey(QStringLiteral("strength"));
    if (needsBrush() && m_brush) return m_brush->properties()->floatForKey(QStringLiteral("flow"));
    return 1;
}

bool TavFreehandTool::dualBrushEnabled() const
{
    if (!m_brush || !allowsAuxStamp()) return false;
    const auto& brushProps = m_brush->properties();
    if (!brushProps->boolForKey(QStringLiteral("auxStampEnabled"))) return false;
    const int auxMode = brushProps->integerForKey(QStringLiteral("auxMode"));
    return auxMode == 0 || (auxMode == 1 && allowsAuxStampWithoutEachStrokeEnabled());
}

// --- Modes -----------------------------------------------------------------------------------------

int TavFreehandTool::drawingMode() const { return properties()->integerForKey(QStringLiteral("drawingMode")); }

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
    return std::dynamic_pointer_cast<TavStrokeDrawing>(image->activeDrawable());
}

bool TavFreehandTool::hasActiveRasterLayer() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->activeDrawable() != nullptr;
}

// --- Routing ---------------------------------------------------------------------------------------

void TavFreehandTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_brush) TavPaintStroke::updateCacheWithBrush(*m_brush);
    TavPaintStroke::updateCacheWithColor(m_color);
    m_freehandAutoshape = false;
    resetAveragePathCountData();
    TavPaintStroke::startNewStroke();

    if (isFreehandShiftLineMode()) {
        m_freehandShiftLineMode = true;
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
    m_lastEndingEvent = nullptr;
    if (m_freehandShiftLineMode) {
        lineEndWithEvent(event);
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
    m_freehandAutoshape = false;
}

bool TavFreehandTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    doRevoke();
    return true;
}

// --- Freehand --------------------------------------------------------------------------------------

void TavFreehandTool::freehandBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const float pressure = sharpTaper() ? 0.0f : static_cast<float>(event->pressure());
    const float velocity = static_cast<float>(event->screenVelocity());

    m_stroke.minEndingVelocity = m_stroke.prevVelocity = 0;
    m_stroke.prevScreenLocation = m_stroke.beginScreenLocation = event->snappedScreenLocation();
    m_stroke.prevLocation = event->snappedLocation();
    m_stroke.lastEventPressure = m_stroke.maxEventPressure = static_cast<float>(event->pressure());
    m_stroke.prevDrawPressure = m_stroke.prevPrevDrawPressure = 0;
    m_stroke.lastMoveEventTime = TavClock::now();
    m_stroke.framerate = 60;

    m_pointsToSmooth = {};
    m_pointsToSmooth[0] =
        TavPaintNode::createWithAnchorPoint(prPoint(event->snappedLocation(), pressure, velocity, event->azimuth(), event->azimuthRotation()));
    m_pointsIndex = 1;
    resetStrokeDataWithLocation(event->snappedLocation());
}

void TavFreehandTool::resetStrokeDataWithLocation(const TavPoint& location)
{
    resetCarriedStrokeState();
    m_stroke.lastPrevStrokeLocation = m_stroke.lastPrevStrokeLocation2 = location;
    m_stroke.lastMovementVector = {};
    m_stroke.strokeFullLength = 0;
    m_stroke.pathStarted = false;
}

void TavFreehandTool::resetCarriedStrokeState()
{
    m_stroke.lastRemainder = m_stroke.lastRemainder2 = 0;
    m_stroke.strokeLength = 0;
    m_stroke.strokeLengthWhenEndingStarted = kNotEnding;
    m_stroke.initialVelocity = -1;
    m_stroke.initialDirection = m_stroke.initialRotatingAngle = -10;
    m_stroke.initialMovement = {-10, -10};
}

void TavFreehandTool::setRandomizer(const TavRandom& randomizer)
{
    m_randomizer = randomizer;
    resetCarriedStrokeState();
}

void TavFreehandTool::setRandomizer2(const TavRandom& randomizer)
{
    m_randomizer2 = randomizer;
    m_stroke.lastRemainder2 = 0;
}

void TavFreehandTool::resetAveragePathCountData()
{
    m_stroke.paintPathCount = 0;
    m_stroke.paintPathFullLength = m_stroke.paintPathMaxLength = 0;
    m_stroke.paintPathPressureSum = m_stroke.paintPathFullScreenLength = 0;
}

void TavFreehandTool::freehandMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_stroke.lastEventPressure = static_cast<float>(event->pressure());
    m_stroke.maxEventPressure = std::max(m_stroke.maxEventPressure, m_stroke.lastEventPressure);

    const double now = TavClock::now();
    const double dt = now - m_stroke.lastMoveEventTime;
    m_stroke.lastMoveEventTime = now;
    const float rate = dt > 0 ? static_cast<float>(std::min(60.0, 1.0 / dt)) : 60.0f;
    m_stroke.framerate += (rate - m_stroke.framerate) * kFramerateBlend;

    // Tablets that report pressure alone must not pile dabs up on one spot.
    const bool stoodStill = event->snappedLocation() == event->prevSnappedLocation();
    if (stoodStill && !m_stroke.lastSegment && event->pressure() != event->prevPressure()) return;

    const TavPoint location = event->snappedLocation();
    float pressure;
    if (m_stroke.lastSegment)
        pressure = sharpTaper() ? 0.0f : m_stroke.prevDrawPressure;
    else
        pressure = std::clamp(static_cast<float>(event->pressure()), 0.0f, 1.0f);
    const float velocity = std::max(static_cast<float>(event->screenVelocity()), m_stroke.minEndingVelocity);
    m_stroke.prevVelocity = velocity;

    drawWithEventLocationPressureVelocityLastSegmentRefresh(event, location, pressure, velocity, m_stroke.lastSegment, event->lastInGroup());
}

void TavFreehandTool::drawWithEventLocationPressureVelocityLastSegmentRefresh(const std::shared_ptr<TavEvent>& event, const TavPoint& location,
                                                                              float pressure, float velocity, bool lastSegment, bool refresh)
{
    m_azimuth = static_cast<float>(event->azimuthRotation());
    double azimuth = event->azimuth();
    double rotation = event->azimuthRotation();

    if (m_pointsIndex == 1) {
        const auto& first = m_pointsToSmooth[0];
        first->setInVelocity(velocity);
        first->setAnchorVelocity(velocity);
        first->setOutVelocity(velocity);
    }
    if (moved() && m_pointsIndex > 0) {
        const auto& previous = *m_pointsToSmooth[m_pointsIndex - 1];
        if (!m_calculatingFullLength) {
            m_stroke.prevPrevDrawPressure = m_stroke.prevDrawPressure;
            m_stroke.prevDrawPressure = pressure;
        }
        const float s = pressureSmoothingValue();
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
        first.setInPoint(firstValues(first.inPoint()));
        first.setAnchorPoint(firstValues(first.anchorPoint()));
        first.setOutPoint(firstValues(first.outPoint()));
    }
    if (m_pointsIndex >= static_cast<int>(m_pointsToSmooth.size())) return;
    m_pointsToSmooth[m_pointsIndex++] = TavPaintNode::createWithAnchorPoint(prPoint(location, pressure, velocity, azimuth, rotation));

    if (m_pointsIndex < 3) return;
    m_stroke.refreshCanvas = refresh && !event->predictedComing();
    if (lastSegment) {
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
    if (m_stroke.pathStarted && n == 3) {
        const TavPrPoint a1 = m_pointsToSmooth[1]->anchorPoint();
        m_pointsToSmooth[2]->setAnchorPoint(blend(a1, m_pointsToSmooth[2]->anchorPoint(), kNewestSamplePull));
    }
    calculateInitialValues();

    const TavPrPoint a0 = m_pointsToSmooth[0]->anchorPoint();
    const TavPrPoint a1 = m_pointsToSmooth[1]->anchorPoint();
    auto& middle = *m_pointsToSmooth[1];
    if (n == 3) {
        const TavPrPoint a2 = m_pointsToSmooth[2]->anchorPoint();
        middle.setInPoint(m_stroke.pathStarted ? midpoint(a0, a1) : a0);
        middle.setAnchorPoint(a1);
        middle.setOutPoint(midpoint(a1, a2));
        m_stroke.pathStarted = true;
    } else {
        middle.setInPoint(m_pointsToSmooth[0]->outPoint());
        middle.setAnchorPoint(a0);
        middle.setOutPoint(a1);
    }
    paintNodeStylusTouch3dAirbrush(m_pointsToSmooth[1], stylus, touch3d, 0);

    m_pointsToSmooth[0] = m_pointsToSmooth[1];
    m_pointsToSmooth[1] = m_pointsToSmooth[2];
    m_pointsToSmooth[2] = nullptr;
    m_pointsIndex = 2;
}

void TavFreehandTool::calculateInitialValues()
{
    if (isAutoshapeShapeMode()) return;
    if (m_stroke.initialVelocity < 0) {
        const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
        const float zoom = canvas ? canvas->canvasZoom() : 1.0f;
        m_stroke.initialVelocity = m_pointsToSmooth[1]->outVelocity() / zoom;
    }
    if (m_stroke.initialDirection < -9) m_stroke.initialDirection = eventDirection();
    if (m_stroke.initialRotatingAngle < -9) m_stroke.initialRotatingAngle = m_randomizer.nextFloatMinMax(0, kFullTurn);
    if (m_stroke.initialMovement.x < -9) {
        const bool moves = m_brush && m_brush->properties()->floatForKey(QStringLiteral("auxMovement")) >= 0;
        if (moves) {
            const float x = m_randomizer.nextFloatMinMax(0, 1);
            const float y = m_randomizer.nextFloatMinMax(0, 1);
            m_stroke.initialMovement = {x, y};
        } else {
            m_stroke.initialMovement = {0, 0};
        }
    }
}

void TavFreehandTool::paintNodeStylusTouch3dAirbrush(const std::shared_ptr<TavPaintNode>& node, bool stylus, bool touch3d, int airbrush)
{
    if (!node) return;
    const auto drawable = activeStrokeDrawing();
    auto path = TavPaintPath::create();
    path->setStylus(stylus);
    path->setTouch3d(touch3d);
    path->setAirbrush(airbrush);
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    path->setUseSymmetry(image && image->properties() && image->properties()->boolForKey(QStringLiteral("symmEnabled")));
    path->setNodes({node});
    paintPathOnDrawable(path, drawable);
}

void TavFreehandTool::paintPathOnDrawable(const std::shared_ptr<TavPaintPath>& path, const std::shared_ptr<TavStrokeDrawing>& drawable)
{
    auto& s = m_stroke;
    path->setCalculatingFullLength(m_calculatingFullLength);
    path->setInitialVelocity(s.initialVelocity);
    if (isBrushPreviewTool()) {
        s.lastPrevStrokeLocation = s.lastPrevStrokeLocation2 = {path->nodes().front()->anchorPoint().x, path->nodes().front()->anchorPoint().y};
        s.lastMovementVector = {};
    } else {
        path->setInitialDirection(s.initialDirection);
        path->setFullLength(s.strokeFullLength);
        path->setInitialRotatingAngle(s.initialRotatingAngle);
        path->setInitialMovement(s.initialMovement);
    }
    path->setRemainder(s.lastRemainder);
    path->setRemainder2(s.lastRemainder2);
    path->setPrevLocation(s.lastPrevStrokeLocation);
    path->setPrevLocation2(s.lastPrevStrokeLocation2);
    path->setMovementVector(s.lastMovementVector);
    path->setLength(s.strokeLength);
    path->setLengthWhenEndingStarted(s.strokeLengthWhenEndingStarted);
    path->setBrush(m_brush);
    path->setColor(m_color);
    path->setFlow(pathFlow());
    path->setForceSinglePixelSpacing(forceSinglePixelSpacing());
    path->setForceSingleJitterCount(forceSingleJitterCount());
    path->setForcedWetnessDistance(0);

    const bool dual = dualBrushEnabled();
    TavPaintPath::Dabs mainDabs;
    TavPaintPath::Dabs secondDabs;
    if (m_brush) {
        const bool preview = isBrushPreviewTool();
        if (path->airbrush() == 2) {
            secondDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer, false, preview);
        } else {
            mainDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer, false, preview);
            if (path->airbrush() == 0 && dual) secondDabs = path->generateStrokesWithRandomizerSecondBrushPreview(m_randomizer2, true, preview);
        }
    }

    if (!m_calculatingFullLength) {
        const bool display = s.refreshCanvas || isBrushPreviewTool();
        if (drawable) {
            drawable->drawStrokeArraySecondBrushDisplayPredicted(mainDabs, false, display && !(dual && !secondDabs.empty()), m_predicted);
            if (!secondDabs.empty()) drawable->drawStrokeArraySecondBrushDisplayPredicted(secondDabs, true, display, m_predicted);
        }
        if (!m_predicted) {
            const float d = path->length() - s.strokeLength;
            const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
            const auto current = TavEvent::currentEvent();
            ++s.paintPathCount;
            s.paintPathFullLength += d;
            s.paintPathFullScreenLength += canvas ? canvas->convertDistanceFromDocumentSpace(d) : d;
            s.paintPathPressureSum += current ? static_cast<float>(current->pressure()) : 0.0f;
            s.paintPathMaxLength = std::max(s.paintPathMaxLength, d);
            if (!mainDabs.empty()) {
                const auto& first = *mainDabs.front();
                m_lastStrokeScale = first.dynamicScale();
                m_lastStrokeTiltScale = first.tiltScale();
                if (first.preparedForDrawing()) {
                    m_lastStrokeOffset = first.tiltOffset();
                    m_lastStrokeAngle = first.rectAngle() - first.gradationAngle();
                    m_lastStrokeEventAngle = current ? static_cast<float>(current->azimuthRotation()) : 0.0f;
                    m_lastStrokeTiltAngle = first.gradationAngle();
                }
            }
        }
    }

    s.lastRemainder = path->remainder();
    s.lastRemainder2 = path->remainder2();
    s.lastPrevStrokeLocation = path->prevLocation();
    s.lastPrevStrokeLocation2 = path->prevLocation2();
    s.lastMovementVector = path->movementVector();
    s.strokeLength = path->length();
}

// --- The end of a stroke ---------------------------------------------------------------------------

void TavFreehandTool::freehandEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto screen = event->screenLocation();
    const auto prevScreen = event->prevScreenLocation();
    const float step = static_cast<float>(std::hypot(screen.x - prevScreen.x, screen.y - prevScreen.y));
    if (!event->stylus() && m_stroke.maxEventPressure == 0) m_stroke.maxEventPressure = 1;

    const bool clickWithoutMoving = !moved() && step < 0.001f;
    const bool movedButStill = moved() && m_pointsIndex == 1 && event->prevSnappedLocation() == event->snappedLocation();
    if (clickWithoutMoving || movedButStill) {
        drawDotWithEvent(event);
        blitAfterDot();
        return;
    }

    m_stroke.minEndingVelocity = m_stroke.prevVelocity;
    startCalculatingFullLength();
    m_stroke.lastSegment = true;
    moveWithEvent(event);
    m_stroke.lastSegment = false;
    paintPointsTouch3d(event->stylus(), event->touch3d());
    endCalculatingFullLength();

    m_stroke.strokeLengthWhenEndingStarted = m_stroke.strokeLength;
    m_stroke.lastSegment = true;
    moveWithEvent(event);
    m_stroke.lastSegment = false;
    m_stroke.refreshCanvas = true;
    paintPointsTouch3d(event->stylus(), event->touch3d());
    blitAfterDot();
}

TavFreehandTool::Snapshot TavFreehandTool::saveSnapshot() const
{
    Snapshot snapshot{m_stroke, {}, m_pointsIndex, TavPaintStroke::snapshot()};
    for (size_t i = 0; i < m_pointsToSmooth.size(); ++i)
        if (m_pointsToSmooth[i]) snapshot.points[i] = m_pointsToSmooth[i]->copy();
    return snapshot;
}

void TavFreehandTool::restoreSnapshot(const Snapshot& snapshot)
{
    m_stroke = snapshot.stroke;
    m_pointsIndex = snapshot.pointsIndex;
    for (size_t i = 0; i < m_pointsToSmooth.size(); ++i) m_pointsToSmooth[i] = snapshot.points[i] ? snapshot.points[i]->copy() : nullptr;
    TavPaintStroke::restoreSnapshot(snapshot.engine);
}

void TavFreehandTool::startCalculatingFullLength()
{
    m_measuringSnapshot = saveSnapshot();
    m_randomizer.pushSeed();
    m_randomizer2.pushSeed();
    m_calculatingFullLength = true;
}

void TavFreehandTool::endCalculatingFullLength()
{
    const float fullLength = m_stroke.strokeLength;
    const float fullScreenLength = m_stroke.paintPathFullScreenLength;
    restoreSnapshot(*m_measuringSnapshot);
    m_measuringSnapshot.reset();
    m_randomizer.popSeed();
    m_randomizer2.popSeed();
    m_calculatingFullLength = false;
    m_stroke.strokeFullLength = fullLength;
    m_stroke.paintPathFullScreenLength = fullScreenLength;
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
    m_stroke.refreshCanvas = true;
    m_stroke.initialVelocity = m_stroke.initialDirection = m_stroke.initialRotatingAngle = 0;
    paintPathOnDrawable(path, activeStrokeDrawing());
}

void TavFreehandTool::drawFakeDot()
{
    const auto drawable = activeStrokeDrawing();
    if (!drawable || !hasActiveRasterLayer()) return;
    auto path = TavPaintPath::create();
    path->setNodes({TavPaintNode::createWithAnchorPoint(prPoint({0, 0}, 1, 0, kWarmUpAzimuth, kWarmUpRotation))});
    m_stroke.initialVelocity = m_stroke.initialDirection = m_stroke.initialRotatingAngle = 0;
    m_stroke.lastRemainder = m_stroke.lastRemainder2 = 0;
    paintPathOnDrawable(path, drawable);
    blitAfterDot();
}

void TavFreehandTool::blitAfterDot()
{
    const auto drawable = activeStrokeDrawing();
    if (!drawable) return;
    drawable->setBlitReason(name());
    drawable->blit();
}

void TavFreehandTool::doRevoke()
{
    const auto drawable = activeStrokeDrawing();
    if (drawable) drawable->clearDrawableAndRefresh();
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter())
        center->postNotificationNameObject(QStringLiteral("TavStrokeDidDraw"), QVariantMap{{QStringLiteral("blit"), false}});
    if (drawable) drawable->setFirstStroke(true);
}
