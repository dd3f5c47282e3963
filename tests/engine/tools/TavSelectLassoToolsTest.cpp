// The freehand and polygonal lassos driven through the canvas view of a 64 x 64 document shown
// one to one: what a release, a click, Return, Escape and the start dot do, the vertices a click
// adds, the Shift angle snap, undo and redo of an open lasso through the document's temporary
// undo manager, the options bar's questions, and the steps the image keeps.

#include "tests/engine/tools/CanvasToolFixture.h"

#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavSelectLassoTool.h"
#include "engine/tools/TavSelectPolyLassoTool.h"
#include "platform/TavInputMapping.h"
#include "platform/TavUndoManager.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <cmath>

namespace {

// The tests send pointer events and keys to a lasso, then read its line helper, the selection and
// the undo count to see what happened. While an outline is open, the document's undo manager is a
// temporary one that holds the outline's stretches; closing the outline adds a single step to the
// image's own manager. That is why many tests note imageSteps() first and compare it after the
// gesture. Key presses go through a helper that ends the event-loop turn before the results are
// read. Most probes of the selection sit a few pixels from an edge or corner, so they show the
// shape as well as its presence.
class LassoToolsTest : public CanvasToolTest {
protected:
    // The snap property is turned off so that vertices land where the pointer is; the exact point
    // comparisons below rely on that. Ending the turn here separates this setup from the first
    // gesture of a test.
    LassoToolsTest()
    {
        layer(QStringLiteral("Picture"), nullptr, TavColor(1, 1, 1, 1));
        image->properties()->setBoolForKey(false, QStringLiteral("snap"));
        endTurn();
    }
    // The shared pointer is handed back so that a test can go on questioning a tool after another
    // one has become active, as the tool switch test does with its abandoned lasso.
    template<class Tool>
    std::shared_ptr<Tool> activateTool()
    {
        auto tool = TavPresetItem::create<Tool>();
        activate(tool);
        return tool;
    }
    void setOption(TavTool& tool, const char* key, int value) { tool.properties()->setIntegerForKey(value, QLatin1String(key)); }
    // The pointer over the view with no button held.
    void hover(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event carries no button, so the tool sees a movement between clicks. Such a movement
        // pulls the polygon's loose end and updates the label beside the cursor.
        QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&view, &event);
        clock->advance(0.01);
    }
    // A key the tool gets from the key monitor, and the end of that event-loop turn.
    bool key(TavTool& tool, int code)
    {
        // The answer is taken before the turn ends and passed on, because it tells a key the tool
        // used from one it left alone, such as Escape on an idle lasso.
        const bool used = tool.keyDown(code);
        endTurn();
        return used;
    }
    // The flags are set globally and also reported to the tool, so code that reads either source
    // sees the same keys. They stay set until another call changes them, so a caller finishes with
    // 0.
    void hold(uint64_t flags, TavTool& tool)
    {
        TavModifierFlags::setCurrentFlags(flags);
        tool.flagsChanged(flags);
    }
    // The points of a square's outline, every four points, from its top-left corner round.
    static QList<QPointF> squarePath(double from, double to)
    {
        // The starting corner is left out because the press supplies it, and the last point
        // returns to it. From 10 to 50 each side gives ten points, 14, 18 and so on up to 50, so
        // the path has 40. The side length has to be a multiple of 4 for the corners to be hit
        // exactly.
        QList<QPointF> path;
        for (double x = from + 4; x <= to; x += 4) path << QPointF(x, from);
        for (double y = from + 4; y <= to; y += 4) path << QPointF(to, y);
        for (double x = to - 4; x >= from; x -= 4) path << QPointF(x, to);
        for (double y = to - 4; y >= from; y -= 4) path << QPointF(from, y);
        return path;
    }

    bool selected(TavPoint p) const { return image->select()->isPixelSelectedAtLocation(p); }
    bool anythingSelected() const { return image->select()->hasSelection(); }
    // This counts on the image's manager, not the document's current one, so vertices added to an
    // open outline do not show up here.
    int imageSteps() const { return image->undoManager()->undoStepCount(); }
    QString imageUndoTitle() const { return details::undoTitle(*image->undoManager()); }
    bool usingTemporaryManager() const { return document->activeDocumentIsUsingTempUndoManager(); }
    // Joining the points into one string lets a single comparison check their number, order and
    // coordinates, and a failure prints the entire list.
    static QString pointsText(const QList<TavPoint>& points)
    {
        QStringList parts;
        for (const TavPoint& p : points) parts << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
        return parts.join(QLatin1Char(' '));
    }
};

