// Applying a filter: tile by tile with its selection masking, alpha locking and undo, stepped with
// progress reports, as one RAM buffer, and straight over a tiled buffer.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/storage/TavStorageManager.h"
#include "tests/support/RequestRecorder.h"

#include <map>

// Adds to the filter fixture a whole apply in one call and a check of several pixels at once. Both
// work on `raster`, so a test that points `raster` at another layer redirects them.
class FilterableApplyTest : public FilterTest {
protected:
    // The processing manager is shared by the whole process, and the stepped test ends its last
    // pass with the application marked inactive. Later tests would inherit that state.
    ~FilterableApplyTest() override { TavProcessingManager::sharedInstance().setApplicationActive(true); }

    // Applies a green filter as the image does and ends it.
    template<class T = GreenFilter>
    void applyGreen()
    {
        // Start, apply, end, then one turn of the event loop, so that work left for the next turn
        // is done before a test looks at pixels or undo steps.
        const auto filter = startFilter<T>();
        filter->applyFilter();
        endFilter();
        endTurn();
    }
    void expectLayer(const std::vector<std::pair<TavPoint, Pixel>>& expected, const std::string& what) const
    {
        for (const auto& [point, colour] : expected)
            expectPixel(pixelOf(raster, int(point.x), int(point.y)), colour, what + " at " + std::to_string(int(point.x)) + "," +
                                                                              std::to_string(int(point.y)));
    }
};

// Coverage weighs the result: at half selection, red and green meet at 128 each, while unselected
// pixels stay red.
TEST_F(FilterableApplyTest, SelectedPixelsChangeInProportionAndUndoRestoresThem)
{
    selectRect(TavRect(0, 0, 16, 64));
    // Adds a half-selected strip beside the first one, which stays fully selected.
    selectRect(TavRect(16, 0, 16, 64), 0.5);
    // Counted after the selections are made, so that the difference below is the filter's own
    // step.
    const int steps = undoSteps();
    applyGreen();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Green...");
    expectLayer({{{4, 4}, {0, 255, 0, 255}}, {{20, 4}, {128, 128, 0, 255}}, {{40, 4}, {255, 0, 0, 255}}}, "applied");
    image->undoManager()->undo();
    expectLayer({{{4, 4}, {255, 0, 0, 255}}, {{20, 4}, {255, 0, 0, 255}}}, "undone");
}

// The right half is cleared first. Unlocked, the filter may fill it with green; with transparency
// locked it may change the colours but not the coverage, so the half stays clear.
TEST_F(FilterableApplyTest, WithoutSelectionTheWholeLayerChangesAndLockedAlphaStays)
{
    raster->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(0, 0, 0, 0), TavRect(32, 0, 32, 64));
    raster->changed();
    applyGreen();
    expectLayer({{{4, 4}, {0, 255, 0, 255}}, {{40, 4}, {0, 255, 0, 255}}}, "unlocked");
    image->undoManager()->undo();
    expectLayer({{{4, 4}, {255, 0, 0, 255}}, {{40, 4}, {0, 0, 0, 0}}}, "undone");

    setQuiet(raster, "lockTransparency", 1);
    applyGreen();
    expectLayer({{{4, 4}, {0, 255, 0, 255}}, {{40, 4}, {0, 0, 0, 0}}}, "locked");
}

// A hidden preview affects what is shown while editing. The apply must still run the kernel and
// not keep the unfiltered picture.
TEST_F(FilterableApplyTest, AnApplyWhileThePreviewIsHiddenStillRunsTheFilter)
{
    const auto filter = startFilter<GreenFilter>();
    filter->hideFilterPreview();
    filter->applyFilter();
    endFilter();
    endTurn();
    expectLayer({{{4, 4}, {0, 255, 0, 255}}}, "applied");
}

// The filter is marked as applying before its parameters are updated, so a filter can choose them
// differently for the final result. GreenFilter records in a static what applying() said during
// its last update.
TEST_F(FilterableApplyTest, ApplyingMarksTheFilterFirstThenUpdatesItsParameters)
{
    const auto filter = startFilter<GreenFilter>();
    EXPECT_FALSE(filter->applying());
    filter->prepareToApply();
    EXPECT_TRUE(filter->applying());
    EXPECT_TRUE(GreenFilter::applyingAtLastUpdate);
    endFilter();
}

