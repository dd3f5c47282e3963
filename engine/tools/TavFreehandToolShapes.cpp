// The shape engine of the freehand tool: a stroke the pen rests on in mode 6 is recognised as a
// line, rectangle, ellipse, triangle, arc or polygon, rebuilt from the recorded stroke, reshaped
// as the pen keeps moving and painted with the stroke's own pressure profile; Line mode and the
// Shift line build straight lines the same way.

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavShapeSnapping.h"
#include "platform/TavClock.h"
#include "util/TavEllipse.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPolygonFitting.h"
#include "util/TavPolygonPaintSamples.h"
#include "util/TavPrBezier.h"
#include "util/TavRectangleFitting.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Recognition thresholds, on mean distances of the stroke from the fitted shapes in view points.
constexpr double kClosedStrokeDistance = 20;
// Both limits must hold for a stroke to count as closed, so the shorter one decides: a stroke 150
// long must end within 15 of its start, one 600 long within 20.
constexpr double kClosedStrokeFraction = 0.1;
// Trims both ends before the mean errors are measured. The fits, the hull and the closing gap
// still use the whole stroke.
constexpr double kTrimmedEnds = 0.1;
// A straight stroke runs along its hull once while the hull's perimeter goes there and back, so
// the ratio is 0.5. The bit above that tolerates a slight wobble; a quarter circle already gives
// about 0.526.
constexpr double kLineLengthToHullPerimeter = 0.502;
// Compared with perimeter squared over area, which does not depend on size: 16 for a square, about
// 100 for a rectangle 23 times as long as it is wide.
constexpr double kThinHullRatio = 100;
// The polyline beats the rectangle only with an error at or below 40% of the rectangle's: against
// a rectangle error of 5 it needs 2 or less.
constexpr double kRectanglePolygonFactor = 2.5;
constexpr double kRectangleMaxDeviation = 0.2;
// Three quarters of a turn in radians. An arc that sweeps further is steered about its centre like
// a closed shape.
constexpr double kClosedSweep = 4.71238898038469;
constexpr int kEllipseDensity = 1000;
constexpr int kMaxCurveSamples = 200;