// ---------------------------------------------------------------------------------------------
// Freehand lasso

TEST_F(LassoToolsTest, LassoAnswersAndOptions)
{
    const auto lasso = activateTool<TavSelectLassoTool>();
    EXPECT_EQ(lasso->type(), 19);
    EXPECT_EQ(lasso->typeName(), "selectlasso");
    EXPECT_EQ(lasso->shortcut(), "L");
    EXPECT_EQ(lasso->toolpack(), 6);
    EXPECT_EQ(lasso->iconName(), "ToolSelectLasso");
    EXPECT_EQ(lasso->cursorName(), "ToolSelectLassoCursor");
    EXPECT_EQ(lasso->controllerName(), "TLSelectLassoToolController");
    // With autoclose on by default, a release finishes the lasso at once. Tests that need an
    // outline to stay open must therefore switch it off before the first press.
    const auto& props = *lasso->properties();
    EXPECT_EQ(props.integerForKey("autoclose"), 1);
    EXPECT_EQ(props.integerForKey("hardEdges"), 0);
    EXPECT_EQ(props.floatForKey("blurRadius"), 0);
    EXPECT_EQ(props.integerForKey("smoothing"), 10);
    EXPECT_EQ(props.propertyForKey("smoothing")->maximumValue(), 50);
    EXPECT_EQ(props.propertyForKey("blurRadius")->maximumValue(), 250);
    EXPECT_EQ(props.propertyForKey("smoothing")->title(), "Lasso Smoothing");
}

TEST_F(LassoToolsTest, AutoCloseLassoSelectsAtTheReleaseSmoothedOrRawAndAClickDeselects)
{
    const auto lasso = activateTool<TavSelectLassoTool>();
    struct Case {
        int smoothing;
        bool cornerSelected;
    };
    // Smoothing rounds the square's corners off; at 0 the raw outline keeps them.
    for (const Case c : {Case{10, false}, Case{0, true}}) {
        setOption(*lasso, "smoothing", c.smoothing);
        // The second round draws over the selection left by the first. No modifier is held, so the
        // new outline replaces the old one.
        mouse(QEvent::MouseButtonPress, {10, 10});
        for (const QPointF& point : squarePath(10, 50)) mouse(QEvent::MouseMove, point);
        ASSERT_TRUE(std::dynamic_pointer_cast<TavClosedLineHelper>(lasso->lineHelper())) << "shown closed while drawn";
        EXPECT_TRUE(lasso->selectingInProgress());
        EXPECT_FALSE(lasso->saveAllowed());
        mouse(QEvent::MouseButtonRelease, {10, 10});
        endTurn();
        EXPECT_FALSE(lasso->lineHelper());
        EXPECT_FALSE(lasso->selectingInProgress());
        EXPECT_TRUE(lasso->saveAllowed());
        EXPECT_TRUE(selected({30, 30})) << c.smoothing;
        EXPECT_TRUE(selected({30, 11})) << c.smoothing;
        EXPECT_FALSE(selected({5, 30})) << c.smoothing;
        // The pixel (11, 11) is next to the corner, where rounding shows, while (30, 11) lies by
        // the middle of the top side and stays selected in both rounds.
        EXPECT_EQ(selected({11, 11}), c.cornerSelected) << c.smoothing;
        EXPECT_EQ(imageUndoTitle(), "Lasso");
    }
    // The committed corner follows the line helper's own smoothing.
    const auto reference = TavClosedLineHelper::create();
    // The same points, the press and the 40 moves, go into a separate helper. Its smoothed line
    // stays more than 3 pixels from (10, 10), whereas (11, 11) is about 1.4 away, which agrees
    // with the unselected corner in the first round.
    reference->setSmoothing(10);
    reference->addPoint({10, 10});
    for (const QPointF& point : squarePath(10, 50)) reference->addPoint({point.x(), point.y()});
    double nearestToCorner = 1e9;
    for (const TavPoint& p : reference->smoothPointsToRender()) nearestToCorner = std::min(nearestToCorner, std::hypot(p.x - 10, p.y - 10));
    EXPECT_GT(nearestToCorner, 3);

    // The count is taken after both rounds, so the extra step below belongs to the deselecting
    // click alone.
    const int steps = imageSteps();
    click({58, 58});
    EXPECT_FALSE(anythingSelected()) << "a click deselects";
    EXPECT_EQ(imageSteps(), steps + 1);
    EXPECT_FALSE(usingTemporaryManager());
}

