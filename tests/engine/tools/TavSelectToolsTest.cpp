// The rectangle and ellipse marquees on a document shown one to one: the combine mode from the
// modifier keys, boxes from drags (free, at a ratio, from the centre, kept on the canvas), what a
// release commits, dragging and nudging the selected outline with its guide snapping, the ratio
// fields, and the editing handles with their undo.

#include "tests/engine/tools/PaintingToolFixture.h"

#include "engine/canvas/TavEllipseHelper.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavRectangleHelper.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavProjectPointOnLineInRect.h"
#include "engine/tools/TavSelectEllipseTool.h"
#include "engine/tools/TavSelectRectTool.h"
#include "platform/TavInputMapping.h"
#include "platform/TavUndoManager.h"
#include "tests/support/InertGuides.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

#include <limits>

namespace {

constexpr double kNone = std::numeric_limits<double>::max();

// Guides that snap only the points of their script, each to its own place with its own per-axis
// distances: the snapping choice is then decided by the numbers alone.
class ScriptedGuides : public InertGuides {
public:
    // The drag test writes all three values by hand, so they must agree: a handle at (20, 10) that
    // snaps to (20.4, 10) has the distance 0.4 in x and kNone in y, as nothing here works the
    // distance out from the two points.
    struct Snap {
        TavPoint at;
        TavPoint to;
        TavPoint distance;
    };
    // Tests replace the whole list between drags while the image keeps the same guides object, so
    // new entries take effect at the next lookup. While the list is empty nothing snaps, which
    // lets a test drag out its first box undisturbed.
    QList<Snap> script;

    // A point outside the script comes back unchanged and with the no-snap distance, so the two
    // overrides agree on which points snap.
    TavPoint snappedLocation(const TavPoint& location) const override { return find(location) ? find(location)->to : location; }
    TavPoint snappingDistance(const TavPoint& location) const override { return find(location) ? find(location)->distance : kNoSnappingDistance; }

private:
    // The result points into the script and is good only until the script changes; it is null when
    // no entry matches. Of two entries for one point the first wins. The point is matched by
    // equality, so a script must name the exact place a handle reaches, not one near it.
    const Snap* find(const TavPoint& location) const
    {
        const auto found = std::ranges::find(script, location, &Snap::at);
        return found == script.end() ? nullptr : &*found;
    }
};

// Each test starts with a fresh rectangle marquee active at scale 1, so screen and document
// distances are the same number. Expected values are read from the image's selection, its undo
// count and the recorded info bar requests, not from the tool alone.
class SelectToolsTest : public PaintingToolTest {
protected:
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        document->canvas->setScaleFactor(1);
        snapToNothing();
        rect = activateTool<TavSelectRectTool>();
    }
    // The image's guides snap the dragged outline to the canvas's edges and centre unless told
    // not to; the tests that snap script guides of their own.
    void snapToNothing() { document->image->properties()->setBoolForKey(false, QStringLiteral("snap")); }
    void TearDown() override
    {
        // The recorder is a member and outlives the base teardown, so whatever its requests still
        // hold is let go before the document goes.
        info.received.clear();
        PaintingToolTest::TearDown();
    }

