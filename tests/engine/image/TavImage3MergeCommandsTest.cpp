// The merge commands: when each is offered, what it draws and removes, its name and title, and
// the one undo step that takes it back.

#include "tests/engine/image/RenderFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLoadContentMerger.h"

#include <functional>

namespace {

// Builds small layer trees, puts the merge questions to them, runs the commands and reads the
// outcome back. A test makes a layer active or selects entries first, because the questions and
// the commands take their input from that state and not from arguments. The outcome is read from
// the root names, the undo title and single pixels. The merged layer is taken from the image's
// active layer, so a command has to leave its result active. The helpers add to the document that
// `image` holds at that moment, so a test that wants a fresh document replaces `image` before it
// adds layers.
class MergeCommandsTest : public RenderTest {
protected:
    // The cast is unchecked, so pass only raster layers. The infinite rectangle asks for the whole
    // content, and pixel positions then count from the content's own corner, which is the canvas
    // origin for the layers used here.
    static std::shared_ptr<TavStorage2> contentOf(const MergerPtr& merger)
    {
        return std::static_pointer_cast<TavLoadContentMerger>(merger)->getContentRAMStorageInRect(TavRect::infinite());
    }
    void activate(const MergerPtr& merger) { image->layers().activateMerger(merger); }
};

TEST_F(MergeCommandsTest, MergeDownIsOfferedOnlyOntoAVisibleContentLayerOfTheSameKind)
{
    struct Case {
        const char* what;
        // A function and not a ready layer, because it must run after the loop has put a new
        // document into `image`.
        std::function<MergerPtr()> build;  // answers the layer to activate
        bool offered;
    };
    // Masking 2 is a mask and 3 a clipping mask, as the case names say. The entry directly below
    // decides: the layer at the bottom of its group is refused although "a" lies under that group,
    // so a merge does not reach across the group's edge. Both kinds of mask count as the same kind
    // here, and a mask may also go onto its base.
    const QList<Case> cases{
        {"plain over plain", [this] { layer("a"); return layer("b"); }, true},
        {"group", [this] { layer("a"); const auto g = group("g"); layer("in", g); return MergerPtr(g); }, false},
        {"hidden", [this] { layer("a"); const auto b = layer("b"); hide(b); return MergerPtr(b); }, false},
        {"bottom of its group", [this] { layer("a"); const auto g = group("g"); return MergerPtr(layer("in", g)); }, false},
        {"over a group", [this] { const auto g = group("g"); layer("in", g); return MergerPtr(layer("b")); }, false},
        {"over a hidden layer", [this] { hide(layer("a")); return MergerPtr(layer("b")); }, false},
        {"plain over a mask", [this] { layer("a"); setMasking(layer("m"), 2); return MergerPtr(layer("b")); }, false},
        {"plain over a clipping mask", [this] { layer("a"); setMasking(layer("c"), 3); return MergerPtr(layer("b")); }, false},
        {"mask over its base", [this] { layer("a"); const auto m = layer("m"); setMasking(m, 2); return MergerPtr(m); }, true},
        {"clipping mask over a mask", [this] {
             layer("a");
             setMasking(layer("m"), 2);
             const auto c = layer("c");
             setMasking(c, 3);
             return MergerPtr(c);
         }, true},
    };
    for (const auto& c : cases) {
        image = TavImage3::createWithSize({64, 64});
        const MergerPtr active = c.build();
        activate(active);
        EXPECT_EQ(image->layers().canMergeDown(), c.offered) << c.what;
    }
}

TEST_F(MergeCommandsTest, NothingIsOfferedWhileTypingOrAnimating)
{
    layer("a");
    const auto b = layer("b");
    activate(b);
    // The question about selected layers looks at the selection, which is set here besides the
    // active layer.
    b->select();
    // Asks the six questions anew at each call, so the same closure can be used before and during
    // each blocking state.
    const auto validations = [this] {
        return QList<bool>{image->layers().canMergeDown(), image->layers().canMergeSelected(), image->layers().canMergeVisible(), image->layers().canMergeAll(),
                           image->layers().canMergeFlatten(), image->layers().canMergeAuto()};
    };
    // Shows that something is offered in this setup. Without it the refusals below could come from
    // the layers and not from typing or animating.
    EXPECT_TRUE(validations().contains(true));
    image->setTyping(true);
    EXPECT_FALSE(validations().contains(true));
    // Typing ends before the animation starts, so the next refusal has the animation as its only
    // cause.
    image->setTyping(false);
    TavProcessingManager::sharedInstance().animationStarted();
    EXPECT_FALSE(validations().contains(true));
    // The manager is shared by the whole process, so a start without its end would carry over into
    // later tests.
    TavProcessingManager::sharedInstance().animationEnded();
}

TEST_F(MergeCommandsTest, VisibleAllAndFlattenValidation)
{
    const auto g = group("g");
    const auto child = layer("child", g);
    activate(child);
    // A group and its child are two entries; one layer can be flattened.
    EXPECT_TRUE(image->layers().canMergeAll());
    EXPECT_TRUE(image->layers().canMergeFlatten());
    EXPECT_TRUE(image->layers().canMergeVisible());
    hide(child);
    EXPECT_FALSE(image->layers().canMergeVisible()) << "active layer hidden";
    // Shows the child again and then hides its group. The child's own flag is on and the group's
    // is off, which leaves one entry where two are needed.
    setQuiet(child, "enabled", 1);
    hide(g);
    EXPECT_FALSE(image->layers().canMergeVisible()) << "only one entry visible";

    const auto single = TavImage3::createWithSize({64, 64});
    image = single;
    activate(layer("only"));
    EXPECT_FALSE(image->layers().canMergeAll());
    EXPECT_TRUE(image->layers().canMergeFlatten());
}

TEST_F(MergeCommandsTest, WithNothingReallyVisibleMergeAllAndFlattenAreRefusedAndDoNothing)
{
    const auto g = group("g");
    layer("child", g);
    const auto hidden = layer("hidden");
    // The child's own flag stays on. It still counts as not really visible, because its group is
    // hidden.
    hide(g);
    hide(hidden);
    EXPECT_FALSE(image->layers().canMergeAll());
    EXPECT_FALSE(image->layers().canMergeFlatten());
    const int steps = undoSteps();
    // The commands are called in spite of the refusal, so each must check for itself: the tree
    // stays as it was and no empty undo step is added.
    image->layers().mergeAll();
    image->layers().mergeFlatten();
    EXPECT_EQ(rootNames(), (QStringList{"g", "hidden"}));
    EXPECT_EQ(childNames(g), QStringList{"child"});
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(MergeCommandsTest, AutomaticMergePrefersDownThenGroupThenSelected)
{
    layer("a");
    const auto b = layer("b");
    activate(b);
    image->layers().mergeAuto();
    EXPECT_EQ(undoTitle(), "Merge Down");
    EXPECT_EQ(rootNames(), QStringList{"a"});

    const auto g = group("g");
    layer("in", g);
    // An active group cannot be merged down, so the automatic merge goes on to its second choice.
    // The merged layer keeps the group's name and its place above "a".
    activate(g);
    image->layers().mergeAuto();
    EXPECT_EQ(undoTitle(), "Merge Group");
    EXPECT_EQ(rootNames(), (QStringList{"a", "g"}));

    const auto top = layer("top");
    image->layers().deselectLayers();
    // Index 0 is the bottom entry, "a". It and "top" are not neighbours: "g" lies between them and
    // must survive, while the result takes the name and the place of the upper one.
    image->rootLayers()->mergerAtIndex(0)->select();
    top->select();
    // The order of preference makes this necessary: if merging down were possible, the automatic
    // merge would take it and the title below would differ.
    ASSERT_FALSE(image->layers().canMergeDown());
    image->layers().mergeAuto();
    EXPECT_EQ(undoTitle(), "Merge Selected");
    EXPECT_EQ(rootNames(), (QStringList{"g", "top"}));
    (void)top;
}

TEST_F(MergeCommandsTest, FlattenCompositesOverWhiteAndOneUndoBringsEverythingBack)
{
    const auto red = solid("red", kRed, nullptr, TavRect(0, 0, 32, 64));
    const auto g = group("g");
    solid("hiddenBlue", kBlue, g);
    const auto green = solid("green", kGreen, nullptr, TavRect(0, 0, 16, 64));
    hide(g);
    ASSERT_TRUE(image->layers().canMergeFlatten());

    image->layers().mergeFlatten();
    EXPECT_EQ(rootNames(), QStringList{"Layer 1"});
    EXPECT_EQ(undoTitle(), "Flatten Image");
    const auto flat = image->activeLayer();
    ASSERT_TRUE(flat);
    const auto pixels = contentOf(flat);
    // Red covers x 0 to 31 and green, above it, x 0 to 15. So x = 8 shows green over red, x = 24
    // red alone and x = 48 only the white background.
    expectPixel(pixel(pixels, 8, 8), {0, 255, 0, 255}, "green");
    expectPixel(pixel(pixels, 24, 8), {255, 0, 0, 255}, "red");
    expectPixel(pixel(pixels, 48, 8), {255, 255, 255, 255}, "white where nothing was, the hidden blue discarded");

    image->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"red", "g", "green"}));
    EXPECT_EQ(childNames(g), QStringList{"hiddenBlue"});
    (void)red;
    (void)green;
}