TEST_F(LassoToolsTest, SparseQuickLassoSelectsTheOutlineDrawnAsADenseOneDoes)
{
    const auto lasso = activateTool<TavSelectLassoTool>();
    // Nine pointer events round an octagon, 50 ms apart, as a quick hand gives them; the dense
    // drag of the same octagon gives an event every 4 pixels.
    const QList<QPointF> corners{{20, 4}, {44, 4}, {60, 20}, {60, 44}, {44, 60}, {20, 60}, {4, 44}, {4, 20}};
    QList<QPointF> dense;
    // The remainder wraps the last corner back to the first, closing the octagon. A straight side
    // is 24 long and gives 6 pieces; a diagonal is about 22.6 long, which divided by 4 rounds up
    // to 6 as well, so the dense path has 48 points.
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF from = corners[i], to = corners[(i + 1) % corners.size()];
        const int pieces = int(std::ceil(std::hypot(to.x() - from.x(), to.y() - from.y()) / 4));
        for (int k = 1; k <= pieces; ++k) dense << from + (to - from) * k / pieces;
    }
    // The sparse path starts at the second corner because the press already covers the first, and
    // it ends back at the first. That makes eight moves.
    for (const QList<QPointF>& path : {corners.mid(1) << corners.front(), dense}) {
        mouse(QEvent::MouseButtonPress, corners.front());
        for (const QPointF& point : path) {
            mouse(QEvent::MouseMove, point);
            // The path length picks the pace: the eight-point path gets the additional pause after
            // each move, the 48-point one does not.
            clock->advance(path.size() < 10 ? 0.04 : 0.0);
        }
        mouse(QEvent::MouseButtonRelease, corners.front());
        endTurn();
        // The smoothing cuts the corners a little; the sides stay where they were drawn.
        for (const TavPoint inside : {TavPoint(32, 7), TavPoint(57, 32), TavPoint(32, 57), TavPoint(7, 32), TavPoint(32, 32)})
            EXPECT_TRUE(selected(inside)) << path.size() << " points, at " << inside.x << ", " << inside.y;
        // The point (6, 6) is inside the octagon's bounding box but beyond the diagonal from (4,
        // 20) to (20, 4), where x + y is 24. It would be selected if the corner were filled in.
        for (const TavPoint outside : {TavPoint(32, 1), TavPoint(62, 32), TavPoint(6, 6)})
            EXPECT_FALSE(selected(outside)) << path.size() << " points, at " << outside.x << ", " << outside.y;
    }
}

