// Moving layers by origin changes: consecutive moves of the same layers collapse into one undo
// step, moves of other layers and alignments do not, undo and redo refresh the canvas, and a
// duplicating move moves the copies from where they stand.

#include "ActiveDocumentStandIn.h"
#include "LayerTreeFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavLocalization.h"

namespace {

class OriginMovesTest : public LayerTreeTest {
protected:
    OriginMovesTest()
    {
        documents->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(documents);
        documents->center->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification&) { ++contentChanges; }, TavCanvasRequests::TavCanvasContentDidChange);
    }
    ~OriginMovesTest() override
    {
        documents->center->removeObserver(TavObjectRef(m_token));
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    // An 8 x 8 red square at the point.
    std::shared_ptr<TavLayer3> square(const QString& name, TavPoint at)
    {
        return layer(name, nullptr, TavColor(1, 0, 0, 1), TavRect(at.x, at.y, 8, 8));
    }
    void selectOnly(const MergerList& mergers)
    {
        image->layers().deselectLayers();
        for (const auto& merger : mergers) merger->select();
    }
    // One drag of the move tool: every pointer event a turn of its own, each delta measured from
    // where the layers stood when the drag began.
    void drag(const QList<TavPoint>& deltas)
    {
        for (const auto& merger : image->layers().layersToMove())
            if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(merger)) content->startMoving();
        for (const TavPoint& delta : deltas) {
            image->layers().changeMergersOriginsWithDeltaDuplicate(delta, false);
            endTurn();
        }
    }

    std::shared_ptr<ActiveDocumentStandIn> documents = std::make_shared<ActiveDocumentStandIn>();
    int contentChanges = 0;

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST_F(OriginMovesTest, SuccessiveDragsOfOneLayerLeaveOneStep)
{
    const auto a = square("a", {8, 8});
    selectOnly({a});
    const TavPoint start = a->origin();
    const TavPoint end(start.x + 6, start.y + 8);
    const int before = undoSteps();
    drag({{2, 0}, {5, 1}});
    drag({{0, 3}, {1, 7}});
    EXPECT_EQ(a->origin(), end);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Tools", "Move Layer"));

    contentChanges = 0;
    image->selectable()->renderIfNeed();
    image->undoManager()->undo();
    EXPECT_EQ(a->origin(), start);
    EXPECT_EQ(contentChanges, 1);
    EXPECT_TRUE(image->selectable()->marchingAntsNeedUpdate());
    image->undoManager()->redo();
    EXPECT_EQ(a->origin(), end);
    EXPECT_EQ(contentChanges, 2);
    image->undoManager()->undo();
    EXPECT_EQ(a->origin(), start);
}

TEST_F(OriginMovesTest, DragsOfOtherLayersAndAlignmentsStaySeparateSteps)
{
    const auto a = square("a", {8, 8});
    const auto b = square("b", {30, 20});
    const int before = undoSteps();
    selectOnly({a});
    drag({{1, 1}});
    selectOnly({b});
    drag({{2, 2}});
    EXPECT_EQ(undoSteps(), before + 2);

    selectOnly({a, b});
    drag({{1, 0}, {2, 0}});
    EXPECT_EQ(undoSteps(), before + 3);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Tools", "Move Layers"));

    image->layers().alignLeft();
    endTurn();
    image->layers().alignTop();
    endTurn();
    EXPECT_EQ(undoSteps(), before + 5);
    EXPECT_EQ(a->contentBoundsInDocumentSpace().origin, b->contentBoundsInDocumentSpace().origin);
}

TEST_F(OriginMovesTest, ADuplicatingMoveMovesTheCopiesFromWhereTheyStand)
{
    const auto a = square("a", {8, 8});
    selectOnly({a});
    // An earlier gesture left its origin before moving behind.
    drag({{10, 10}});
    image->layers().changeMergersOriginsWithDeltaDuplicate({4, 0}, true);
    endTurn();
    const MergerList all = image->layers().allMergers();
    ASSERT_EQ(all.size(), 2);
    const auto copy = std::dynamic_pointer_cast<TavContentMerger>(all.first() == a ? all.last() : all.first());
    ASSERT_TRUE(copy);
    EXPECT_EQ(a->contentBoundsInDocumentSpace(), TavRect(18, 18, 8, 8));
    EXPECT_EQ(copy->contentBoundsInDocumentSpace(), TavRect(22, 18, 8, 8));
    EXPECT_EQ(copy->origin().x - copy->initialOriginBeforeMoving().x, 4);
}

// Duplicating trims the original's buffer to its content, which gives it another origin for the
// same place: undoing the earlier move must still put the content back where it was.
TEST_F(OriginMovesTest, UndoPutsContentBackAfterItsBufferWasTrimmed)
{
    const auto a = square("a", {8, 8});
    selectOnly({a});
    drag({{10, 10}});
    image->layers().duplicateSelectedLayers();
    endTurn();
    image->undoManager()->undo();
    ASSERT_EQ(a->contentBoundsInDocumentSpace(), TavRect(18, 18, 8, 8));
    image->undoManager()->undo();
    EXPECT_EQ(a->contentBoundsInDocumentSpace(), TavRect(8, 8, 8, 8));
    image->undoManager()->redo();
    EXPECT_EQ(a->contentBoundsInDocumentSpace(), TavRect(18, 18, 8, 8));
}

}  // namespace
