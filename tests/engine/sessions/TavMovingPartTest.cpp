/*
 * Follows the move of a selected part of a layer from start through offset to apply or cancel.
 * While the move is pending, the part floats as a perspective transform on the layer, and both the
 * layer and the selection have their sizes locked. Applying renders the layer once and records one
 * step, while cancelling drops the preview and leaves pixels and undo stack alone. The first
 * fixture counts renders and steps, and the second adds real pixels and a selection to see where
 * they end up.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"

class MovingPartTest : public SessionTest {
protected:
    // The turn is ended before the steps are counted, so the undo group of the set-up is closed
    // and does not count as part of a move.
    MovingPartTest()
    {
        part = recordingLayer(QStringLiteral("Part"));
        container()->setActiveTool(moveTool);
        endTurn();
        stepsBefore = undoSteps();
    }
    // Null when no move is pending or the layer carries another kind of transform, so a test
    // asserts it before relying on it.
    std::shared_ptr<TavPerspectiveTrans> preview() const { return std::dynamic_pointer_cast<TavPerspectiveTrans>(part->transformable()); }
    // Nothing of the move is left: no preview, sizes free again.
    void expectMoveClosed() const
    {
        EXPECT_FALSE(image->sessions().movingLayerPart());
        EXPECT_FALSE(part->transformable());
        EXPECT_FALSE(part->sizeLocked());
        EXPECT_FALSE(image->selectable()->sizeLocked());
    }

    std::shared_ptr<RenderRecordingLayer> part;
};

TEST_F(MovingPartTest, OffsetsMoveByWholePixelsRoundedHalfAwayFromZero)
{
    struct Case {
        TavPoint offset;
        double dx, dy;
    };
    // Negative halves tell the rounding rules apart: -2.5 has to become -3, where adding a half
    // and rounding down would give -2. 3.51 becomes 4, and 0.49 stays at 0.
    const Case cases[] = {{{0.5, -0.5}, 1, -1}, {{0.49, 0.49}, 0, 0}, {{-2.5, 3.51}, -3, 4}};
    image->sessions().startMovingLayerPartWithDuplicate(true);
    ASSERT_TRUE(preview());
    EXPECT_TRUE(preview()->dontCutSelectedPart());
    EXPECT_TRUE(part->sizeLocked());
    EXPECT_TRUE(image->selectable()->sizeLocked());
    // Moving a part does not make the document busy.
    EXPECT_FALSE(image->sessions().isEditingInProgress());
    for (const Case& c : cases) {
        // Each offset counts from where the move began and replaces the one before. After 1 and 0
        // the third case gives -3; adding them up would give -2.
        image->sessions().setMovingLayerPartOffset(c.offset);
        EXPECT_EQ(image->sessions().currentPerspectiveTransform().m02, c.dx) << c.offset.x;
        EXPECT_EQ(image->sessions().currentPerspectiveTransform().m12, c.dy) << c.offset.y;
        // The session's transform and the one on the layer's preview must agree, or the part would
        // be drawn in one place and applied in another.
        EXPECT_EQ(preview()->perspectiveTransform().m02, c.dx) << c.offset.x;
        EXPECT_EQ(preview()->perspectiveTransform().m12, c.dy) << c.offset.y;
    }
    image->sessions().cancelMovingLayerPart();
}

TEST_F(MovingPartTest, CancelPutsThePartBackAndRecordsNothing)
{
    image->sessions().startMovingLayerPartWithDuplicate(false);
    EXPECT_FALSE(preview()->dontCutSelectedPart());
    image->sessions().setMovingLayerPartOffset({5, 7});
    image->sessions().cancelMovingLayerPart();
    endTurn();
    expectMoveClosed();
    // The offset must be cleared along with the preview, or a value of 5 would remain for whoever
    // asks next.
    EXPECT_EQ(image->sessions().currentPerspectiveTransform().m02, 0);
    EXPECT_EQ(image->sessions().currentPerspectiveTransform().m12, 0);
    // The layer was never rendered with the move, so there is nothing to take back.
    EXPECT_EQ(part->renders, 0);
    EXPECT_EQ(undoSteps(), stepsBefore);
}

TEST_F(MovingPartTest, APendingMoveIsAppliedAsMoveByAToolSwitchOrAnotherLayer)
{
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"tool switch", [&] { container()->setActiveToolWithClass("TavTextTool"); }},
        {"another layer", [&] { image->layers().activateMerger(raster); }},
    };
    for (const Case& c : cases) {
        // Each round has to set up tool, layer and selection again, because the previous one left
        // by changing the tool or the layer.
        container()->setActiveTool(moveTool);
        image->layers().activateMerger(part);
        selectRect(TavRect(0, 0, 8, 8));
        endTurn();
        const int steps = undoSteps();
        const int renders = part->renders;
        // Nudges with a selection float the selected part.
        for (int i = 0; i < 3; ++i) moveTool->moveRight();
        ASSERT_TRUE(image->sessions().movingLayerPart()) << c.name;
        // Three nudges of one pixel add up in one pending move. They end as a single render and a
        // single step, not three.
        EXPECT_EQ(image->sessions().currentPerspectiveTransform().m02, 3) << c.name;
        c.leave();
        endTurn();
        expectMoveClosed();
        EXPECT_EQ(part->renders, renders + 1) << c.name;
        EXPECT_EQ(undoSteps(), steps + 1) << c.name;
        EXPECT_EQ(undoTitle(), "Move") << c.name;
        expectUndoSwitchesRestored();
    }
    // Without a pending move, leaving the move tool records nothing.
    container()->setActiveTool(moveTool);
    // Counted after the move tool is active, so only leaving it is measured.
    const int steps = undoSteps();
    container()->setActiveTool(paintTool);
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
}

// A red 4 x 4 part at (8, 8), selected, on the moved layer.
class MovingPixelsTest : public MovingPartTest {
protected:
    // Runs after the base constructor has counted the steps. The tests still compare with that
    // count, so painting and selecting here must add no undo step.
    MovingPixelsTest()
    {
        paint(part, kPart, TavColor(1, 0, 0, 1));
        selectRect(kPart);
    }
    // Leaves the move pending; the caller has to apply or cancel it.
    void move(TavPoint offset, bool duplicate)
    {
        image->sessions().startMovingLayerPartWithDuplicate(duplicate);
        image->sessions().setMovingLayerPartOffset(offset);
    }
    // Opaque at the points, clear at the others.
    void expectPixels(const QList<TavPoint>& opaque, const QList<TavPoint>& clear, const char* name) const
    {
        // Alpha must be exactly 1 or 0: moves by whole pixels leave no half-covered edges.
        for (const TavPoint& point : opaque) EXPECT_EQ(alphaAt(part, point), 1) << name << " at " << point.x << "," << point.y;
        for (const TavPoint& point : clear) EXPECT_EQ(alphaAt(part, point), 0) << name << " at " << point.x << "," << point.y;
    }

    // Covers the pixels 8 to 11 in both directions, so (11, 11) is its last corner and (12, 12) is
    // already outside.
    static constexpr TavRect kPart = TavRect(8, 8, 4, 4);
};

TEST_F(MovingPixelsTest, AppliedMovesTakeThePixelsAndTheAntsByWholePixels)
{
    struct Case {
        const char* name;
        TavPoint offset;
        bool duplicate;
        TavRect ants;
        QList<TavPoint> opaque, clear;
    };
    // The offset (0.5, -0.5) rounds to (1, -1), so the part lands on columns 9 to 12 and rows 7 to
    // 10. When cut, column 8 and row 11 are emptied; when copied, (8, 8) and (8, 11) stay opaque
    // beside the new (12, 7).
    const Case cases[] = {
        // Up by one row: the part's bottom row is left empty.
        {"cut", {0.5, -0.5}, false, TavRect(9, 7, 4, 4), {{9, 7}, {12, 10}}, {{8, 11}, {8, 8}, {12, 11}}},
        // A copy: the selected pixels stay where they were.
        {"copy", {0.5, -0.5}, true, TavRect(9, 7, 4, 4), {{8, 11}, {8, 8}, {12, 7}}, {{7, 8}, {13, 7}}},
        {"below half a pixel", {0.49, 0.49}, false, kPart, {{8, 8}, {11, 11}}, {{12, 12}, {7, 7}}},
    };
    for (const Case& c : cases) {
        move(c.offset, c.duplicate);
        image->sessions().applyMovingLayerPartWithUndoTitle(QStringLiteral("Move"));
        endTurn();
        expectMoveClosed();
        expectPixels(c.opaque, c.clear, c.name);
        EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), c.ants) << c.name;
        // Holds for the third case too: a move that rounds to nothing is still recorded once it is
        // applied.
        EXPECT_EQ(undoSteps(), stepsBefore + 1) << c.name;
        EXPECT_EQ(undoTitle(), "Move") << c.name;
        expectUndoSwitchesRestored();
        // One undo has to bring back pixels and selection together, since the move recorded only
        // one step for both.
        undo().undo();
        endTurn();
        expectPixels({{8, 8}, {11, 11}}, {{12, 12}, {7, 7}, {8, 7}}, c.name);
        EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), kPart) << c.name;
        // The next case starts from the undone state, so its count is taken from there.
        stepsBefore = undoSteps();
    }
}

TEST_F(MovingPixelsTest, CancelOrNoActiveRasterLayerLeavesThePixels)
{
    move({5, 7}, false);
    image->sessions().cancelMovingLayerPart();
    endTurn();
    expectMoveClosed();
    // An offset of (5, 7) would have put the part's corners at (13, 15) and (16, 18), so these two
    // points must stay clear.
    expectPixels({{8, 8}, {11, 11}}, {{13, 15}, {16, 18}}, "cancel");
    EXPECT_EQ(undoSteps(), stepsBefore);

    image->layers().activateMerger(group(QStringLiteral("Group")));
    const int renders = part->renders;
    // With a group active there is no raster layer to apply to, and the move was already
    // cancelled. The call must neither render the part nor record an empty step.
    image->sessions().applyMovingLayerPartWithUndoTitle(QStringLiteral("Move"));
    endTurn();
    EXPECT_EQ(part->renders, renders);
    expectPixels({{8, 8}, {11, 11}}, {{13, 15}, {16, 18}}, "no raster layer");
    EXPECT_EQ(undoSteps(), stepsBefore);
}