    template<class Tool>
    std::shared_ptr<Tool> activateTool()
    {
        // The tool is new at each call, so options set on an earlier one do not carry over.
        auto tool = TavPresetItem::create<Tool>();
        tools()->setActiveTool(tool);
        return tool;
    }
    void useCanvasOfSize(TavSize size)
    {
        // The tool is taken off the old image before that image is replaced, and a new one is
        // activated on the new image. Snapping is a property of the image, so it has to be
        // switched off again here. Options, scripted guides and undo counts from before the call
        // no longer apply and must be set or read after it.
        tools()->setActiveTool(nullptr);
        document->image = TavImage3::createWithSize(size);
        snapToNothing();
        rect = activateTool<TavSelectRectTool>();
    }
    void dragWith(TavTool& tool, TavPoint from, TavPoint to)
    {
        press(tool, from);
        drag(tool, to);
        release(tool, to);
        // Work that the release leaves queued runs here, before a test reads the selection or the
        // undo count. Tests that call release themselves and then check the commit do the same.
        QCoreApplication::processEvents();
    }
    // A marquee drag that ends where it is asked to, the box still open.
    void openBox(TavTool& tool, TavPoint from, TavPoint to)
    {
        press(tool, from);
        drag(tool, to);
    }
    // Options are set through the tool's properties so that its reactions to a change run too,
    // such as filling in the ratio terms when a ratio is chosen.
    void setOption(TavTool& tool, const char* key, int value) { tool.properties()->setIntegerForKey(value, QLatin1String(key)); }
    void hold(uint64_t flags, TavTool& tool)
    {
        // The flags are global and the tool is told of the change as well, which is how an open
        // box is reshaped without a pointer move. Tests that only need keys to be down during a
        // drag set the flags directly. Either way they go back to 0 before the next step that
        // expects no keys.
        TavModifierFlags::setCurrentFlags(flags);
        tool.flagsChanged(flags);
    }

    std::shared_ptr<TavImage3> image() const { return document->image; }
    std::shared_ptr<TavSelectable> mask() const { return image()->selectable(); }
    bool selected(TavPoint p) const { return image()->select()->isPixelSelectedAtLocation(p); }
    TavRect selectedBounds() const { return mask()->contentBoundsInDocumentSpace(); }
    int undoSteps() const { return image()->undoManager()->undoStepCount(); }
    QString undoTitle() const { return details::undoTitle(*image()->undoManager()); }
    QString lastInfo() const
    {
        // Keeps three cases apart: no request has come yet, the last one had an empty dictionary
        // and so hides the bar, or it carried a text.
        if (info.received.empty()) return QStringLiteral("<none>");
        const QVariantMap request = info.received.back().objectDictionary();
        return request.isEmpty() ? QStringLiteral("<hidden>") : request.value(QStringLiteral("text")).toString();
    }
    QList<TavPoint> editingCorners(const TavSelectShapeTool& tool) const
    {
        // The order is the tool's own: top left, top right, bottom left, bottom right. Expected
        // lists must follow it.
        QList<TavPoint> corners;
        for (const auto& helper : tool.editingCornerHelpers()) corners.append(helper->locationInDocumentSpace());
        return corners;
    }

    RequestRecorder info{TavInfoBarRequest};
    std::shared_ptr<TavSelectRectTool> rect;
};

}  // namespace

