// The content-aware fill: the region it hands the kernel, the fill and its undo step, and the
// refusal of regions the kernel's 16-bit points cannot reach.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/edit/TavInpaintFilter.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/filters/edit/TavInpaintOperation.h"
#include "engine/storage/TavProcessRandom.h"
#include "util/TavRequests.h"

#include <set>

namespace {

// Runs the fill through the image's sessions and compares single pixels, undo steps and alerts
// before and after. The region handed to the kernel is read from a filter that is created but not
// started. Selections add up across calls of selectRect, which one test needs and another has to
// undo. Changes to the layer or the selection are closed with endTurn before the undo steps are
// counted, so that the count afterwards shows the fill alone.
class InpaintFilterTest : public FilterTest {
protected:
    // The fixed seed makes the random numbers repeat from run to run, so a failing fill can be
    // reproduced.
    InpaintFilterTest() { TavProcessRandom::seed(77); }

    // The last argument applies the filter without a preview, so no session is left open for the
    // caller to end.
    void fill()
    {
        image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavInpaintFilter::kClassName, true);
        endTurn();
    }
    // A new document of the size with an opaque red layer, active.
    void useDocumentOfSize(TavSize size)
    {
        // Replaces the fixture's own image and raster, so fill() and the pixel checks work on the
        // new document from here on.
        image = TavImage3::createWithSize(size);
        document->image = image;
        raster = solid(QStringLiteral("Photo"), kRed);
        image->layers().activateMerger(raster);
        endTurn();
    }
};

TEST_F(InpaintFilterTest, StartsBehindTheIndeterminateProgressWindow)
{
    // Asked of a filter made without a layer, before the start.
    EXPECT_EQ(image->sessions().progressAlertTypeBeforeStartForFilterClass(TavInpaintFilter::kClassName), 1);
}

// The margin is the smaller side of the selection, added on all four sides and then clipped. For
// (20, 20, 10, 4) it is 4: the region starts at (16, 16) and measures 10 + 8 by 4 + 8. For (56,
// 50, 8, 8) it is 8, and the right and bottom edges, 72 and 66, are cut to 64, which leaves 16 by
// 22. The narrow layer cuts 42 to its own edge at 40.
TEST_F(InpaintFilterTest, TheRegionIsTheSelectionWithItsSmallerSideAroundItWithinTheLayerAndTheImage)
{
    const auto narrow = layer(QStringLiteral("Narrow"), nullptr, kRed);
    narrow->setRectInDocumentSpace(TavRect(0, 0, 40, 64));
    const struct {
        TavRect selected;
        bool narrowLayer;
        TavRect region;
        const char* what;
    } cases[] = {
        {{20, 20, 10, 4}, false, {16, 16, 18, 12}, "inside"},
        {{0, 0, 8, 8}, false, {0, 0, 16, 16}, "at the top-left border"},
        {{56, 50, 8, 8}, false, {48, 42, 16, 22}, "at the bottom-right border"},
        {{30, 10, 1, 20}, false, {29, 9, 3, 22}, "one pixel wide"},
        {{34, 20, 4, 4}, true, {30, 16, 10, 12}, "by the right edge of a narrower layer"},
    };
    for (const auto& c : cases) {
        // A new selection is added to the old one, so without this the region would grow from case
        // to case.
        image->selectable()->deselect();
        selectRect(c.selected);
        const auto filter = TavFilterable::createWithImageMerger<TavInpaintFilter>(image, c.narrowLayer ? narrow : raster);
        EXPECT_EQ(filter->plainBufferRect(), c.region) << c.what;
        filter->cleanup();
    }
}

