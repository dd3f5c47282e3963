// The geometry of the free transform drags: the body (move inside, rotate outside), the pivot,
// the corner and edge handles in the modes Move, Scale, Free, Rotate, Skew and Perspective, and
// the multi-pointer gestures of mode 1 (one pointer moves the content, two move, turn and scale
// it about their midpoint, each as its switch allows).
// Every routine places handles relative to their locations at the start of the drag (their
// initial locations); the update cycle that follows is the caller's.

#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavFreeTransformGeometry.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace freetransform;

// The pivot snaps onto a handle or the centre within this many view points.
constexpr float kPivotSnapDistance = 10;
// A converging side never shrinks to a point.
constexpr double kMaxPerspectiveFactor = 0.9999;
// This stands in only for a divisor of exactly zero. An offset of 2 over a zero span then gives
// 20000 instead of infinity.
constexpr double kDegenerateDivisor = 0.0001;

// The result lies between minus pi and pi, so the difference of two such angles can jump by a full
// turn. That does no harm here: a full turn is the same rotation, and it is 24 whole steps of 15
// degrees.
double pointerAngle(TavPoint v) { return std::atan2(v.y, v.x); }
// Whole steps of 15 degrees, rounding half away from zero.
double fifteenDegreeSteps(double angle)
{
    // With a step of 15 degrees, a turn of 20 degrees is 1.33 steps and becomes 15, while 23
    // degrees is 1.53 steps and becomes 30.
    constexpr double step = std::numbers::pi / 12;
    return std::round(angle / step) * step;
}
// The offset kept on its larger axis only.
TavPoint alongDominantAxis(TavPoint d) { return std::abs(d.x) > std::abs(d.y) ? TavPoint(d.x, 0) : TavPoint(0, d.y); }
double nonZeroDivisor(double divisor) { return divisor == 0 ? kDegenerateDivisor : divisor; }

}  // namespace

// ---- Geometric routines -------------------------------------------------------------------------

void TavFreeTransformTool::moveHelperWithDelta(const Helper& helper, TavPoint delta)
{
    helper->moveFromInitialLocationBy(delta);
}

// The norm is a fraction of the way from the start to the anchor: 0 stays, 1 lands on the anchor,
// above 1 passes it and a negative value backs away. From 0 with the anchor at 100, 0.25 gives 25
// and -0.5 gives -50.
void TavFreeTransformTool::moveHelperTowardsWithDistanceNorm(const Helper& helper, TavPoint anchor, double norm)
{
    const TavPoint x0 = helper->initialLocationInDocumentSpace();
    helper->setLocationInDocumentSpace(ftPlus(x0, ftTimes(ftMinus(anchor, x0), norm)));
}

// The distance is a length, not a fraction, and a positive one moves the helper away from the
// anchor. A start 100 from the anchor with a distance of 10 ends 110 from it; -10 ends at 90.
void TavFreeTransformTool::moveHelperTowardsWithDistance(const Helper& helper, TavPoint anchor, double distance)
{
    const TavPoint x0 = helper->initialLocationInDocumentSpace();
    const TavPoint away = ftMinus(x0, anchor);
    const double length = std::hypot(away.x, away.y);
    // A helper that starts on the anchor has no direction to move in, so the unit stays zero and
    // the helper keeps its place.
    const TavPoint unit = length == 0 ? TavPoint() : ftTimes(away, 1 / length);
    helper->setLocationInDocumentSpace(ftPlus(x0, ftTimes(unit, distance)));
}

// Here delta holds a fraction for each axis, not an offset. The anchor is not converted, so the
// caller must pass it in content space when originalSpace is true and in document space otherwise.
void TavFreeTransformTool::moveHelperTowardsWithDeltaOriginalSpace(const Helper& helper, TavPoint anchor, TavPoint delta, bool originalSpace)
{
    const TavPoint x0 = originalSpace ? toContentSpace(helper->initialLocationInDocumentSpace()) : helper->initialLocationInDocumentSpace();
    const TavPoint moved(x0.x + (anchor.x - x0.x) * delta.x, x0.y + (anchor.y - x0.y) * delta.y);
    helper->setLocationInDocumentSpace(originalSpace ? toDocumentSpace(moved) : moved);
}

TavPoint TavFreeTransformTool::toContentSpace(TavPoint point) const
{
    return m_perspTransformInvertible ? TavPerspectiveTransformApplyToPoint(point, m_perspTransformInverted) : point;
}

// The flag about the inverse is tested although only the forward transform is used. Applying it
// alone would shift points that toContentSpace had left untouched.
TavPoint TavFreeTransformTool::toDocumentSpace(TavPoint point) const
{
    return m_perspTransformInvertible ? TavPerspectiveTransformApplyToPoint(point, m_perspTransform) : point;
}