TEST(ProjectPointOnLineInRect, PullsBackAlongTheLineOntoTheEdgeItCrosses)
{
    struct Case {
        const char* what;
        TavPoint point, a, b;
        TavRect rect;
        TavPoint expected;
    };
    // The point is first dropped at a right angle onto the line through a and b, and that foot is
    // then pulled along the line to an edge. For the right edge, (30, 15) already lies on the line
    // of slope 1/2, so x = 20 gives y = 10. In the sixth row the line y = x + 10 meets x = 5 at y
    // = 15 and y = 5 at x = -5, both off the rectangle, so the result stays outside it.
    const Case cases[] = {
        {"inside stays", {5, 5}, {0, 0}, {1, 1}, {0, 0, 10, 10}, {5, 5}},
        {"beyond maxX onto the right edge", {30, 15}, {0, 0}, {2, 1}, {0, 0, 20, 20}, {20, 10}},
        {"beyond maxY onto the bottom edge", {10, 30}, {0, 0}, {1, 3}, {0, 0, 20, 20}, {20.0 / 3, 20}},
        {"beyond minX onto the left edge", {-10, 5}, {10, 10}, {9, 10}, {0, 0, 20, 20}, {0, 10}},
        {"vertical line: no crossing with the sides", {16, 5}, {15, 0}, {15, 1}, {0, 0, 10, 20}, {15, 5}},
        {"crossings beyond the edges leave the foot", {20, 30}, {0, 10}, {1, 11}, {0, 0, 5, 5}, {20, 30}},
        {"coincident line points give the first", {3, 4}, {2, 2}, {2, 2}, {0, 0, 10, 10}, {2, 2}},
    };
    for (const Case& c : cases) {
        const TavPoint result = TavProjectPointOnLineInRect(c.point, c.a, c.b, c.rect);
        // The tolerance is needed for results such as 20/3, which has no exact binary value.
        EXPECT_NEAR(result.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(result.y, c.expected.y, 1e-9) << c.what;
    }
}

TEST_F(SelectToolsTest, CombineModeComesFromTheKeysAndStaysWithTheGesture)
{
    struct Case {
        uint64_t flags;
        qint64 mode;
        const char* text;
    };
    // The row without keys comes last, so no modifier is left down when the option is tried next;
    // with keys down they would decide the mode instead.
    const Case cases[] = {
        {TavModifierFlags::kShift | TavModifierFlags::kOption, 4, "Intersect with selection"},
        {TavModifierFlags::kShift, 2, "Add to selection"},
        {TavModifierFlags::kOption, 3, "Subtract from selection"},
        {0, 1, "New selection"},
    };
    for (const Case& c : cases) {
        hold(c.flags, *rect);
        EXPECT_EQ(rect->combineMode(), c.mode) << c.text;
        EXPECT_EQ(lastInfo(), c.text);
        EXPECT_EQ(info.received.back().objectDictionary().value("autohide"), true);
    }
    setOption(*rect, "combineMode", 3);
    EXPECT_EQ(rect->combineMode(), 3);

    // The mode captured at the press holds while the keys change later.
    hold(TavModifierFlags::kShift, *rect);
    // Shift is down here, so 2 is stored. Once it is up, combineMode() reads the option again and
    // gives 3, while currentCombineMode() still gives the stored 2.
    rect->storeCombineMode();
    hold(0, *rect);
    EXPECT_EQ(rect->currentCombineMode(), 2);
    EXPECT_EQ(rect->combineMode(), 3);
}

TEST_F(SelectToolsTest, DragsMakeBoxesFreeAtARatioAndFromTheCentre)
{
    // The two corners are rounded, not the size: x runs from 10 to 51 and y from 11 to 30, which
    // makes 41 by 19. Rounding the raw size of 40.1 by 19.6 would have given 40 by 20. Each later
    // press in this test lies outside the selection made before it, since a press on it would drag
    // its outline instead.
    openBox(*rect, {10.4, 10.6}, {50.5, 30.2});
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(10, 11, 41, 19));
    EXPECT_EQ(lastInfo(), "X:10 Y:11 W:41 H:19");
    release(*rect, {50.5, 30.2});

    setOption(*rect, "aspectRatio", 8);
    EXPECT_EQ(rect->properties()->integerForKey("aspectX"), 16);
    EXPECT_EQ(rect->properties()->integerForKey("aspectY"), 9);
    // The nearer diagonal (16/9, 1) takes the pointer to (164.27, 92.40).
    openBox(*rect, {0, 0}, {160, 100});
    // The projected corner is rounded like a free one, so the whole-pixel box is only nearly 16 to
    // 9.
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(0, 0, 164, 92));
    release(*rect, {160, 100});

    setOption(*rect, "aspectRatio", 1);
    setOption(*rect, "fromCenter", 1);
    // The press is the centre and the pointer a corner: offsets of 30 and 20 reach out to both
    // sides, giving 60 by 40 from (70, 80).
    openBox(*rect, {100, 100}, {130, 120});
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(70, 80, 60, 40));
    release(*rect, {130, 120});
}

