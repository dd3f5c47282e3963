#include "tests/engine/sessions/SessionFixture.h"

#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"

class MovingPartTest : public SessionTest {
protected:
    MovingPartTest()
    {
        part = recordingLayer(QStringLiteral("Part"));
        container()->setActiveTool(moveTool);
        endTurn();
        stepsBefore = undoSteps();
    }
    std::shared_ptr<TavPerspectiveTrans> preview() const { return std::dynamic_pointer_cast<TavPerspectiveTrans>(part->transformable()); }
    // Nothing of the move is left: no preview, sizes free again.
    void expectMoveClosed() const
    {
        EXPECT_FALSE(image->movingLayerPart());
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
    const Case cases[] = {{{0.5, -0.5}, 1, -1}, {{0.49, 0.49}, 0, 0}, {{-2.5, 3.51}, -3, 4}};
    image->startMovingLayerPartWithDuplicate(true);
    ASSERT_TRUE(preview());
    EXPECT_TRUE(preview()->dontCutSelectedPart());
    EXPECT_TRUE(part->sizeLocked());
    EXPECT_TRUE(image->selectable()->sizeLocked());
    // Moving a part does not make the document busy.
    EXPECT_FALSE(image->isEditingInProgress());
    for (const Case& c : cases) {
        image->setMovingLayerPartOffset(c.offset);
        EXPECT_EQ(image->currentPerspectiveTransform().m02, c.dx) << c.offset.x;
        EXPECT_EQ(image->currentPerspectiveTransform().m12, c.dy) << c.offset.y;
        EXPECT_EQ(preview()->perspectiveTransform().m02, c.dx) << c.offset.x;
        EXPECT_EQ(preview()->perspectiveTransform().m12, c.dy) << c.offset.y;
    }
    image->cancelMovingLayerPart();
}

TEST_F(MovingPartTest, CancelPutsThePartBackAndRecordsNothing)
{
    image->startMovingLayerPartWithDuplicate(false);
    EXPECT_FALSE(preview()->dontCutSelectedPart());
    image->setMovingLayerPartOffset({5, 7});
    image->cancelMovingLayerPart();
    endTurn();
    expectMoveClosed();
    EXPECT_EQ(image->currentPerspectiveTransform().m02, 0);
    EXPECT_EQ(image->currentPerspectiveTransform().m12, 0);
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
        {"another layer", [&] { image->activateMerger(raster); }},
    };
    for (const Case& c : cases) {
        container()->setActiveTool(moveTool);
        image->activateMerger(part);
        const int steps = undoSteps();
        const int renders = part->renders;
        image->startMovingLayerPartWithDuplicate(false);
        image->setMovingLayerPartOffset({3, 0});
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
    const int steps = undoSteps();
    container()->setActiveTool(paintTool);
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
}
