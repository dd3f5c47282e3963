// The display buffer cleaned on demand, and the pictures made from it: sized renders from the
// cheapest mipmap level, preset pictures without the quick mask, and EXIF for encoded images.

#include "tests/engine/image/RenderFixture.h"

#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavDisplay.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "util/TavImageMetadata.h"

#include <QBuffer>

namespace {

// Checks how the display buffer is rendered lazily, tile by tile and level by level, and how
// pictures are made from it. Level 1 is full size and each further level halves the sides; a tile
// stays dirty until something cleans it, so counting dirty tiles shows which levels a render
// really used. The tests draw flat colours at known places, ask for a picture or a cleaning, and
// then compare pixels near edges and seams. Storages and resized buffers handed out by these calls
// are released by the tests.
class DisplayBufferTest : public RenderTest {
protected:
    // Replaces the document, so layers and tile counts from before the call no longer apply.
    void useCanvas(TavSize size) { image = TavImage3::createWithSize(size); }
    size_t dirtyTiles(int level) const { return image->renders().getGLBufferForLevel(level)->dirtyStorages().size(); }
    size_t allTiles(int level) const { return image->renders().getGLBufferForLevel(level)->allStorages().size(); }
    static Pixel at(const QImage& picture, int x, int y)
    {
        const QColor c = picture.pixelColor(x, y);
        return {c.red(), c.green(), c.blue(), c.alpha()};
    }
    // Left half red, right half blue.
    void twoHalves()
    {
        // Splits the canvas as it is now, so the size has to be set first.
        const TavSize size = image->size();
        solid("left", kRed, nullptr, TavRect(0, 0, size.width / 2, size.height));
        solid("right", kBlue, nullptr, TavRect(size.width / 2, 0, size.width / 2, size.height));
    }
};

TEST_F(DisplayBufferTest, SizedRendersReadTheCheapestLevelOnly)
{
    useCanvas({4000, 3000});
    twoHalves();
    image->updateGraphIfNecessary();
    const size_t level1Tiles = allTiles(1);
    // Updating the graph renders nothing: all full-size tiles are still dirty, which is the
    // baseline for the last check.
    ASSERT_EQ(dirtyTiles(1), level1Tiles);

    // Fitting gives 400 x 300. Level 4 is the smallest level that still covers this, since level 5
    // would be only 250 wide.
    const QImage fitted = image->renders().getOSImageWithExactSizeMaxScaleFill({400, 400}, 1.0, false);
    ASSERT_EQ(fitted.size(), QSize(400, 400));
    EXPECT_EQ(dirtyTiles(4), 0u) << "read from level 4 (500 x 375)";
    expectPixel(at(fitted, 10, 200), {255, 0, 0, 255}, "fitted left");
    expectPixel(at(fitted, 390, 200), {0, 0, 255, 255}, "fitted right");
    // Filling needs 400 rows and so 533 columns. Level 4 has just 375 rows, so level 3 (1000 x
    // 750) is read instead.
    const QImage filled = image->renders().getOSImageWithExactSizeMaxScaleFill({400, 400}, 1.0, true);
    ASSERT_EQ(filled.size(), QSize(400, 400));
    EXPECT_EQ(dirtyTiles(3), 0u) << "533 x 400 read from level 3";
    expectPixel(at(filled, 2, 2), {255, 0, 0, 255}, "filled left");
    expectPixel(at(filled, 397, 397), {0, 0, 255, 255}, "filled right");
    const QImage thumbnail = image->renders().getOSImageWithMaxSizeMaxScale({256, 256}, 1.0);
    // The scale is 256 / 4000 = 0.064, and 3000 rows become 192. Unlike the exact size, this one
    // is not padded to a square.
    ASSERT_EQ(thumbnail.size(), QSize(256, 192));
    expectPixel(at(thumbnail, 5, 96), {255, 0, 0, 255}, "thumbnail left");
    expectPixel(at(thumbnail, 250, 96), {0, 0, 255, 255}, "thumbnail right");
    EXPECT_EQ(dirtyTiles(1), level1Tiles) << "no full-resolution tile was rendered";
}

TEST_F(DisplayBufferTest, EveryLevelShowsTheLayersPixels)
{
    useCanvas({2048, 2048});
    twoHalves();
    for (int level = 1; level <= 4; ++level) {
        // Each level is cleaned just before it is exported, as an export of dirty tiles would not
        // show the layers.
        image->renders().cleanDisplayBufferInLevel(level);
        const auto pixels = image->renders().getGLBufferForLevel(level)->exportToRAMStorage();
        ASSERT_TRUE(pixels) << "level " << level;
        const int side = int(pixels->width());
        // Samples sit close to the outer edges, far from the seam where reduced levels may blend
        // the two colours.
        expectPixel(pixel(pixels, 1, side / 2), {255, 0, 0, 255}, "left at level " + std::to_string(level));
        expectPixel(pixel(pixels, side - 2, side / 2), {0, 0, 255, 255}, "right at level " + std::to_string(level));
        pixels->cleanup();
    }
}

// A paint drawable added after a reduced level was shown (the brush becoming active) leaves the
// layers in that level: the rewired graph takes each level's mipmap node again, not the first node
// of a layer's chain, whose inputs at that level are absent.
TEST_F(DisplayBufferTest, ReducedLevelsKeepTheirLayersWhenTheGraphIsRewired)
{
    useCanvas({2048, 2048});
    solid("below", kRed, nullptr, TavRect(0, 0, 2048, 2048));
    const auto above = solid("above", kBlue, nullptr, TavRect(0, 0, 64, 64));
    // At level 3 the canvas is 512 wide and the upper layer covers only 16 x 16 in the corner, so
    // the centre shows the lower layer alone.
    const auto centreAtLevel3 = [this] {
        image->renders().cleanDisplayBufferInLevel(3);
        const auto pixels = image->renders().getGLBufferForLevel(3)->exportToRAMStorage();
        const Pixel centre = pixel(pixels, int(pixels->width()) / 2, int(pixels->height()) / 2);
        pixels->cleanup();
        return centre;
    };
    expectPixel(centreAtLevel3(), {255, 0, 0, 255}, "before");
    // The drawable goes on the small upper layer, which does not reach the centre; any change
    // there means the lower layer was lost from this level.
    above->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable")));
    expectPixel(centreAtLevel3(), {255, 0, 0, 255}, "after the graph was rewired");
    above->deleteDrawable();
}

TEST_F(DisplayBufferTest, ExactSizeFitCentresAndFillCutsTheOverflowEvenly)
{
    useCanvas({400, 300});
    twoHalves();
    const QImage fitted = image->renders().getOSImageWithExactSizeMaxScaleFill({400, 400}, 1.0, false);
    ASSERT_EQ(fitted.size(), QSize(400, 400));
    // The 300 rows are centred in 400, which leaves 50 transparent rows on each side: 0 to 49 and
    // 350 to 399. Rows 50 and 349 are the first and last of the picture.
    for (int y : {0, 49, 350, 399}) EXPECT_EQ(at(fitted, 200, y)[3], 0) << "margin row " << y;
    for (int y : {50, 349}) {
        expectPixel(at(fitted, 10, y), {255, 0, 0, 255}, "left at row " + std::to_string(y));
        expectPixel(at(fitted, 390, y), {0, 0, 255, 255}, "right at row " + std::to_string(y));
    }
    // 400 columns placed at x = -50 in a 300-wide box: the middle lands at 150.
    const QImage filled = image->renders().getOSImageWithExactSizeMaxScaleFill({300, 300}, 1.0, true);
    ASSERT_EQ(filled.size(), QSize(300, 300));
    for (int y : {0, 299}) {
        expectPixel(at(filled, 0, y), {255, 0, 0, 255}, "left edge");
        // The samples stop just short of the seam at 150, so slight blending there does not
        // matter.
        expectPixel(at(filled, 148, y), {255, 0, 0, 255}, "left of the middle");
        expectPixel(at(filled, 151, y), {0, 0, 255, 255}, "right of the middle");
        expectPixel(at(filled, 299, y), {0, 0, 255, 255}, "right edge");
    }
}

TEST_F(DisplayBufferTest, ExactSizeLargerThanThePictureCropsItsCentre)
{
    useCanvas({300, 200});
    solid("left", kRed, nullptr, TavRect(0, 0, 150, 200));
    solid("right", kBlue, nullptr, TavRect(150, 0, 150, 200));
    solid("outer", kGreen, nullptr, TavRect(0, 0, 40, 200));
    const QImage cropped = image->renders().getOSImageWithExactSizeMaxScaleFill({400, 400}, 1.0, true);
    ASSERT_EQ(cropped.size(), QSize(400, 400));
    // The centre 200 x 200 (x from 50) scaled up twice: the green strip is cut away.
    expectPixel(at(cropped, 2, 200), {255, 0, 0, 255}, "left edge");
    // The seam at x = 150 lands on (150 - 50) * 2 = 200, and the samples stay 10 pixels away
    // because enlarging may soften it.
    expectPixel(at(cropped, 190, 200), {255, 0, 0, 255}, "left of the middle");
    expectPixel(at(cropped, 210, 200), {0, 0, 255, 255}, "right of the middle");
    // A zero or negative side gives a null picture, both when filling and when fitting.
    EXPECT_TRUE(image->renders().getOSImageWithExactSizeMaxScaleFill({0, 400}, 1.0, true).isNull());
    EXPECT_TRUE(image->renders().getOSImageWithExactSizeMaxScaleFill({400, -1}, 1.0, false).isNull());
}

// A sized picture of a 1024-pixel canvas at 32: every row crossing a vertical stroke w pixels
// wide holds w / 1024 of a row's alpha, wherever the stroke lies between the samples.
TEST_F(DisplayBufferTest, ReducedPicturesKeepThinStrokesAtTheirShareOfTheArea)
{
    struct Stroke {
        double x;
        double width;
    };
    for (const Stroke stroke : {Stroke{501, 1}, Stroke{300, 14}}) {
        // A new canvas for each stroke keeps the previous one out of the sums.
        useCanvas({1024, 1024});
        solid("stroke", kRed, nullptr, TavRect(stroke.x, 0, stroke.width, 1024));
        image->updateGraphIfNecessary();
        const QImage picture = image->renders().getOSImageWithExactSizeMaxScaleFill({32, 32}, 1.0, false);
        ASSERT_EQ(picture.size(), QSize(32, 32));
        // In units of one output pixel: 32 * 1 / 1024 = 0.031 for the thin stroke and 32 * 14 /
        // 1024 = 0.4375 for the wide one.
        const double share = 32 * stroke.width / 1024;
        for (int y = 0; y < 32; ++y) {
            double covered = 0;
            // The whole row is summed because the stroke's alpha may be spread over neighbouring
            // pixels.
            for (int x = 0; x < 32; ++x) covered += picture.pixelColor(x, y).alphaF();
            // For the thin stroke the allowance is about 0.019, less than its share of 0.031, so a
            // row that lost the stroke completely still fails.
            EXPECT_NEAR(covered, share, 0.3 * share + 0.01) << "stroke " << stroke.width << " wide, row " << y;
        }
    }
}

TEST_F(DisplayBufferTest, MaxSizeAnswersTheDisplaysOwnBufferWhenNothingIsResized)
{
    useCanvas({300, 200});
    solid("layer", kRed);
    // The canvas already fits, so this is the display's own buffer and must not be cleaned up by
    // the caller, unlike the resized one below.
    const auto own = image->renders().getMipmapBufferWithMaxSizeMaxScale({1000, 1000}, 1.0);
    EXPECT_TRUE(image->renders().isDisplayMipmapBuffer(own));
    const auto resized = image->renders().getMipmapBufferWithMaxSizeMaxScale({150, 150}, 1.0);
    ASSERT_FALSE(image->renders().isDisplayMipmapBuffer(resized));
    // The scale is 150 / 300 = 0.5, so 200 rows become 100.
    EXPECT_EQ(resized->rectInDocumentSpace(), TavRect(0, 0, 150, 100));
    resized->cleanup();

    image->rootLayers()->display()->mergeNode()->dirtyAll();
    image->renders().cleanDisplayBufferInAllLevels();
    // Despite the name of the call, every level 1 tile is still dirty afterwards; do not count on
    // it for full-size pixels.
    EXPECT_EQ(dirtyTiles(1), allTiles(1));
}

TEST_F(DisplayBufferTest, AreaCleaningCoversEveryTileItMeets)
{
    useCanvas({2048, 2048});
    const auto layer = solid("layer", kRed);
    // Starts from a fully clean display, so the dirty flags checked later come only from the
    // change of colour.
    image->renders().cleanDisplayBuffer();
    // The layer turns blue: every display tile is stale.
    layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 2048, 2048));
    // Painting straight into the buffer does not mark anything, so the nodes have to be dirtied by
    // hand.
    layer->dirtyNodes();

    image->renders().cleanDisplayBufferInArea(TavRect(10, 10, 1500, 1500));

    const auto level1 = image->renders().getGLBufferForLevel(1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Four tiles across 2048 are 512 wide each. The area ends at 1510, inside the third
            // tile (1024 to 1535), so index 3 is not met in either direction.
            const bool covered = row < 3 && column < 3;
            EXPECT_EQ(level1->storageAtLocation(TavPoint(column, row))->dirty(), !covered) << column << ", " << row;
        }
    }
    // The eyedropper's average over the area reads no stale middle tile.
    const TavColor average = level1->averageColorInArea(TavRect(10, 10, 1500, 1500));
    // A stale tile would still be red and raise this average.
    EXPECT_NEAR(average.r, 0.0, 0.01);
    EXPECT_NEAR(average.b, 1.0, 0.01);
}