TEST_F(SelectToolsTest, ShiftHoldsOneToOneOnlyWhileItIsDown)
{
    openBox(*rect, {100, 100}, {160, 120});
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(100, 100, 60, 20));
    // The pointer does not move; the box is worked out again from its last place. The offset (60,
    // 20) projected on the diagonal (1, 1) is (60 + 20) / 2 = 40 on each axis, and letting go of
    // Shift brings back the free 60 by 20.
    hold(TavModifierFlags::kShift, *rect);
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(100, 100, 40, 40));
    hold(0, *rect);
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(100, 100, 60, 20));
    release(*rect, {160, 120});
}

TEST_F(SelectToolsTest, RatioBoxStopsWhereItsDiagonalLeavesTheCanvas)
{
    setOption(*rect, "aspectRatio", 4);
    // The offset (60, 250) projects to 155 on each axis, which would put the corner at (545, 255).
    // It is pulled back along the diagonal to the canvas's right edge at 400, leaving 10 by 10.
    // Cutting x alone would have broken the square.
    openBox(*rect, {390, 100}, {450, 350});
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect(390, 100, 10, 10));
    release(*rect, {450, 350});

    // The ellipse is not kept on the canvas.
    image()->select()->deselect();
    // The rectangle tool is deactivated first, so that only one marquee tool works on the image.
    tools()->setActiveTool(nullptr);
    const auto ellipse = activateTool<TavSelectEllipseTool>();
    setOption(*ellipse, "aspectRatio", 4);
    openBox(*ellipse, {390, 100}, {450, 350});
    EXPECT_GT(ellipse->shapeDocumentBounds().maxX(), 400);
    // The ellipse tool shows two helpers while its box is open, the ellipse and the rectangle
    // round it, and the release must take away both.
    EXPECT_TRUE(ellipse->ellipseHelper() && ellipse->rectangleHelper());
    release(*ellipse, {450, 350});
    EXPECT_FALSE(ellipse->ellipseHelper() || ellipse->rectangleHelper());
}

TEST_F(SelectToolsTest, ReleaseCommitsTheShapeWithItsRoundedCornersAsOneStep)
{
    const int before = undoSteps();
    // With this setting the 60 by 20 box has its top-left corner arc centred on (110, 110). The
    // pixel at (100.5, 100.5) is 9.5 from that centre on both axes, about 13.4 in all, and so is
    // cut by the radius of 10; (100.5, 110.5) is only about 9.5 away and stays.
    setOption(*rect, "cornerRadius", 50);
    openBox(*rect, {100, 100}, {160, 120});
    ASSERT_TRUE(rect->rectangleHelper());
    EXPECT_EQ(rect->rectangleHelper()->rectangleBounds(), TavRect(100, 100, 60, 20));
    release(*rect, {160, 120});
    QCoreApplication::processEvents();

    EXPECT_FALSE(rect->rectangleHelper());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Rectangular Marquee");
    EXPECT_EQ(lastInfo(), "<hidden>");
    // A radius of 10, half the short side: the corners are cut, the long sides' middles stay.
    EXPECT_FALSE(selected({100.5, 100.5}));
    EXPECT_TRUE(selected({110.5, 100.5}));
    EXPECT_TRUE(selected({100.5, 110.5}));
    EXPECT_TRUE(selected({130.5, 110.5}));
    EXPECT_FALSE(selected({161.5, 110.5}));

    // The ellipse commits its own shape.
    tools()->setActiveTool(nullptr);
    const auto ellipse = activateTool<TavSelectEllipseTool>();
    // The circle has its centre at (230, 130) and a radius of 30. The point (201.5, 101.5) is
    // inside the box but about 40 from the centre, so it shows that the ellipse was committed and
    // not its bounds. The last check shows that the new selection replaced the rectangle.
    dragWith(*ellipse, {200, 100}, {260, 160});
    EXPECT_EQ(undoTitle(), "Elliptical Marquee");
    EXPECT_TRUE(selected({230.5, 130.5}));
    EXPECT_FALSE(selected({201.5, 101.5}));
    EXPECT_FALSE(selected({130.5, 110.5}));
}