void TavFreeTransformTool::updateSnappingDistanceForHelperWithDelta(const Helper& helper, TavPoint delta)
{
    helper->measureSnappingAtDeltaFromInitialLocation(delta);
}

// The line runs through the edge's corners at the start of the drag, so the result does not drift
// while those corners are being moved.
TavPoint TavFreeTransformTool::projectPointToEdgeHelper(TavPoint point, const Helper& edge) const
{
    const auto ends = cornerHelpersConnectedToEdgeHelper(edge);
    return TavProjectionOnLine(ends[0]->initialLocationInDocumentSpace(), ends[1]->initialLocationInDocumentSpace(), point);
}

// The projection is made in content space and its result mapped back. Under perspective this gives
// another point than projecting in the document, because right angles are not kept between the two
// spaces.
TavPoint TavFreeTransformTool::projectInOriginalCoordinatesPointToVectorP1VectorP2(TavPoint point, TavPoint p1, TavPoint p2) const
{
    return toDocumentSpace(TavProjectionOnLine(toContentSpace(p1), toContentSpace(p2), toContentSpace(point)));
}

TavPoint TavFreeTransformTool::projectInOriginalCoordinatesPointToEdgeHelper(TavPoint point, const Helper& edge) const
{
    const auto ends = cornerHelpersConnectedToEdgeHelper(edge);
    return projectInOriginalCoordinatesPointToVectorP1VectorP2(point, ends[0]->initialLocationInDocumentSpace(),
                                                              ends[1]->initialLocationInDocumentSpace());
}

float TavFreeTransformTool::distancePointToEdgeHelper(TavPoint point, const Helper& edge) const
{
    return ftLength(ftMinus(point, projectPointToEdgeHelper(point, edge)));
}

// The corner's current location is measured against the edges as they were at the start, so the
// answer can change during one drag. A corner pulled from (0,0) to (10,3) between edges along the
// axes is 3 from the horizontal one, which wins. On a tie, as before any movement, the first edge
// is taken.
TavFreeTransformTool::Helper TavFreeTransformTool::nearestEdgeHelperConnectedToCornerHelper(const Helper& corner) const
{
    const auto edges = edgeHelpersConnectedToCornerHelper(corner);
    const TavPoint at = corner->locationInDocumentSpace();
    return distancePointToEdgeHelper(at, edges[1]) < distancePointToEdgeHelper(at, edges[0]) ? edges[1] : edges[0];
}

// Gives, for each axis, how far p has come from p0 towards p1. With p0 (0,0), p1 (100,50) and p
// (25,25) the result is (0.25, 0.5).
TavPoint TavFreeTransformTool::normalizedDeltaOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1)
{
    const TavPoint e = ftMinus(p1, p0);
    const double ry = (p.y - p0.y) / nonZeroDivisor(e.y);
    // When p0 and p1 share an x and p has not left it, x says nothing about progress and takes the
    // fraction of y. A plain division would give about 0, and the corners of a diamond dragged by
    // its top would then scale in height but not in width.
    if (std::abs(p.x - p0.x) <= 1e-8 && std::abs(e.x) <= 1e-8) return {ry, ry};
    const double rx = (p.x - p0.x) / nonZeroDivisor(e.x);
    return {rx, std::abs(p.y - p0.y) <= 1e-8 && std::abs(e.y) <= 1e-8 ? rx : ry};
}

// For a point on the line through p0 and p1, one axis is enough to find the fraction travelled.
// The longer one is used because it divides by the larger span; p0 (0,0), p1 (100,20) and p (25,5)
// give 0.25. If p0 equals p1, the y branch runs with the substitute divisor.
double TavFreeTransformTool::normalizedDistanceOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1)
{
    const TavPoint e = ftMinus(p1, p0);
    return std::abs(e.x) > std::abs(e.y) ? (p.x - p0.x) / e.x : (p.y - p0.y) / nonZeroDivisor(e.y);
}

// Tells how much nearer p is to p1 than p0 was, as a length. If p0 is 40 away and p is 30 away the
// result is 10; it is negative when p is farther off.
double TavFreeTransformTool::distanceOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1)
{
    return ftLength(ftMinus(p0, p1)) - ftLength(ftMinus(p, p1));
}

// The helper may be the edge itself, as in slideEdgeAlongItself, or one of its corners.
void TavFreeTransformTool::snapHelperToEdgeHelper(const Helper& helper, const Helper& edge)
{
    const auto ends = cornerHelpersConnectedToEdgeHelper(edge);
    helper->setSnappingLineWithP1AndP2(ends[0]->initialLocationInDocumentSpace(), ends[1]->initialLocationInDocumentSpace());
    helper->setUseSnappingLine(true);
}