double shapeDistance(const TavPoint& a, const TavPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// The result points from `to` back toward `from`: (0,0) and (1,0) give π, not 0. Rotations are
// differences of two such angles, so the half turn cancels; do not mix it with angles measured the
// other way.
double vectorAngle(const TavPoint& from, const TavPoint& to) { return std::atan2(from.y - to.y, from.x - to.x); }
// Side ratios strictly between 2/3 and 3/2 count as equal sides.
bool nearlyRegular(double ratio) { return ratio > 2.0 / 3.0 && ratio < 1.5; }

// A shape's points, with the corners that steer its rotation when it is closed.
struct BuiltShape {
    // Still in view space and not yet following the pen. An empty list means that no shape could
    // be built, and shapePoints() then returns nothing.
    QList<TavPoint> drawPoints;
    // The first two give the edge whose direction is snapped under Shift. Empty for lines, open
    // arcs and polygons, which snap by their handle instead.
    QList<TavPoint> corners;
    // Chooses the anchor in shapePoints(): the average of the points when true, one end of the
    // shape when false.
    bool closed = false;
};

BuiltShape straightLine(const TavPoint& a, const TavPoint& b, const QList<TavPoint>& points)
{
    return {TavPolygonDrawPointsFromPoints({a, b}, points, false), {}, false};
}

BuiltShape buildShape(int shape, const QList<TavPoint>& points, bool constrain)
{
    // The ends are read before the shape is known, so the list must not be empty. shapePoints()
    // guarantees this by refusing fewer than two points.
    const TavPoint first = points.front();
    const TavPoint last = points.back();
    switch (shape) {
    case TavFreehandTool::kShapeLine:
        // The line keeps the stroke's last sample and starts at the sample farthest from it, not
        // at the first one. A stroke along x through 0, -5 and 100 becomes a line from -5 to 100,
        // so a small hook at the start does not shorten it.
        return straightLine(TavFarthestPointFromPoint(points, last), last, points);
    case TavFreehandTool::kShapeStraightLine:
        return straightLine(first, last, points);
    case TavFreehandTool::kShapeAxisLine: {
        // The larger travel picks the axis and a tie goes to the vertical. From (0,0) to (30,12)
        // the line ends at (30,0).
        const bool horizontal = std::abs(last.x - first.x) > std::abs(last.y - first.y);
        return straightLine(first, horizontal ? TavPoint(last.x, first.y) : TavPoint(first.x, last.y), points);
    }
    case TavFreehandTool::kShapeRectangle:
    case TavFreehandTool::kShapeOpenRectangle: {
        QList<TavPoint> rectangle = TavRectanglePassingThroughPoints(points);
        // Compares two adjacent sides. 80 by 100 gives 0.8 and becomes a square under Shift; 60 by
        // 100 gives 0.6 and stays a rectangle.
        if (constrain && nearlyRegular(shapeDistance(rectangle[0], rectangle[1]) / shapeDistance(rectangle[1], rectangle[2])))
            rectangle = TavSquarePassingThroughPoints(points);
        // The open rectangle passes false here and so leaves its outline open, yet both kinds are
        // marked closed in the result: either one turns and scales about its centre and snaps by
        // its corners.
        return {TavPolygonDrawPointsFromPoints(rectangle, points, shape == TavFreehandTool::kShapeRectangle), rectangle, true};
    }
    case TavFreehandTool::kShapeEllipse:
    case TavFreehandTool::kShapeArc: {
        TavEllipse ellipse = TavEllipseFitToPoints(points);
        if (shape == TavFreehandTool::kShapeEllipse) {
            const double a = ellipse.sweepAngle;
            // An ellipse needs at least a full turn, in the direction in which it was drawn: 5.5
            // radians become 2π, -5.5 become -2π, and 7 stays 7. An arc keeps its fitted sweep.
            ellipse.sweepAngle = a > 0 ? std::max(kTwoPi, a) : std::min(a, -kTwoPi);
        }
        if (constrain && nearlyRegular(TavEllipseAxisRatio(ellipse))) ellipse = TavEllipseMakeCircular(ellipse);
        // An arc of 200 degrees is open and will pivot on one end; one of 300 degrees counts as
        // closed. The full ellipse above is closed in each case.
        BuiltShape built{TavEllipsePoints(kEllipseDensity, ellipse), {}, std::abs(ellipse.sweepAngle) > kClosedSweep};
        if (built.closed) built.corners = TavQuadWithPoints(ellipse.p0, ellipse.p1, ellipse.p2, ellipse.p3);
        return built;
    }
    case TavFreehandTool::kShapeTriangle: {
        QList<TavPoint> triangle = TavLargestTriangleInPoints(TavConvexHull(points));
        // The side lengths are read only when there really are three corners.
        if (constrain && triangle.size() == 3) {
            const double sides[] = {shapeDistance(triangle[0], triangle[1]), shapeDistance(triangle[1], triangle[2]),
                                    shapeDistance(triangle[2], triangle[0])};
            const auto [shortest, longest] = std::minmax_element(std::begin(sides), std::end(sides));
            // The longest side is divided by the shortest, so one upper limit is enough. Sides of
            // 100, 120 and 140 give 1.4 and become equilateral; 100, 120 and 160 give 1.6 and
            // stay.
            if (*longest / *shortest < 1.5) triangle = TavEquilateralTriangleFromTriangle(triangle);
        }
        return {TavPolygonDrawPointsFromPoints(triangle, points, true), triangle, true};
    }
    case TavFreehandTool::kShapePolyline:
    case TavFreehandTool::kShapePolygon: {
        // When no vertices are found the list stays empty, which travels on as "no shape" rather
        // than as an error.
        QList<TavPoint> vertices = TavPolygonVerticesFromPath(points).value_or(QList<TavPoint>());
        const bool closed = shape == TavFreehandTool::kShapePolygon;
        // The last vertex is moved onto the first instead of adding another, so the gap the pen
        // left disappears and the vertex count stays the same.
        if (closed && !vertices.isEmpty()) vertices.back() = vertices.front();
        return {vertices, {}, closed};
    }
    default:
        return {};
    }
}

}  // namespace

