/*
 * Walks a freehand curve and leaves dabs along it: nodes are flattened into points, and each
 * neighbouring pair of points is stepped through at the brush's spacing. What is left of a step at
 * the end of one pair is carried into the next, so spacing runs on across joins. The main and
 * second brush have their own remainder and previous location but share the running length and
 * movement vector. A dab gets its inputs first, then its dynamics, and only then is the distance
 * to the next dab known.
 */
#include "engine/brushes/TavPaintPath.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStrokePool.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPrBezier.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Shifting by half a turn before and after the wrap moves the range to start at -π: 3π/2 becomes
// 5π/2, wraps to π/2 and comes out as -π/2.
double intoMinusPiPi(double angle) { return TavAngleIntoZeroTwoPi(angle + M_PI) - M_PI; }

// The end angle to blend towards so that the blend takes the shorter way round (backwards on a tie).
void shortestEnds(double start, double end, double* from, double* to)
{
    *from = TavAngleIntoZeroTwoPi(start);
    const double target = TavAngleIntoZeroTwoPi(end);
    // The end may leave the 0 to 2π range on purpose, so that a plain lerp crosses the seam. In
    // degrees, 350 to 10 is 20 forwards and 340 backwards, so the blend runs from 350 to 370.
    // Callers must wrap the blended angle again.
    if (TavAngleIntoZeroTwoPi(target - *from) < TavAngleIntoZeroTwoPi(*from - target))
        *to = *from > target ? target + kTwoPi : target;
    else
        *to = target > *from ? target - kTwoPi : target;
}

bool isFinite(const TavPrPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.pressure) && std::isfinite(p.velocity) && std::isfinite(p.azimuth) &&
           std::isfinite(p.azimuthRotation);
}