// Mapping from the initial locations makes each call independent of the one before, so repeated
// move events do not compound a turn or a scale.
template<class Map>
void TavFreeTransformTool::placeCornersFromInitial(Map map)
{
    for (const auto& corner : m_cornerHelpers) corner->setLocationInDocumentSpace(map(corner->initialLocationInDocumentSpace()));
}

// ---- Body drags ---------------------------------------------------------------------------------

void TavFreeTransformTool::moveWithEventDelta(TavPoint delta)
{
    // The inequality makes Shift invert the stored setting: it restricts the move when the setting
    // is off and frees it when on. The other settings compared with Shift in this way behave
    // alike.
    const bool oneAxis = properties()->boolForKey(QStringLiteral("moveOneAxis")) != isShiftKeyDown();
    if (oneAxis && !multitouchMode()) {
        constexpr double eighth = std::numbers::pi / 4;
        // The direction is rounded to an eighth of a turn. Negating the offset only reverses the
        // direction, which gives the same line to project on. An offset of (10,3) has an angle of
        // about -163 degrees, rounds to -180 and is projected to (10,0).
        const float direction = float(std::round(double(float(std::atan2(-delta.y, -delta.x))) / eighth) * eighth);
        delta = TavProjectionOnLine(TavPoint(), TavPoint(std::cos(direction), std::sin(direction)), delta);
        for (const auto& corner : m_cornerHelpers) {
            const TavPoint from = corner->initialLocationInDocumentSpace();
            // Each corner gets its own line, parallel to the restricted move, before the
            // candidates are compared below.
            corner->setSnappingLineWithP1AndP2(from, ftPlus(from, delta));
            corner->setUseSnappingLine(true);
        }
    }

    // The whole body snaps by the candidate that meets guides best: on both axes before one,
    // then the nearest.
    QList<Helper> candidates(m_cornerHelpers.begin(), m_cornerHelpers.end());
    if (isPivotPointCentered()) {
        candidates.append(QList<Helper>(m_edgeHelpers.begin(), m_edgeHelpers.end()));
        candidates.append(m_centerHelper);
    }
    const Helper best = leadingSnappedHandle(candidates, delta);
    // The offset is read back from the chosen handle, so its snapping becomes the offset of the
    // whole body. With no handle chosen, the pointer's offset stands.
    if (best) delta = ftMinus(best->locationInDocumentSpace(), best->initialLocationInDocumentSpace());

    // All four corners take the one common offset with their snapping lines switched off, which
    // keeps the body's shape.
    for (const auto& corner : m_cornerHelpers) {
        corner->setUseSnappingLine(false);
        moveHelperWithDelta(corner, delta);
    }
    updateAll();
}

void TavFreeTransformTool::rotateWithEventLocation(TavPoint location)
{
    // Rounding each turned corner to a whole pixel on its own would distort the shape.
    disableSnappingToPixels();
    const TavPoint center = m_centerHelper->initialLocationInDocumentSpace();
    // Without an initial event the start is the current location, so the angle is zero and the
    // body stays where it was.
    const TavPoint start = initialEvent() ? initialEvent()->location() : location;
    double angle = pointerAngle(ftMinus(location, center)) - pointerAngle(ftMinus(start, center));
    // The steps apply to the turn since the start of the drag, not to the final orientation: a
    // body that stood at 7 degrees goes to 22, not to 15.
    if (properties()->boolForKey(QStringLiteral("rotateStep")) != isShiftKeyDown()) angle = fifteenDegreeSteps(angle);
    placeCornersFromInitial([&](TavPoint initial) { return ftPlus(center, turnedBy(ftMinus(initial, center), angle)); });
    updateAll();
}

// ---- The pivot ----------------------------------------------------------------------------------