// --- Line mode -------------------------------------------------------------------------------------

bool TavFreehandTool::isLineLikeSituation() const { return m_freehandShiftLineMode || drawingMode() == kLine || isAutoshapeShapeMode(); }

void TavFreehandTool::showLineHelperWithPoints(const QList<TavPoint>& points)
{
    // The old outline is taken down before the pointer to it is replaced.
    if (m_lineHelper) m_lineHelper->cleanup();
    m_lineHelper = TavLineHelper::create();
    m_lineHelper->setPointsFromArray(points);
    m_lineHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    m_lineHelper->show();
}

void TavFreehandTool::lineBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint start = event->snappedLocation();
    // Both points start equal. lineEndWithEvent() compares the first two points of the helper and
    // paints nothing while they still coincide.
    showLineHelperWithPoints({start, start});
    resetStrokeDataWithLocation(start);
    // In kFreehandAndLine without Shift the current shape and the timing state are left as they
    // are.
    if (m_freehandShiftLineMode || drawingMode() != kFreehandAndLine) {
        m_currentShape = m_freehandShiftLineMode ? kShapeAxisLine : kShapeStraightLine;
        m_paintFromSmoothingTimer = 0;
        // Zero puts the first preview within the budget, even if an earlier shape had fallen back
        // to the outline.
        m_lastShapeProcessingTime = 0;
        // A negative length marks the cached stroke length as stale, and storedPrPoint() measures
        // it again when next asked.
        m_autoshapeFullLength = -1;
    }
}

void TavFreehandTool::lineMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!isLineLikeSituation()) return;
    // A recognised shape keeps the freehand stroke it was fitted to.
    const bool recording = m_freehandShiftLineMode || drawingMode() == kLine;
    // Events that leave the pen at the same screen position do not count as movement along the
    // stroke.
    if (recording && event->screenLocation() != event->prevScreenLocation()) {
        updateRecentDistancesWithEvent(event);
        m_autoshapeFullLength = -1;
    }
    // Must come before shapeUpdate(), because shapePoints() reads the location stored here to
    // scale and turn the shape.
    updateLastMovedLocationWithEvent(event);
    // Events can arrive in groups. Rebuilding and painting once, at the last of them, is enough
    // because the earlier states would be replaced at once.
    if (event->lastInGroup()) shapeUpdate();
}

void TavFreehandTool::lineEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // A click without movement leaves no line. The Shift line is exempt, since it can reach this
    // point without the pen having moved.
    if (!moved() && !m_freehandShiftLineMode) {
        removeHelpersIfExist();
        return;
    }
    if (m_lineHelper && m_lineHelper->numberOfPoints() >= 2 && m_lineHelper->pointAtIndex(0) != m_lineHelper->pointAtIndex(1)) {
        m_drawing.refreshCanvas = false;
        // A preview that is ready already sits in the drawable and is used as it is. The shape is
        // painted here when the last update only showed the outline.
        if (isLineLikeSituation() && !m_autoshapeStrokeIsReady) paintShapeFromItsStart(shapePoints(), event->stylus());
        blitShape();
        // The next Shift line starts where this one ended.
        auto ending = std::make_shared<TavEvent>(*event);
        // Both locations are set on a copy, so the event passed in stays as it was.
        ending->setLocation(m_lineHelper->pointAtIndex(1));
        ending->setSnappedLocation(m_lineHelper->pointAtIndex(1));
        m_lastEndingEvent = std::move(ending);
    }
    removeHelpersIfExist();
}

void TavFreehandTool::updateLastMovedLocationWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Without an initial event the location serves as its own predecessor.
    const TavPoint prev = initialEvent() ? initialEvent()->snappedLocation() : event->snappedLocation();
    // Stored in view space like the recorded stroke, so that shapePoints() can compare the two
    // directly.
    m_lastMovedLocation = TavViewPointFromDocumentPoint(perspectiveFixedLocationWithEventLocationPrevRevoke(event, event->snappedLocation(), prev, false));
}

// --- Recognition ---------------------------------------------------------------------------------

