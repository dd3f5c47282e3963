// Switching selected entries between normal layers, masks and clipping masks, new mask layers,
// the three layer locks and the reference marks, all through the layers' own property sets.

#include "LayerTreeFixture.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavTextLayer.h"
#include "platform/TavLocalization.h"

#include <cmath>

namespace {

// Entries are selected, a validator is asked whether a command is offered, the command is run, and
// then the layers' flags, the sampled colours or the number of undo steps are checked. Masking is
// one value per entry: 1 for a plain layer, 2 for a mask and 3 for a clipping mask. Where undo
// steps are compared, endTurn() comes before the count. The lock and reference suites derive from
// this fixture and use its builders and its selection helper.
class MaskingTest : public LayerTreeTest {
protected:
    MergerPtr adjustment()
    {
        const auto made = TavMerger::createWithImage<TavBriConAdjustment>(image);
        attach(made, nullptr);
        return made;
    }
    MergerPtr textLayer()
    {
        const auto made = TavMerger::createWithImage<TavTextLayer>(image);
        attach(made, nullptr);
        return made;
    }
    // Since select() adds to what is already selected, the old selection is cleared first. The
    // order of the list does not matter.
    void selectOnly(const MergerList& mergers)
    {
        image->layers().deselectLayers();
        for (const auto& merger : mergers) merger->select();
    }
    static TavColor colorAt(const MergerPtr& layer, TavPoint point)
    {
        // A failed sample becomes -1 in each component, which no expected colour has. A missing
        // sample therefore fails the check instead of passing as transparent, whose alpha is 0.
        return TavImageGeometry::sampleColorInMergerAtPoint(layer, point).value_or(TavColor(-1, -1, -1, -1));
    }
};

TEST_F(MaskingTest, EnableValidationFollowsPlaceKindAndMasking)
{
    const auto base = layer("base");
    const auto g = group("g");
    const auto bottomInGroup = layer("bottomInGroup", g);
    const auto aboveInGroup = layer("aboveInGroup", g);
    const auto adjusting = adjustment();
    const auto mask = layer("mask");
    setMasking(mask, 2);
    struct Case {
        MergerPtr merger;
        bool mask;
        bool clippingMask;
    };
    const Case cases[] = {
        {base, false, false},          // bottom of the root
        {bottomInGroup, false, false}, // bottom of a group
        {aboveInGroup, true, true},    // above another entry
        {g, false, false},             // a group
        {adjusting, false, true},      // an adjustment layer clips but never masks
        {mask, false, true},           // already a mask
    };
    // Each row is checked twice, once by passing the entry and once through the selection, so the
    // two ways of asking have to agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merger->name().toStdString());
        EXPECT_EQ(image->layers().canEnableMaskForMerger(c.merger), c.mask);
        EXPECT_EQ(image->layers().canEnableClippingMaskForMerger(c.merger), c.clippingMask);
        selectOnly({c.merger});
        EXPECT_EQ(image->layers().canEnableMask(), c.mask);
        EXPECT_EQ(image->layers().canEnableClippingMask(), c.clippingMask);
    }
    // An empty list passes because no entry in it objects. The variant that works on the selection
    // refuses when nothing is selected, as the check after deselecting shows.
    EXPECT_TRUE(image->layers().canEnableMaskForMergers({}));
    EXPECT_TRUE(image->layers().canDisableMaskOrClippingMaskForMergers({}));
    image->layers().deselectLayers();
    EXPECT_FALSE(image->layers().canEnableMask());

    image->setTyping(true);
    // The same empty list passed above, so the refusal comes from typing alone.
    EXPECT_FALSE(image->layers().canEnableMaskForMergers({}));
    EXPECT_FALSE(image->layers().canEnableMaskForMerger(aboveInGroup));
    EXPECT_FALSE(image->layers().canMaskRevealAll());
    EXPECT_FALSE(image->layers().canLockUnlockPixels());
    EXPECT_FALSE(image->layers().canReferenceOrDereferenceSelectedLayers());
    image->setTyping(false);
}

