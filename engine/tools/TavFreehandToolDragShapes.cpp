// The drag modes of the painting tools: rectangles and ellipses spanned by a drag, polygons built
// click by click. The shape grows in an outline and is painted once, when finished; Shift makes
// squares, circles and 15° segments. Rectangles and ellipses stay aligned with the screen on a
// rotated canvas, so their geometry is computed in view space.

#include "engine/canvas/TavEllipseHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavShapeSnapping.h"

#include <cmath>
#include <numbers>

namespace {
// Read afresh on each call, so a change of the option during a drag shows at the next move or
// ratio update.
bool fromCenterOption(const TavFreehandTool& tool) { return tool.properties()->boolForKey(QStringLiteral("fromCenter")); }

// The view-space square about the midpoint of two corners, its corners on the same sides as theirs.
std::pair<TavPoint, TavPoint> squareAboutMidpoint(const TavPoint& v0, const TavPoint& v1, double side)
{
    const TavPoint middle{(v0.x + v1.x) / 2, (v0.y + v1.y) / 2};
    // The half sides carry the direction of the drag, so the first returned corner stays on the
    // first corner's side. With v0 (0, 0), v1 (6, -8) and side 10 the middle is (3, -4), hx is 5
    // and hy is -5, giving (-2, 1) and (8, -9). Equal coordinates count as positive.
    const double hx = (v1.x >= v0.x ? side : -side) / 2;
    const double hy = (v1.y >= v0.y ? side : -side) / 2;
    return {{middle.x - hx, middle.y - hy}, {middle.x + hx, middle.y + hy}};
}

// The two document corners made a square in view space: about their midpoint with a side from
// the dragged diagonal, or with the second corner turned onto the nearest diagonal.
std::pair<TavPoint, TavPoint> squareCorners(const TavPoint& corner0, const TavPoint& corner1, bool fromCenter, double sideFromDiagonal)
{
    const TavPoint v0 = TavViewPointFromDocumentPoint(corner0);
    const TavPoint v1 = TavViewPointFromDocumentPoint(corner1);
    if (fromCenter) {
        // The factor decides which length of the square equals the drag. For a view-space drag of
        // (30, 40) the diagonal is 50: a rectangle passes 1/√2 and gets a side of about 35.4, an
        // ellipse passes 1 and gets a side of 50.
        const auto [s0, s1] = squareAboutMidpoint(v0, v1, std::hypot(v1.x - v0.x, v1.y - v0.y) * sideFromDiagonal);
        return {TavDocumentPointFromViewPoint(s0), TavDocumentPointFromViewPoint(s1)};
    }
    // The first corner is the fixed anchor and goes back unconverted; sideFromDiagonal plays no
    // part here.
    return {corner0, TavDocumentPointFromViewPoint(TavPointSnappedToDiagonal(v0, v1))};
}
}  // namespace

// From the centre, p0 is the middle and the first corner is p1 mirrored through it: p0 (10, 10)
// and p1 (14, 13) give (6, 7) and (14, 13). The second corner is p1 either way, which lets callers
// keep it as the raw location.
std::pair<TavPoint, TavPoint> TavFreehandTool::ellipseOrRectanglePointsForP0P1FromCenter(const TavPoint& p0, const TavPoint& p1, bool fromCenter)
{
    if (fromCenter) return {{2 * p0.x - p1.x, 2 * p0.y - p1.y}, p1};
    return {p0, p1};
}

void TavFreehandTool::blitShape()
{
    // Without an active stroke drawing there is nothing to blit and the call does nothing.
    const auto drawable = activeStrokeDrawing();
    if (!drawable) return;
    drawable->setBlitReason(name());
    drawable->blit();
}

void TavFreehandTool::paintAndCommitShape(const QList<TavPoint>& points, bool stylus)
{
    // Cleared before the path is painted; the finished shape is then shown by the one explicit
    // blit below. Nothing here sets the flag back.
    m_drawing.refreshCanvas = false;
    paintPolygonStylusDynamic(points, stylus, true);
    blitShape();
}

// --- Rectangle ----------------------------------------------------------------------------------------

