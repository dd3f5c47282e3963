// The document's layer queries, the active layer derived from the selection, activation with
// its flash, and hit testing.

#include "LayerTreeFixture.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/text/TavTextLayer.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"

namespace {

using LayerQueries = LayerTreeTest;

// With no layers, lists are empty and single lookups give null. Asking whether an empty list of
// identifiers exists is true, since none of them is missing, whereas one unknown identifier makes
// the answer false.
TEST_F(LayerQueries, EmptyTreeAnswersNothing)
{
    EXPECT_TRUE(image->layers().allMergers().isEmpty());
    EXPECT_TRUE(image->layers().selectedLayersInclLayersFromSelectedGroup().isEmpty());
    EXPECT_TRUE(image->layers().tableViewMergers().isEmpty());
    EXPECT_EQ(image->layers().lastSelectedLayer(), nullptr);
    EXPECT_EQ(image->layers().topmostSelectedLayer(), nullptr);
    EXPECT_EQ(image->layers().infoLayerCount(), 0);
    EXPECT_TRUE(image->layers().doLayersExistWithIdentifiers({}));
    EXPECT_FALSE(image->layers().doLayersExistWithIdentifiers({QStringLiteral("gone")}));
}

// The active layer follows from the selection: one selected layer is active, two give null, and
// deselecting one of them makes the other active without a further call.
TEST_F(LayerQueries, ActiveLayerIsTheOnlySelectedOne)
{
    const auto a = layer("a");
    const auto b = layer("b");
    a->select();
    EXPECT_EQ(image->activeLayer(), a);
    b->select();
    EXPECT_EQ(image->activeLayer(), nullptr);
    a->deselect();
    EXPECT_EQ(image->activeLayer(), b);
    // The typed lookups filter the same active layer by its kind, so a pixel layer answers the
    // first and leaves the adjustment one null.
    EXPECT_EQ(image->layers().layerTypeActiveLayer(), b);
    EXPECT_EQ(image->layers().adjustmentTypeActiveLayer(), nullptr);
}

// Group g (a, locked) with g and a selected, next to a selected movable layer m.
TEST_F(LayerQueries, SelectedGroupContentsAndPositionLocks)
{
    const auto g = group("g");
    const auto a = layer("a", g, TavColor(1, 0, 0, 1));
    const auto locked = layer("locked", g, TavColor(1, 0, 0, 1));
    const auto m = layer("m", nullptr, TavColor(1, 0, 0, 1));
    setQuiet(locked, "lockPosition", 1);
    for (const MergerPtr& merger : MergerList{a, g, m}) merger->select();

    // The locked layer is listed because its group is selected, although it isn't selected itself.
    // Layer a qualifies twice, by itself and through g, but appears once. The order is that of the
    // tree, contents before their group, not the order of selecting.
    EXPECT_EQ(names(image->layers().selectedLayersInclLayersFromSelectedGroup()), (QStringList{"a", "g", "locked", "m"}));
    // One locked layer inside the selected group empties the whole list, even though a and m could
    // move.
    EXPECT_TRUE(image->layers().selectedMovableLayersInclLayersFromSelectedGroup().isEmpty());
    EXPECT_TRUE(image->layers().selectedMovableLayersContainPositionLockedLayers());
    // The group stands for its contents here, so a is dropped, and the lock inside g doesn't empty
    // this list.
    EXPECT_EQ(names(image->layers().selectedGroupsAndMovableLayersOutsideTheseGroups()), (QStringList{"g", "m"}));

    setQuiet(locked, "lockPosition", 0);
    EXPECT_EQ(names(image->layers().selectedMovableLayersInclLayersFromSelectedGroup()), (QStringList{"a", "locked", "m"}));
    setQuiet(m, "lockPosition", 1);
    // The two queries treat a lock on m, which is outside the group, differently. This one becomes
    // empty as a whole, while the next just leaves m out and keeps the group's contents.
    EXPECT_TRUE(image->layers().selectedGroupsAndMovableLayersOutsideTheseGroups().isEmpty());
    EXPECT_EQ(names(image->layers().selectedMovableLayersInclLayersFromSelectedGroup()), (QStringList{"a", "locked"}));
    EXPECT_EQ(names(image->layers().layersExcludingLayersInGroups({a, g, m})), (QStringList{"g", "m"}));
}

TEST_F(LayerQueries, TableRowsHideTheContentsOfCollapsedGroups)
{
    layer("bottom");
    const auto open = group("open");
    layer("inOpen", open);
    const auto closed = group("closed", nullptr, false);
    layer("inClosed", closed);
    // A collapsed group keeps its own row and loses those of its contents, so inClosed is missing
    // here but present in the full list below. In both lists contents come before their group.
    EXPECT_EQ(names(image->layers().tableViewMergers()), (QStringList{"bottom", "inOpen", "open", "closed"}));
    EXPECT_EQ(names(image->layers().allMergers()), (QStringList{"bottom", "inOpen", "open", "inClosed", "closed"}));
    EXPECT_EQ(names(image->layers().expandedGroups()), QStringList{"open"});
}

TEST_F(LayerQueries, BelowLayersStopAtTheActiveLayer)
{
    layer("a");
    const auto hidden = layer("hidden");
    const auto active = layer("active");
    layer("top");
    hidden->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    active->select();
    // The list runs from the bottom up to the active layer: top lies above it and the disabled
    // layer is skipped. Disabling the active layer removes that one too, although it still marks
    // where the list ends.
    EXPECT_EQ(names(image->layers().currentAndBelowLayers()), (QStringList{"a", "active"}));
    EXPECT_EQ(names(image->layers().belowLayers()), QStringList{"a"});
    active->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    EXPECT_EQ(names(image->layers().currentAndBelowLayers()), QStringList{"a"});
}

TEST_F(LayerQueries, AdjustmentGoesAboveMasksButNotAboveAClippingMask)
{
    const auto base = layer("base");
    const auto mask1 = layer("mask1");
    const auto mask2 = layer("mask2");
    layer("normal");
    setMasking(mask1, 2);
    setMasking(mask2, 2);
    // Two masks lie directly above base, so the adjustment has to go above the upper one; right
    // above base it would come between the layer and its masks.
    EXPECT_EQ(TavImageLayers::mergerToAddAdjustmentLayer(base), mask2);
    setMasking(mask1, 3);
    // With mask1 at 3 the answer falls back to base itself, even though mask2 above it still has
    // 2.
    EXPECT_EQ(TavImageLayers::mergerToAddAdjustmentLayer(base), base);
}

using LayerActivation = LayerTreeTest;

TEST_F(LayerActivation, ActivatingTheActiveLayerDoesNothing)
{
    const auto a = layer("a");
    const auto g = group("g", nullptr, false);
    const auto inner = layer("inner", g);
    image->layers().activateMerger(a);
    EXPECT_EQ(image->activeLayer(), a);
    // Cleared so that only the repeated activation counts. It must send nothing, even with the
    // expand argument set.
    received.clear();
    image->layers().activateMergerExpand(a, true);
    EXPECT_TRUE(received.isEmpty());

    // Activating a layer inside a collapsed group with the expand argument opens the group, and
    // the layer that was active before loses its selection.
    image->layers().activateMergerExpand(inner, true);
    EXPECT_EQ(image->activeLayer(), inner);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(g->isExpanded());

    // While typing is on, activation is ignored and inner stays active. It has to be off again
    // before the null activation, which clears the selection.
    image->setTyping(true);
    image->layers().activateMerger(a);
    EXPECT_EQ(image->activeLayer(), inner);
    image->setTyping(false);
    image->layers().activateMerger(nullptr);
    EXPECT_EQ(image->activeLayer(), nullptr);
    EXPECT_TRUE(image->selectedLayers().isEmpty());
}

// Replaces the timer service with a virtual clock, so a flash moves forward only when a test
// advances it. The clock is a member initializer and therefore exists before the constructor's
// body installs it.
class LayerFlash : public LayerTreeTest {
protected:
    LayerFlash() { TavTimerService::install(clock); }
    ~LayerFlash() override
    {
        // The flash is cancelled while the virtual clock is still installed, as the animation
        // state sits in a shared instance that outlives the test. The check is needed because a
        // test may have released the image already.
        if (image) image->layers().cancelFadeAnimationMerger();
        TavTimerService::install(nullptr);
    }
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
};

TEST_F(LayerFlash, FlashNeedsTheSettingAndAVisibleLayer)
{
    const auto a = layer("a");
    // The setting hasn't been turned on yet, so the call starts neither an animation nor a timer.
    // With the setting on, a disabled layer is refused in the same way.
    image->layers().fadeAnimationMerger(a);
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isAnimation());
    EXPECT_EQ(clock->pendingTimerCount(), 0);

