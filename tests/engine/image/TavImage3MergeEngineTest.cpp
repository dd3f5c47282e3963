// The merge engine: entries merged into one new raster layer through the display graph, with
// every other entry's settings put back exactly and one undo step.

#include "tests/engine/image/RenderFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"

namespace {

// Calls the merge engine with one list of entries to draw and another to remove, then examines the
// raster layer it leaves active. Drawing a few entries alone means that the others must stay out
// of the picture for a moment, so the tests compare settings, notifications and undo steps from
// before and after the call as well as pixels. The last two tests use neighbouring renders of the
// same document: the masks of one entry, and a new layer made from the visible picture.
class MergeEngineTest : public RenderTest {
protected:
    // Passes no background colour, so places that no entry covers stay transparent. The new layer
    // is picked up as the active one, which is why callers check it for null before reading
    // pixels.
    MergerPtr merge(const MergerList& draw, const MergerList& remove, bool keepSettings = false, bool keepEffects = false)
    {
        image->renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
            draw, remove, QStringLiteral("Merge Layers"), QString(), keepSettings, keepEffects, std::nullopt);
        return image->activeLayer();
    }
    static std::shared_ptr<TavStorage2> contentOf(const MergerPtr& merger)
    {
        return std::static_pointer_cast<TavLoadContentMerger>(merger)->getContentRAMStorageInRect(TavRect::infinite());
    }
};

TEST_F(MergeEngineTest, SurvivorsKeepTheirSettingsAndOneUndoStepTakesTheMergeBack)
{
    const auto bottom = solid("bottom", kRed);
    const auto outer = group("outer");
    const auto hidden = solid("hidden", kGreen, outer);
    const auto target = solid("target", kBlue, outer);
    const auto top = solid("top", kGreen);
    // The entries get values unlike one another, among them a hidden flag, a blend mode, disabled
    // effects and an animation opacity. A merge that put back defaults instead of the former
    // values would then be noticed.
    hide(hidden);
    hide(top);
    setFloat(target, "opacity", 0.5f);
    setFloat(outer, "opacity", 0.4f);
    outer->setBlendingQuiet(3);
    outer->disableEffectsQuiet();
    bottom->setPigmentModeQuiet(true);
    setFloat(bottom, "animationOpacity", 0.25f);
    const MergerList survivors{bottom, outer, top};
    // Taken after the setup and before the merge, in the order of `survivors`, because the
    // comparison below goes by index.
    QList<Settings> before;
    for (const auto& merger : survivors) before.append(settingsOf(merger));
    const int steps = undoSteps();
    // The setup itself changes settings, so its records are dropped here and only what the merge
    // reports is checked.
    changedSets.clear();

    // The hidden entry is in both lists: it is removed with the target but adds no pixels.
    const auto merged = merge({hidden, target}, {hidden, target});

    ASSERT_TRUE(merged);
    for (qsizetype i = 0; i < survivors.size(); ++i) EXPECT_EQ(settingsOf(survivors[i]), before[i]) << survivors[i]->name().toStdString();
    // Settings that the engine switches for its render must change quietly, both for the entries
    // that stay and for those that are removed.
    for (const auto& merger : MergerList{bottom, outer, top, hidden, target})
        EXPECT_FALSE(changeNotifiedFor(merger)) << merger->name().toStdString();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Merge Layers");
    // The result takes its place inside the group that held the merged entries, not at the root.
    EXPECT_EQ(childNames(outer), QStringList{"Layer"});
    // Only the target's half-opaque blue: neither the hidden entry nor the group's opacity,
    // blend mode or the layer below are in the pixels.
    expectPixel(pixel(contentOf(merged), 32, 32), {0, 0, 255, 128}, "merged");
    // The target's 0.5 is now in the pixels, where 0.5 × 255 rounds to 128, so the new layer
    // itself starts at full opacity. Had the group's 0.4 been drawn in too, the alpha would be
    // about 51.
    EXPECT_FLOAT_EQ(merged->properties()->floatForKey("opacity"), 1.0f);

    image->undoManager()->undo();
    EXPECT_EQ(childNames(outer), (QStringList{"hidden", "target"}));
}

TEST_F(MergeEngineTest, PixelsBeyondTheCanvasSurvive)
{
    const auto wide = solid("wide", kRed, nullptr, TavRect(-100, 0, 164, 64));
    const auto over = solid("over", kGreen, nullptr, TavRect(32, 0, 32, 64));
    const auto merged = merge({wide, over}, {wide, over});
    ASSERT_TRUE(merged);
    const auto rect = std::static_pointer_cast<TavContentMerger>(merged)->rectInDocumentSpace();
    EXPECT_EQ(rect.minX(), -100);
    // The storage begins at the content's left edge, x = -100. Index 50 is therefore x = -50 in
    // the document, left of the canvas, and index 140 is x = 40, inside the green that covers 32
    // to 63.
    const auto pixels = contentOf(merged);
    expectPixel(pixel(pixels, 50, 10), {255, 0, 0, 255}, "off the canvas");
    expectPixel(pixel(pixels, 140, 10), {0, 255, 0, 255}, "on the canvas");
}