TEST_F(LassoToolsTest, OpenLassoAddsVerticesClosesOnItsDotAndUndoesStretches)
{
    const auto lasso = activateTool<TavSelectLassoTool>();
    setOption(*lasso, "autoclose", 0);
    const int steps = imageSteps();
    click({10, 10});
    ASSERT_TRUE(lasso->lineHelper());
    ASSERT_TRUE(lasso->dotHelper());
    EXPECT_FALSE(std::dynamic_pointer_cast<TavClosedLineHelper>(lasso->lineHelper())) << "an open outline";
    // The repeats depend on smoothing, which is still at its default of 10. With smoothing at 0 a
    // first click leaves just 2 points, as the Return and Escape test finds.
    EXPECT_EQ(lasso->lineHelper()->numberOfPoints(), 21) << "the vertex, then 19 more of it";
    EXPECT_TRUE(usingTemporaryManager());
    EXPECT_FALSE(lasso->saveAllowed());

    // Changing the option meanwhile keeps this lasso's kind.
    setOption(*lasso, "autoclose", 1);
    drag({50, 10}, {{50, 20}, {50, 30}, {50, 50}});
    EXPECT_TRUE(lasso->lineHelper()) << "a drag adds a stretch and leaves the lasso open";
    // The property now says 1, yet the open lasso answers with the kind it was started with.
    // Without that, the release of this drag would have closed it.
    EXPECT_FALSE(lasso->autocloseCurrent());
    const int afterStretch = lasso->lineHelper()->numberOfPoints();
    // The click left 21 points, the three moves of the drag add 3, and the repeats of its last
    // vertex add 19, which makes 43.
    EXPECT_EQ(afterStretch, 21 + 3 + 19);

    // One undo takes back the entire stretch, from 43 points to 21, and not a single point of it.
    document->undoManager().undo();
    EXPECT_EQ(lasso->lineHelper()->numberOfPoints(), 21);
    document->undoManager().redo();
    EXPECT_EQ(lasso->lineHelper()->numberOfPoints(), afterStretch);

    // "Close" beside the cursor over the dot.
    hover({10.5, 10.5});
    EXPECT_EQ(lasso->toolCursorLabel(), "Close");
    hover({30, 30});
    EXPECT_EQ(lasso->toolCursorLabel(), "");

    // This click supplies the fourth corner, so the closed shape is the square from 10 to 50 and
    // not a triangle.
    click({10, 50});
    click({10, 10});
    EXPECT_FALSE(lasso->lineHelper()) << "the release on the dot closes the lasso";
    EXPECT_FALSE(lasso->dotHelper());
    EXPECT_FALSE(usingTemporaryManager());
    EXPECT_TRUE(selected({30, 30}));
    EXPECT_FALSE(selected({5, 30}));
    // The stretches were separate steps while the outline was open, but they do not carry over to
    // the image; the finished lasso counts once.
    EXPECT_EQ(imageSteps(), steps + 1);
    EXPECT_EQ(imageUndoTitle(), "Lasso");
}

TEST_F(LassoToolsTest, OpenLassoReturnCommitsAnywhereEscapeAbandonsAndUndoPastTheStartRemovesIt)
{
    const auto lasso = activateTool<TavSelectLassoTool>();
    setOption(*lasso, "autoclose", 0);
    setOption(*lasso, "smoothing", 0);
    for (const QPointF at : {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50)}) click(at);
    EXPECT_EQ(lasso->lineHelper()->numberOfPoints(), 4) << "smoothing 0 adds each click once";
    EXPECT_TRUE(lasso->canDone());
    EXPECT_TRUE(lasso->canCancel());
    // The pointer is still at (50, 50), far from the start dot, so it is the key that closes the
    // shape with a straight side back to (10, 10).
    EXPECT_TRUE(key(*lasso, TavInputMapping::kKeyReturn));
    EXPECT_FALSE(lasso->lineHelper());
    // That closing side is the line x = y. At (40, 20) x is greater, which is inside; at (20, 40)
    // it is smaller, which is outside.
    EXPECT_TRUE(selected({40, 20})) << "the triangle (10,10) (50,10) (50,50)";
    EXPECT_FALSE(selected({20, 40}));
    EXPECT_EQ(imageUndoTitle(), "Lasso");
    // Taken after the commit, this is the count that the abandoned lassos below must leave
    // unchanged.
    const int steps = imageSteps();

    for (const QPointF at : {QPointF(5, 5), QPointF(60, 5)}) click(at);
    EXPECT_TRUE(key(*lasso, TavInputMapping::kKeyEscape));
    EXPECT_FALSE(lasso->lineHelper());
    EXPECT_FALSE(lasso->canCancel());
    EXPECT_FALSE(usingTemporaryManager());
    EXPECT_EQ(imageSteps(), steps) << "Escape selects nothing";
    // The earlier triangle is still selected, so opening a new lasso and giving it up does not
    // disturb the existing selection.
    EXPECT_TRUE(selected({40, 20}));
    EXPECT_FALSE(key(*lasso, TavInputMapping::kKeyEscape)) << "idle: the key is not the lasso's";

    // Undo past the first stretch removes the lasso; redo brings it back.
    click({5, 5});
    ASSERT_TRUE(lasso->tempUndoManager());
    document->undoManager().undo();
    EXPECT_FALSE(lasso->lineHelper());
    EXPECT_FALSE(lasso->dotHelper());
    EXPECT_FALSE(lasso->selectingInProgress());
    EXPECT_TRUE(lasso->saveAllowed());
    // The outline is gone at this point, yet the document must still be using the temporary
    // manager, or this redo would have nothing to bring back.
    document->undoManager().redo();
    ASSERT_TRUE(lasso->lineHelper());
    EXPECT_TRUE(lasso->dotHelper());
    EXPECT_TRUE(lasso->selectingInProgress());
    EXPECT_EQ(lasso->lineHelper()->numberOfPoints(), 2);

    // A tool switch ends the lasso and gives the document its own manager back.
    activateTool<TavSelectPolyLassoTool>();
    EXPECT_FALSE(lasso->lineHelper());
    EXPECT_FALSE(usingTemporaryManager());
    // Switching tools drops the outline without committing it, so the image gains no step.
    EXPECT_EQ(imageSteps(), steps);
}