void TavFreehandTool::recognizeShape()
{
    const QList<TavPoint>& points = m_strokeLocations;
    // Too few samples to fit anything; the current shape stays what it was.
    if (points.size() < 3) return;
    const double length = TavPathLength(points);
    const QList<TavPoint> trimmed = TavTrimmedLocations(points, kTrimmedEnds, kTrimmedEnds);
    const QList<TavPoint> hull = TavConvexHull(points);
    const QList<TavPoint> triangle = TavLargestTriangleInPoints(hull);
    const QList<TavPoint> rectangle = TavRectanglePassingThroughPoints(points);
    TavEllipse ellipse = TavEllipseFitToPoints(points);
    // The fitted arc is widened to the full ellipse for measuring, so arcs and ellipses share one
    // error and the closing gap decides between them. This copy is used only for the comparison;
    // buildShape() fits again.
    ellipse.startAngle = 0;
    ellipse.sweepAngle = kTwoPi;
    const std::optional<QList<TavPoint>> polygon = TavPolygonVerticesFromPath(points);

    const double triangleError = TavMeanDistanceFromPathToPolygon(trimmed, triangle, true);
    const double rectangleError = TavMeanDistanceFromPathToPolygon(trimmed, rectangle, true);
    const double ellipseError = TavEllipseMeanDistanceToPoints(trimmed, ellipse);
    // A stroke without corners to find fits no polyline.
    const double polygonError =
        polygon && polygon->size() >= 2 ? TavMeanDistanceFromPathToPolygon(trimmed, *polygon, false) : std::numeric_limits<double>::infinity();
    // The largest deviation over the whole stroke, ends included, catches a single bulge that a
    // mean error would hide.
    const double rectangleDeviation = TavMaxDistanceFromPointsToPolygon(points, rectangle);
    const double gap = shapeDistance(points.front(), points.back());
    const bool closed = gap < kClosedStrokeDistance && gap < kClosedStrokeFraction * length;
    const double perimeter = TavClosedPathLength(hull);
    const double area = std::abs(TavPolygonArea(hull));
    const auto image = TavDocumentControllerInterface::currentActiveImage();

    // The order matters. The line tests come first and also protect the divisions by perimeter and
    // area, which are zero for a point or a perfectly straight stroke. Then the ellipse, the
    // rectangle and the triangle are tried, and the polygon or polyline takes what is left.
    const auto decide = [&]() -> int {
        if (image && image->helpers().snapToPerspectiveAssist()) return kShapeLine;
        if (perimeter <= 0 || area <= 0) return kShapeLine;
        if (length / perimeter < kLineLengthToHullPerimeter) return kShapeLine;
        // Catches a line drawn back and forth, which is too long for the length test. A hull of
        // 200 by 4 gives 408² / 800, about 208, and is a line.
        if (perimeter * perimeter / area > kThinHullRatio) return kShapeLine;
        const double S = triangleError, P = rectangleError, Q = ellipseError, R = polygonError;
        // The ellipse must beat the rectangle and the triangle outright, but the polyline's error
        // is doubled first because its many vertices can follow almost any stroke. With Q = 6 the
        // ellipse still wins against R = 4 and loses against R = 2.5.
        if (P > Q && S > Q && 2 * R > Q) return closed ? kShapeEllipse : kShapeArc;
        const double shortSide = std::min(shapeDistance(rectangle[0], rectangle[1]), shapeDistance(rectangle[1], rectangle[2]));
        // Two limits apply besides the mean errors: the rectangle must have some width, and the
        // worst sample must lie within a fifth of the short side. With a short side of 50, a
        // deviation of 12 gives 0.24 and rules it out.
        if (Q > P && S > P && kRectanglePolygonFactor * R > P && shortSide > 0 && rectangleDeviation / shortSide < kRectangleMaxDeviation)
            return closed ? kShapeRectangle : kShapeOpenRectangle;
        // There is no open triangle: an open stroke goes on to the polyline even when the triangle
        // fits best.
        if (closed) return Q > S && P > S && 2 * R > S ? kShapeTriangle : kShapePolygon;
        return kShapePolyline;
    };
    m_currentShape = decide();
}