TEST_F(DisplayBufferTest, PresetPicturesAreCappedAt4000)
{
    useCanvas({8000, 2000});
    solid("layer", kBlue);
    const auto colour = image->renders().presetStorageWithMono(false);
    ASSERT_TRUE(colour);
    // The longer side is cut from 8000 to 4000 and the other follows in proportion, which is
    // exactly the size of level 2.
    EXPECT_EQ(colour->size(), TavSize(4000, 1000));
    for (const auto& [x, y] : {std::pair{5, 5}, {3990, 990}}) expectPixel(pixel(colour, x, y), {0, 0, 255, 255}, "preset from level 2");
    const auto mono = image->renders().presetStorageWithMono(true);
    // The mono variant is stored in a different format, number 1.
    EXPECT_EQ(mono->format(), 1);
    colour->cleanup();
    mono->cleanup();
}

TEST_F(DisplayBufferTest, PicturesNeverShowTheQuickMask)
{
    useCanvas({300, 200});
    solid("layer", kBlue);
    const auto selection = image->selectable();
    selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 100, 100));
    // The fill went around the selection object, so its old bounds are dropped before the marching
    // ants are updated.
    selection->invalidateContentBounds();
    selection->updateMarchingAnts();
    selection->setViewModeQuiet(TavSelectable::kViewQuickMask);

    const auto preset = image->renders().presetStorageWithMono(false);
    // One point lies inside the selected 100 x 100 and one outside, so an overlay on either part
    // would show.
    for (const auto& [x, y] : {std::pair{10, 10}, {200, 150}}) expectPixel(pixel(preset, x, y), {0, 0, 255, 255}, "no overlay in the preset");
    preset->cleanup();
    // Making the preset must leave the user's view as it was; the export is held to the same rule
    // below.
    EXPECT_TRUE(image->select()->isQuickMaskVisible());
    const QImage exported = image->renders().exportOSImage();
    EXPECT_EQ(exported.size(), QSize(300, 200));
    expectPixel(at(exported, 150, 150), {0, 0, 255, 255}, "no overlay in the export");
    EXPECT_TRUE(image->select()->isQuickMaskVisible());
}

TEST_F(DisplayBufferTest, EncodedImagesGetTheApplicationAsSoftware)
{
    QImage picture(8, 8, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer device(&png);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, "PNG");
    // The tagged data comes back as a new array, and the input is passed as encoded bytes rather
    // than as a picture.
    const QByteArray tagged = image->renders().addExifToImageData(png);
    const auto metadata = exif::exifWithImageData(tagged);
    ASSERT_TRUE(metadata);
    // The entry sits in a nested map; if either level were missing, the lookup would give an empty
    // string and the comparison would fail.
    EXPECT_EQ(metadata->value("{TIFF}").toMap().value("Software").toString(), "Tavlora");
    const QByteArray notAnImage("not an image");
    // Bytes that are not an image come back unchanged rather than empty.
    EXPECT_EQ(image->renders().addExifToImageData(notAnImage), notAnImage);
}

}  // namespace