    TLSettings::setBoolForKey(true, TLSettingLayerFlashingKey);
    a->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    image->layers().fadeAnimationMerger(a);
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isAnimation());
}

TEST_F(LayerFlash, MultiplierFallsToZeroOverThreeTenthsAndBlocksAdding)
{
    TLSettings::setBoolForKey(true, TLSettingLayerFlashingKey);
    const auto a = layer("a");
    const auto b = layer("b");
    image->layers().fadeAnimationMerger(a);
    EXPECT_FLOAT_EQ(a->fadeAnimationInvMultiplier(), 1.0f);
    EXPECT_TRUE(TavProcessingManager::sharedInstance().isAnimation());

    const int stepsBefore = undoSteps();
    // During a flash the call still returns a layer, one that belongs to no group, but the tree
    // isn't edited. Deleting is blocked as well, and the unchanged number of undo steps shows
    // both.
    EXPECT_EQ(image->layers().addEmptyLayer()->groupMerger(), nullptr);
    image->layers().deleteSelectedLayers();
    EXPECT_EQ(undoSteps(), stepsBefore);

    // One tick moves the multiplier by (1/60) / 0.3.
    clock->advance(0.16);
    // At 60 ticks a second, 0.16 s holds 9 whole ticks of 1/18 each, which leaves 1 - 9/18 = 0.5.
    // The tolerance allows for one tick more or less.
    EXPECT_NEAR(a->fadeAnimationInvMultiplier(), 0.5, 0.06);

    // A second flash puts the first layer back at once and starts from 1.
    image->layers().fadeAnimationMerger(b);
    EXPECT_EQ(a->fadeAnimationInvMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(b->fadeAnimationInvMultiplier(), 1.0f);
    // 0.29 s holds 17 of the 18 ticks, so 1/18 is left and the animation still runs. The further
    // 0.02 s brings the 18th tick, which reaches zero and releases the timer.
    clock->advance(0.29);
    EXPECT_GT(b->fadeAnimationInvMultiplier(), 0.0f);
    EXPECT_TRUE(TavProcessingManager::sharedInstance().isAnimation());
    clock->advance(0.02);
    EXPECT_EQ(b->fadeAnimationInvMultiplier(), 0.0f);
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isAnimation());
    EXPECT_EQ(clock->pendingTimerCount(), 0);

    // Closing the document mid-flash ends the flash.
    image->layers().fadeAnimationMerger(a);
    // The test still holds both layers, so the flash has to end with the document and not with the
    // layer it runs on.
    image.reset();
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isAnimation());
    EXPECT_EQ(clock->pendingTimerCount(), 0);
}

