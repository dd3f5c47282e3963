// The clear, cut and clear-outside filters through the Edit and Layer commands that run them.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/edit/TavClearFilter.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "platform/TavLocalization.h"

class ClearFilterTest : public FilterTest {
protected:
    // Compares alpha only, with a tolerance of 1 for rounding: half of 255 is 127.5 and may be
    // stored as 127 or 128.
    void expectAlpha(const MergerPtr& layer, const std::vector<std::pair<TavPoint, int>>& expected, const std::string& what) const
    {
        for (const auto& [point, alpha] : expected)
            EXPECT_NEAR(pixelOf(layer, int(point.x), int(point.y))[3], alpha, 1)
                << what << " at " << point.x << "," << point.y;
    }
};

TEST_F(ClearFilterTest, ClearWithoutSelectionEmptiesTheLayerIntoPlainTiles)
{
    const int steps = undoSteps();
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavClearFilter::kClassName, true);
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "Clear"));
    // Looks at every tile, where the alpha checks below sample only two points.
    for (const auto& tile : tilesOf(raster)->allStorages()) EXPECT_TRUE(tile->isEmpty());
    expectAlpha(raster, {{{4, 4}, 0}, {{60, 60}, 0}}, "cleared");
    image->undoManager()->undo();
    expectAlpha(raster, {{{4, 4}, 255}, {{60, 60}, 255}}, "undone");
}

TEST_F(ClearFilterTest, ClearAndCutEmptyTheSelectionEvenWithLockedTransparency)
{
    setQuiet(raster, "lockTransparency", 1);
    selectRect(TavRect(0, 0, 16, 16));
    // Added to the first rectangle at half strength, so clearing takes half of the alpha there:
    // 255 * (1 - 0.5) is about 128.
    selectRect(TavRect(16, 0, 16, 16), 0.5);
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavClearFilter::kClassName, true);
    endTurn();
    expectAlpha(raster, {{{4, 4}, 0}, {{20, 4}, 128}, {{40, 40}, 255}}, "clear");
    // Undo gives Cut the same full pixels to start from; the selection is not made again, so it
    // must still be in place.
    image->undoManager()->undo();
    expectAlpha(raster, {{{4, 4}, 255}, {{20, 4}, 255}}, "undone");

    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavCutFilter::kClassName, true);
    endTurn();
    EXPECT_EQ(undoTitle(), "Cut");
    expectAlpha(raster, {{{4, 4}, 0}, {{40, 40}, 255}}, "cut");
}

TEST_F(ClearFilterTest, ClearOutsideKeepsAFeatheredSelection)
{
    selectRect(TavRect(0, 0, 16, 16));
    // A strip selected at a quarter beside the fully selected square. Clearing outside keeps alpha
    // in proportion to the selection: 0.25 * 255 is about 64, while unselected pixels drop to 0.
    selectRect(TavRect(16, 0, 4, 16), 0.25);
    const auto filter = startFilter<TavClearInvertedFilter>();
    filter->applyFilter();
    endFilter();
    expectAlpha(raster, {{{4, 4}, 255}, {{17, 4}, 64}, {{40, 4}, 0}, {{4, 40}, 0}}, "outside cleared");
}

TEST_F(ClearFilterTest, UndoOfCropToSelectionRestoresPixelsOutsideTheSelectionBounds)
{
    // The layer reaches far beyond the selection's tile: everything the crop clears comes back.
    const auto big = layer(QStringLiteral("Big"), nullptr, kRed, TavRect(0, 0, 1200, 1200));
    // The crop works on the selected layers, so the new layer has to be the active one, not the
    // fixture's raster.
    image->layers().activateMerger(big);
    selectRect(TavRect(0, 0, 16, 16));
    endTurn();
    image->layers().cropSelectedLayersToSelection();
    endTurn();
    expectAlpha(big, {{{4, 4}, 255}, {{40, 40}, 0}, {{1000, 1000}, 0}}, "cropped");
    image->undoManager()->undo();
    // The point at 1000 lies far from the 16-pixel selection, so an undo step that saved only the
    // selected area would fail here.
    expectAlpha(big, {{{4, 4}, 255}, {{40, 40}, 255}, {{1000, 1000}, 255}}, "undone");
}

TEST_F(ClearFilterTest, TheClearFiltersAreNeverTheLastFilter)
{
    for (const QString& name : {TavClearFilter::kClassName, TavCutFilter::kClassName, TavClearInvertedFilter::kClassName}) {
        // Created through the factory without being started, so the test has to call cleanup()
        // itself.
        const auto filter = std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(name, image, raster));
        ASSERT_TRUE(filter) << name.toStdString();
        EXPECT_FALSE(filter->useAsLastFilter()) << name.toStdString();
        EXPECT_FALSE(filter->hasPreview()) << name.toStdString();
        // This answer goes with the test above that clears a layer with locked transparency.
        EXPECT_TRUE(filter->ignoreLockedAlpha()) << name.toStdString();
        EXPECT_EQ(filter->firstFilterNode()->name(), "Clear Node");
        filter->cleanup();
    }
}