void TavFreehandTool::setRectangleOutlineFromCorners(const TavPoint& corner0, const TavPoint& corner1)
{
    const TavPoint v0 = TavViewPointFromDocumentPoint(corner0);
    const TavPoint v1 = TavViewPointFromDocumentPoint(corner1);
    // Five points with the first repeated at the end close the outline, and index 2 is the corner
    // opposite index 0, which rectangleEndWithEvent relies on. View corners (0, 0) and (4, 3) give
    // (0, 0), (4, 0), (4, 3), (0, 3), (0, 0). The side corners are mixed in view space, since
    // mixing document coordinates would tilt the sides on a rotated canvas.
    m_lineHelper->setPointsFromArray(
        {corner0, TavDocumentPointFromViewPoint({v1.x, v0.y}), corner1, TavDocumentPointFromViewPoint({v0.x, v1.y}), corner0});
}

void TavFreehandTool::rectangleBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint start = event->snappedLocation();
    // Five equal points already have the layout of the closed outline, so the later checks on
    // point count and on indices 0 and 2 work before the first move.
    showLineHelperWithPoints(QList<TavPoint>(5, start));
    resetStrokeDataWithLocation(start);
}

void TavFreehandTool::rectangleMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // A move without a begun shape is ignored.
    if (!m_lineHelper || !initialEvent()) return;
    const auto [corner0, corner1] =
        ellipseOrRectanglePointsForP0P1FromCenter(initialEvent()->snappedLocation(), event->snappedLocation(), fromCenterOption(*this));
    // A drag to the left or upwards gives negative sizes, which standardized() turns into a proper
    // rectangle.
    m_shapeBounds = TavRect(corner0, TavSize(corner1.x - corner0.x, corner1.y - corner0.y)).standardized();
    // The dragged corner is kept apart from the outline, because the ratio update may put a
    // squared corner in its place.
    m_rawLocation = corner1;
    // Must come before updateRectangleRatio, which takes its first corner back from the outline.
    setRectangleOutlineFromCorners(corner0, corner1);
    updateRectangleRatio();
}

void TavFreehandTool::updateRectangleRatio()
{
    // Leaves other modes and unfinished outlines alone, so the call is harmless when no rectangle
    // is being dragged.
    if (!isRectangleMode() || !m_lineHelper || m_lineHelper->numberOfPoints() <= 3) return;
    const TavPoint corner0 = m_lineHelper->firstPoint();
    if (!isShiftKeyDown()) {
        setRectangleOutlineFromCorners(corner0, m_rawLocation);
        return;
    }
    // A square whose diagonal is the dragged one.
    const auto [square0, square1] = squareCorners(corner0, m_rawLocation, fromCenterOption(*this), 1 / std::numbers::sqrt2);
    setRectangleOutlineFromCorners(square0, square1);
}

void TavFreehandTool::rectangleEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Equal opposite corners mean a drag without extent, and nothing is painted. A flat rectangle
    // still passes, since its corners differ in one coordinate.
    if (moved() && m_lineHelper && m_lineHelper->pointAtIndex(0) != m_lineHelper->pointAtIndex(2))
        paintAndCommitShape(m_lineHelper->points(), event->stylus());
    // Runs whether or not anything was painted, and after the outline's points have been used.
    removeHelpersIfExist();
}

// --- Ellipse ------------------------------------------------------------------------------------------

void TavFreehandTool::ellipseBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // The outline starts empty, and updateEllipseRatio returns while it has no points, so nothing
    // is drawn before the first move.
    showLineHelperWithPoints({});
    resetStrokeDataWithLocation(event->snappedLocation());
}

void TavFreehandTool::ellipseMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper || !initialEvent()) return;
    const TavPoint p0 = initialEvent()->snappedLocation();
    const TavPoint p1 = event->snappedLocation();
    // Spans the drag itself, not the ellipse: with fromCenter the ellipse is twice as wide and
    // high. ellipseEndWithEvent uses it to test for an empty drag.
    m_shapeBounds = TavRect(p0, TavSize(p1.x - p0.x, p1.y - p0.y)).standardized();
    const auto [corner0, corner1] = ellipseOrRectanglePointsForP0P1FromCenter(p0, p1, fromCenterOption(*this));
    m_rawLocation = corner1;
    // Fills the outline first, as updateEllipseRatio gives up on an empty one.
    drawEllipseFromP0AndP1(corner0, corner1);
    updateEllipseRatio();
}