using LayerHitTest = LayerTreeTest;

// A text layer whose laid-out text covers a rectangle.
class TextStandIn : public TavTextLayer {
public:
    static Ptr newEmpty() { return Ptr(new TextStandIn); }
    // Tests the rectangle instead of real glyphs, which makes hits independent of fonts and text
    // layout.
    bool isTouchingTextAtLocation(TavPoint location) const override { return textRect.containsPoint(location); }
    TavRect textRect;
};

TEST_F(LayerHitTest, TextUnderAPointPrefersTheActiveTextLayerElseTheTopmost)
{
    const auto text = [this](const char* name, TavRect rect) {
        const auto made = TavMerger::createWithImage<TextStandIn>(image);
        made->setName(QString::fromLatin1(name));
        made->textRect = rect;
        attach(made, nullptr);
        return made;
    };
    layer("raster", nullptr, TavColor(1, 0, 0, 1));
    const auto lower = text("lower", TavRect(0, 0, 40, 40));
    const auto g = group("g");
    const auto upper = TavMerger::createWithImage<TextStandIn>(image);
    upper->textRect = TavRect(20, 20, 40, 40);
    attach(upper, g);
    const auto hidden = text("hidden", TavRect(0, 0, 64, 64));
    hidden->properties()->setBoolForKey(false, QStringLiteral("enabled"));

    struct Case {
        TavPoint at;
        MergerPtr active;
        MergerList texts;
        MergerPtr chosen;
    };
    // The point 30, 30 lies in both rectangles: upper wins as the topmost unless lower is active.
    // At 10, 10 the active upper isn't hit, so lower is chosen. At 62, 2 only the disabled layer
    // covers the point, which leaves nothing. The texts are listed from the bottom up, including
    // the one inside a group.
    for (const Case& c : {Case{{30, 30}, nullptr, {lower, upper}, upper}, Case{{30, 30}, lower, {lower, upper}, lower},
                          Case{{10, 10}, upper, {lower}, lower}, Case{{62, 2}, nullptr, {}, nullptr}}) {
        image->layers().activateMerger(c.active);
        EXPECT_EQ(image->layers().visibleTextLayersAtLocation(c.at), c.texts) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(image->layers().activeOrTopmostVisibleTextLayerAtLocation(c.at), c.chosen) << c.at.x << ", " << c.at.y;
    }
    // The move tool's click picks a text layer by its text, not by pixels (it has none).
    image->layers().activateMerger(nullptr);
    hidden->properties()->setBoolForKey(true, QStringLiteral("enabled"));
    // The point 62, 62 is outside the rectangles of lower (up to 40) and upper (up to 60), so
    // hidden, enabled again, is the only text there.
    image->layers().activateVisibleMovableLayerAtLocation(TavPoint(62, 62));
    EXPECT_EQ(image->activeLayer(), hidden);
}