// Runs the same apply twice. With the application active it goes on tile by tile over several
// turns; inactive, it finishes inside the call. The reports, the completion and the undo step must
// be the same either way.
TEST_F(FilterableApplyTest, ASteppedApplyReportsEveryTileThenCompletesOnce)
{
    // At 512 pixels a side, 2048 by 2048 makes 4 by 4 tiles, hence the 16 reports expected below.
    const auto big = layer(QStringLiteral("Big"), nullptr, kRed, TavRect(0, 0, 2048, 2048));
    image->layers().activateMerger(big);
    for (const bool active : {true, false}) {
        TavProcessingManager::sharedInstance().setApplicationActive(active);
        const auto filter = TavFilterable::createWithImageMerger<GreenFilter>(image, big);
        big->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        RequestRecorder progress(TLProgressUpdate);
        const int steps = undoSteps();
        // The counter is static and keeps its value from the first pass, so it is cleared before
        // each apply.
        GreenFilter::finishes = 0;
        int completions = 0;
        Pixel atCompletion{};
        int finishesAtCompletion = 0;
        int stepsAtCompletion = 0;
        // The state is copied inside the handler, so the checks below judge the moment of
        // completion and not some later turn. By then the pixels, the filter's after-work and the
        // undo step must all be in place.
        filter->applyFilterWithCompletionHandler([&] {
            ++completions;
            atCompletion = pixelOf(big, 1500, 1500);
            finishesAtCompletion = GreenFilter::finishes;
            stepsAtCompletion = undoSteps();
        });
        if (active) {
            EXPECT_EQ(completions, 0) << "the first tile only";
            EXPECT_EQ(progress.received.size(), 1u);
            // The filter's own after-work and the undo step wait for the result.
            EXPECT_EQ(GreenFilter::finishes, 0);
            EXPECT_EQ(undoSteps(), steps);
            // The bound keeps an apply that never completes from hanging the test; the check after
            // the branch then reports it.
            for (int turn = 0; turn < 100 && completions == 0; ++turn) endTurn();
        } else {
            EXPECT_EQ(completions, 1) << "finished within the call";
        }
        EXPECT_EQ(completions, 1) << active;
        // An ASSERT, because the loop below indexes 16 entries.
        ASSERT_EQ(progress.received.size(), 16u) << active;
        // Progress is sent ahead of each tile: the first report is 0 and the last 15 / 16, or
        // 0.9375. The end is told by the completion handler, not by a report of 1.
        for (size_t i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(progress.received[i].objectValue().toDouble(), double(i) / 16) << active;
        expectPixel(atCompletion, {0, 255, 0, 255}, "content at completion");
        EXPECT_EQ(finishesAtCompletion, 1) << active;
        EXPECT_EQ(stepsAtCompletion, steps + 1) << active;
        big->endFiltering();
        image->updateGraphIfNecessary();
        endTurn();
        // Turns the layer red again. Otherwise the second pass would find green at completion
        // whether or not it had filtered anything.
        image->undoManager()->undo();
    }
}

// Ends the filter while tiles are still to come. The unfinished result is dropped, the completion
// handler is not called, and the turns that follow must cope with the filter being gone.
TEST_F(FilterableApplyTest, EndingAFilterDuringASteppedApplyReleasesItsResult)
{
    // Four tiles, so work remains after the first one, which is done within the call.
    const auto big = layer(QStringLiteral("Big"), nullptr, kRed, TavRect(0, 0, 1024, 1024));
    image->layers().activateMerger(big);
    auto filter = TavFilterable::createWithImageMerger<GreenFilter>(image, big);
    big->startFilteringWithFilter(filter);
    image->updateGraphIfNecessary();
    const int steps = undoSteps();
    bool completed = false;
    filter->applyFilterWithCompletionHandler([&] { completed = true; });
    big->endFiltering();
    // Checked while the test still holds the filter, so it is the ending that releases the buffer
    // and not the destructor.
    EXPECT_FALSE(filter->mergeNode()->mipmapBuffer());
    filter.reset();
    // More turns than the four tiles would need, so a leftover step would have had time to run.
    for (int turn = 0; turn < 10; ++turn) endTurn();
    EXPECT_FALSE(completed);
    EXPECT_EQ(undoSteps(), steps) << "nothing applied, nothing to undo";
    expectPixel(pixelOf(big, 4, 4), {255, 0, 0, 255}, "unchanged");
}

// This filter gets its input and output as one RAM buffer of 16 by 16 pixels placed at (8, 8). The
// pixels 8 to 23 turn blue, while 7 and 24 just outside stay red.
TEST_F(FilterableApplyTest, APlainBufferFilterWritesOnlyItsRectangleAsOneStep)
{
    const int steps = undoSteps();
    const auto filter = startFilter<PlainBlueFilter>();
    filter->applyFilter();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Plain Blue");
    EXPECT_EQ(PlainBlueFilter::outputSize, TavSize(16, 16));
    EXPECT_EQ(PlainBlueFilter::outputName, "Filter Ram Output");
    EXPECT_TRUE(PlainBlueFilter::hadInput);
    // The RAM copies are let go as soon as the apply is done, before the filter ends. An open
    // filter would otherwise hold on to them.
    EXPECT_FALSE(filter->plainSourceStorage());
    EXPECT_FALSE(filter->filterOperation()->inputStorage1());
    EXPECT_FALSE(filter->filterOperation()->outputStorage());
    endFilter();
    expectLayer({{{8, 8}, {0, 0, 255, 255}}, {{23, 23}, {0, 0, 255, 255}}, {{7, 8}, {255, 0, 0, 255}}, {{24, 24}, {255, 0, 0, 255}}},
                "plain");
}

// Filters a tiled buffer in place, without a started filter session. Nothing is recorded for undo,
// and the filter still counts as applying afterwards.
TEST_F(FilterableApplyTest, TheSynchronousPathBlursWithoutUndoAndLeavesAnEmptyBufferAlone)
{
    const auto tiles = tilesOf(raster);
    tiles->fillWithColorInRect(TavColor(0, 0, 0, 0), TavRect(32, 0, 32, 64));
    const int steps = undoSteps();
    const auto blur = TavFilterable::createWithImageMerger<TwoPhaseBlurFilter>(image, raster);
    blur->applyFilterToTiledBuffer(tiles);
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(blur->applying());
    // Radius 4 over a red half and a clear half: the edge blends, the rest keeps its colour, and the
    // clamped document border adds no transparency.
    expectLayer({{{0, 0}, {255, 0, 0, 255}}, {{20, 30}, {255, 0, 0, 255}}, {{63, 63}, {0, 0, 0, 0}}}, "away from the edge");
    // The last red column before the clear half. About half of what the blur gathers here is
    // clear, so the alpha lands well between 0 and 255.
    const Pixel edge = pixelOf(raster, 31, 30);
    EXPECT_GT(edge[3], 100);
    EXPECT_LT(edge[3], 200);

    // A buffer without tiles has nothing to filter, and the apply must not allocate any in it.
    const auto empty = TavTiledBuffer::createWithLevel(1);
    blur->applyFilterToTiledBuffer(empty);
    EXPECT_TRUE(empty->allStorages().empty());
    blur->cleanup();
}

namespace {

// The bytes the storages' own memory accounting gives back when the document drops its undo
// steps: what the steps kept.
uint64_t bytesFreedByDroppingUndo(TavUndoManager& undoManager)
{
    const auto& storages = TavStorageManager::sharedInstance();
    const uint64_t before = storages.usedRAMMemory();
    undoManager.removeAllActions();
    // The values are unsigned. If memory use had grown meanwhile, say from 10 to 12, a plain
    // subtraction would wrap to a huge number; the min makes it 0.
    return before - std::min(before, storages.usedRAMMemory());
}

using TileBytes = std::map<std::pair<int, int>, QByteArray>;

}  // namespace

// A 4096 x 4096 picture painted all over, as a photograph is: none of its 64 tiles is one plain
// colour that a copy could keep without its pixels.
class LargePictureFilterTest : public FilterableApplyTest {
protected:
    static constexpr int kSide = 4096;
    // One tile of 512 by 512 pixels at 4 bytes each, 1 MiB. The picture is 8 by 8 such tiles.
    static constexpr uint64_t kTileBytes = 512 * 512 * 4;

    LargePictureFilterTest()
    {
        // Replaces the small image the base fixture made. `document`, `image` and `raster` must
        // all move to the new one, as the inherited helpers work through them.
        image = TavImage3::createWithSize({kSide, kSide});
        document->image = image;
        raster = solid(QStringLiteral("Picture"), kRed);
        for (const auto& tile : tilesOf(raster)->allStorages()) {
            if (!tile->lockInRAMToWrite()) {
                ADD_FAILURE() << "a tile could not be painted";
                continue;
            }
            const auto column = uint64_t(tile->location().x);
            // The high bit keeps every byte at 128 or above, alpha included, so no pixel is clear
            // and the content bounds stay the whole canvas. The rest varies along the tile: byte 0
            // gives 0x80 and byte 10 gives 0x81.
            for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t((i * 7 + column * 3) >> 6) | 0x80;
            // The tile came from a solid fill and its bytes were then written directly, so it has
            // to be told that it no longer holds a single colour.
            tile->markNotPlain();
            tile->unlock();
        }
        raster->changed();
        image->layers().activateMerger(raster);
        endTurn();
    }
    // Takes a snapshot keyed by tile location. A tile that cannot be read is left out, which the
    // count of 64 in the test would show.
    TileBytes tileBytes() const
    {
        TileBytes bytes;
        for (const auto& tile : tilesOf(raster)->allStorages()) {
            if (!tile->lockInRAMToRead()) {
                ADD_FAILURE() << "a tile could not be read";
                continue;
            }
            // This QByteArray constructor copies the bytes, so the snapshot stays valid after the
            // unlock and through later changes to the tile.
            bytes[{int(tile->location().x), int(tile->location().y)}] =
                QByteArray(reinterpret_cast<const char*>(tile->data8()), qsizetype(tile->sizeInBytes()));
            tile->unlock();
        }
        return bytes;
    }
};

// Inside a small selection a filter keeps for undo the four tiles the selection touches, not a
// copy of the whole layer; undo gives every pixel and the bounds back, and redo the filtered ones.
TEST_F(LargePictureFilterTest, AFilterInASmallSelectionKeepsOnlyTheTilesItChangesForUndo)
{
    const TileBytes painted = tileBytes();
    ASSERT_EQ(painted.size(), 64u);
    const TavRect bounds = raster->contentBoundsInDocumentSpace();
    ASSERT_EQ(bounds, TavRect(0, 0, kSide, kSide));
    const Pixel beside = pixelOf(raster, 999, 999);
    const auto expectFiltered = [&](const std::string& what) {
        expectLayer({{{1000, 1000}, {0, 255, 0, 255}}, {{1099, 1099}, {0, 255, 0, 255}}, {{999, 999}, beside}}, what);
        EXPECT_EQ(raster->contentBoundsInDocumentSpace(), bounds) << what;
    };

    // Across the corner where four tiles meet.
    selectRect(TavRect(1000, 1000, 100, 100));
    // The selection runs from 1000 to 1099 both ways and crosses the tile border at 1024, so it
    // touches two tiles across and two down.
    applyGreen();
    expectFiltered("applied");
    image->undoManager()->undo();
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both maps, 64 MiB each, on a
    // failure.
    EXPECT_TRUE(tileBytes() == painted) << "undone";
    EXPECT_EQ(raster->contentBoundsInDocumentSpace(), bounds);
    image->undoManager()->redo();
    expectFiltered("redone");
    image->undoManager()->undo();

    applyGreen();
    // Dropping the history both measures it and empties it, so the next measurement starts from
    // nothing.
    const uint64_t tiles = bytesFreedByDroppingUndo(*image->undoManager());
    // Sets the selection to zero everywhere, after which the filter covers the whole layer. This
    // gives the large figure to compare with.
    selectRect(TavRect(0, 0, kSide, kSide), 0);
    applyGreen();
    const uint64_t wholeLayer = bytesFreedByDroppingUndo(*image->undoManager());
    // At least the four touched tiles, and less than a fifth one for whatever else the steps hold.
    EXPECT_GE(tiles, 4 * kTileBytes);
    EXPECT_LT(tiles, 5 * kTileBytes);
    EXPECT_GE(wholeLayer, 64 * kTileBytes);
}

// An edit that trims a layer reaching beyond the canvas to its content, then a filter inside the
// selection: undoing both and redoing both passes through each state again, pixels and bounds.
TEST_F(FilterableApplyTest, AFilterAfterAnEditThatTrimsTheLayerUndoesAndRedoesStepByStep)
{
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // The crop changes the layer itself, while the cut leaves its result in another layer. The
    // same checks run on whichever layer is active afterwards.
    const Edit edits[] = {
        {"crop to selection", [this] { image->layers().cropSelectedLayersToSelection(); }},
        {"layer via cut", [this] { image->layers().addLayerViaCut(); }},
    };
    const TavRect wideRect(0, 0, 1024, 512);
    const TavRect selected(8, 8, 16, 16);
    // The crop works on the selected layers, so the fixture's own layer is taken out of the
    // selection.
    raster->deselect();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        image->undoManager()->removeAllActions();
        const auto wide = layer(QStringLiteral("Wide"), nullptr, kRed, wideRect);
        image->layers().activateMerger(wide);
        wide->select();
        selectRect(TavRect(0, 0, 64, 64), 0);
        selectRect(selected);
        endTurn();
        edit.run();
        endTurn();
        // Falls back to the wide layer when the edit leaves no active layer.
        const auto edited = std::static_pointer_cast<TavLayer3>(image->activeLayer() ? image->activeLayer() : wide);
        image->layers().activateMerger(edited);
        const auto expectEdited = [&](const Pixel& inside, const std::string& what) {
            // The layer's rectangle shrinks from 1024 by 512 to the 64 by 64 canvas, while its
            // content shrinks further, to the 16 by 16 selection.
            EXPECT_EQ(edited->rectInDocumentSpace(), TavRect(0, 0, 64, 64)) << what << ": trimmed to the canvas";
            EXPECT_EQ(edited->contentBoundsInDocumentSpace(), selected) << what;
            expectPixel(pixelOf(edited, 10, 10), inside, what + " inside");
            expectPixel(pixelOf(edited, 40, 40), {0, 0, 0, 0}, what + " outside");
        };
        expectEdited({255, 0, 0, 255}, "edited");
        const QString editName = image->undoManager()->undoActionName();
        const int steps = undoSteps();
        // applyGreen filters `raster`, so it is pointed at the edit's result.
        raster = edited;
        applyGreen();
        EXPECT_EQ(undoSteps(), steps + 1);
        expectEdited({0, 255, 0, 255}, "filtered");

        image->undoManager()->undo();
        expectEdited({255, 0, 0, 255}, "filter undone");
        image->undoManager()->undo();
        // Undoing the edit must bring back the part beyond the canvas as well, so both rectangles
        // return to the full 1024 by 512.
        EXPECT_EQ(wide->rectInDocumentSpace(), wideRect);
        EXPECT_EQ(wide->contentBoundsInDocumentSpace(), wideRect);
        expectPixel(pixelOf(wide, 10, 10), {255, 0, 0, 255}, "edit undone inside");
        expectPixel(pixelOf(wide, 40, 40), {255, 0, 0, 255}, "edit undone outside");
        // Two steps can now be redone, and the edit has to come before the filter that was applied
        // to its result.
        EXPECT_EQ(image->undoManager()->redoActionName(), editName);
        image->undoManager()->redo();
        expectEdited({255, 0, 0, 255}, "edit redone");
        image->undoManager()->redo();
        expectEdited({0, 255, 0, 255}, "filter redone");
        // Takes back the filter and then the edit, so that the wide layer can be detached and the
        // next edit starts from the same document.
        image->undoManager()->undo();
        image->undoManager()->undo();
        image->rootLayers()->detachMerger(wide);
    }
}