// The predicted anchor point takes no part in this test.
bool isFinite(const TavPaintNode& node) { return isFinite(node.inPoint()) && isFinite(node.anchorPoint()) && isFinite(node.outPoint()); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

TavPaintPath::Dabs TavPaintPath::generateStrokesWithRandomizerSecondBrushPreview(TavRandom& randomizer, bool secondBrush, bool preview)
{
    Dabs dabs;
    if (m_airbrush > 0) {
        // Airbrush modes use just the front node, and the mode, not the secondBrush argument,
        // picks the tip.
        if (m_nodes.empty() || !m_nodes.front() || !isFinite(*m_nodes.front())) return dabs;
        const TavPrPoint anchor = m_nodes.front()->anchorPoint();
        // With from equal to to, the length is 0. A remainder left from earlier would push the dab
        // off the anchor and make the walk divide by that zero length.
        if (m_airbrush == 1) m_remainder = 0;
        if (m_airbrush == 2) m_remainder2 = 0;
        generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(anchor, anchor, dabs, randomizer, m_airbrush == 2, preview);
        return dabs;
    }
    std::vector<TavPrPoint> points = flattenedPoints();
    if (!preview) fixFlattenedPoints(points);
    // Fewer than two points give no pair and so an empty list.
    for (size_t i = 1; i < points.size(); ++i)
        generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(points[i - 1], points[i], dabs, randomizer, secondBrush, preview);
    return dabs;
}

std::vector<TavPrPoint> TavPaintPath::flattenedPoints() const
{
    QList<TavPrPoint> points;
    for (const auto& node : m_nodes)
        // A node with a coordinate that is not finite would make the walk endless: it is left out.
        if (node && isFinite(*node)) TavPrBezierFlattenToPrPoints(points, TavPrBezierFromSmoothPoints(node));
    return {points.begin(), points.end()};
}

// Replaces the pressure and velocity of the inner points with a straight ramp over arc length
// between the two ends; positions and angles stay. With points at 0, 3 and 10 px and pressure
// going from 0.2 to 1.0, the middle one gets 0.2 + 0.8 * 0.3 = 0.44.
void TavPaintPath::fixFlattenedPoints(std::vector<TavPrPoint>& points)
{
    if (points.size() < 3) return;
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += float(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    // Points that all coincide would divide by zero below.
    if (total == 0) return;
    const float firstPressure = float(points.front().pressure), lastPressure = float(points.back().pressure);
    const float firstVelocity = float(points.front().velocity), lastVelocity = float(points.back().velocity);
    float sum = 0;
    for (size_t j = 1; j + 1 < points.size(); ++j) {
        sum += float(std::hypot(points[j].x - points[j - 1].x, points[j].y - points[j - 1].y));
        points[j].pressure = firstPressure + (lastPressure - firstPressure) * sum / total;
        points[j].velocity = firstVelocity + (lastVelocity - firstVelocity) * sum / total;
    }
}

// Must run before a dab's dynamics, which throw without a stroke state and read the initial
// rotating angle.
void TavPaintPath::copyPathValuesInto(TavPaintStroke& dab) const
{
    dab.setInitialVelocity(m_initialVelocity);
    dab.setInitialDirection(m_initialDirection);
    dab.setInitialRotatingAngle(m_initialRotatingAngle);
    dab.setInitialMovement(m_initialMovement);
    dab.setStrokeState(m_strokeState);
}

// Copies a dab's inputs but not its computed dynamics. The caller runs the dynamics on the result
// again, so each jitter copy makes its own random draws.
std::shared_ptr<TavPaintStroke> TavPaintPath::anotherStrokeFromStroke(const TavPaintStroke& stroke) const
{
    auto dab = TavPaintStrokePool::makeDab();
    dab->setPreview(stroke.preview());
    dab->setUseSymmetry(stroke.useSymmetry());
    dab->setLocation(stroke.location());
    dab->setDirection(stroke.direction());
    dab->setPressure(stroke.pressure());
    dab->setVelocity(stroke.velocity());
    dab->setAzimuth(stroke.azimuth());
    dab->setAzimuthRotation(stroke.azimuthRotation());
    dab->setScatterSize(stroke.scatterSize());
    dab->setStep(stroke.step());
    dab->setHardEdges(stroke.hardEdges());
    dab->setToolFlow(m_flow);
    copyPathValuesInto(*dab);
    dab->setMovementVector(m_movementVector);
    dab->setCurrentLength(m_length);
    dab->setLengthWhenEndingStarted(m_lengthWhenEndingStarted);
    dab->setFullLength(m_fullLength);
    dab->setStylus(m_stylus);
    dab->setTouch3d(m_touch3d);
    return dab;
}

void TavPaintPath::generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(const TavPrPoint& from, const TavPrPoint& to, Dabs& dabs,
                                                                                          TavRandom& randomizer, bool secondBrush, bool preview)
{
    // Returning here leaves the remainder and previous location as they were.
    if (!m_brush || !isFinite(from) || !isFinite(to)) return;
    const float length = float(std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y)));
    TavPoint unit{1, 0};
    double segmentAngle = 0;
    if (length > 0) {
        unit = {(to.x - from.x) / length, (to.y - from.y) / length};
        segmentAngle = std::atan2(unit.y, unit.x);
    }
    // References, so the updates below land in the members of the brush being walked.
    float& remainder = secondBrush ? m_remainder2 : m_remainder;
    TavPoint& prevLocation = secondBrush ? m_prevLocation2 : m_prevLocation;
    const TavProperties& settings = *m_brush->properties();
    const std::shared_ptr<TavStamp>& tip = secondBrush ? m_brush->secondStamp() : m_brush->stamp();
    const float spacing = settings.floatForKey(secondBrush ? TavBrushKeys::kAuxSpacing : TavBrushKeys::kSpacing);
    const float spacingSize = tip ? tip->spacingSize() : 1.0f;
    const TavPoint scatterSize = tip ? tip->scatterSize() : TavPoint();

    const TavPoint back{from.x - prevLocation.x, from.y - prevLocation.y};
    // The direction from the last dab to this piece's start is blended into the piece's own angle,
    // so dabs turn gradually round a corner. With no distance between the two, the piece's angle
    // serves for both.
    const double previousDirection = std::hypot(back.x, back.y) > 0 ? std::atan2(back.y, back.x) : segmentAngle;
    const int jitterCount = secondBrush ? settings.integerForKey(TavBrushKeys::kAuxJitterCount)
                                        : (settings.boolForKey(TavBrushKeys::kJitterEnabled) ? settings.integerForKey(TavBrushKeys::kJitterCount) : 1);

    TavPoint p{from.x + remainder * unit.x, from.y + remainder * unit.y};
    float r = remainder;
    const float baseStep = spacing * spacingSize;
    double rotationFrom, rotationTo, directionFrom, directionTo;
    shortestEnds(from.azimuthRotation, to.azimuthRotation, &rotationFrom, &rotationTo);
    shortestEnds(previousDirection, segmentAngle, &directionFrom, &directionTo);

    // At a base step of 1 px or less this gives 102682 positions, at 10 px 10269. Jitter copies
    // are not counted.
    const long long positionCap = (long long)((std::hypot(kLargestCanvasSide, kLargestCanvasSide) + 2 * kLargestTipSize) / std::max(1.0f, baseStep)) + 1;
    long long positions = 0;
    // Room for the dabs at the base step up front (growing geometrically across pieces), so a
    // long piece does not copy the list over and over.
    const size_t expected = size_t(std::min<double>(positionCap, std::max(0.0, double(length - r)) / std::max(1.0f, baseStep) + 1)) * size_t(std::max(1, jitterCount));
    if (dabs.capacity() < dabs.size() + expected) dabs.reserve(std::max(dabs.size() + expected, 2 * dabs.capacity()));
    while (length >= r || m_airbrush > 0) {
        if (++positions > positionCap) {
            qWarning("TavPaintPath: a piece of %g px at a step of %g px was cut at %lld dab positions", double(length), double(baseStep), positionCap);
            break;
        }
        // A piece without length is entered with r at 0, where the division would be 0/0.
        const double t = length == 0 && r == 0 ? 0.0 : double(r) / length;
        auto dab = TavPaintStrokePool::makeDab();
        dab->setPreview(preview);
        dab->setUseSymmetry(m_useSymmetry);
        dab->setToolFlow(m_flow);
        dab->setLocation(p);
        dab->setLocationDelta({p.x - prevLocation.x, p.y - prevLocation.y});
        dab->setMovementVector(m_movementVector);
        dab->setDirection(float(intoMinusPiPi(lerp(directionFrom, directionTo, t))));
        dab->setPressure(std::clamp(float(lerp(from.pressure, to.pressure, t)), 0.001f, 1.0f));
        dab->setVelocity(std::clamp(float(lerp(from.velocity, to.velocity, t)), 0.001f, 1.0f));
        copyPathValuesInto(*dab);
        dab->setAzimuth(std::clamp(lerp(from.azimuth, to.azimuth, t), 0.001, double(float(M_PI / 2))));
        dab->setAzimuthRotation(intoMinusPiPi(lerp(rotationFrom, rotationTo, t)));
        dab->setCurrentLength(m_length);
        dab->setLengthWhenEndingStarted(m_lengthWhenEndingStarted);
        dab->setFullLength(m_fullLength);
        dab->setStylus(m_stylus);
        dab->setTouch3d(m_touch3d);
        // The dynamics read the values set above, so this call comes after them.
        dab->addDynamicsWithBrushRandomizerSecondBrush(*m_brush, randomizer, secondBrush);
        dabs.push_back(dab);

        // Needs the dynamics to have run: a base step of 8 at a scale of 0.5 gives 4 px. The floor
        // of 1 px keeps the walk advancing when the scale is tiny.
        const float step = std::max(1.0f, float(dab->dynamicScale().x * (m_forceSinglePixelSpacing ? 1.0f : baseStep)));
        dab->setScatterSize(scatterSize);
        dab->setStep(step);
        // The dab itself counts as the first, so a count of 0 or 1 adds no copies.
        for (int k = 1; k < jitterCount; ++k) {
            std::shared_ptr<TavPaintStroke> copy = anotherStrokeFromStroke(*dab);
            copy->addDynamicsWithBrushRandomizerSecondBrush(*m_brush, randomizer, secondBrush);
            dabs.push_back(copy);
        }
        prevLocation = p;
        m_movementVector = dab->movementVector();
        // Since a step is at least 1, a length of 0 marks the stroke's first position, which the
        // dynamics rely on. It also grows in airbrush mode, where nothing moves.
        m_length += step;
        if (m_airbrush > 0) break;
        p = {p.x + step * unit.x, p.y + step * unit.y};
        r += step;
    }
    // For a 10 px piece at step 4 from remainder 0, dabs fall at 0, 4 and 8, r ends at 12, and the
    // next piece starts 2 px in. A piece shorter than the remainder places nothing and just
    // reduces it.
    remainder = m_airbrush > 0 ? 0.0f : r - length;
}