void TavFreeTransformTool::moveCenterHelper(const Helper& helper)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!canvas) return;
    // Distances are compared in view space, so the snapping range stays the same on screen at any
    // zoom.
    const TavPoint pivot = helper->locationInViewSpace();
    Helper nearest;
    float nearestDistance = 0;
    for (const auto& handles : {m_cornerHelpers, m_edgeHelpers}) {
        for (const auto& handle : handles) {
            const float distance = ftLength(ftMinus(handle->locationInViewSpace(), pivot));
            // The first handle is always taken, which makes the zero in nearestDistance harmless.
            // Later ones must be strictly nearer, so on a tie a corner wins over an edge.
            if (!nearest || distance < nearestDistance) {
                nearest = handle;
                nearestDistance = distance;
            }
        }
    }
    const TavPoint center = defaultCenterPoint();
    const float centerDistance = ftLength(ftMinus(canvas->convertPointFromDocumentSpace(center), pivot));
    // The centre wins only when it is strictly nearer than every handle. With a handle at 6 and
    // the centre at 4 the pivot goes to the centre; with both at 5 it goes to the handle; with
    // both beyond 10 it stays.
    if (nearestDistance > centerDistance && centerDistance <= kPivotSnapDistance)
        helper->setLocationInDocumentSpace(center);
    else if (nearestDistance <= kPivotSnapDistance)
        helper->setLocationInDocumentSpace(nearest->locationInDocumentSpace());
}

// ---- Move mode ----------------------------------------------------------------------------------

void TavFreeTransformTool::moveMoveCornerHelper(const Helper& helper)
{
    // The body slides only along the line from the dragged handle to its opposite. A corner at
    // (0,0) facing (100,100) and pulled to (30,10) has its foot at (20,20), so every corner moves
    // by (20,20).
    const TavPoint from = helper->initialLocationInDocumentSpace();
    const TavPoint towards = oppositeHelper(helper)->initialLocationInDocumentSpace();
    const TavPoint foot = TavProjectionOnLine(from, towards, helper->locationInDocumentSpace());
    helper->setSnappingLineWithP1AndP2(from, towards);
    helper->setUseSnappingLine(true);
    const TavPoint delta = ftMinus(foot, from);
    placeCornersFromInitial([&](TavPoint initial) { return ftPlus(initial, delta); });
}

// The corner routine needs just a handle and its opposite, so for an edge the body slides along
// the line joining the two edge handles.
void TavFreeTransformTool::moveMoveEdgeHelper(const Helper& helper) { moveMoveCornerHelper(helper); }

// ---- Free mode ----------------------------------------------------------------------------------

void TavFreeTransformTool::freeMoveCornerHelper(const Helper& helper)
{
    // Without Shift the dragged corner keeps the location it already has, and no other corner is
    // affected.
    if (!isShiftKeyDown()) return;
    moveHelperWithDelta(helper, alongDominantAxis(ftMinus(helper->locationInDocumentSpace(), helper->initialLocationInDocumentSpace())));
}

void TavFreeTransformTool::freeMoveEdgeHelper(const Helper& helper)
{
    TavPoint delta = ftMinus(helper->locationInDocumentSpace(), helper->initialLocationInDocumentSpace());
    if (isShiftKeyDown()) delta = alongDominantAxis(delta);
    // Both ends take the same offset, so the edge keeps its length and direction while the
    // opposite edge is left alone. With Shift, (12,-5) becomes (12,0).
    for (const auto& corner : cornerHelpersConnectedToEdgeHelper(helper)) moveHelperWithDelta(corner, delta);
}

// ---- Scale mode ---------------------------------------------------------------------------------

void TavFreeTransformTool::scaleMoveCornerHelper(const Helper& helper)
{
    TavPoint anchor = oppositeHelper(helper)->initialLocationInDocumentSpace();
    bool contentSpace = true;
    if (properties()->boolForKey(QStringLiteral("scalePivot"))) {
        anchor = m_centerHelper->initialLocationInDocumentSpace();
        // Scaling about the pivot uses content space only while the transform is affine; under
        // perspective it is done in document space.
        contentSpace = TavPerspectiveTransformIsAffine(m_perspTransform);
    }
    // Without an inverse (three corners on a line) the scale stays in document space.
    contentSpace = contentSpace && m_perspTransformInvertible;
    const bool keepRatio = properties()->boolForKey(QStringLiteral("scaleRatio")) != isShiftKeyDown();
    TavPoint initial = helper->initialLocationInDocumentSpace();
    TavPoint location;
    if (keepRatio) {
        // The foot is taken from the unsnapped location, so that earlier snapping does not feed
        // into it. The location is read back after it is set because the snapping line is then in
        // force.
        const TavPoint foot = TavProjectionOnLine(initial, anchor, helper->unsnappedLocationInDocumentSpace());
        helper->setSnappingLineWithP1AndP2(initial, anchor);
        helper->setUseSnappingLine(true);
        helper->setLocationInDocumentSpace(foot);
        location = helper->locationInDocumentSpace();
        // A foot on the line to the anchor has the same fraction on both axes, so scaling in
        // document space already keeps the proportions.
        contentSpace = false;
    } else {
        helper->setUseSnappingLine(false);
        location = helper->locationInDocumentSpace();
        if (contentSpace) {
            // All three points must change space together, since the fractions below are computed
            // from them and the anchor is passed on as it is.
            anchor = toContentSpace(anchor);
            location = toContentSpace(location);
            initial = toContentSpace(initial);
        }
    }
    // The dragged corner's own progress becomes the scale of all four. From (0,0) towards the
    // anchor (100,100), a location of (20,10) gives (0.2, 0.1), and the corner at (100,0) moves to
    // (100,10). A corner on the anchor does not move.
    const TavPoint delta = normalizedDeltaOfPointP0P1(location, initial, anchor);
    for (const auto& corner : m_cornerHelpers) moveHelperTowardsWithDeltaOriginalSpace(corner, anchor, delta, contentSpace);
}