TEST_F(MaskingTest, TogglesSwitchWholeSelectionsAsOneStepAndLeaveMixesAlone)
{
    // The bottom entry of the root cannot become a mask. Without this layer, a would be at the
    // bottom and the toggle would not be offered for the selection.
    layer("base");
    const auto a = layer("a");
    const auto b = layer("b");
    const auto c = layer("c");
    selectOnly({a, b, c});
    const int before = undoSteps();
    image->layers().enableDisableMask();
    endTurn();
    EXPECT_EQ((QList<int>{masking(a), masking(b), masking(c)}), (QList<int>{2, 2, 2}));
    // Three layers changed, yet the count rises by one, so a single undo takes all of them back.
    EXPECT_EQ(undoSteps(), before + 1);

    image->undoManager()->undo();
    EXPECT_EQ((QList<int>{masking(a), masking(b), masking(c)}), (QList<int>{1, 1, 1}));
    image->undoManager()->redo();
    EXPECT_EQ((QList<int>{masking(a), masking(b), masking(c)}), (QList<int>{2, 2, 2}));

    // A mask and a plain layer: nothing to disable, and the toggle changes nothing.
    setMasking(c, 1);
    EXPECT_FALSE(image->layers().canDisableMask());
    EXPECT_FALSE(image->layers().canDisableMaskOrClippingMask());
    // Enabling is refused too, because a and b are masks already. With neither direction offered,
    // the toggle below leaves the values at 2, 2, 1 and adds no undo step.
    EXPECT_FALSE(image->layers().canEnableMask());
    const int mixed = undoSteps();
    image->layers().enableDisableMask();
    endTurn();
    EXPECT_EQ((QList<int>{masking(a), masking(b), masking(c)}), (QList<int>{2, 2, 1}));
    EXPECT_EQ(undoSteps(), mixed);

    selectOnly({a, b});
    // Both are masks at this point and go straight from 2 to 3, without having to become plain
    // layers first.
    image->layers().enableDisableClippingMask();
    endTurn();
    EXPECT_EQ((QList<int>{masking(a), masking(b)}), (QList<int>{3, 3}));
}

TEST_F(MaskingTest, RevealAndHideAllAddFilledMasksAboveTheTopmostSelectedEntry)
{
    const auto base = layer("base");
    layer("top");
    image->layers().activateMerger(base);
    const auto revealed = image->layers().maskRevealAll();
    ASSERT_TRUE(revealed);
    // The mask goes directly above the selected base and not to the top of the tree.
    EXPECT_EQ(rootNames(), (QStringList{"base", TavLocalization::tr("Layers", "Mask"), "top"}));
    EXPECT_EQ(masking(revealed), 2);
    EXPECT_EQ(undoTitle(), "Reveal All");
    EXPECT_EQ(colorAt(revealed, {40, 20}), TavColor::white());

    // The new mask is active now: the next reveal adds an empty one.
    ASSERT_EQ(image->activeLayer(), revealed);
    const auto empty = image->layers().maskRevealAll();
    EXPECT_EQ(undoTitle(), "Add Mask");
    // With a mask active there is no plain layer to reveal, so the new mask stays transparent
    // instead of being filled with white, and the undo title differs as well.
    EXPECT_EQ(colorAt(empty, {40, 20}).alpha(), 0);

    // The mask just added would otherwise be the active entry, and the command would not start
    // from a plain layer.
    image->layers().activateMerger(base);
    const auto hidden = image->layers().maskHideAll();
    EXPECT_EQ(undoTitle(), "Hide All");
    EXPECT_EQ(colorAt(hidden, {1, 1}), TavColor::black());
    image->undoManager()->undo();
    EXPECT_FALSE(image->layers().allMergers().contains(hidden));
}

