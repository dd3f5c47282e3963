/*
 * Checks outline helpers by the geometry they report and by the pixels they paint. A test attaches
 * a helper to the fixture's canvas, feeds it shapes in document or view space, changes the canvas
 * transform where conversion matters, and then reads back either path elements or an offscreen
 * image. The helpers are not shown, so painting happens only when a test asks for it. That lets
 * the polyline test control exactly when the region awaiting a redraw is cleared.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavEllipseHelper.h"
#include "engine/canvas/TavFilledRectangleHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/canvas/TavRectangleHelper.h"
#include "engine/canvas/TavRotatedEllipseHelper.h"
#include "tests/engine/canvas/CanvasTestDocument.h"
#include "util/TavGeomUtilities.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Takes the position of every path element, moves and lines alike, so a ring closed back to its
// start yields its first point twice: a quad gives five entries.
QList<TavPoint> pathPoints(const QPainterPath& path)
{
    QList<TavPoint> points;
    for (int i = 0; i < path.elementCount(); ++i) points.append({path.elementAt(i).x, path.elementAt(i).y});
    return points;
}

// Answers infinity for an empty list, so a closeness check fails when a helper produced no points
// at all. A check for a minimum distance would pass instead and needs the list's size asserted
// beforehand.
double distanceToNearest(const QList<TavPoint>& points, const TavPoint& p)
{
    double best = std::numeric_limits<double>::infinity();
    for (const TavPoint& q : points) best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    return best;
}

// Outline helpers over an active document whose canvas converts through a transform of the
// test's choosing; helpers are drawn into images, not onto a screen.
class OutlineHelpersTest : public ::testing::Test {
protected:
    void TearDown() override { TavDocumentControllerInterface::setSharedDocumentController(nullptr); }
    // Both canvas transforms get the same value, so what the helpers convert agrees with what the
    // tests compute through the canvas.
    void setTransform(const QTransform& transform)
    {
        document->canvas->setCanvasTransformDOC(transform);
        document->canvas->setCanvasTransform(transform);
    }
    // Hands the same helper back so that creating and attaching fit in one expression. The
    // helper's own type is kept, which leaves its specific setters available to the test.
    template<class Helper>
    std::shared_ptr<Helper> onCanvas(std::shared_ptr<Helper> helper)
    {
        helper->setCanvas(document->canvas);
        return helper;
    }
    // The helper drawn on a transparent 200 x 200 image in view space, as its widget draws it.
    static QImage drawn(TavCGViewHelper& helper)
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory; without this fill the alpha checks would read
        // leftovers wherever the helper painted nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Translating before flipping sends view y to 200 - y, so view y 10 lands on image y 190.
        // With the two calls swapped, the picture would fall outside the image.
        painter.translate(0, image.height());
        painter.scale(1, -1);
        helper.drawHelperWithRect(TavRect(0, 0, 200, 200), painter);
        return image;
    }
    // The pixel at a view point of such an image.
    static QColor at(const QImage& image, double x, double y) { return image.pixelColor(int(x), image.height() - 1 - int(y)); }

    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install();
};

TEST_F(OutlineHelpersTest, RectangleIsTheMappedQuadOfItsCornersAndNothingWithoutWidth)
{
    const auto rectangle = onCanvas(TavRectangleHelper::create());
    rectangle->setRectangleBounds(TavRect(10, 20, 0, 50));
    EXPECT_TRUE(rectangle->outlinePath().isEmpty());
    // The pixel (10, 40) lies on the line to which the rectangle collapses, x = 10 for y from 20
    // to 70, so a stroke along it would show here.
    EXPECT_TRUE(drawn(*rectangle).isNull() || at(drawn(*rectangle), 10, 40).alpha() == 0);

    QTransform rotated;
    rotated.rotate(30);
    setTransform(rotated);
    const TavRect bounds(10, 20, 100, 50);
    rectangle->setRectangleBounds(bounds);
    EXPECT_FALSE(rectangle->screenSpace());
    const QList<TavPoint> drawnCorners = pathPoints(rectangle->outlinePath());
    // Four corners in ring order, closed back to the first: a rotated quad, not its bounding box.
    ASSERT_EQ(drawnCorners.size(), 5);
    // Corners are compared index by index, so the path must keep both the starting corner and the
    // direction of this polygon.
    const QList<TavPoint> corners = TavPolygonFromRect(bounds);
    for (int i = 0; i < 4; ++i) {
        const TavPoint expected = document->canvas->convertPointFromDocumentSpace(corners[i]);
        EXPECT_NEAR(drawnCorners[i].x, expected.x, 1e-9) << i;
        EXPECT_NEAR(drawnCorners[i].y, expected.y, 1e-9) << i;
    }
    // Exact equality is fair here, as the ring ends on the very point it began with and nothing is
    // calculated again.
    EXPECT_EQ(drawnCorners[4], drawnCorners[0]);
}

TEST_F(OutlineHelpersTest, RectangleSetInViewSpaceStaysOnTheScreenThroughTransformChanges)
{
    const auto rectangle = onCanvas(TavRectangleHelper::create());
    // Document bounds are set first so that the view-space call below has an earlier mode to
    // replace.
    rectangle->setRectangleBounds(TavRect(0, 0, 30, 30));
    rectangle->setRectangleBoundsInScreenSpace(TavRect(40, 60, 80, 20));
    EXPECT_TRUE(rectangle->screenSpace());
    const QList<TavPoint> expected = pathPoints(rectangle->outlinePath());
    setTransform(QTransform::fromScale(3, 3).rotate(45));
    // Compared without tolerance: view-space bounds must not pass through the transform at all,
    // and even a round trip could disturb the last digits.
    EXPECT_EQ(pathPoints(rectangle->outlinePath()), expected);
    EXPECT_EQ(expected.front(), TavPoint(40, 60));
    // The one set in document space follows the picture again.
    rectangle->setRectangleBounds(TavRect(0, 0, 30, 30));
    // Corner 1 is the far end of the side along x. Scaled by 3 and turned by 45 degrees, (30, 0)
    // comes to about (63.6, 63.6).
    EXPECT_EQ(pathPoints(rectangle->outlinePath())[1], document->canvas->convertPointFromDocumentSpace({30, 0}));
}

TEST_F(OutlineHelpersTest, OutlineIsBlackAtThirtyPercentUnderLightGrey)
{
    const auto rectangle = onCanvas(TavRectangleHelper::create());
    // The half points put the edge on the centre of a pixel row: 50.5 is the middle of the row
    // covering view y 50 to 51, so the core colour is not blended across two rows.
    rectangle->setRectangleBoundsInScreenSpace(TavRect(50.5, 50.5, 100, 100));
    const QImage image = drawn(*rectangle);
    // The light grey core of the line, the dark fringe beside it, nothing inside.
    const QColor core = at(image, 100, 50.5);
    EXPECT_NEAR(core.red(), 230, 3);
    EXPECT_EQ(core.alpha(), 255);
    // One row further in, view y 51 to 52, where the opaque core no longer covers the whole pixel.
    const QColor fringe = image.pixelColor(100, image.height() - 1 - 51);
    EXPECT_LT(fringe.alpha(), 255);
    EXPECT_EQ(at(image, 100, 100).alpha(), 0);
}

TEST_F(OutlineHelpersTest, ShadeDarkensTheOuterRectangleExceptItsHole)
{
    const auto shade = onCanvas(TavFilledRectangleHelper::create());
    EXPECT_TRUE(shade->useDelayedRedraw());
    EXPECT_TRUE(shade->rectangleHole().isNull());
    shade->setRectangleBounds(TavRect(20, 20, 160, 160));
    QImage image = drawn(*shade);
    // An alpha of 128 out of 255 is half opacity, with one step of slack for rounding.
    EXPECT_NEAR(at(image, 100, 100).alpha(), 128, 1);
    EXPECT_EQ(at(image, 100, 100).red(), 0);
    EXPECT_EQ(at(image, 10, 10).alpha(), 0);

    // The hole covers 60 to 100 on both axes, so (80, 80) is well inside it and (150, 150) is in
    // the shade that remains.
    shade->setRectangleHole(TavRect(60, 60, 40, 40));
    image = drawn(*shade);
    EXPECT_EQ(at(image, 80, 80).alpha(), 0);
    EXPECT_NEAR(at(image, 150, 150).alpha(), 128, 1);

    // A hole as large as the shade leaves nothing dark.
    shade->setRectangleHole(shade->rectangleBounds());
    image = drawn(*shade);
    EXPECT_EQ(at(image, 100, 100).alpha(), 0);
    EXPECT_EQ(at(image, 30, 170).alpha(), 0);
    // Null bounds must give an empty path even after a hole has been set; the hole alone may not
    // turn into a dark area.
    shade->setRectangleBounds(TavRect::null());
    EXPECT_TRUE(shade->shadePath().isEmpty());
}

TEST_F(OutlineHelpersTest, EllipsesPassThroughTheirAxisEndsWith361Points)
{
    const auto ellipse = onCanvas(TavEllipseHelper::create());
    ellipse->setEllipseBounds(TavRect(0, 0, 100, 0));
    EXPECT_TRUE(ellipse->outlinePath().isEmpty());
    ellipse->setEllipseBounds(TavRect(0, 0, 100, 50));
    // 360 equal steps with both ends counted make 361 points. As 360 divides by four, the ends of
    // both axes fall on sample points, which is why they can be matched to 1e-9.
    const QList<TavPoint> points = TavEllipseHelper::ellipsePointsInRect(ellipse->ellipseBounds());
    ASSERT_EQ(points.size(), 361);
    // The last a hair before the first.
    EXPECT_NE(points.back(), points.front());
    EXPECT_NEAR(distanceToNearest({points.back()}, points.front()), 0, 1e-9);
    for (const TavPoint p : {TavPoint(100, 25), TavPoint(50, 0), TavPoint(0, 25), TavPoint(50, 50)})
        EXPECT_NEAR(distanceToNearest(points, p), 0, 1e-9) << p.x << "," << p.y;
    // Drawn through the canvas: the points at twice the zoom.
    setTransform(QTransform::fromScale(2, 2));
    // The axis end (100, 25) in document space becomes (200, 50) at zoom 2.
    const QList<TavPoint> view = pathPoints(ellipse->outlinePath());
    EXPECT_NEAR(distanceToNearest(view, {200, 50}), 0, 1e-9);

    const auto rotated = onCanvas(TavRotatedEllipseHelper::create());
    rotated->setSize(TavSize(100, 50));
    // The angle is in radians. A quarter turn puts the long half-axis of 50 on y and the short one
    // of 25 on x; by symmetry the result is the same for either direction of turning.
    rotated->setAngle(std::numbers::pi / 2);
    rotated->setCenterPoint({0, 0});
    const QList<TavPoint> turned = rotated->ellipsePoints();
    ASSERT_EQ(turned.size(), 361);
    for (const TavPoint p : {TavPoint(0, 50), TavPoint(0, -50), TavPoint(25, 0), TavPoint(-25, 0)})
        EXPECT_NEAR(distanceToNearest(turned, p), 0, 1e-9) << p.x << "," << p.y;
}

TEST_F(OutlineHelpersTest, LinesAreLooseSegmentsThatCanBeInsertedAndMoved)
{
    const auto lines = onCanvas(TavLinesHelper::create());
    EXPECT_TRUE(lines->outlinePath().isEmpty());
    lines->addLinePointsP1AndP2({0, 0}, {10, 0});
    lines->addLinePointsP1AndP2({0, 10}, {10, 10});
    // Inserting at 1 pushes the second segment to index 2, and the move below then replaces the
    // first in place without changing the order.
    lines->addLinePointsP1AndP2AtIndex({5, 5}, {6, 6}, 1);
    lines->moveLinePointsAtIndexToP1AndP2(0, {1, 1}, {2, 2});
    // Counts segments, not end points: three here, which become six path elements.
    ASSERT_EQ(lines->numberOfPoints(), 3);
    EXPECT_EQ(lines->linePoints()[0], TavLinesHelper::Segment({1, 1}, {2, 2}));
    EXPECT_EQ(lines->linePoints()[1], TavLinesHelper::Segment({5, 5}, {6, 6}));
    const QPainterPath path = lines->outlinePath();
    ASSERT_EQ(path.elementCount(), 6);
    // Each segment starts a subpath of its own.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(path.elementAt(i).isMoveTo(), i % 2 == 0) << i;
}

// --- Polyline --------------------------------------------------------------------------------------

TEST_F(OutlineHelpersTest, UnsmoothedPolylinePassesThroughItsPointsAndAClosedOneReturns)
{
    const QList<TavPoint> points{{0, 0}, {30, 5}, {50, 40}, {20, 60}};
    const auto open = onCanvas(TavLineHelper::create());
    const auto closed = onCanvas(TavClosedLineHelper::create());
    for (const TavPoint& p : points) {
        open->addPoint(p);
        closed->addPoint(p);
    }
    EXPECT_EQ(open->smoothPoints(), points);
    // The closed line differs from the open one only by repeating its first point at the end.
    EXPECT_EQ(closed->smoothPoints(), points + QList<TavPoint>{points.front()});
    EXPECT_EQ(pathPoints(closed->outlinePath()), closed->smoothPoints());
    // Replacing the points rebuilds the same.
    closed->setPointsFromArray(points);
    EXPECT_EQ(pathPoints(closed->outlinePath()), points + QList<TavPoint>{points.front()});
}

TEST_F(OutlineHelpersTest, SmoothedPolylineGrownPointByPointMatchesOneSmoothedAtOnce)
{
    const auto line = onCanvas(TavLineHelper::create());
    line->setSmoothing(4);
    QList<TavPoint> points;
    // A slow sine wave with a saw of 0, 2 and 4 on top, giving the smoothing something to even out
    // at every step.
    for (int i = 0; i < 40; ++i) points.append({i * 5.0, 20 * std::sin(i * 0.4) + (i % 3) * 2.0});
    for (const TavPoint& p : points) line->addPoint(p);
    // Recomputed from all the stored points in one go, as the reference for the list that addPoint
    // extended step by step.
    const QList<TavPoint> fresh = line->smoothPointsWithForceClose(false);
    ASSERT_EQ(line->smoothPoints().size(), fresh.size());
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        EXPECT_NEAR(line->smoothPoints()[i].x, fresh[i].x, 1e-6) << i;
        EXPECT_NEAR(line->smoothPoints()[i].y, fresh[i].y, 1e-6) << i;
    }
    // The ends stay on their points; the zig-zag in between is evened out.
    EXPECT_EQ(fresh.front(), points.front());
    EXPECT_NEAR(fresh.back().y, points.back().y, 1e-9);
    EXPECT_NE(fresh[20], points[20]);
}

TEST_F(OutlineHelpersTest, AddingAPointDirtiesOnlyTheNewSegmentGrownByFivePoints)
{
    setTransform(QTransform::fromScale(2, 2));
    const auto line = onCanvas(TavLineHelper::create());
    for (int i = 0; i < 10; ++i) line->addPoint({i * 10.0, (i % 2) * 10.0});
    // Drawn for its side effect: painting clears the dirty rectangle, so what is found afterwards
    // comes from the next change alone.
    drawn(*line);
    EXPECT_FALSE(line->dirtyRect());
    line->addPoint({95, 40});
    // The last of the ten points is (90, 10). At zoom 2 the new segment spans x 180 to 190 and y
    // 20 to 80, and grown by five view points it becomes 175 to 195 and 15 to 85.
    const TavRect segment = document->canvas->convertRectFromDocumentSpace(TavBoundingRectOfPoints({{90, 10}, {95, 40}}));
    ASSERT_TRUE(line->dirtyRect());
    EXPECT_EQ(*line->dirtyRect(), segment.insetBy(-5, -5));
    // Moving the last point rebuilds the smoothed points: every segment is dirty.
    drawn(*line);
    line->moveLastPointTo({100, 40});
    ASSERT_TRUE(line->dirtyRect());
    EXPECT_TRUE(line->dirtyRect()->containsRect(document->canvas->convertRectFromDocumentSpace(line->pointsBounds())));
    // Replacing the points asks for the whole view.
    line->setPointsFromArray({{0, 0}, {5, 5}});
    EXPECT_FALSE(line->dirtyRect());
}

TEST_F(OutlineHelpersTest, PolylineMeasuresAndAnswersEndsEvenWhenEmpty)
{
    // No canvas is attached: measuring and asking for ends work on the stored points alone.
    const auto empty = TavLineHelper::create();
    EXPECT_EQ(empty->firstPoint(), TavPoint(0, 0));
    EXPECT_EQ(empty->lastPoint(), TavPoint(0, 0));
    EXPECT_EQ(empty->penultimatePoint(), TavPoint(0, 0));
    EXPECT_TRUE(empty->pointsBounds().isNull());
    EXPECT_EQ(empty->smoothPointsToRender(), QList<TavPoint>());

    struct Case {
        bool closed;
        QList<TavPoint> points;
        float length;
    };
    // The 3-4-5 triangle measures 3 + 4 = 7 open and 12 with its closing side. A closed line of
    // two points counts its single side once, 5 and not 10.
    const Case cases[] = {
        {true, {{0, 0}, {3, 0}, {3, 4}}, 12},
        {false, {{0, 0}, {3, 0}, {3, 4}}, 7},
        {true, {{0, 0}, {3, 4}}, 5},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<TavLineHelper> line = c.closed ? TavClosedLineHelper::create() : TavLineHelper::create();
        line->setPointsFromArray(c.points);
        EXPECT_FLOAT_EQ(line->lineLength(), c.length);
        // The repeated closing point does not count: for the closed triangle the answer is (3, 0),
        // not (3, 4).
        EXPECT_EQ(line->penultimatePoint(), c.points[c.points.size() - 2]);
    }
}

TEST_F(OutlineHelpersTest, RenderedOutlineCutsTheCornersThroughTheMidpointsOfTheSides)
{
    // An open line is used on purpose of the check below: its rendered outline comes back to its
    // start although the line itself does not.
    const auto lasso = TavLineHelper::create();
    lasso->setPointsFromArray({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const QList<TavPoint> outline = lasso->smoothPointsToRender();
    ASSERT_GT(outline.size(), 8);
    EXPECT_EQ(outline.front(), outline.back());
    for (const TavPoint p : {TavPoint(5, 0), TavPoint(10, 5), TavPoint(5, 10), TavPoint(0, 5)})
        EXPECT_NEAR(distanceToNearest(outline, p), 0, 1e-9) << p.x << "," << p.y;
    // Rounding may only cut inwards; a curve that overshot a side of the square would fail here.
    for (const TavPoint& p : outline) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 10);
    }
    for (const TavPoint corner : {TavPoint(0, 0), TavPoint(10, 0), TavPoint(10, 10), TavPoint(0, 10)})
        EXPECT_GT(distanceToNearest(outline, corner), 1) << corner.x << "," << corner.y;
}

}  // namespace