TEST_F(SelectToolsTest, ClickDeselectsAndADragBackToTheStartCommitsNothing)
{
    dragWith(*rect, {100, 100}, {160, 120});
    ASSERT_TRUE(image()->layers().hasSelection());
    const int steps = undoSteps();

    click(*rect, {300, 250});
    QCoreApplication::processEvents();
    EXPECT_FALSE(image()->layers().hasSelection());
    EXPECT_EQ(rect->shapeDocumentBounds(), TavRect::zero());
    EXPECT_TRUE(rect->editingCornerHelpers().isEmpty());

    // Counted again after the click, because deselecting may add a step of its own; the check at
    // the end only asks that the count did not fall.
    const int afterClick = undoSteps();
    press(*rect, {50, 50});
    drag(*rect, {80, 90});
    // The box is open with a real size before it shrinks to nothing, so this goes through a drag's
    // release and not a click's. The outcome is still no selection and no step.
    drag(*rect, {50, 50});
    release(*rect, {50, 50});
    QCoreApplication::processEvents();
    EXPECT_EQ(undoSteps(), afterClick);
    EXPECT_FALSE(image()->layers().hasSelection());
    EXPECT_GE(afterClick, steps);
}

TEST_F(SelectToolsTest, DragStartingOnTheSelectionMovesItsOutlineOnceAtTheRelease)
{
    useCanvasOfSize({100, 100});
    dragWith(*rect, {10, 10}, {60, 40});
    ASSERT_EQ(selectedBounds(), TavRect(10, 10, 50, 30));
    const int steps = undoSteps();

    // The press is inside the selection, so this drag moves it. The pointer goes 30 to the left,
    // but the outline has only 10 up to the canvas's edge, so the delta stops at -10. The ants'
    // delta is in screen units and equals it because the scale is 1.
    press(*rect, {30, 20});
    drag(*rect, {0, 20});
    EXPECT_TRUE(rect->movingSelection());
    EXPECT_EQ(rect->movingSnappedDelta(), TavPoint(-10, 0));
    EXPECT_EQ(mask()->marchingAntsDeltaInScreenSpace(), TavPoint(-10, 0));
    EXPECT_EQ(lastInfo(), "DX:-10 DY:0");
    // Shift during an outline drag makes no box.
    hold(TavModifierFlags::kShift, *rect);
    hold(0, *rect);
    EXPECT_FALSE(rect->rectangleHelper());
    // Nothing of the mask moves while the outline is dragged.
    EXPECT_EQ(selectedBounds(), TavRect(10, 10, 50, 30));
    EXPECT_EQ(undoSteps(), steps);
    // Only the release writes to the mask, with the limited delta of -10 that was shown and not
    // the pointer's -30.
    release(*rect, {0, 20});
    QCoreApplication::processEvents();

    EXPECT_EQ(selectedBounds(), TavRect(0, 10, 50, 30));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Move");
    EXPECT_EQ(mask()->marchingAntsDeltaInScreenSpace(), TavPoint(0, 0));
    EXPECT_EQ(lastInfo(), "<hidden>");
    // The editing handles follow the outline.
    EXPECT_EQ(editingCorners(*rect), (QList<TavPoint>{{0, 10}, {50, 10}, {0, 40}, {50, 40}}));
}