TEST_F(MergeCommandsTest, MergeAllDropsHiddenLayersAndNamesTheResult)
{
    solid("red", kRed, nullptr, TavRect(0, 0, 32, 64));
    hide(solid("hidden", kBlue));
    image->layers().mergeAll();
    EXPECT_EQ(rootNames(), QStringList{"Layer 1"});
    EXPECT_EQ(undoTitle(), "Merge All");
    const auto pixels = contentOf(image->activeLayer());
    // x = 48 lies right of the red, which ends at 31. Blue here would mean that the hidden layer
    // was drawn, and white that the picture was flattened.
    expectPixel(pixel(pixels, 48, 8), {0, 0, 0, 0}, "no background");
    expectPixel(pixel(pixels, 8, 8), {255, 0, 0, 255}, "red");
}

TEST_F(MergeCommandsTest, MaskMergedDownOntoItsBaseKeepsTheBaseSettings)
{
    const auto base = solid("base", kRed);
    const auto mask = solid("mask", TavColor(1, 1, 1, 1));
    setMasking(mask, 2);
    // Half opacity makes a double use visible. Drawn into the pixels and also kept on the layer,
    // it would show the result at 0.5 × 0.5 = 0.25.
    setFloat(base, "opacity", 0.5f);
    activate(mask);
    ASSERT_TRUE(image->layers().canMergeDown());

    image->layers().mergeDown();
    const auto merged = image->activeLayer();
    ASSERT_TRUE(merged);
    EXPECT_EQ(rootNames(), QStringList{"base"});
    // The result is an ordinary layer again: it takes the masking of the base, not the 2 of the
    // mask that was active.
    EXPECT_EQ(masking(merged), 1);
    // The opacity acts once: on the layer, not also in its pixels.
    EXPECT_FLOAT_EQ(merged->properties()->floatForKey("opacity"), 0.5f);
    expectPixel(pixel(contentOf(merged), 8, 8), {255, 0, 0, 255}, "the base drawn at full opacity");

    image->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"base", "mask"}));
    // The mask is looked up in the tree again, so this reads the entry that the undo put back.
    EXPECT_EQ(masking(image->rootLayers()->mergerAtIndex(1)), 2);
}