// --- Construction --------------------------------------------------------------------------------

QList<TavPoint> TavFreehandTool::shapePoints() const
{
    const QList<TavPoint>& points = m_strokeLocations;
    if (points.size() < 2) return {};
    // In the Shift line the key selects the mode itself, so it must not snap the shape as well.
    const bool constrain = isShiftKeyDown() && !m_freehandShiftLineMode;
    const BuiltShape shape = buildShape(m_currentShape, points, constrain);
    if (shape.drawPoints.isEmpty()) return {};

    // The shape follows the pen since the stroke ended: scaled and turned about its anchor.
    const TavPoint first = points.front();
    const TavPoint last = points.back();
    const TavPoint moved = m_lastMovedLocation;
    TavPoint anchor;
    TavPoint handle;
    std::optional<double> edgeAngle;
    if (shape.closed) {
        anchor = TavAveragePoint(shape.drawPoints);
        if (shape.corners.size() >= 2) {
            handle = TavNearestPointToPoint(shape.corners, first);
            edgeAngle = vectorAngle(shape.corners[0], shape.corners[1]);
        } else {
            handle = TavNearestPointToPoint(shape.drawPoints, first);
        }
    } else {
        // The end nearer to where the stroke began stays put and the other follows the pen,
        // because the builders may return the points in either direction.
        const bool startNearer = shapeDistance(shape.drawPoints.front(), first) <= shapeDistance(shape.drawPoints.back(), first);
        anchor = startNearer ? shape.drawPoints.front() : shape.drawPoints.back();
        handle = startNearer ? shape.drawPoints.back() : shape.drawPoints.front();
    }
    // Measured to the stroke's last sample, so while the pen is still there the scale is 1 and the
    // rotation 0, and the recognised shape does not jump.
    const double reach = shapeDistance(anchor, last);
    double scale = 1;
    double rotation = 0;
    if (reach > 0) {
        // With the anchor at (0,0), the last sample at (100,0) and the pen now at (0,200), the
        // scale is 2 and the rotation a quarter turn, which carries (100,0) onto (0,200).
        scale = shapeDistance(anchor, moved) / reach;
        rotation = vectorAngle(anchor, moved) - vectorAngle(anchor, last);
    }
    if (constrain) {
        // Snaps the final direction of the first edge, not the amount of turning. A rectangle
        // drawn askew therefore ends up aligned to a step instead of staying askew by the same
        // amount.
        if (shape.closed && edgeAngle)
            rotation = TavAngleSnappedToStep(rotation + *edgeAngle, kAngleSnapStep) - *edgeAngle;
        else
            rotation = TavAngleSnappedToStep(vectorAngle(anchor, moved), kAngleSnapStep) - vectorAngle(anchor, handle);
    }
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    QList<TavPoint> result;
    result.reserve(shape.drawPoints.size());
    for (const TavPoint& p : shape.drawPoints) {
        // Scaling and turning happen about the anchor in view space, where all the angles and
        // distances were measured; the conversion to document space has to come last.
        const double dx = (p.x - anchor.x) * scale;
        const double dy = (p.y - anchor.y) * scale;
        result.append(TavDocumentPointFromViewPoint({anchor.x + c * dx - s * dy, anchor.y + s * dx + c * dy}));
    }
    return result;
}

// --- Live preview ---------------------------------------------------------------------------------

void TavFreehandTool::clearShapePreview(const std::shared_ptr<TavStrokeDrawing>& drawable)
{
    if (!drawable) return;
    drawable->prepareDrawableForAutoshapeUpdate();
    // Raised again after clearing, so the next path painted counts as the first of its stroke.
    drawable->setFirstStroke(true);
}

