// Grouping and ungrouping, the single-layer view, and activating and arranging layers by their
// row in the layers panel.

#include "tests/engine/image/LayerTreeFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"

namespace {

// The tests build a small layer tree, drive it through image->layers(), and then compare the names
// in the tree, the enabled states, the active layer or the undo title with what is expected. Names
// are listed from bottom to top, so a later entry in an expected list stands higher in the panel.
// Selection adds up: select() on a second layer keeps the first one selected, and a test that
// wants a fresh selection has to deselect first. Typing and the running animation are blocking
// states that a test switches on and must switch off again itself.
class GroupingTest : public LayerTreeTest {
protected:
    static void hide(const MergerPtr& merger) { setQuiet(merger, "enabled", 0); }
    static bool enabled(const MergerPtr& merger) { return merger->isEnabled(); }
    // The states come back in the order of the list passed in, so an expected list has to be read
    // against that order.
    QList<bool> enabledStates(const MergerList& mergers) const
    {
        QList<bool> states;
        for (const auto& merger : mergers) states.append(merger->isEnabled());
        return states;
    }
};

TEST_F(GroupingTest, GroupingTakesTheMasksAlongAndStandsWhereTheTopmostEntryWas)
{
    const auto a = layer("A");
    const auto maskA = layer("maskA");
    // Masking 2 is a mask and 3 a clipping mask; a plain layer has 1. Neither mask is selected
    // below, so they can only reach the group by following the layer they belong to.
    setMasking(maskA, 2);
    layer("B");
    const auto c = layer("C");
    const auto maskC = layer("maskC");
    setMasking(maskC, 3);
    a->select();
    c->select();
    ASSERT_TRUE(image->layers().canGroupLayers());

    const auto grouped = std::static_pointer_cast<TavGroupMerger>(image->layers().groupLayers());
    ASSERT_TRUE(grouped);
    // C stood above B, so the group ends up above B. Had it taken the place of A, the order would
    // be the group first and then B.
    EXPECT_EQ(rootNames(), (QStringList{"B", "Group of Layers"}));
    EXPECT_EQ(childNames(grouped), (QStringList{"A", "maskA", "C", "maskC"}));
    EXPECT_EQ(masking(maskA), 2);
    EXPECT_EQ(masking(maskC), 3);
    EXPECT_EQ(image->activeLayer(), grouped);
    EXPECT_EQ(undoTitle(), "Group Layers");

    // A single undo has to bring back the flat order with both masks directly above their layers.
    image->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"A", "maskA", "B", "C", "maskC"}));
}

TEST_F(GroupingTest, GroupingValidation)
{
    const auto single = layer("single");
    const auto g = group("g");
    EXPECT_FALSE(image->layers().canGroupLayers()) << "nothing selected";
    single->select();
    EXPECT_TRUE(image->layers().canGroupLayers()) << "one raster layer";
    EXPECT_FALSE(image->layers().canUngroupLayers());
    // Without this the raster layer would stay selected beside the group, and the next checks
    // would judge a mixed selection.
    image->layers().deselectLayers();
    g->select();
    EXPECT_FALSE(image->layers().canGroupLayers()) << "one group";
    EXPECT_TRUE(image->layers().canUngroupLayers());
    // The manager is shared by the whole process, so the start must be matched by an end or later
    // tests would run as if an animation were still going. The check between them is an EXPECT,
    // which lets the test go on to the end call even when it fails.
    TavProcessingManager::sharedInstance().animationStarted();
    EXPECT_FALSE(image->layers().canUngroupLayers());
    TavProcessingManager::sharedInstance().animationEnded();
    image->setTyping(true);
    EXPECT_FALSE(image->layers().canUngroupLayers());
    image->setTyping(false);
}

TEST_F(GroupingTest, UngroupingPutsTheChildrenAtTheGroupsPlace)
{
    const auto x = layer("X");
    const auto g = group("G");
    layer("a", g);
    layer("b", g);
    layer("Y");
    image->layers().activateMerger(g);
    ASSERT_TRUE(image->layers().canUngroupLayers());

    image->layers().ungroupLayers();
    EXPECT_EQ(rootNames(), (QStringList{"X", "a", "b", "Y"}));
    // The deletion passes over the selected former children.
    EXPECT_EQ(image->activeLayer(), x);
    EXPECT_EQ(undoTitle(), "Ungroup Layers");

    image->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"X", "G", "Y"}));
    // The pointer taken before ungrouping is used again: undo brings back the same group object
    // with its children in their old order.
    EXPECT_EQ(childNames(g), (QStringList{"a", "b"}));
}

TEST_F(GroupingTest, ShowAndHideTheSelection)
{
    const auto a = layer("a");
    const auto b = layer("b");
    hide(b);
    a->select();
    b->select();
    // One visible and one hidden layer are selected, so both directions are offered.
    EXPECT_TRUE(image->layers().canEnableLayers());
    EXPECT_TRUE(image->layers().canDisableLayers());
    // With a mixed selection the toggle hides first. Only when nothing selected is visible does
    // the next call show everything, including b, which was hidden at the start.
    image->layers().disableEnableSelectedLayers();
    EXPECT_EQ(enabledStates({a, b}), (QList<bool>{false, false}));
    EXPECT_FALSE(image->layers().canDisableLayers());
    image->layers().disableEnableSelectedLayers();
    EXPECT_EQ(enabledStates({a, b}), (QList<bool>{true, true}));
}