TEST_F(LayerHitTest, ClickSelectsTheTopmostLayerWithPixelsThere)
{
    const auto lower = layer("lower", nullptr, TavColor(0, 0, 1, 1), TavRect(0, 0, 32, 32));
    const auto top = layer("top", nullptr, TavColor(1, 0, 0, 1), TavRect(32, 32, 32, 32));
    image->layers().activateVisibleMovableLayerAtLocation(TavPoint(10, 10));
    EXPECT_EQ(image->activeLayer(), lower);
    image->layers().activateVisibleMovableLayerAtLocation(TavPoint(40, 40));
    EXPECT_EQ(image->activeLayer(), top);
    // The two squares meet at 32, 32, and 10, 50 lies in neither. A click on empty canvas clears
    // the selection instead of keeping the last layer.
    image->layers().activateVisibleMovableLayerAtLocation(TavPoint(10, 50));
    EXPECT_TRUE(image->selectedLayers().isEmpty());
}

TEST_F(LayerHitTest, VisibleMergersListAdjustmentGroupAndLayerTopmostFirst)
{
    const auto g = group("g");
    const auto inner = layer("inner", g, TavColor(1, 0, 0, 1), TavRect(0, 0, 16, 16));
    const auto adjustment = TavMerger::createWithImage<TavBriConAdjustment>(image);
    attach(adjustment, nullptr);
    // The group is listed because a layer inside it has pixels at the point. At 30, 30 inner has
    // none, so its group goes too, while the adjustment, which isn't tied to pixels of its own,
    // stays.
    EXPECT_EQ(image->layers().visibleMergersAtLocation(TavPoint(5, 5)), (MergerList{adjustment, g, inner}));
    EXPECT_EQ(image->layers().visibleMergersAtLocation(TavPoint(30, 30)), MergerList{adjustment});
}

TEST_F(LayerHitTest, GroupModeActivatesTheOutermostGroup)
{
    const auto outer = group("outer");
    const auto nested = group("nested", outer);
    const auto inner = layer("inner", nested, TavColor(1, 0, 0, 1), TavRect(0, 0, 16, 16));
    image->layers().activateRootGroupWithVisibleMovableLayerAtLocation(TavPoint(5, 5));
    // The pixels belong to inner, two groups deep, and the activation goes past nested up to the
    // root group.
    EXPECT_EQ(image->activeLayer(), outer);
    // A locked layer anywhere in the root group prevents its activation, even one without pixels
    // under the point. The click then clears the active layer rather than leaving outer active.
    layer("other", outer)->lockPosition();
    image->layers().activateRootGroupWithVisibleMovableLayerAtLocation(TavPoint(5, 5));
    EXPECT_EQ(image->activeLayer(), nullptr);
    (void)inner;
}

}  // namespace