void TavFreehandTool::drawEllipseFromP0AndP1(const TavPoint& p0, const TavPoint& p1)
{
    const TavPoint v0 = TavViewPointFromDocumentPoint(p0);
    const TavPoint v1 = TavViewPointFromDocumentPoint(p1);
    // The ellipse is laid out in an upright view-space rectangle and its points are then turned
    // back to document space one by one, which keeps its axes along the screen.
    QList<TavPoint> points = TavEllipseHelper::ellipsePointsInRect(TavRect(v0, TavSize(v1.x - v0.x, v1.y - v0.y)).standardized());
    for (TavPoint& p : points) p = TavDocumentPointFromViewPoint(p);
    m_lineHelper->setPointsFromArray(points);
}

void TavFreehandTool::updateEllipseRatio()
{
    if (!isEllipseMode() || !m_lineHelper || m_lineHelper->numberOfPoints() == 0 || !initialEvent()) return;
    const bool fromCenter = fromCenterOption(*this);
    // The outline holds points on the curve and no corners, so both corners are rebuilt from the
    // initial event and the raw location, mirroring included.
    const auto [corner0, corner1] = ellipseOrRectanglePointsForP0P1FromCenter(initialEvent()->snappedLocation(), m_rawLocation, fromCenter);
    if (!isShiftKeyDown()) {
        drawEllipseFromP0AndP1(corner0, corner1);
        return;
    }
    // A circle whose diameter is the dragged diagonal.
    const auto [square0, square1] = squareCorners(corner0, corner1, fromCenter, 1);
    drawEllipseFromP0AndP1(square0, square1);
}

void TavFreehandTool::ellipseEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Both extents must be above zero, unlike for the rectangle, where one is enough.
    if (moved() && m_lineHelper && m_shapeBounds.width() > 0 && m_shapeBounds.height() > 0)
        paintAndCommitShape(m_lineHelper->points(), event->stylus());
    removeHelpersIfExist();
}

// --- Polygon ------------------------------------------------------------------------------------------

void TavFreehandTool::polygonBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // An existing outline means a polygon is in progress. Later presses must not restart it; their
    // vertices are placed on release by polygonEndWithEvent.
    if (m_lineHelper) return;
    const TavPoint start = event->snappedLocation();
    // The first point is the fixed start vertex, the second the open end that follows the pointer.
    showLineHelperWithPoints({start, start});
    m_polygonStartHelper = addDotHelper();
    m_polygonStartHelper->setLocationInDocumentSpace(start);
    m_polygonEndHelper = addDotHelper();
    m_polygonEndHelper->setLocationInDocumentSpace(start);
    resetStrokeDataWithLocation(start);
    // Both markers lie on the start now, so without this the release of the first click would
    // count as a click on the end marker and finish at once.
    m_canFinishPolygon = false;
}

TavPoint TavFreehandTool::pointSnappedToPolygonStartOrEnd(const std::shared_ptr<TavEvent>& event) const
{
    // The end marker is tested first and wins where the two overlap. A hit returns the marker's
    // exact location, so callers can tell it by plain equality.
    if (m_polygonEndHelper && m_polygonEndHelper->isTouchedAtScreenLocation(event->screenLocation()))
        return m_polygonEndHelper->locationInDocumentSpace();
    if (m_polygonStartHelper && m_polygonStartHelper->isTouchedAtScreenLocation(event->screenLocation()))
        return m_polygonStartHelper->locationInDocumentSpace();
    return event->snappedLocation();
}

void TavFreehandTool::placeLastPolygonPointWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint point = pointSnappedToPolygonStartOrEnd(event);
    // Over the start marker the open end lands exactly on the start, skipping perspective and
    // Shift, so that the outline can close without a gap. Callers must have checked the outline
    // and start marker.
    if (point == m_polygonStartHelper->locationInDocumentSpace()) {
        m_lineHelper->moveLastPointTo(point);
        return;
    }
    m_canFinishPolygon = true;
    const TavPoint location = perspectiveFixedLocationWithEventLocationPrevRevoke(event, point, m_lineHelper->penultimatePoint(), false);
    m_lineHelper->moveLastPointTo(location);
    // Stored before the snap, which reads it and falls back to it when Shift is up.
    m_rawLocation = location;
    updatePolygonLineSnap();
}