TEST_F(LassoToolsTest, CombineTextShowsOnlyWhileNoLassoIsOpen)
{
    RequestRecorder info(TavInfoBarRequest);
    const auto lasso = activateTool<TavSelectLassoTool>();
    const auto poly = TavPresetItem::create<TavSelectPolyLassoTool>();
    for (TavTool* tool : {static_cast<TavTool*>(lasso.get()), static_cast<TavTool*>(poly.get())}) {
        // The loop holds plain pointers so that both tools fit in one list, and activation needs a
        // shared one, which is recovered from the object itself.
        activate(std::static_pointer_cast<TavTool>(tool->shared_from_this()));
        // This concerns the freehand lasso, whose click would otherwise leave no open outline to
        // test.
        setOption(*lasso, "autoclose", 0);
        // Requests sent while the tool was being activated are thrown away, so the count covers
        // the key changes alone.
        info.received.clear();
        hold(TavModifierFlags::kShift, *tool);
        hold(0, *tool);
        hold(TavModifierFlags::kOption, *tool);
        hold(0, *tool);
        // Four changes of the flags, Shift down and up and Option down and up, give one request
        // apiece.
        EXPECT_EQ(info.received.size(), 4u) << tool->className().toStdString();
        click({10, 10});
        info.received.clear();
        hold(TavModifierFlags::kShift, *tool);
        hold(TavModifierFlags::kOption, *tool);
        // Clearing the flags here keeps Option from leaking into the Escape below and into the
        // next round.
        hold(0, *tool);
        EXPECT_TRUE(info.received.empty()) << tool->className().toStdString();
        // Escape proves that an outline was open during the silent part, and removes it before the
        // next tool takes over.
        EXPECT_TRUE(key(*tool, TavInputMapping::kKeyEscape));
    }
}

// ---------------------------------------------------------------------------------------------
// Polygonal lasso

TEST_F(LassoToolsTest, PolygonAnswers)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    EXPECT_EQ(poly->type(), 20);
    EXPECT_EQ(poly->typeName(), "selectpolygon");
    EXPECT_EQ(poly->shortcut(), "L");
    EXPECT_EQ(poly->toolpack(), 6);
    EXPECT_EQ(poly->iconName(), "ToolSelectPolyLasso");
    EXPECT_EQ(poly->controllerName(), "TLSelectPolyLassoToolController");
    EXPECT_EQ(poly->properties()->integerForKey("hardEdges"), 0);
    EXPECT_EQ(poly->properties()->floatForKey("blurRadius"), 0);
    EXPECT_FALSE(poly->properties()->hasPropertyForKey("autoclose"));
    EXPECT_TRUE(std::dynamic_pointer_cast<TavManagedToolProtocol>(std::static_pointer_cast<TavTool>(poly)));
}