TEST_F(MergeEngineTest, MaskingOfTheResult)
{
    struct Case {
        int first, second;
        int masking;
    };
    // The result takes the masking of the first, lower entry: 2 with 3 gives 2, and 3 with 2 gives
    // 3.
    for (const Case& c : {Case{2, 2, 2}, Case{3, 3, 3}, Case{2, 3, 2}, Case{3, 2, 3}}) {
        image = TavImage3::createWithSize({64, 64});
        solid("base", kRed);
        const auto a = solid("a", kGreen, nullptr, TavRect(0, 0, 16, 16));
        const auto b = solid("b", kBlue, nullptr, TavRect(16, 0, 16, 16));
        setMasking(a, c.first);
        setMasking(b, c.second);
        const auto merged = merge({a, b}, {a, b});
        ASSERT_TRUE(merged);
        EXPECT_EQ(masking(merged), c.masking) << c.first << "+" << c.second;
        // The masks were drawn as the plain pixels they hold.
        expectPixel(pixel(contentOf(merged), 20, 8), {0, 0, 255, 255}, "mask pixels");
    }
    // When both entries are in pigment mode, the result is too. A mixture of modes is not covered
    // here.
    image = TavImage3::createWithSize({64, 64});
    const auto a = solid("a", kGreen);
    const auto b = solid("b", kBlue);
    a->setPigmentModeQuiet(true);
    b->setPigmentModeQuiet(true);
    EXPECT_TRUE(merge({a, b}, {a, b})->isPigmentMode());
}

TEST_F(MergeEngineTest, KeepingTheTargetsSettingsOrEffects)
{
    struct Case {
        bool keepSettings, keepEffects;
        int alpha;
        float opacity;
    };
    // Keeping the settings leaves 0.5 on the layer and draws the pixels at full alpha, 255.
    // Otherwise the opacity goes into the pixels, 0.5 × 255 ≈ 128, and the layer gets 1.0. Keeping
    // the effects changes neither number.
    for (const Case& c : {Case{false, false, 128, 1.0f}, Case{false, true, 128, 1.0f}, Case{true, false, 255, 0.5f}, Case{true, true, 255, 0.5f}}) {
        image = TavImage3::createWithSize({64, 64});
        const auto target = solid("target", kBlue);
        setFloat(target, "opacity", 0.5f);
        // Held from before the merge, because the target is removed by it and its effects are
        // needed for the comparison.
        const auto effects = target->effects();
        const auto merged = merge({target}, {target}, c.keepSettings, c.keepEffects);
        ASSERT_TRUE(merged);
        const std::string what = std::string("S ") + (c.keepSettings ? "on" : "off") + ", X " + (c.keepEffects ? "on" : "off");
        EXPECT_NEAR(pixel(contentOf(merged), 10, 10)[3], c.alpha, 1) << what;
        EXPECT_FLOAT_EQ(merged->properties()->floatForKey("opacity"), c.opacity) << what;
        if (c.keepEffects) {
            // The kept effects are a copy with equal values that belongs to the new layer. Sharing
            // the object would tie the new layer to the removed one, which an undo brings back.
            EXPECT_NE(merged->effects(), effects) << what;
            EXPECT_EQ(merged->effects()->merger(), merged) << what;
            EXPECT_EQ(merged->effects()->dictionaryValue(), effects->dictionaryValue()) << what;
        }
    }
}

TEST_F(MergeEngineTest, MasksOfAnEntryAllHiddenAreStillRendered)
{
    const auto base = solid("base", kRed);
    const auto mask = solid("mask", kGreen, nullptr, TavRect(8, 8, 16, 16));
    setMasking(mask, 2);
    hide(mask);
    // Starts as false, so the true checked below must have been written by the call.
    bool allDisabled = false;
    EXPECT_EQ(image->renders().mergedBoundsForMasksForMergerAllDisabled(base, allDisabled), TavRect(8, 8, 16, 16));
    EXPECT_TRUE(allDisabled);
    TavRect bounds;
    const auto pixels = image->renders().mergedRamStorageForMasksForMergerAllDisabledBounds(base, allDisabled, bounds);
    EXPECT_TRUE(allDisabled);
    // (10, 10) falls inside the 16 by 16 mask whether it is counted from the canvas corner or from
    // the mask's own corner at (8, 8).
    expectPixel(pixel(pixels, 10, 10), {0, 255, 0, 255}, "hidden mask");
    // The mask is shown for the render only: its masking and its hidden flag are as before.
    EXPECT_EQ(masking(mask), 2);
    EXPECT_FALSE(mask->properties()->boolForKey("enabled"));
}

TEST_F(MergeEngineTest, LayerViaMergeHoldsTheVisiblePictureAtTheOrigin)
{
    solid("visible", kRed, nullptr, TavRect(0, 0, 32, 64));
    const auto hidden = solid("hidden", kBlue);
    hide(hidden);
    const int viewMode = image->selectable()->viewMode();
    const int steps = undoSteps();

    image->layers().addLayerViaMerge();

    const auto merged = std::static_pointer_cast<TavContentMerger>(image->activeLayer());
    ASSERT_TRUE(merged);
    // Nothing is removed: the new layer joins the two that were there.
    EXPECT_EQ(rootNames().size(), 3);
    EXPECT_EQ(merged->rectInDocumentSpace().origin, TavPoint(0, 0));
    expectPixel(pixel(contentOf(merged), 10, 10), {255, 0, 0, 255}, "the visible layer");
    // x = 50 is covered by the hidden blue alone, so a transparent pixel shows that blue was left
    // out and that no background was added.
    expectPixel(pixel(contentOf(merged), 50, 10), {0, 0, 0, 0}, "no hidden layer");
    // Making the layer must not leave the selection in another view mode.
    EXPECT_EQ(image->selectable()->viewMode(), viewMode);
    EXPECT_EQ(undoSteps(), steps + 1);
}

}  // namespace