TEST_F(SelectToolsTest, DraggedOutlineIsRoundedConstrainedAndKeptOnTheCanvas)
{
    useCanvasOfSize({100, 100});
    dragWith(*rect, {10, 10}, {60, 40});
    struct Case {
        const char* what;
        TavPoint to;
        uint64_t flags;
        TavPoint delta;
    };
    // Presses at (30, 20), inside the selection of x 10 … 60, y 10 … 40.
    const Case cases[] = {
        {"past the left edge", {0, 20}, 0, {-10, 0}},
        {"past the right edge", {90, 20}, 0, {40, 0}},
        {"Shift keeps the longer axis, y on a tie", {35, 25}, TavModifierFlags::kShift, {0, 5}},
        {"halves away from zero", {32.5, 17.5}, 0, {3, -3}},
    };
    // The selection spans x 10 to 60 on a canvas 100 wide, so a pointer delta of 60 is cut to 40.
    // The tie (5, 5) loses its x, and (2.5, -2.5) rounds to (3, -3).
    for (const Case& c : cases) {
        press(*rect, {30, 20});
        // Shift goes down only after the press: held at the press it would start a box that adds
        // to the selection, and no outline would move.
        TavModifierFlags::setCurrentFlags(c.flags);
        drag(*rect, c.to);
        EXPECT_EQ(rect->movingSnappedDelta(), c.delta) << c.what;
        TavModifierFlags::setCurrentFlags(0);
        // The gesture is revoked rather than released, so nothing is committed and the next case
        // starts from the same selection.
        rect->mouseRevokeInCanvasEndToolGesture(mouseEvent(TavInputEvent::kLeftMouseUp, c.to), &view, true);
    }
    // A cancelled drag leaves nothing pending for the next tool change to commit.
    tools()->setActiveTool(nullptr);
    EXPECT_EQ(selectedBounds(), TavRect(10, 10, 50, 30));
    tools()->setActiveTool(rect);

    // A selection as large as the canvas cannot move.
    image()->select()->selectAll();
    QCoreApplication::processEvents();
    // Counted once selectAll and its queued work are done, so that only a step made by the drag
    // could raise the number. A selection 100 wide on a canvas of 100 has no room either way,
    // which cuts (20, 30) to (0, 0).
    const int steps = undoSteps();
    dragWith(*rect, {50, 50}, {70, 80});
    EXPECT_EQ(rect->movingSnappedDelta(), TavPoint(0, 0));
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(SelectToolsTest, ShiftSettingOrClickMakeNoMove)
{
    useCanvasOfSize({100, 100});
    dragWith(*rect, {10, 10}, {60, 40});
    const int steps = undoSteps();

    // A click on a selected pixel changes nothing.
    click(*rect, {30, 20});
    QCoreApplication::processEvents();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(selectedBounds(), TavRect(10, 10, 50, 30));

    // The hover label offers the move over the selection.
    rect->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, {30, 20}), &view);
    EXPECT_EQ(rect->toolCursorLabel(), "Move");
    rect->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, {95, 95}), &view);
    EXPECT_EQ(rect->toolCursorLabel(), "");

    // With Shift the drag adds a square.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    // The offset (50, 60) becomes a square of (50 + 60) / 2 = 55, from (30, 20) to (85, 75).
    // Joined with the old selection from (10, 10) to (60, 40), this gives bounds of 75 by 65.
    dragWith(*rect, {30, 20}, {80, 80});
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_FALSE(rect->movingSelection());
    EXPECT_EQ(selectedBounds(), TavRect(10, 10, 75, 65));

    // Without the setting every drag selects and the label never offers the move.
    TLSettings::setBoolForKey(false, TLSettingSelectionMovingKey);
    // The press is on a selected pixel, where the setting would have made it a move. It now starts
    // a new box of 20 by 30, which replaces the selection.
    dragWith(*rect, {30, 20}, {50, 50});
    EXPECT_FALSE(rect->movingSelection());
    EXPECT_EQ(selectedBounds(), TavRect(30, 20, 20, 30));
    rect->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, {40, 30}), &view);
    EXPECT_EQ(rect->toolCursorLabel(), "");
}