void TavFreeTransformTool::scaleMoveEdgeHelper(const Helper& helper)
{
    const Helper opposite = oppositeHelper(helper);
    const TavPoint e0 = helper->initialLocationInDocumentSpace();
    const TavPoint o0 = opposite->initialLocationInDocumentSpace();
    TavPoint anchor = o0;
    // The ratio places the anchor between the dragged edge at 0 and its opposite at 1. The default
    // of 1 holds the opposite edge still.
    double ratio = 1;
    if (properties()->boolForKey(QStringLiteral("scalePivot"))) {
        ratio = anchorRatioFromEdge(helper, m_centerHelper->initialLocationInDocumentSpace());
        anchor = ftPlus(e0, ftTimes(ftMinus(o0, e0), ratio));
    }
    const TavPoint foot = TavProjectionOnLine(e0, o0, helper->locationInDocumentSpace());
    helper->setSnappingLineWithP1AndP2(e0, o0);
    helper->setUseSnappingLine(true);
    const double norm = normalizedDistanceOfPointP0P1(foot, e0, anchor);
    if (properties()->boolForKey(QStringLiteral("scaleRatio")) != isShiftKeyDown()) {
        // One anchor and one fraction for all corners scale the shape evenly, so its width changes
        // along with its height.
        for (const auto& corner : m_cornerHelpers) moveHelperTowardsWithDistanceNorm(corner, anchor, norm);
        return;
    }
    scaleSidesAcrossEdge(helper, ratio, norm);
}

// The pivot is projected onto the two neighbouring edges in content space. The line through both
// feet is then crossed with the line from this edge handle to its opposite, and the crossing gives
// the ratio, which therefore follows the perspective.
double TavFreeTransformTool::anchorRatioFromEdge(const Helper& edge, TavPoint anchor) const
{
    const TavPoint e0 = edge->initialLocationInDocumentSpace();
    const TavPoint o0 = oppositeHelper(edge)->initialLocationInDocumentSpace();
    const auto across = edgeHelpersConnectedToEdgeHelper(edge);
    const TavPoint q1 = projectInOriginalCoordinatesPointToEdgeHelper(anchor, across[0]);
    const TavPoint q2 = projectInOriginalCoordinatesPointToEdgeHelper(anchor, across[1]);
    return floatLengthRatio(e0, linesCrossing(q1, q2, e0, o0), o0);
}

// Each neighbouring edge gets its own anchor at the same ratio, and both its ends move along it,
// so these edges keep their directions. On a side from 0 to 100, ratio 0.5 and norm 0.2 put the
// ends at 10 and 90; with ratio 1 they end at 20 and 100.
void TavFreeTransformTool::scaleSidesAcrossEdge(const Helper& edge, double ratio, double norm)
{
    const Helper opposite = oppositeHelper(edge);
    for (const auto& side : edgeHelpersConnectedToEdgeHelper(edge)) {
        const TavPoint b0 = cornerHelperConnectedEdgeAndEdge(side, edge)->initialLocationInDocumentSpace();
        const TavPoint c0 = cornerHelperConnectedEdgeAndEdge(side, opposite)->initialLocationInDocumentSpace();
        const TavPoint sideAnchor = ftPlus(b0, ftTimes(ftMinus(c0, b0), ratio));
        for (const auto& corner : cornerHelpersConnectedToEdgeHelper(side)) moveHelperTowardsWithDistanceNorm(corner, sideAnchor, norm);
    }
}

// ---- Rotate mode --------------------------------------------------------------------------------

