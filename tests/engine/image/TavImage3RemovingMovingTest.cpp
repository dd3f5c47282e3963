// Deleting layers with undo and redo, the pixel-lock refusal, and moving layers within and
// between groups with the masking repairs and the refusal of cycles.

#include "LayerTreeFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavLocalization.h"

namespace {

class RemovingLayers : public LayerTreeTest {
protected:
    // Seven layers "0" to "6" in the root.
    void sevenLayers()
    {
        // Appended from the bottom up, so layers[i], the name and the root index agree until
        // something is deleted.
        for (int i = 0; i < 7; ++i) layers.append(layer(QString::number(i)));
    }
    // Holds references outside the tree, so a deleted layer stays alive and can still be compared
    // by pointer.
    QList<std::shared_ptr<TavLayer3>> layers;
};

TEST_F(RemovingLayers, UndoPutsLayersBackAndRedoDeletesTheSameOnes)
{
    sevenLayers();
    for (int i : {1, 3, 5}) layers[i]->select();
    // One call for three layers has to give one undo step, which is counted at the end of the
    // test.
    image->layers().deleteSelectedLayers();
    EXPECT_EQ(rootNames(), (QStringList{"0", "2", "4", "6"}));
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "Delete Layer"));
    // Layer 4 lies right below 5, the highest of the deleted layers, and survives, so it becomes
    // the active one.
    EXPECT_EQ(image->activeLayer(), layers[4]);

    // The second round shows that a redo leaves behind an undo that works like the first one.
    for (int round = 0; round < 2; ++round) {
        image->undoManager()->undo();
        EXPECT_EQ(rootNames(), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        image->undoManager()->redo();
        EXPECT_EQ(rootNames(), (QStringList{"0", "2", "4", "6"}));
    }
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(RemovingLayers, PixelLockRefusesWithAnAlert)
{
    sevenLayers();
    const auto g = group("g");
    const auto inner = layer("inner", g);
    // The lock is on the nested layer, not on the group, so the refusal has to come from looking
    // inside g. This write must record no undo step, or the count of 0 below would fail.
    setQuiet(inner, "lockPixels", 1);
    g->select();
    layers[2]->select();
    // The selection mixes g with the unlocked layer 2. One locked descendant refuses the whole
    // call, so layer 2 stays as well.
    image->layers().deleteSelectedLayers();
    image->layers().deleteLayer(g);
    EXPECT_EQ(count(TavShowAlertRequest), 2);
    // The seven layers plus g and inner make 9, as the list also holds nested members.
    EXPECT_EQ(image->layers().allMergers().size(), 9);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(RemovingLayers, DeletingTheOnlyLayerLeavesNoActiveLayer)
{
    const auto only = layer("only");
    image->layers().activateMerger(only);
    // Activating was enough to make the layer count as selected; there is no select() call here.
    image->layers().deleteSelectedLayers();
    EXPECT_EQ(image->activeLayer(), nullptr);
    EXPECT_TRUE(image->layers().allMergers().isEmpty());
    image->undoManager()->undo();
    EXPECT_EQ(image->rootLayers()->mergerAtIndex(0), only);

    // Nothing selected: nothing to delete and no step.
    image->layers().deselectLayers();
    const int steps = undoSteps();
    image->layers().deleteSelectedLayers();
    image->layers().deleteMergersUndoGrouping({}, true);
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(RemovingLayers, NeighbourToActivateSkipsSelectedSiblings)
{
    const auto g = group("g");
    const auto a = layer("a", g);
    const auto b = layer("b", g);
    const auto top = layer("top", g);
    a->select();
    b->select();
    // Below top come b and a, both selected and therefore passed over, so the choice falls to the
    // enclosing group g.
    EXPECT_EQ(image->layers().mergerToActivateAfterDeletingMergers({top}), g);
    image->layers().deleteLayer(top);
    EXPECT_EQ(image->activeLayer(), g);
}

class MovingLayers : public LayerTreeTest {
protected:
    // Moves and closes the step, which is grouped by event.
    void move(const MergerList& mergers, const std::shared_ptr<TavGroupMerger>& group, int index)
    {
        image->layers().moveMergersToGroupAtIndex(mergers, group, index);
        endTurn();
    }
};

TEST_F(MovingLayers, BottomLayerToIndexThreeOfFiveEndsAtTwo)
{
    QList<std::shared_ptr<TavLayer3>> layers;
    for (int i = 0; i < 5; ++i) layers.append(layer(QString::number(i)));
    // A null group stands for the root. The index names a gap in the order before the move: gap 3
    // lies between "2" and "3", and once "0" is taken out from below it the layer ends at index 2.
    EXPECT_TRUE(image->layers().canMoveMergerToGroupAtIndex(layers[0], nullptr, 3));
    move({layers[0]}, nullptr, 3);
    EXPECT_EQ(rootNames(), (QStringList{"1", "2", "0", "3", "4"}));
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Layers", "Reorder Layers"));
    image->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"0", "1", "2", "3", "4"}));
    // The undo put layer 2 back at index 2, so gaps 2 and 3 are the ones just below and just above
    // it. Both would leave the order as it is and are refused.
    EXPECT_FALSE(image->layers().canMoveMergerToGroupAtIndex(layers[2], nullptr, 2));
    EXPECT_FALSE(image->layers().canMoveMergerToGroupAtIndex(layers[2], nullptr, 3));
}