TEST_F(MergeCommandsTest, MergeSelectedTakesTheTopmostNameAndRemovesHiddenEntriesWithoutTheirPixels)
{
    const auto bottom = solid("bottom", kRed, nullptr, TavRect(0, 0, 32, 64));
    const auto hidden = solid("hidden", kBlue);
    hide(hidden);
    bottom->select();
    hidden->select();
    ASSERT_TRUE(image->layers().canMergeSelected());
    image->layers().mergeSelected();
    // The hidden layer is the upper of the two and gives the name, although none of its blue is
    // drawn.
    EXPECT_EQ(rootNames(), QStringList{"hidden"});
    expectPixel(pixel(contentOf(image->activeLayer()), 48, 8), {0, 0, 0, 0}, "no blue");
}

TEST_F(MergeCommandsTest, ResetLayersThumbnailsInvalidatesBothThumbnailsAndReloadsThePanel)
{
    const auto a = layer("a");
    // Both flags are cleared first, so that only the reset can set them. The recorded
    // notifications are emptied for the same reason.
    a->setThumbnailIsInvalid(false);
    a->setAnimationThumbnailIsInvalid(false);
    received.clear();
    image->resetLayersThumbnails();
    EXPECT_TRUE(a->thumbnailIsInvalid());
    EXPECT_TRUE(a->animationThumbnailIsInvalid());
    EXPECT_EQ(count(TavMerger::TavLayerTreeDidChange), 1);
}

}  // namespace