TEST_F(LassoToolsTest, PolygonStartsOnAClickRubberBandsAndClosesOnItsDot)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    const int steps = imageSteps();
    click({10, 10});
    ASSERT_TRUE(poly->lineHelper()) << "a press and release on one spot starts a polygon";
    EXPECT_TRUE(poly->dotHelper());
    // The polygon keeps a single point after its first click, where the freehand lasso adds the
    // clicked vertex to its starting point.
    EXPECT_EQ(poly->lineHelper()->numberOfPoints(), 1);
    EXPECT_TRUE(usingTemporaryManager());
    EXPECT_FALSE(poly->saveAllowed());

    hover({50, 12});
    EXPECT_EQ(poly->lineHelper()->numberOfPoints(), 2) << "the rubber band";
    // The loose end is the last point of the line, so a further movement shifts it and the count
    // stays at 2.
    hover({50, 10});
    EXPECT_EQ(poly->lineHelper()->numberOfPoints(), 2);
    EXPECT_EQ(poly->lineHelper()->lastPoint(), TavPoint(50, 10));
    click({50, 10});
    for (const QPointF at : {QPointF(50, 50), QPointF(10, 50)}) {
        hover(at);
        click(at);
    }
    // Each click fixes the loose end in place instead of adding a point beside it, so four corners
    // make four points and no band is left over.
    EXPECT_EQ(poly->lineHelper()->numberOfPoints(), 4);
    hover({10.5, 10.5});
    EXPECT_EQ(poly->toolCursorLabel(), "Close");
    click({10.5, 10.5});
    EXPECT_FALSE(poly->lineHelper());
    EXPECT_FALSE(usingTemporaryManager());
    EXPECT_TRUE(selected({30, 30}));
    // This pixel is 1 from the left side and 2 from the bottom one, so it would be lost if the
    // corner were rounded as in the freehand lasso.
    EXPECT_TRUE(selected({11, 48}));
    EXPECT_FALSE(selected({30, 55}));
    EXPECT_EQ(imageUndoTitle(), "Polygon Lasso");
    EXPECT_EQ(imageSteps(), steps + 1) << "one step for the selection";
}

TEST_F(LassoToolsTest, ShiftSnapsTheRubberBandToFifteenDegreesInSinglePrecision)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    // Starting at the origin makes the band's end equal to its vector, so its angle and length can
    // be read straight from the coordinates.
    click({0, 0});
    struct Case {
        QPointF towards;
        double angleDegrees;
        double length;
    };
    // The angle goes to the nearest multiple of 15 degrees and the length stays that of the
    // pointer's distance. For (100, 30) the pointer is at about 16.7 degrees, which becomes 15,
    // with the length sqrt(10900), about 104.403. For (30, 100) about 73.3 becomes 75, so rounding
    // goes both ways.
    const Case cases[] = {
        {{100, 3}, 0, 100.045},
        {{100, 30}, 15, 104.403},
        {{30, 100}, 75, 104.403},
        {{60, 100}, 60, 116.619},
    };
    for (const Case& c : cases) {
        hover(c.towards, Qt::ShiftModifier);
        const TavPoint end = poly->lineHelper()->lastPoint();
        // The snapped end is held in single precision, so the angle is compared with a small
        // tolerance and not for equality.
        EXPECT_NEAR(std::atan2(end.y, end.x) * 180 / M_PI, c.angleDegrees, 1e-4) << c.towards.x() << "," << c.towards.y();
        EXPECT_NEAR(std::hypot(end.x, end.y), c.length, 1e-3);
        // The unsnapped pointer position stays available beside the snapped end of the band.
        EXPECT_EQ(poly->rawLocation(), TavPoint(c.towards.x(), c.towards.y()));
    }
    hover({100, 30});
    EXPECT_EQ(poly->lineHelper()->lastPoint(), TavPoint(100, 30)) << "without Shift the band ends at the pointer";
}