TEST_F(SelectToolsTest, HandleSnappingOnBothAxesWinsOverASlightlyNearerSingleSnap)
{
    useCanvasOfSize({100, 100});
    const auto guides = std::make_shared<ScriptedGuides>();
    // Set after the canvas is made, since the guides belong to the image.
    image()->helpers().setGuides(guides);
    dragWith(*rect, {10, 10}, {60, 40});
    // A drag of (10, 0) puts the top-left handle at (20, 10) and the bottom-right one at (70, 40).
    struct Case {
        double singleDistance;
        TavPoint delta;
    };
    // A handle that snaps on both axes has 0.51 taken off its distance: 0.8 - 0.51 = 0.29 beats
    // 0.4 but loses to 0.2. The winning snap is then rounded, so the delta (10.8, 0.8) becomes
    // (11, 1) and (10.2, 0) becomes (10, 0).
    const Case cases[] = {
        {0.4, {11, 1}},  // both axes at 0.8 score 0.29, within 0.51 of the single 0.4
        {0.2, {10, 0}},  // the single snap is more than 0.51 nearer
    };
    for (const Case& c : cases) {
        guides->script = {
            {{20, 10}, {20 + c.singleDistance, 10}, {c.singleDistance, kNone}},
            {{70, 40}, {70.8, 40.8}, {0.8, 0.8}},
        };
        press(*rect, {30, 20});
        drag(*rect, {40, 20});
        EXPECT_EQ(rect->movingSnappedDelta(), c.delta) << c.singleDistance;
        rect->mouseRevokeInCanvasEndToolGesture(mouseEvent(TavInputEvent::kLeftMouseUp, {40, 20}), &view, true);
    }
}

TEST_F(SelectToolsTest, ArrowKeysNudgeByScreenStepsAsOneStepEach)
{
    dragWith(*rect, {100, 100}, {160, 120});
    struct Case {
        const char* what;
        double zoom;
        bool mirror;
        uint64_t flags;
        double dx;
    };
    // A nudge is one screen pixel, or ten with Shift, turned into document pixels. At zoom 0.5
    // that is 2 or 20. At zoom 2 it would be half a pixel and becomes a whole one. On a mirrored
    // canvas right on the screen is left in the document, hence -1.
    const Case cases[] = {
        {"zoom 0.5", 0.5, false, 0, 2},
        {"zoom 0.5 with Shift", 0.5, false, TavModifierFlags::kShift, 20},
        {"zoom 2", 2, false, 0, 1},
        {"mirrored", 1, true, 0, -1},
    };
    for (const Case& c : cases) {
        document->canvas->setCanvasTransform(QTransform::fromScale(c.zoom, c.zoom));
        document->canvas->setMirror(c.mirror);
        // The selection is not put back between cases, so each one measures from where the last
        // left it.
        const double x = selectedBounds().minX();
        const int steps = undoSteps();
        TavModifierFlags::setCurrentFlags(c.flags);
        EXPECT_TRUE(rect->keyDown(TavInputMapping::kKeyRightArrow));
        TavModifierFlags::setCurrentFlags(0);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(selectedBounds().minX() - x, c.dx) << c.what;
        EXPECT_EQ(undoSteps(), steps + 1) << c.what;
        EXPECT_EQ(undoTitle(), "Move");
    }
    // The return value tells whether the tool used the key; Return is not one of its nudge keys.
    EXPECT_FALSE(rect->keyDown(TavInputMapping::kKeyReturn));
}

TEST_F(SelectToolsTest, RatioFieldsFollowTheChoice)
{
    // The tool is looked up at each call, because useCanvasOfSize puts a new one in its place.
    const auto ratioTerms = [this] {
        return std::pair(rect->properties()->integerForKey("aspectX"), rect->properties()->integerForKey("aspectY"));
    };
    useCanvasOfSize({1920, 1080});
    // This choice takes the canvas's own size in lowest terms: 1920 and 1080 share 120, giving 16
    // and 9, while 1000 and 999 share nothing and stay as they are.
    setOption(*rect, "aspectRatio", 2);
    EXPECT_EQ(ratioTerms(), std::pair(16, 9));
    useCanvasOfSize({1000, 999});
    setOption(*rect, "aspectRatio", 2);
    EXPECT_EQ(ratioTerms(), std::pair(1000, 999));
    setOption(*rect, "aspectRatio", 8);
    EXPECT_EQ(ratioTerms(), std::pair(16, 9));

    // Typing a term makes the ratio Custom; swapping exchanges the terms.
    setOption(*rect, "aspectX", 4);
    EXPECT_EQ(rect->properties()->integerForKey("aspectRatio"), 3);
    rect->swapAspectRatio();
    EXPECT_EQ(ratioTerms(), std::pair(9, 4));
    EXPECT_EQ(rect->properties()->integerForKey("aspectRatio"), 3);
    // Going back to a free box keeps the terms, so the swap still turns (9, 4) into (4, 9). It
    // leaves the choice at 1, where typing a term would have changed it.
    setOption(*rect, "aspectRatio", 1);
    rect->swapAspectRatio();
    EXPECT_EQ(ratioTerms(), std::pair(4, 9));
    EXPECT_EQ(rect->properties()->integerForKey("aspectRatio"), 1);
}