TEST_F(MaskingTest, SelectionMasksFollowTheSelectionValuesOrTheirComplement)
{
    const auto base = layer("base");
    image->layers().activateMerger(base);
    const auto mask = image->selectable();
    const auto tiles = mask->contentNode()->mipmapBuffer()->bufferInLevel(1);
    // The selection is painted straight into its tiles: full in the first square, half in the one
    // to its right, and nothing elsewhere.
    tiles->fillWithColorInRect(TavColor::grey(1, 1), TavRect(0, 0, 16, 16));
    tiles->fillWithColorInRect(TavColor::grey(0.5, 0.5), TavRect(16, 0, 16, 16));
    // The tiles were written directly, so the change has to be reported before the commands use
    // the selection.
    mask->changed();
    ASSERT_TRUE(image->layers().canMaskRevealSelection());

    const auto revealed = image->layers().maskRevealSelection();
    EXPECT_EQ(undoTitle(), "Reveal Selection");
    EXPECT_EQ(masking(revealed), 2);
    const auto hidden = image->layers().maskHideSelection();
    EXPECT_EQ(undoTitle(), "Hide Selection");
    struct Case {
        TavPoint point;
        double selected;
    };
    // The points fall in the full square, the half square and the untouched area. Half is stored
    // in eight bits: 0.5 * 255 = 127.5, which rounds to 128.
    for (const Case& c : {Case{{4, 4}, 1.0}, Case{{20, 4}, 128 / 255.0}, Case{{50, 50}, 0.0}}) {
        SCOPED_TRACE(c.point.x);
        const TavColor shown = colorAt(revealed, c.point);
        EXPECT_NEAR(shown.red(), c.selected, 1 / 255.0);
        EXPECT_EQ(shown.red(), shown.blue());
        // The selection value is held in the grey level. Alpha stays 1 even where nothing is
        // selected, so the mask is opaque throughout.
        EXPECT_EQ(shown.alpha(), 1);
        const TavColor inverted = colorAt(hidden, c.point);
        // Compared with the sampled value and not with the table, so rounding cancels out: 128/255
        // in one mask must face 127/255 in the other.
        EXPECT_NEAR(inverted.red(), 1 - shown.red(), 1e-6);
        EXPECT_EQ(inverted.alpha(), 1);
    }
}

class LockTest : public MaskingTest {};

TEST_F(LockTest, KindsAndMixedSelectionsDecideWhatIsOffered)
{
    const auto raster = layer("raster");
    const auto text = textLayer();
    const auto adjusting = adjustment();
    const auto g = group("g");
    struct Case {
        MergerPtr merger;
        bool transparency;
        bool position;
        bool pixels;
    };
    for (const Case& c : {Case{raster, true, true, true}, Case{text, false, true, false}, Case{adjusting, false, false, false},
                          Case{g, true, true, true}}) {
        SCOPED_TRACE(c.merger->type().toStdString());
        selectOnly({c.merger});
        EXPECT_EQ(image->layers().canLockTransparency(), c.transparency);
        EXPECT_EQ(image->layers().canLockPosition(), c.position);
        EXPECT_EQ(image->layers().canLockPixels(), c.pixels);
        // Nothing is locked yet, so unlocking is not offered for any kind, not even for those that
        // can be locked.
        EXPECT_FALSE(image->layers().canUnlockPosition());
    }

    const auto other = layer("other");
    setQuiet(other, "lockPixels", 1);
    selectOnly({raster, other});
    // One layer is locked and the other is not, so neither direction applies to the whole
    // selection. The toggle then does nothing rather than pick a side, and no undo step appears.
    EXPECT_FALSE(image->layers().canLockPixels());
    EXPECT_FALSE(image->layers().canUnlockPixels());
    EXPECT_FALSE(image->layers().canLockUnlockPixels());
    const int before = undoSteps();
    image->layers().lockUnlockPixels();
    endTurn();
    EXPECT_FALSE(raster->isPixelsLocked());
    EXPECT_EQ(undoSteps(), before);
    EXPECT_TRUE(image->layers().canLockPixelsForMergers({}));
    // Asked about one layer, the answer ignores the mixed selection.
    EXPECT_TRUE(image->layers().canUnlockPixelsForMerger(other));
}