TEST_F(LassoToolsTest, PolygonUndoRedoReturnCancelAndTooFewVertices)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    EXPECT_FALSE(poly->canCancel()) << "no polygon, no selection";
    for (const QPointF at : {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50)}) {
        hover(at);
        click(at);
    }
    EXPECT_EQ(pointsText(poly->lineHelper()->points()), "(10, 10) (50, 10) (50, 50)");
    hover({10, 60});
    document->undoManager().undo();
    EXPECT_EQ(pointsText(poly->lineHelper()->points()), "(10, 10) (50, 10)") << "the last fixed vertex goes with the band";
    // The undo also removed the band, so the last point is now a fixed vertex. This flag makes the
    // next movement append a point instead of dragging (50, 10) away.
    EXPECT_TRUE(poly->addNewPoint());
    hover({20, 20});
    EXPECT_EQ(poly->lineHelper()->numberOfPoints(), 3) << "the next movement pulls a new band";
    // The redo has to discard the band at (20, 20) as it restores (50, 50), or the list would hold
    // four points.
    document->undoManager().redo();
    EXPECT_EQ(pointsText(poly->lineHelper()->points()), "(10, 10) (50, 10) (50, 50)");

    // Return with the band out commits the fixed vertices only.
    hover({5, 60});
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyReturn));
    EXPECT_FALSE(poly->lineHelper());
    EXPECT_TRUE(selected({40, 20}));
    // With (5, 60) as a fourth corner the shape would reach across to the left and take in (20,
    // 40).
    EXPECT_FALSE(selected({20, 40})) << "the band's end (5, 60) is no corner";
    EXPECT_EQ(imageUndoTitle(), "Polygon Lasso");

    // Cancel without a polygon deselects.
    EXPECT_TRUE(poly->canCancel());
    poly->cancel();
    endTurn();
    EXPECT_FALSE(anythingSelected());
    // The deselection has already been counted here, so the undersized and abandoned polygons
    // below must leave this number as it is.
    const int steps = imageSteps();

    // Two vertices closed on the dot select nothing and disappear; so does Return on them.
    for (const QPointF at : {QPointF(10, 10), QPointF(50, 10), QPointF(10, 10)}) {
        hover(at);
        click(at);
    }
    EXPECT_FALSE(poly->lineHelper());
    for (const QPointF at : {QPointF(10, 10), QPointF(50, 10)}) {
        hover(at);
        click(at);
    }
    // The key is used even though two vertices enclose nothing: the outline is removed and no step
    // is recorded.
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyReturn));
    EXPECT_FALSE(poly->lineHelper());
    EXPECT_EQ(imageSteps(), steps);
    EXPECT_FALSE(usingTemporaryManager());

    // Delete undoes the last vertex, as the hint says; Escape abandons.
    for (const QPointF at : {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50)}) {
        hover(at);
        click(at);
    }
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyDelete));
    EXPECT_EQ(pointsText(poly->lineHelper()->points()), "(10, 10) (50, 10)");
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyEscape));
    EXPECT_FALSE(poly->lineHelper());
    EXPECT_FALSE(anythingSelected());
    EXPECT_EQ(imageSteps(), steps);
}

TEST_F(LassoToolsTest, PolygonCanDoneFollowsItsVertices)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    EXPECT_FALSE(poly->canDone());
    struct Step {
        QPointF at;
        bool hoverOnly;
        bool canDone;
    };
    // The loose end does not count as a vertex. Three points with the band out are two fixed ones
    // and give false, three fixed give true, and the fourth point of the last row changes nothing.
    const Step steps[] = {
        {{10, 10}, false, false},  // 1 point
        {{50, 10}, true, false},   // 2 with the band
        {{50, 10}, false, false},  // 2 fixed
        {{50, 50}, true, false},   // 3 with the band
        {{50, 50}, false, true},   // 3 fixed
        {{20, 50}, true, true},    // 4 with the band
    };
    for (const Step& s : steps) {
        hover(s.at);
        if (!s.hoverOnly) click(s.at);
        // The failure text includes addNewPoint() because the point count alone does not tell a
        // fixed last vertex from a loose one.
        EXPECT_EQ(poly->canDone(), s.canDone) << poly->lineHelper()->numberOfPoints() << " points, addNewPoint " << poly->addNewPoint();
    }
}

TEST_F(LassoToolsTest, CombineModeOfTheFirstPressHoldsForTheWholePolygon)
{
    const auto poly = activateTool<TavSelectPolyLassoTool>();
    for (const QPointF at : {QPointF(5, 5), QPointF(25, 5), QPointF(25, 25), QPointF(5, 25)}) {
        hover(at);
        click(at);
    }
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyReturn));
    ASSERT_TRUE(selected({15, 15}));
    hover({35, 35}, Qt::ShiftModifier);
    // A drag with no moves is a press and release on one spot, here with Shift held for the first
    // vertex.
    drag({35, 35}, {}, Qt::ShiftModifier);
    // These clicks come without Shift. If the mode were read again at a later click or at Return,
    // the second square would replace the first.
    for (const QPointF at : {QPointF(55, 35), QPointF(55, 55), QPointF(35, 55)}) {
        hover(at);
        click(at);
    }
    EXPECT_TRUE(key(*poly, TavInputMapping::kKeyReturn));
    EXPECT_TRUE(selected({15, 15})) << "added to, not replaced";
    EXPECT_TRUE(selected({45, 45}));
}

}  // namespace