void TavFreehandTool::shapeUpdate()
{
    if (m_strokeLocations.size() < 2) return;
    // Once a preview has been too slow, no further one is painted or timed, so the outline stays
    // until the stored time is reset, as lineBeginWithEvent() does for its line shapes.
    const bool withinBudget = m_lastShapeProcessingTime < kShapePreviewBudget;
    if (!m_lineHelper) showLineHelperWithPoints({});
    // A painted preview shows the shape itself; the outline stands in once previews are too slow.
    m_lineHelper->setHidden(withinBudget);

    const QList<TavPoint> points = shapePoints();
    m_shapeBounds = TavBoundingRectOfPoints(points);
    // With fewer than two points the outline keeps its previous form.
    if (points.size() >= 2) m_lineHelper->setPointsFromArray(points);

    if (!withinBudget) {
        // Tells lineEndWithEvent() that the drawable does not hold the current shape and that it
        // has to paint it.
        m_autoshapeStrokeIsReady = false;
        return;
    }
    if (!isLineLikeSituation()) return;
    const double start = TavClock::now();
    const auto drawable = activeStrokeDrawing();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    m_drawing.refreshCanvas = true;
    paintShapeFromItsStart(points, true);
    m_autoshapeStrokeIsReady = true;
    if (canvas) canvas->fullRefreshSynchronously();
    // The time includes the synchronous refresh, since the pen waits for both.
    m_lastShapeProcessingTime = TavClock::now() - start;
    if (m_lastShapeProcessingTime >= kShapePreviewBudget) {
        // Switches over within the same update: the slow preview is wiped and the canvas refreshed
        // without it, then the outline appears. The shape itself is painted when the pen lifts.
        clearShapePreview(drawable);
        if (canvas) canvas->fullRefreshSynchronously();
        m_autoshapeStrokeIsReady = false;
        m_lineHelper->setHidden(false);
        m_lineHelper->redraw();
    }
}

// --- Painting ----------------------------------------------------------------------------------------

// A shape is painted as a stroke of its own: whatever the drawable holds of the freehand stroke or
// an earlier preview goes, and the stroke state (length, taper, spacing) starts again at the
// shape's first point. Otherwise a shape painted after a slow preview fell back to the outline
// carried the freehand stroke's ending into it and came out as a single dab.
void TavFreehandTool::paintShapeFromItsStart(const QList<TavPoint>& points, bool stylus)
{
    clearShapePreview(activeStrokeDrawing());
    if (!points.isEmpty()) resetStrokeDataWithLocation(points.front());
    // With fewer than two points this paints nothing, and the drawable stays cleared.
    paintPolygonStylusDynamic(points, stylus, true);
}

void TavFreehandTool::paintPolygonStylusDynamic(const QList<TavPoint>& points, bool stylus, bool)
{
    if (points.size() < 2) return;
    const int recorded = static_cast<int>(m_strokePrPoints.size());
    if (recorded == 0) {
        // Without recorded samples there is no pressure profile to follow. The phases of -1 make
        // the segments use the average pressure and velocity.
        for (qsizetype i = 1; i < points.size(); ++i) {
            resetAveragePathCountData();
            paintLineFromToStylusPrevPhasePhase(points[i - 1], points[i], stylus, -1, -1);
        }
        return;
    }
    // Curves and three-sided rectangles are sampled densely and follow no corners.
    const bool curved = m_currentShape == kShapeOpenRectangle || m_currentShape == kShapeEllipse || m_currentShape == kShapeArc;
    // Curves get five samples per recorded one, up to the cap: 30 recorded give 150, 60 give 200
    // rather than 300.
    const int count = curved ? std::min(5 * recorded, kMaxCurveSamples) : recorded;
    const QList<TavPolygonPaintSample> samples = TavPolygonPaintSamplesFromPoints(points, count, !curved, TavPathLength(points));
    // Only the last segment refreshes the canvas.
    const bool refresh = m_drawing.refreshCanvas;
    m_drawing.refreshCanvas = false;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        if (i == samples.size() - 1) m_drawing.refreshCanvas = refresh;
        const auto& a = samples[i - 1];
        const auto& b = samples[i];
        // One segment starts at the fraction where the one before it ended, so pressure runs on
        // without a step at the joints.
        paintLineFromToStylusPrevPhasePhase(a.point, b.point, stylus, static_cast<float>(a.fraction), static_cast<float>(b.fraction));
    }
    // Needed when there are fewer than two samples: the loop then never reaches its last segment,
    // and the refresh would stay switched off.
    m_drawing.refreshCanvas = refresh;
}