TEST_F(SelectToolsTest, EditingHandlesReshapeTheLastBoxWithUndo)
{
    // Only a New selection gets handles.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    dragWith(*rect, {200, 200}, {220, 220});
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_TRUE(rect->editingCornerHelpers().isEmpty());

    dragWith(*rect, {10, 10}, {60, 40});
    const QList<TavPoint> first{{10, 10}, {60, 10}, {10, 40}, {60, 40}};
    ASSERT_EQ(editingCorners(*rect), first);
    // The dictionary needs only two opposite corners, as minimum x and y and then maximum x and y;
    // the four handles follow from them.
    EXPECT_EQ(rect->editingHelpersDictionary(), (QVariantMap{{"editingHelpersPoints", QVariantList{10.0, 10.0, 60.0, 40.0}}}));

    // Dragging the top-right handle keeps the bottom-left corner.
    const int steps = undoSteps();
    // The corner opposite the handle, (10, 40), stays put. The box then runs from x 10 to 80 and
    // from y 5 to 40, which is 70 by 35.
    dragWith(*rect, {60, 10}, {80, 5});
    EXPECT_EQ(selectedBounds(), TavRect(10, 5, 70, 35));
    const QList<TavPoint> reshaped{{10, 5}, {80, 5}, {10, 40}, {80, 40}};
    EXPECT_EQ(editingCorners(*rect), reshaped);
    EXPECT_EQ(undoSteps(), steps + 1);

    // The handles belong to the same step as the selection, so undo and redo must bring them back
    // too, or they would sit on corners the selection no longer has.
    image()->undoManager()->undo();
    EXPECT_EQ(editingCorners(*rect), first);
    image()->undoManager()->redo();
    EXPECT_EQ(editingCorners(*rect), reshaped);

    // A handle pressed and let go in place commits nothing.
    click(*rect, {80, 5});
    QCoreApplication::processEvents();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(editingCorners(*rect), reshaped);

    // Any tool's combine option, or a deselect, takes them away.
    const auto other = TavPresetItem::create<TavSelectEllipseTool>();
    // The other tool was never activated, so the change has to reach this one's handles from
    // outside.
    setOption(*other, "combineMode", 2);
    EXPECT_TRUE(rect->editingCornerHelpers().isEmpty());
    dragWith(*rect, {200, 100}, {250, 150});
    ASSERT_FALSE(rect->editingCornerHelpers().isEmpty());
    image()->select()->deselect();
    EXPECT_TRUE(rect->editingCornerHelpers().isEmpty());
}

TEST_F(SelectToolsTest, DoubleTapDeselectsAndDeactivationCommitsNothingMore)
{
    dragWith(*rect, {10, 10}, {60, 40});
    EXPECT_TRUE(rect->doubleTapAction());
    EXPECT_FALSE(image()->layers().hasSelection());
    // An empty selection layer stays when another tool takes over.
    tools()->setActiveTool(nullptr);
    // Here selectable() is the layer that holds the mask, which may exist with nothing selected;
    // hasSelection() tells whether something is.
    EXPECT_TRUE(image()->selectable());
    EXPECT_TRUE(rect->helpersArr().isEmpty());
}