TEST_F(LockTest, LockingSeveralLayersIsOneStepThatOneUndoTakesBack)
{
    // A braced list is evaluated from left to right, so a is created first and c last.
    const QList<MergerPtr> layers{layer("a"), layer("b"), layer("c")};
    selectOnly(layers);
    EXPECT_FALSE(image->layers().isTransparencyLocked());
    const int before = undoSteps();
    image->layers().lockUnlockTransparency();
    endTurn();
    for (const auto& merger : layers) EXPECT_TRUE(merger->isTransparencyLocked());
    EXPECT_TRUE(image->layers().isTransparencyLocked());
    EXPECT_TRUE(image->layers().canUnlockTransparency());
    EXPECT_EQ(undoSteps(), before + 1);

    image->undoManager()->undo();
    for (const auto& merger : layers) EXPECT_FALSE(merger->isTransparencyLocked());
    image->undoManager()->redo();
    // Redo has locked all three again, so this call finds them locked and unlocks them.
    image->layers().lockUnlockTransparency();
    endTurn();
    for (const auto& merger : layers) EXPECT_FALSE(merger->isTransparencyLocked());
    image->layers().deselectLayers();
    // With nothing selected the answer is true, because no selected layer is unlocked. A caller
    // must not take it as proof that a locked layer exists.
    EXPECT_TRUE(image->layers().isTransparencyLocked());
}

class ReferenceTest : public MaskingTest {};

TEST_F(ReferenceTest, MarksReplaceEachOtherAndNeverTouchTheUndoStack)
{
    const auto a = layer("a");
    const auto b = layer("b");
    const int before = undoSteps();
    selectOnly({a});
    image->layers().referenceOrDereferenceSelectedLayers();
    selectOnly({b});
    EXPECT_TRUE(image->layers().canReferenceSelectedLayers());
    // Marking b also takes the mark from a, which is not selected at this moment.
    image->layers().referenceOrDereferenceSelectedLayers();
    endTurn();
    EXPECT_FALSE(a->isReference());
    EXPECT_TRUE(b->isReference());
    EXPECT_EQ(undoSteps(), before);
    // A lower bound: each of the two calls has to report a tree change, and further reports do no
    // harm.
    EXPECT_GE(count(TavMerger::TavLayerTreeDidChange), 2);

    image->layers().deselectLayers();
    // Despite its name, this is true with nothing selected as long as a marked layer exists. The
    // validator below does look at the selection and refuses.
    EXPECT_TRUE(image->layers().isAnyReferenceLayerSelected());
    EXPECT_FALSE(image->layers().canReferenceOrDereferenceSelectedLayers());
    selectOnly({b});
    image->layers().referenceOrDereferenceSelectedLayers();
    EXPECT_FALSE(b->isReference());
    EXPECT_FALSE(image->layers().isAnyReferenceLayerSelected());
}

TEST_F(ReferenceTest, GroupsAreMarkedWholeAndDereferencedWithTheirContents)
{
    const auto g = group("g");
    const auto inner = layer("inner", g);
    setQuiet(inner, "reference", 1);
    selectOnly({g});
    // The group has no mark of its own, but the marked layer inside makes it count as marked, so
    // only dereferencing is offered.
    EXPECT_FALSE(image->layers().canReferenceSelectedLayers());
    EXPECT_TRUE(image->layers().canDereferenceSelectedLayers());
    image->layers().referenceOrDereferenceSelectedLayers();
    EXPECT_FALSE(inner->isReference());

    // With the mark inside gone, the same call now goes the other way and marks the group itself.
    image->layers().referenceOrDereferenceSelectedLayers();
    EXPECT_TRUE(g->isReference());
    EXPECT_FALSE(inner->isReference());
    // Only the group is listed; its layer keeps its own flag off and does not appear separately.
    EXPECT_EQ(image->referencedLayers(), MergerList{g});
}

}  // namespace