void TavFreehandTool::paintLineFromToStylusPrevPhasePhase(const TavPoint& from, const TavPoint& to, bool stylus, float prevPhase, float phase)
{
    calculateInitialValues();
    TavPrPoint start;
    TavPrPoint end;
    // Both phases must be valid to read the recorded profile; otherwise start and end share the
    // same averages and the segment has constant pressure.
    if (prevPhase >= 0 && phase >= 0) {
        start = storedPrPoint(prevPhase);
        end = storedPrPoint(phase);
    } else {
        const auto current = TavEvent::currentEvent();
        start = {0, 0, averageStrokePressure(), averageStrokeVelocity(), current ? current->azimuth() : 0, current ? current->azimuthRotation() : 0};
        end = start;
    }
    // Only the position is replaced. Pressure, velocity and pen angles stay those of the recorded
    // stroke at this phase.
    start.x = from.x;
    start.y = from.y;
    end.x = to.x;
    end.y = to.y;
    // The segment is split at its midpoint into two nodes. Their points all lie on the line
    // between the ends, so the path stays straight while the pressure changes along it.
    const TavPrPoint middle = TavPrPointLerp(start, end, 0.5);
    auto path = TavPaintPath::create();
    path->setStylus(stylus);
    path->setNodes({TavPaintNode::createWithPoints(start, start, middle), TavPaintNode::createWithPoints(middle, end, end)});
    paintPathOnDrawable(path, activeStrokeDrawing());
}

TavPrPoint TavFreehandTool::storedPrPoint(float phase)
{
    const QList<TavPrPoint>& samples = m_strokePrPoints;
    if (samples.isEmpty()) return {};
    const auto step = [&](qsizetype i) { return std::hypot(samples[i].x - samples[i - 1].x, samples[i].y - samples[i - 1].y); };
    // The total is kept between calls because a shape asks for it twice per segment. Whatever
    // alters the recorded samples must set it back to a negative value.
    if (m_autoshapeFullLength < 0) {
        m_autoshapeFullLength = 0;
        for (qsizetype i = 1; i < samples.size(); ++i) m_autoshapeFullLength += step(i);
    }
    const double total = m_autoshapeFullLength;
    // Also prevents a division by zero when all samples lie on one spot.
    if (samples.size() < 2 || phase < 0 || total <= 0) return samples.front();
    double walked = 0;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const double length = step(i);
        const double startFraction = walked / total;
        const double endFraction = (walked + length) / total;
        // The interval includes its start but not its end, so a phase on a boundary belongs to one
        // step and repeated samples of zero length are passed over. With steps of 10 and 30, phase
        // 0.5 falls into 0.25 to 1 and gives t = 1/3.
        if (startFraction <= phase && phase < endFraction) {
            const double t = endFraction > startFraction ? (phase - startFraction) / (endFraction - startFraction) : 0;
            return TavPrPointLerp(samples[i - 1], samples[i], t);
        }
        walked += length;
    }
    // At the end of the stroke or beyond it: the stroke's own end.
    return samples.back();
}

// --- Status bar ----------------------------------------------------------------------------------

QString TavFreehandTool::descriptionAttributedString() const
{
    const QString keys = QStringLiteral(
        "⌥ or Long Click to use Eyedropper.  [ to decrease brush size.  ] to increase brush size. ⇧ to Angle/Ratio snapping or line "
        "drawing. ⌃ to disable snapping. , to activate previous brush. ");
    // These are regular expressions, hence the escaped brackets.
    const QStringList keyPatterns{QStringLiteral("\\["), QStringLiteral("\\]"), QStringLiteral("⌃"), QStringLiteral("⇧"),
                                  QStringLiteral("⌥"), QStringLiteral("Long Click"), QStringLiteral(",")};
    // The full stop is itself a key here. Its phrase is formatted separately because the pattern
    // would also match the full stops that end the sentences above; the closing one is appended
    // plain for the same reason.
    return addAttributesToDescription(keys, keyPatterns) +
           addAttributesToDescription(QStringLiteral(". to activate next brush"), {QStringLiteral("\\.")}) + QStringLiteral(".");
}