void TavFreeTransformTool::rotateMoveCornerHelper(const Helper& helper)
{
    const TavPoint center = m_centerHelper->initialLocationInDocumentSpace();
    const TavPoint initial = ftMinus(helper->initialLocationInDocumentSpace(), center);
    const TavPoint location = ftMinus(helper->locationInDocumentSpace(), center);
    const float radius = ftLength(initial);
    // A handle on the pivot has no angle and no distance to scale: the corners stay for this drag.
    if (radius == 0) {
        // The corners are put back rather than merely left, because the dragged one may already
        // have moved.
        placeCornersFromInitial([](TavPoint p) { return p; });
        return;
    }
    double angle = pointerAngle(location) - pointerAngle(initial);
    // The drag turns and scales at once: a handle that started 50 from the pivot and is now 75
    // away enlarges the shape by 1.5.
    const double scale = ftLength(location) / radius;
    // Shift has no effect on the steps here, unlike in rotateWithEventLocation.
    if (properties()->boolForKey(QStringLiteral("rotateStep"))) angle = fifteenDegreeSteps(angle);
    placeCornersFromInitial([&](TavPoint p) { return ftPlus(center, ftTimes(turnedBy(ftMinus(p, center), angle), scale)); });
}

// ---- Skew mode ----------------------------------------------------------------------------------

void TavFreeTransformTool::skewMoveCornerHelper(const Helper& helper)
{
    // Sliding one corner alone turns a parallelogram into a shape no affine transform can produce,
    // so the corner goes back to its start when perspective is not allowed.
    if (!m_perspectiveTransformAllowed) {
        helper->setLocationInDocumentSpace(helper->initialLocationInDocumentSpace());
        return;
    }
    const Helper side = nearestEdgeHelperConnectedToCornerHelper(helper);
    snapHelperToEdgeHelper(helper, side);
    helper->setLocationInDocumentSpace(projectPointToEdgeHelper(helper->locationInDocumentSpace(), side));
    if (properties()->boolForKey(QStringLiteral("skewPivot"))) {
        // The offset is taken after the corner has been placed, so the opposite corner mirrors the
        // move as it was really made.
        const TavPoint moved = ftMinus(helper->locationInDocumentSpace(), helper->initialLocationInDocumentSpace());
        moveHelperWithDelta(oppositeHelper(helper), TavPoint(-moved.x, -moved.y));
    }
}

// Only the part of the drag along the edge counts: a horizontal edge pulled by (30,12) shifts its
// corners by (30,0). The offset is returned so that skewMoveEdgeHelper can derive the opposite
// edge's move from it.
TavPoint TavFreeTransformTool::slideEdgeAlongItself(const Helper& helper)
{
    const TavPoint foot = projectPointToEdgeHelper(helper->locationInDocumentSpace(), helper);
    snapHelperToEdgeHelper(helper, helper);
    const TavPoint delta = ftMinus(foot, helper->initialLocationInDocumentSpace());
    for (const auto& corner : cornerHelpersConnectedToEdgeHelper(helper)) moveHelperWithDelta(corner, delta);
    return delta;
}

void TavFreeTransformTool::skewMoveEdgeHelper(const Helper& helper)
{
    const TavPoint delta = slideEdgeAlongItself(helper);
    const auto oppositeCorners = cornerHelpersConnectedToEdgeHelper(oppositeHelper(helper));
    const float pivotDistance = distancePointToEdgeHelper(m_centerHelper->initialLocationInDocumentSpace(), helper);
    // A pivot on the edge's own line gives no lever: the opposite edge stays.
    const bool aboutPivot = properties()->boolForKey(QStringLiteral("skewPivot")) && pivotDistance != 0;
    for (const auto& corner : oppositeCorners) {
        // The lever makes the pivot's level the still line of the skew. With the opposite corner
        // 100 from the edge and the pivot at 50 it is -1, so a move of 30 is answered by -30; a
        // pivot at 100 gives 0. Each corner uses its own distance, since the edges need not be
        // parallel.
        const double lever = aboutPivot ? -(distancePointToEdgeHelper(corner->initialLocationInDocumentSpace(), helper) - pivotDistance) / pivotDistance : 0;
        moveHelperWithDelta(corner, ftTimes(delta, lever));
    }
}

// ---- Perspective mode ---------------------------------------------------------------------------

void TavFreeTransformTool::perspectiveMoveEdgeHelper(const Helper& helper) { slideEdgeAlongItself(helper); }