void TavFreehandTool::polygonMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_lineHelper && m_polygonStartHelper) placeLastPolygonPointWithEvent(event);
}

void TavFreehandTool::polygonMouseMoveWithEvent(const std::shared_ptr<TavEvent>& event) { polygonMoveWithEvent(event); }

void TavFreehandTool::updatePolygonLineSnap()
{
    // At least two points are needed, as the last one is turned about the one before it.
    if (!isPolygonMode() || !m_lineHelper || m_lineHelper->numberOfPoints() <= 1) return;
    if (!isShiftKeyDown()) {
        m_lineHelper->moveLastPointTo(m_rawLocation);
        return;
    }
    // The angle is measured in view space from the last placed vertex, so the steps follow the
    // screen and not the rotated document.
    const TavPoint origin = TavViewPointFromDocumentPoint(m_lineHelper->penultimatePoint());
    const TavPoint end = TavPointSnappedToAngleStep(origin, TavViewPointFromDocumentPoint(m_rawLocation), kAngleSnapStep);
    m_lineHelper->moveLastPointTo(TavDocumentPointFromViewPoint(end));
}

void TavFreehandTool::polygonEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper || !m_polygonStartHelper || !m_polygonEndHelper) return;
    const TavPoint point = pointSnappedToPolygonStartOrEnd(event);
    // A click on the latest vertex finishes the polygon as it stands, without joining it to the
    // start. A second click on the start alone also ends here: the outline is still two equal
    // points of no length, so it is dropped unpainted.
    if (m_canFinishPolygon && point == m_polygonEndHelper->locationInDocumentSpace()) {
        finishPolygonStylus(event->stylus());
        return;
    }
    if (m_canFinishPolygon && point == m_polygonStartHelper->locationInDocumentSpace()) {
        // The preceding move has usually put the open end on the start already; the check avoids a
        // doubled closing point.
        if (m_lineHelper->lastPoint() != point) m_lineHelper->addPoint(point);
        finishPolygonStylus(event->stylus());
        return;
    }
    placeLastPolygonPointWithEvent(event);
    const TavPoint vertex = m_lineHelper->lastPoint();
    // Start A gives [A, A]; a move to B gives [A, B] and its release [A, B, B]. After C it is [A,
    // B, C, C], and finishing leaves [A, B, C]. The first click's own release finds the vertex
    // still at the start and adds nothing.
    if (vertex != m_polygonStartHelper->locationInDocumentSpace()) {
        // The vertex is also where the next segment starts.
        m_lineHelper->addPoint(vertex);
        m_polygonEndHelper->setLocationInDocumentSpace(vertex);
    }
    m_canFinishPolygon = true;
}

void TavFreehandTool::finishPolygonStylus(bool stylus)
{
    // The open end that waited for the next segment is no vertex of the finished outline.
    if (m_lineHelper->numberOfPoints() > 2 && m_lineHelper->lastPoint() == m_lineHelper->penultimatePoint()) m_lineHelper->removeLastPoint();
    // An outline without length paints nothing, yet its helpers still go away below.
    if (m_lineHelper->lineLength() > 0) paintAndCommitShape(m_lineHelper->points(), stylus);
    removeHelpersIfExist();
}

// --- Helpers ------------------------------------------------------------------------------------------

void TavFreehandTool::removeHelpersIfExist()
{
    // Loops over the addresses of the members, so reset() clears the members themselves and not
    // copies.
    for (auto* marker : {&m_polygonStartHelper, &m_polygonEndHelper}) {
        if (*marker) removeHelper(*marker);
        marker->reset();
    }
    if (m_lineHelper) m_lineHelper->cleanup();
    // A null outline is what polygonBeginWithEvent takes as leave to start a new polygon.
    m_lineHelper.reset();
}

void TavFreehandTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Hovering matters to polygons alone, whose open end follows the pointer between clicks.
    if (drawingMode() == kPolygon) polygonMouseMoveWithEvent(event);
}
