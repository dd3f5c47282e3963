// The magic wand on the document's selection: which pixels a click selects for each tolerance,
// fill mode, edge, sample source and combine mode.

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kWidth = 40, kHeight = 30;
const TavColor kRed(1, 0, 0, 1);
const TavColor kBlue(0, 0, 1, 1);
enum Edge { kHard = 1, kAntialias = 2 };
enum Sample { kSelectedLayers = 1, kVisiblePicture = 2 };

// A picture of a red square at the top left, a second red square touching it only at a corner,
// a blue band below them and a transparent rest.
class MagicWandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = addLayer();
        paint(layer, TavRect(0, 0, 10, 10), kRed);
        paint(layer, TavRect(10, 10, 10, 10), kRed);
        paint(layer, TavRect(0, 20, 40, 10), kBlue);
        image->layers().activateMerger(layer);
    }

    std::shared_ptr<TavLayer3> addLayer()
    {
        auto added = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, kWidth, kHeight), TavColor::clear(), 5);
        image->rootLayers()->attachMergerAtIndex(added, image->rootLayers()->numberOfMergers());
        return added;
    }
    static void paint(const std::shared_ptr<TavLayer3>& target, const TavRect& rect, const TavColor& color)
    {
        target->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        target->invalidateContentBounds();
    }

    void wand(TavPoint point, int tolerance, bool contiguous, int edge = kHard, int sample = kSelectedLayers, int mode = TavSelectable::kCombineNew)
    {
        image->selectable()->setCombineMode(mode);
        image->select()->selectMagicWandAtPoint(point, float(tolerance), contiguous, edge, sample);
    }
    uint8_t maskAt(int x, int y) const
    {
        return uint8_t(std::lround(image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->colorAtLocation(TavPoint(x, y)).alpha() * 255));
    }
    int selectedPixels() const
    {
        const auto storage = image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(TavRect(0, 0, kWidth, kHeight));
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* row = storage->data8() + y * storage->bytesPerRow();
            count += int(std::count(row, row + kWidth, uint8_t(255)));
        }
        storage->cleanup();
        return count;
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({kWidth, kHeight});
    std::shared_ptr<TavLayer3> layer;
};

}  // namespace

TEST_F(MagicWandTest, ToleranceAndFillModeDecideTheRegion)
{
    struct Case {
        const char* what;
        TavPoint point;
        int tolerance;
        bool contiguous;
        int selected;
    };
    const Case cases[] = {
        // The second square touches the first only at a corner: 4-connected, it stays out.
        {"exact, connected", {2, 2}, 0, true, 100},
        {"exact, everywhere", {2, 2}, 0, false, 200},
        {"the band", {30, 25}, 0, true, 400},
        // Full tolerance reaches every pixel, the transparent ones too.
        {"full tolerance", {2, 2}, 255, true, kWidth * kHeight},
    };
    for (const Case& c : cases) {
        wand(c.point, c.tolerance, c.contiguous);
        EXPECT_EQ(selectedPixels(), c.selected) << c.what;
    }
    EXPECT_EQ(maskAt(9, 9), 255);
    wand({2, 2}, 0, true);
    EXPECT_EQ(maskAt(10, 10), 0);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), TavLocalization::tr("Tools", "Magic Wand"));
}

TEST_F(MagicWandTest, CombineModesAndClicksOutsideThePicture)
{
    wand({2, 2}, 0, true);
    wand({30, 25}, 0, true, kHard, kSelectedLayers, TavSelectable::kCombineAdd);
    EXPECT_EQ(selectedPixels(), 500);
    wand({2, 2}, 0, true, kHard, kSelectedLayers, TavSelectable::kCombineSubtract);
    EXPECT_EQ(selectedPixels(), 400);
    EXPECT_EQ(maskAt(30, 25), 255);

    // Outside the picture there is no colour: the other modes leave the mask, New empties it.
    wand({-5, -5}, 0, true, kHard, kSelectedLayers, TavSelectable::kCombineAdd);
    EXPECT_EQ(selectedPixels(), 400);
    wand({-5, -5}, 0, true);
    EXPECT_EQ(selectedPixels(), 0);
}

// A pixel beside the region takes 255 − distance + tolerance: a transparent neighbour of the red
// square is 255 away, so it keeps the tolerance.
TEST_F(MagicWandTest, AntialiasedEdgesGivePartialValuesJustOutside)
{
    wand({2, 2}, 100, true, kAntialias);
    EXPECT_EQ(maskAt(5, 5), 255);
    EXPECT_EQ(maskAt(10, 5), 100);
    wand({2, 2}, 100, true, kHard);
    EXPECT_EQ(maskAt(10, 5), 0);
}

TEST_F(MagicWandTest, SampleSourcesAndNoActiveLayer)
{
    // An empty layer on top, active: the visible picture still holds the red square.
    const auto empty = addLayer();
    image->layers().deselectLayers();
    image->layers().activateMerger(empty);
    wand({2, 2}, 0, true, kHard, kVisiblePicture);
    EXPECT_EQ(selectedPixels(), 100);
    // The empty layer alone is one transparent area.
    wand({2, 2}, 0, true, kHard, kSelectedLayers);
    EXPECT_EQ(selectedPixels(), kWidth * kHeight);

    wand({2, 2}, 0, true);
    image->layers().activateMerger(nullptr);
    wand({30, 25}, 0, true, kHard, kSelectedLayers, TavSelectable::kCombineSubtract);
    EXPECT_EQ(selectedPixels(), kWidth * kHeight);
}