// The dragged corner slides along its nearest edge while the other end of that edge mirrors it
// about an anchor. With the pivot setting on, the opposite edge changes by matching lengths the
// other way: as one narrows, the other widens.
void TavFreeTransformTool::perspectiveMoveCornerHelper(const Helper& helper)
{
    const Helper side = nearestEdgeHelperConnectedToCornerHelper(helper);
    const Helper opposite = oppositeHelper(side);
    const Helper other = cornerHelperConnectedToCornerBelongingToEdge(helper, side);
    const TavPoint h0 = helper->initialLocationInDocumentSpace();
    const TavPoint k0 = other->initialLocationInDocumentSpace();
    const TavPoint foot = projectPointToEdgeHelper(helper->locationInDocumentSpace(), side);
    snapHelperToEdgeHelper(helper, side);

    const bool aboutPivot = properties()->boolForKey(QStringLiteral("perspectivePivot"));
    TavPoint sideAnchor = side->initialLocationInDocumentSpace();
    TavPoint oppositeAnchor = sideAnchor;
    if (aboutPivot) {
        const TavPoint pivot = m_centerHelper->initialLocationInDocumentSpace();
        const TavPoint m0 = edgeHelperConnectedToEdgeAndCorner(side, helper)->initialLocationInDocumentSpace();
        const TavPoint n0 = edgeHelperConnectedToEdgeAndCorner(side, other)->initialLocationInDocumentSpace();
        const TavPoint v0 = cornerHelperConnectedToCornerOppositeToEdge(helper, side)->initialLocationInDocumentSpace();
        const TavPoint w0 = cornerHelperConnectedToCornerOppositeToEdge(other, side)->initialLocationInDocumentSpace();
        // This is the pivot's foot on the mid line, which joins the handles of the two edges that
        // meet the dragged side.
        const TavPoint x = TavProjectionOnLine(m0, n0, pivot);
        const TavPoint ps = projectInOriginalCoordinatesPointToEdgeHelper(pivot, side);
        const TavPoint po = projectInOriginalCoordinatesPointToEdgeHelper(pivot, opposite);
        const double r1 = floatLengthRatio(m0, x, n0), r2 = floatLengthRatio(h0, ps, k0), r3 = floatLengthRatio(v0, po, w0);
        // How far the pivot is from the mid line towards the nearer side.
        const bool nearerSide = ftLength(ftMinus(pivot, po)) > ftLength(ftMinus(pivot, ps));
        const double a = floatLengthRatio(x, pivot, nearerSide ? ps : po);
        // The anchor's fraction is blended from the mid line towards the nearer side, by how far
        // the pivot lies that way. With 0.5 on the mid line, 0.6 on the side and the pivot
        // halfway, it is 0.55. The limit of 1 stops the blend at the side itself.
        const double t = r1 + ((nearerSide ? r2 : r3) - r1) * std::min(a, 1.0);
        sideAnchor = ftPlus(h0, ftTimes(ftMinus(k0, h0), t));
        oppositeAnchor = ftPlus(v0, ftTimes(ftMinus(w0, v0), t));
    }
    helper->setLocationInDocumentSpace(foot);
    // The cap keeps the two ends from crossing at the anchor. There is no lower limit, so dragging
    // outwards gives a negative fraction and widens the side. On a side from 0 to 100 with the
    // anchor at 50, a foot at 20 gives 0.4 and puts the ends at 20 and 80.
    const double norm = std::min(normalizedDistanceOfPointP0P1(foot, h0, sideAnchor), kMaxPerspectiveFactor);
    // This has to run before the opposite edge is handled, because that loop reads the new
    // locations of these corners.
    for (const auto& corner : cornerHelpersConnectedToEdgeHelper(side)) moveHelperTowardsWithDistanceNorm(corner, sideAnchor, norm);
    for (const auto& corner : cornerHelpersConnectedToEdgeHelper(opposite)) {
        if (!aboutPivot) {
            // The zero offset returns the corner to its start. The side is chosen anew on each
            // call, so the corner may have been moved under the previous choice.
            moveHelperWithDelta(corner, TavPoint());
            continue;
        }
        const Helper above = cornerHelperConnectedToCornerOppositeToEdge(corner, opposite);
        // If the corner across has come 20 nearer to its anchor, this one is pushed 20 away from
        // its own, and the reverse when the dragged side widens.
        const double nearer = distanceOfPointP0P1(above->locationInDocumentSpace(), above->initialLocationInDocumentSpace(), sideAnchor);
        moveHelperTowardsWithDistance(corner, oppositeAnchor, nearer);
    }
}

// ---- Mode 1: pointer counting ---------------------------------------------------------------------

void TavFreeTransformTool::secondaryBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!multitouchMode() || !m_cornerHelpers[0]) return;
    ++m_touchesDown;
    m_multitouchP = m_multitouchP2 = event->location();
    multitouchBeginWithEvent();
}

void TavFreeTransformTool::secondaryMoveWithEventPrimaryComing(const std::shared_ptr<TavEvent>& event, bool primaryComing)
{
    if (!multitouchMode() || !m_cornerHelpers[0]) return;
    m_multitouchP = m_multitouchP2 = event->location();
    // With primaryComing set, the position is only recorded and nothing moves in this call.
    if (!primaryComing) multitouchMoveWithEvent();
}