TEST_F(MovingLayers, SelectedLayersBecomeAdjacentLowerFirst)
{
    const auto g = group("g");
    QList<std::shared_ptr<TavLayer3>> layers;
    for (int i = 0; i < 5; ++i) layers.append(layer(QString::number(i), g));
    layers[0]->select();
    layers[3]->select();
    // Gap 2 lies between "1" and "2". Taking "0" out from below shifts it to 1, and "0" and "3" go
    // in there side by side.
    image->layers().moveSelectedLayersToGroupAtIndex(g, 2);
    endTurn();
    EXPECT_EQ(childNames(g), (QStringList{"1", "0", "3", "2", "4"}));
}

TEST_F(MovingLayers, UndoAcrossGroupsRestoresEachPlace)
{
    const auto g1 = group("g1");
    const auto g2 = group("g2");
    const auto g3 = group("g3");
    // With x below a and y above b the old positions are visible: a must return to index 1 of g1
    // and b to index 0 of g2.
    layer("x", g1);
    const auto a = layer("a", g1);
    const auto b = layer("b", g2);
    layer("y", g2);
    layer("z", g3);
    move({a, b}, g3, 0);
    EXPECT_EQ(childNames(g3), (QStringList{"a", "b", "z"}));
    image->undoManager()->undo();
    EXPECT_EQ(childNames(g1), (QStringList{"x", "a"}));
    EXPECT_EQ(childNames(g2), (QStringList{"b", "y"}));
    EXPECT_EQ(childNames(g3), QStringList{"z"});
    image->undoManager()->redo();
    EXPECT_EQ(childNames(g3), (QStringList{"a", "b", "z"}));
}

TEST_F(MovingLayers, MasksLeftBehindBecomeNormalAndMovedLayersJoinClippingRuns)
{
    layer("bottom");
    const auto base = layer("base");
    const auto clip = layer("clip");
    const auto other = layer("other");
    const auto otherClip = layer("otherClip");
    layer("top");
    setMasking(clip, 3);
    setMasking(otherClip, 3);

    // The base moves without its clipping mask and lands under another clipping mask.
    move({base}, nullptr, 4);
    // Gap 4 lies between other and otherClip; with base taken out from index 1 it becomes index 3.
    EXPECT_EQ(rootNames(), (QStringList{"bottom", "clip", "other", "base", "otherClip", "top"}));
    // The layer below clip is now bottom and no longer its base, so clip falls back to 1.
    EXPECT_EQ(masking(clip), 1);
    // Base now sits between other and its clipping mask. It takes on 3, so the run from other up
    // to otherClip stays unbroken.
    EXPECT_EQ(masking(base), 3);
    EXPECT_EQ(masking(otherClip), 3);

    // Moving a layer together with its clipping mask keeps the mask on it.
    move({other, base, otherClip}, nullptr, 6);
    // Gap 6 is the top end of six layers. Three leave from below it, so the block starts at index
    // 3.
    EXPECT_EQ(rootNames(), (QStringList{"bottom", "clip", "top", "other", "base", "otherClip"}));
    EXPECT_EQ(masking(base), 3);
    EXPECT_EQ(masking(otherClip), 3);
}

TEST_F(MovingLayers, GroupNeverGoesIntoItself)
{
    const auto outer = group("outer");
    const auto inner = group("inner", outer);
    layer("a", inner);
    layer("b");
    EXPECT_FALSE(image->layers().canMoveMergerToGroupAtIndex(outer, inner, 0));
    EXPECT_FALSE(image->layers().canMoveMergerToGroupAtIndex(outer, outer, 0));
    // The move itself refuses too, so a caller that skips the check leaves the tree and the undo
    // stack as they were.
    move({outer}, inner, 0);
    move({outer}, outer, 0);
    EXPECT_EQ(rootNames(), (QStringList{"outer", "b"}));
    EXPECT_EQ(childNames(outer), QStringList{"inner"});
    EXPECT_EQ(undoSteps(), 0);
    // Moving outwards is allowed. The root holds outer and b, so index 2 equals the count and
    // means the top end.
    EXPECT_TRUE(image->layers().canMoveMergerToGroupAtIndex(inner, nullptr, 2));
}

}  // namespace