TEST_F(InpaintFilterTest, FillsTheSelectionFromTheRegionInOneUndoStep)
{
    // Cells of 8 × 8 pixels in four colours; the selection covers one cell and half of another.
    const std::array<TavColor, 4> palette{kRed, kGreen, kBlue, TavColor(1, 1, 1, 1)};
    // Neighbours differ in both directions: one cell to the right adds 1 to the index, one cell
    // down adds 2. The two selected cells, (3, 3) and (4, 3), get indexes 1 and 2, green and blue.
    const auto colourOfCell = [&palette](int i, int j) { return palette[size_t((i + 2 * j) % 4)]; };
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) tilesOf(raster)->fillWithColorInRect(colourOfCell(i, j), TavRect(i * 8, j * 8, 8, 8));
    raster->changed();
    const TavRect selected(24, 24, 12, 8);
    selectRect(selected);
    endTurn();
    const int steps = undoSteps();
    ASSERT_TRUE(TavImageSessionTools::shared() && TavImageSessionTools::shared()->filterTool());
    const auto filterTool = TavImageSessionTools::shared()->filterTool();
    // Names another filter first, so that a fill which recorded itself as the last one would be
    // noticed.
    filterTool->setLastFilterClass(QStringLiteral("TavGaussianBlurFilter"));
    fill();
    EXPECT_EQ(filterTool->lastFilterClass(), "TavGaussianBlurFilter") << "the apply-last-filter command is unchanged";
    EXPECT_FALSE(image->isFiltering());
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Inpaint");

    std::set<Pixel> palettePixels;
    // The fill must place whole source pixels. A blend of two cells would give a value outside
    // this set.
    for (const TavColor& colour : palette) palettePixels.insert({int(colour.r * 255), int(colour.g * 255), int(colour.b * 255), 255});
    std::set<Pixel> filled;
    int changedOutside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Pixel now = pixelOf(raster, x, y);
            // Tests the pixel's centre, so the edges are clear: column 35 is inside at 35.5,
            // column 36 outside at 36.5.
            if (selected.containsPoint(TavPoint(x + 0.5, y + 0.5))) {
                EXPECT_TRUE(palettePixels.contains(now)) << x << "," << y;
                filled.insert(now);
            } else {
                const TavColor was = colourOfCell(x / 8, y / 8);
                changedOutside += now != Pixel{int(was.r * 255), int(was.g * 255), int(was.b * 255), 255};
            }
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(filled.size(), 1u) << "texture, not one flat colour";

    image->undoManager()->undo();
    for (int y = 24; y < 32; ++y)
        for (int x = 24; x < 36; ++x) {
            const TavColor was = colourOfCell(x / 8, y / 8);
            ASSERT_EQ(pixelOf(raster, x, y), (Pixel{int(was.r * 255), int(was.g * 255), int(was.b * 255), 255})) << x << "," << y;
        }
}

TEST_F(InpaintFilterTest, OnlyPixelsOfTheClippedRegionServeAsSource)
{
    // The region of a selection in the corner is (0, 0, 12, 12): red, in a blue layer.
    tilesOf(raster)->fillWithColorInRect(kBlue, TavRect(0, 0, 64, 64));
    // Red covers exactly the selection with its margin of 6, clipped at the corner. A blue pixel
    // in the result would mean that the kernel had read beyond the region.
    tilesOf(raster)->fillWithColorInRect(kRed, TavRect(0, 0, 12, 12));
    raster->changed();
    selectRect(TavRect(0, 0, 6, 6));
    endTurn();
    fill();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(pixelOf(raster, x, y), (Pixel{255, 0, 0, 255})) << x << "," << y;
}

TEST_F(InpaintFilterTest, ARegionWiderThanSixteenBitPointsReachIsRefusedBeforeAnyChange)
{
    // One more than the largest side is the smallest width to be refused; two rows keep the
    // document small.
    const int width = TavInpaintOperation::kLargestSide + 1;
    useDocumentOfSize(TavSize(width, 2));
    // Two red patches at the ends of a blue layer: the region spans the whole document.
    tilesOf(raster)->fillWithColorInRect(kBlue, TavRect(0, 0, width, 2));
    for (const TavRect patch : {TavRect(0, 0, 2, 2), TavRect(width - 2, 0, 2, 2)}) {
        tilesOf(raster)->fillWithColorInRect(kRed, patch);
        // The second call adds to the first, so the bounds of the selection reach from one end to
        // the other although only eight pixels are selected.
        selectRect(patch);
    }
    raster->changed();
    endTurn();
    const int steps = undoSteps(), alerts = count(TavShowAlertRequest);
    fill();
    // A refusal shows one alert and leaves the undo stack, the session state and the pixels as
    // they were.
    EXPECT_EQ(count(TavShowAlertRequest), alerts + 1);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(image->isFiltering());
    EXPECT_EQ(pixelOf(raster, 0, 0), (Pixel{255, 0, 0, 255}));
}

}  // namespace