void TavFreeTransformTool::secondaryEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!multitouchMode() || !m_cornerHelpers[0]) return;
    m_touchesDown = std::max(0, m_touchesDown - 1);
    // The pointer that stays down takes over the single drag. This must come before
    // multitouchEndWithEvent, which stores m_multitouchP as the new starting point; the lifted
    // pointer's position there would make the content jump.
    m_multitouchP = m_multitouchP1;
    m_multitouchP2 = event->location();
    multitouchEndWithEvent();
}

void TavFreeTransformTool::multitouchBeginWithEvent()
{
    if (m_touchesDown == 1) {
        multitouchSingleBegin();
    } else if (m_touchesDown == 2) {
        // The single drag is closed first, with its undo check, so that the gesture of two
        // pointers starts from settled corners. A third pointer matches no branch here or in
        // multitouchMoveWithEvent, so nothing moves while three are down.
        if (m_multitouchSingleGesture) multitouchSingleEnd();
        multitouchMultiBegin();
    }
}

void TavFreeTransformTool::multitouchMoveWithEvent()
{
    if (m_touchesDown == 1)
        multitouchSingleMove();
    else if (m_touchesDown == 2)
        multitouchMultiMove();
}

void TavFreeTransformTool::multitouchEndWithEvent()
{
    if (m_touchesDown == 0) {
        multitouchSingleEnd();
    } else if (m_touchesDown == 1) {
        multitouchMultiEnd();
        // Going back to one pointer starts a new single gesture from the present state, so the
        // content carries on from where the two pointers left it.
        multitouchSingleBegin();
    }
}

// ---- Mode 1: one pointer --------------------------------------------------------------------------------

void TavFreeTransformTool::multitouchSingleBegin()
{
    m_multitouchSingleGesture = true;
    // The pointer's start and the corners' initial locations are renewed together, because
    // multitouchSingleMove applies the offset from the one to the other.
    m_singleInitialLocation = m_multitouchP;
    updateHelpersInitialLocations();
}

void TavFreeTransformTool::multitouchSingleMove() { moveWithEventDelta(ftMinus(m_multitouchP, m_singleInitialLocation)); }

void TavFreeTransformTool::multitouchSingleEnd()
{
    m_multitouchSingleGesture = false;
    if (shouldAddUndo()) registerUndoSnapshot(m_eventBeginHelperLocations);
    TavCanvasRequests::updateCanvasContent();
}

// ---- Mode 1: two pointers -------------------------------------------------------------------------------

void TavFreeTransformTool::multitouchMultiBegin()
{
    m_multitouchMultiGesture = true;
    // Both pointers' starts are stored with the corners' initial locations; multitouchMultiMove
    // measures turn, scale and midpoint against this one moment.
    m_multitouchIniP1 = m_multitouchP1;
    m_multitouchIniP2 = m_multitouchP2;
    updateHelpersInitialLocations();
    disableSnappingToPixels();
}

void TavFreeTransformTool::multitouchMultiMove()
{
    const TavPoint now = ftMinus(m_multitouchP1, m_multitouchP2), then = ftMinus(m_multitouchIniP1, m_multitouchIniP2);
    const double turn = properties()->boolForKey(QStringLiteral("multiAllowRotate")) ? std::atan2(now.y, now.x) - std::atan2(then.y, then.x) : 0;
    double scale = 1;
    if (properties()->boolForKey(QStringLiteral("multiAllowScale"))) {
        const float thenLength = ftLength(then);
        // Two pointers that began on one spot give no distance to scale by.
        if (thenLength > 0) scale = ftLength(now) / thenLength;
    }
    const TavPoint middle = ftTimes(ftPlus(m_multitouchP1, m_multitouchP2), 0.5);
    const TavPoint middle0 = ftTimes(ftPlus(m_multitouchIniP1, m_multitouchIniP2), 0.5);
    // The old midpoint is taken off before turning and scaling, and the new one added last. With
    // midpoints (100,100) and then (120,100), no turn and a scale of 2, a corner at (150,100) goes
    // to (220,100). Moving has no switch here: with both settings off, the corners still follow
    // the midpoint.
    placeCornersFromInitial([&](TavPoint initial) { return ftPlus(middle, ftTimes(turnedBy(ftMinus(initial, middle0), turn), scale)); });
    updateAll();
}

// No undo is registered at this point. multitouchEndWithEvent starts a single gesture right after,
// and the end of that one makes the check.
void TavFreeTransformTool::multitouchMultiEnd() { m_multitouchMultiGesture = false; }