TEST_F(GroupingTest, SingleLayerViewShowsOneLayerAndRestoresTheStatesFromBeforeIt)
{
    const auto a = layer("A");
    const auto b = layer("B");
    const auto g = group("G");
    const auto inner = layer("inner", g);
    hide(b);
    const MergerList all{a, b, inner, g};
    // In the order A, B, inner, G this is true, false, true, true.
    const QList<bool> before = enabledStates(all);

    image->layers().toggleSingleLayerMode(a);
    EXPECT_EQ(enabledStates(all), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(undoTitle(), "Show Single Layer");
    // Another layer while the view is on: shown alone too.
    image->layers().toggleSingleLayerMode(b);
    EXPECT_EQ(enabledStates(all), (QList<bool>{false, true, false, false}));
    // The shown layer again: everything as before the first.
    image->layers().toggleSingleLayerMode(b);
    // The restored states are those from before the first call, not the ones with A alone that the
    // second call found.
    EXPECT_EQ(enabledStates(all), before);
    EXPECT_FALSE(image->layers().temporarilyDisabledLayers());

    // A group shown alone keeps its contents as they were.
    image->layers().toggleSingleLayerMode(g);
    EXPECT_EQ(enabledStates(all), (QList<bool>{false, false, true, true}));
    image->layers().toggleSingleLayerMode(g);
    EXPECT_EQ(enabledStates(all), before);
}

TEST_F(GroupingTest, UndoingTheSingleLayerViewEndsIt)
{
    const auto a = layer("A");
    const auto b = layer("B");
    const auto c = layer("C");
    hide(b);
    image->layers().toggleSingleLayerMode(a);
    endTurn();
    image->layers().toggleSingleLayerMode(b);
    endTurn();
    image->undoManager()->undo();
    // One undo goes back past both calls, although each had its own turn. With A still shown
    // alone, C would be false here.
    EXPECT_EQ(enabledStates({a, b, c}), (QList<bool>{true, false, true}));
    EXPECT_FALSE(image->layers().temporarilyDisabledLayers());
}

TEST_F(GroupingTest, AfterALayerCameTheShownLayerIsShownAloneAgain)
{
    const auto a = layer("A");
    layer("B");
    image->layers().toggleSingleLayerMode(a);
    const auto added = layer("added");
    // A second call on the shown layer normally ends the view. Here the new layer is visible
    // beside A, so the call hides it and the view stays on.
    image->layers().toggleSingleLayerMode(a);
    EXPECT_FALSE(enabled(added));
    EXPECT_TRUE(enabled(a));
    EXPECT_TRUE(image->layers().temporarilyDisabledLayers());
}

TEST_F(GroupingTest, ArrangingThroughGroupsByPanelRow)
{
    // The two lists hold the expected names after the move, at the root and inside G.
    struct Case {
        const char* what;
        const char* moved;
        bool forward;
        QStringList root, group;
    };
    // Rows from bottom to top: X, a, G (G expanded, a its only child).
    const QList<Case> cases{
        {"a backward leaves G downwards", "a", false, {"X", "a", "G"}, {}},
        {"X forward enters G at the bottom", "X", true, {"G"}, {"X", "a"}},
        {"G backward jumps its block", "G", false, {"G", "X"}, {"a"}},
        {"a forward leaves G upwards", "a", true, {"X", "G", "a"}, {}},
    };
    for (const auto& c : cases) {
        // A move changes the tree, so each case starts from a fresh image with X below G and a
        // inside G.
        image = TavImage3::createWithSize({64, 64});
        const auto x = layer("X");
        const auto g = group("G");
        const auto a = layer("a", g);
        // Each branch is converted to MergerPtr because the layer and group pointers need one
        // common type in the conditional.
        const MergerPtr moved = QString(c.moved) == "X" ? MergerPtr(x) : QString(c.moved) == "a" ? MergerPtr(a) : MergerPtr(g);
        image->layers().activateMerger(moved);
        if (c.forward) {
            ASSERT_TRUE(image->layers().canBringLayerForward()) << c.what;
            image->layers().bringLayerForward();
        } else {
            ASSERT_TRUE(image->layers().canSendLayerBackward()) << c.what;
            image->layers().sendLayerBackward();
        }
        // For G backward, the rows X, a, G become a, G, X: the group passes X together with its
        // child, which leaves G, X at the root and a still inside.
        EXPECT_EQ(rootNames(), c.root) << c.what;
        EXPECT_EQ(childNames(g), c.group) << c.what;
        EXPECT_EQ(undoTitle(), "Reorder Layers") << c.what;
    }
}

TEST_F(GroupingTest, ArrangeStopsAtTheEnds)
{
    const auto bottom = layer("bottom");
    const auto top = layer("top");
    image->layers().activateMerger(top);
    EXPECT_FALSE(image->layers().canBringLayerForward());
    image->layers().activateMerger(bottom);
    EXPECT_FALSE(image->layers().canSendLayerBackward());
    image->setTyping(true);
    EXPECT_FALSE(image->layers().canArrangeMain());
    image->setTyping(false);
}

TEST_F(GroupingTest, ActivatingSkipsHiddenLayersAndLayersInHiddenGroups)
{
    const auto a = layer("A");
    hide(layer("B"));
    const auto hiddenGroup = group("H");
    // This layer is not hidden itself; only its group keeps it from being activated.
    layer("c", hiddenGroup);
    hide(hiddenGroup);
    const auto d = layer("D");
    image->layers().activateMerger(a);
    ASSERT_TRUE(image->layers().canActivateNextLayer());
    EXPECT_FALSE(image->layers().canActivatePreviousLayer());
    // From A the step passes over B, H and c and lands on D. The step back below takes the same
    // way in reverse.
    image->layers().activateNextLayer();
    EXPECT_EQ(image->activeLayer(), d);
    EXPECT_FALSE(image->layers().canActivateNextLayer());
    image->layers().activatePreviousLayer();
    EXPECT_EQ(image->activeLayer(), a);
}

}  // namespace
