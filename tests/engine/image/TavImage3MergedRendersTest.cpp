// Flat renders of parts of the layer stack through the display graph, and animation frames.

#include "tests/engine/image/RenderFixture.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/text/TavTextLayer.h"

namespace {

// Renders chosen parts of the layer stack into flat storages and checks the pixels, then makes
// sure that the temporary arrangement behind each render is gone. Such a render may leave entries
// out, force hidden ones to show or ignore masking while it runs, so the tests read the flags
// again and compare a new canvas picture afterwards. Several renders take the selection or the
// active layer as their input, which must be set before the call. The animation tests go through
// the root entries from the bottom up and look at the frames they yield.
class MergedRendersTest : public RenderTest {
protected:
    // The display's level-1 picture as the canvas would show it next.
    std::shared_ptr<TavStorage2> shownPicture()
    {
        // The buffer is cleaned before level 1 is read. Read first, the picture could still be
        // from before the latest changes to the layers.
        image->renders().cleanDisplayBuffer();
        return image->renders().getGLBufferForLevel(1)->getRAMStorageWithRect(TavRect::infinite());
    }
    // Clears the selection first, so layers selected earlier do not get into the render.
    void selectOnly(const MergerList& mergers)
    {
        image->layers().deselectLayers();
        for (const auto& merger : mergers) merger->select();
    }
};

TEST_F(MergedRendersTest, SelectedLayersAloneAndTheWholePictureAfterwards)
{
    // Red fills the left half and blue the right half, while green lies above both in rows 0 to
    // 15. Points with y = 40 show the halves, and points with y = 5 tell whether green was drawn.
    const auto left = solid("left", kRed, nullptr, TavRect(0, 0, 32, 64));
    const auto right = solid("right", kBlue, nullptr, TavRect(32, 0, 32, 64));
    const auto other = solid("other", kGreen, nullptr, TavRect(0, 0, 64, 16));
    hide(left);
    hide(right);
    selectOnly({left, right});

    // Both hidden: both forced visible.
    auto storage = image->renders().mergedRAMStorage(false);
    expectPixel(pixel(storage, 10, 40), {255, 0, 0, 255}, "hidden left forced");
    expectPixel(pixel(storage, 50, 40), {0, 0, 255, 255}, "hidden right forced");
    expectPixel(pixel(storage, 10, 5), {255, 0, 0, 255}, "unselected layer absent");
    // The forcing lasts for the render only; the layer's own flag is still off.
    EXPECT_FALSE(left->properties()->boolForKey("enabled"));

    // One visible: the hidden one stays out.
    setQuiet(right, "enabled", 1);
    storage = image->renders().mergedRAMStorage(false);
    // As soon as one selected layer is visible, the flags are respected. Forcing is the fallback
    // for a selection that is hidden as a whole and would otherwise give an empty picture.
    expectPixel(pixel(storage, 10, 40), {0, 0, 0, 0}, "hidden left stays out");
    expectPixel(pixel(storage, 50, 40), {0, 0, 255, 255}, "visible right");

    // No render of the selection alone reaches the canvas afterwards.
    const auto shown = shownPicture();
    expectPixel(pixel(shown, 50, 5), {0, 255, 0, 255}, "unselected layer shown again");
    expectPixel(pixel(shown, 50, 40), {0, 0, 255, 255}, "right shown");
    // With true the call renders the whole picture instead of the selection, so the left half is
    // empty because its layer is hidden.
    expectPixel(pixel(image->renders().mergedRAMStorage(true), 10, 40), {0, 0, 0, 0}, "whole picture");
}

TEST_F(MergedRendersTest, OneSelectedClippingMaskIsRenderedUnclipped)
{
    solid("base", kRed, nullptr, TavRect(0, 0, 16, 16));
    const auto clip = solid("clip", kBlue);
    setMasking(clip, 3);
    selectOnly({clip});
    const auto storage = image->renders().mergedRAMStorage(false);
    // The base ends at x = 15 and y = 15. At (40, 40) blue can appear only if the clipping was
    // ignored for this render.
    expectPixel(pixel(storage, 40, 40), {0, 0, 255, 255}, "outside the base");
    EXPECT_EQ(masking(clip), 3);
    expectPixel(pixel(shownPicture(), 40, 40), {0, 0, 0, 0}, "clipped again on the canvas");
}

TEST_F(MergedRendersTest, OneLayerAloneAndWhatLiesBelowTheActiveLayer)
{
    solid("bottom", kRed);
    const auto middle = solid("middle", kGreen, nullptr, TavRect(0, 0, 32, 64));
    solid("top", kBlue, nullptr, TavRect(0, 0, 64, 8));
    hide(middle);
    // The layer is rendered although it is hidden, and at x = 50 the red below it does not show
    // through.
    expectPixel(pixel(image->renders().mergedRAMStorageForMerger(middle), 10, 40), {0, 255, 0, 255}, "hidden layer alone");
    expectPixel(pixel(image->renders().mergedRAMStorageForMerger(middle), 50, 40), {0, 0, 0, 0}, "nothing else");
    EXPECT_FALSE(middle->properties()->boolForKey("enabled"));

    setQuiet(middle, "enabled", 1);
    image->layers().activateMerger(middle);
    const auto below = image->renders().belowRAMStorageWithRect(TavRect(0, 0, 64, 64));
    // All three layers cover (10, 4). Red here means that both the active green layer and the blue
    // above it were left out.
    expectPixel(pixel(below, 10, 4), {255, 0, 0, 255}, "below the active layer");
    const auto withIt = image->renders().currentAndBelowRAMStorageWithRect(TavRect(8, 0, 16, 16));
    EXPECT_EQ(withIt->size(), TavSize(16, 16));
    // The storage starts at the corner of the requested rectangle, (8, 0), so its pixel (2, 4) is
    // (10, 4) in the document, the same point as above.
    expectPixel(pixel(withIt, 2, 4), {0, 255, 0, 255}, "the active layer, not the one above");
    expectPixel(pixel(shownPicture(), 10, 4), {0, 0, 255, 255}, "top shown again");
}

TEST_F(MergedRendersTest, ReferenceRenderResetsMaskingOnlyForOneBase)
{
    solid("base1", kRed, nullptr, TavRect(0, 0, 16, 16));
    const auto mask1 = solid("mask1", kGreen);
    solid("base2", kRed, nullptr, TavRect(32, 32, 16, 16));
    const auto mask2 = solid("mask2", kBlue);
    setMasking(mask1, 2);
    setMasking(mask2, 2);
    // The start call writes this flag and the finalize call reads it, so the same variable must go
    // to both. It begins as true to show that the start call turns it off.
    bool reset = true;
    image->referenceTileBufferStartWithMergersDisableMasking({mask1, mask2}, reset);
    image->referenceTileBufferFinalizeWithMergersRestoreMasking({mask1, mask2}, reset);
    EXPECT_FALSE(reset);
    // Both entries are masks, so their different bases are the reason why the masking was left
    // alone.
    EXPECT_TRUE(image->renders().areAllMergersMask({mask1, mask2}));
    EXPECT_FALSE(image->renders().areAllMaskingMergersConnectedToTheSameBase({mask1, mask2}));
    // A single mask has one base, so its masking is reset for the render and must be back at 2
    // after the finalize call.
    image->referenceTileBufferStartWithMergersDisableMasking({mask2}, reset);
    image->referenceTileBufferFinalizeWithMergersRestoreMasking({mask2}, reset);
    EXPECT_TRUE(reset);
    EXPECT_EQ(masking(mask2), 2);
}

TEST_F(MergedRendersTest, EdgeAnswersOfListTests)
{
    // The empty list has no common answer: it counts as hidden, but neither as masks nor as masks
    // of one base. Code that passes a list which may be empty has to allow for that.
    EXPECT_TRUE(TavImageRenders::areAllMergersReallyHidden({}));
    EXPECT_FALSE(TavImageRenders::areAllMergersMask({}));
    EXPECT_FALSE(TavImageRenders::areAllMaskingMergersConnectedToTheSameBase({}));
    const auto layer = solid("layer", kRed);
    EXPECT_FALSE(TavImageRenders::areAllMergersReallyHidden({layer}));
    hide(layer);
    EXPECT_TRUE(TavImageRenders::areAllMergersReallyHidden({layer}));
}

TEST_F(MergedRendersTest, ClippingAdjustmentReadsItsBaseThroughOtherClippingAdjustments)
{
    const auto below = solid("below", kRed);
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    const auto between = TavMerger::createWithImage<TavBriConAdjustment>(image);
    attach(between, nullptr);
    const auto adjustment = TavMerger::createWithImage<TavBriConAdjustment>(image);
    attach(adjustment, nullptr);
    const auto above = solid("above", kBlue);
    setMasking(between, 3);
    setMasking(adjustment, 3);
    hide(between);

    // The flags must be stored before the next call, which overwrites them; the restore further
    // down brings back what was stored here.
    image->renders().storeAllMergersEnabledProperty();
    image->renders().enableSourceMergersForAdjustmentLayer(adjustment);
    const auto enabled = [](const MergerPtr& m) { return m->properties()->boolForKey("enabled"); };
    // The stack from the bottom up is below, text, between, adjustment, above. The adjustment
    // clips to the text, so only the text and the clipping entry between them can be its source.
    // What lies under the text is switched off, and so is the adjustment itself.
    EXPECT_FALSE(enabled(below));
    EXPECT_TRUE(enabled(text));
    EXPECT_FALSE(enabled(between)) << "keeps its own flag";
    EXPECT_FALSE(enabled(adjustment));
    EXPECT_FALSE(enabled(above));
    image->renders().restoreAllMergersEnabledProperty();
    for (const auto& merger : MergerList{below, text, adjustment, above}) EXPECT_TRUE(enabled(merger));
    // The restore returns each entry to its own former flag and does not simply switch everything
    // on.
    EXPECT_FALSE(enabled(between));
}

TEST_F(MergedRendersTest, AdjustmentReadsWhatLiesBelowIt)
{
    solid("below", kRed, nullptr, TavRect(0, 0, 32, 64));
    const auto adjustment = TavMerger::createWithImage<TavBriConAdjustment>(image);
    attach(adjustment, nullptr);
    solid("above", kBlue);
    // Without an active adjustment layer there is no source, and the answer is null and not an
    // empty storage.
    EXPECT_EQ(image->renders().mergedRAMStorageForActiveAdjustmentLayer(), nullptr);
    image->layers().activateMerger(adjustment);
    const auto source = image->renders().mergedRAMStorageForActiveAdjustmentLayer();
    expectPixel(pixel(source, 10, 10), {255, 0, 0, 255}, "below");
    // The red ends at x = 31 and the blue above covers the whole canvas, so a transparent pixel at
    // x = 50 shows that the blue was left out.
    expectPixel(pixel(source, 50, 10), {0, 0, 0, 0}, "nothing above");
    expectPixel(pixel(shownPicture(), 10, 10), {0, 0, 255, 255}, "above shown again");
}

// ---- Animation frames ---------------------------------------------------------------------------

TEST_F(MergedRendersTest, FramesRepeatByTheirDurationAndShareTheStorage)
{
    const auto three = solid("three", kRed);
    const auto once = solid("once", kGreen);
    setFloat(three, "animationFrameDuration", 3.0f);
    // The parameter keeps whole frames: 1.9 is stored as 2.
    setFloat(once, "animationFrameDuration", 1.0f);
    const auto frames = image->renders().rootLayersStoragesIncludingDuplicates();
    ASSERT_TRUE(frames);
    // Three frames from the first layer and one from the second: 3 + 1 = 4, with the bottom layer
    // first.
    ASSERT_EQ(frames->size(), 4);
    // The repeated frames are the same storage object, so writing to one of them would change all
    // three.
    EXPECT_EQ((*frames)[0], (*frames)[1]);
    EXPECT_EQ((*frames)[1], (*frames)[2]);
    EXPECT_NE((*frames)[2], (*frames)[3]);
    expectPixel(pixel((*frames)[0], 5, 5), {255, 0, 0, 255}, "first frame");
    expectPixel(pixel((*frames)[3], 5, 5), {0, 255, 0, 255}, "second frame");
    // Counts the different frames and not their repetitions, so the durations make no difference.
    EXPECT_EQ(image->renders().numberOfRootMergersStorages(), 2);
}

TEST_F(MergedRendersTest, AlwaysVisibleLayersAppearInEveryFrameAndMakeNoneOfTheirOwn)
{
    const auto backdrop = solid("backdrop", kBlue);
    const auto first = solid("first", kRed, nullptr, TavRect(0, 0, 16, 16));
    const auto second = solid("second", kGreen, nullptr, TavRect(0, 0, 16, 16));
    const auto mask = solid("mask", kGreen, nullptr, TavRect(0, 0, 4, 4));
    setMasking(mask, 2);
    setQuiet(backdrop, "animationAlwaysVisible", 1);
    const auto frames = image->renders().rootMergersStorages();
    // Of the four root entries the backdrop and the mask make no frame, which leaves two.
    ASSERT_EQ(frames.size(), 2);
    expectPixel(pixel(frames[0], 8, 8), {255, 0, 0, 255}, "first frame");
    expectPixel(pixel(frames[0], 40, 40), {0, 0, 255, 255}, "backdrop in the first frame");
    expectPixel(pixel(frames[1], 8, 8), {0, 255, 0, 255}, "second frame");
    expectPixel(pixel(frames[1], 40, 40), {0, 0, 255, 255}, "backdrop in the second frame");
    EXPECT_EQ(image->renders().numberOfRootMergersStorages(), 2);
    // The backdrop belongs to this list although it makes no frame of its own; the mask does not.
    // The length of the list is therefore not the number of frames.
    EXPECT_EQ(image->renders().animationRootMergers(), (MergerList{backdrop, first, second}));
    // An entry without a frame answers null. That holds for the mask and, below, for a layer as
    // soon as it is hidden.
    EXPECT_EQ(image->storageForRootMerger(mask), nullptr);
    hide(first);
    EXPECT_EQ(image->storageForRootMerger(first), nullptr);
}

TEST_F(MergedRendersTest, ARootWithoutLayersHasNoFrames)
{
    // The first two calls answer with no list at all and the third with an empty one, so the
    // results of the first two must be tested before they are used.
    EXPECT_FALSE(image->renders().rootLayersStoragesIncludingAlwaysVisibleLayers());
    EXPECT_FALSE(image->renders().rootLayersStoragesIncludingDuplicates());
    EXPECT_TRUE(image->renders().rootMergersStorages().isEmpty());
    EXPECT_EQ(image->renders().numberOfRootMergersStorages(), 0);
}

}  // namespace
