// The Image menu's size commands: canvas anchors, cropping or keeping what falls outside, the
// extension colour, trimming, reveal all, crop to the selection, resampling, and rotations and
// flips that give back the exact pixels.

#include "tests/engine/image/RenderFixture.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "platform/TavLocalization.h"

#include <cstring>

namespace {

class CanvasTest : public RenderTest {
protected:
    // Replaces the fixture's document, so it has to run before any layers are made. Layers created
    // earlier stay with the old document.
    void useCanvas(TavSize size) { image = TavImage3::createWithSize(size); }
    static TavRect bounds(const MergerPtr& merger) { return merger->contentBoundsInDocumentSpace(); }
    static TavColor colorAt(const MergerPtr& merger, TavPoint point)
    {
        // A point for which the sampler has no colour reads as clear. An alpha of zero therefore
        // means either a transparent pixel or no pixel at all.
        return TavImageGeometry::sampleColorInMergerAtPoint(merger, point).value_or(TavColor::clear());
    }
    static void setPixel(const MergerPtr& merger, TavPoint point, const TavColor& color)
    {
        // Writes straight into the full-size level of the layer's buffer, bypassing the document's
        // commands, and then reports the change. The cast is unchecked, so the argument must be a
        // content layer. The point is the pixel's corner in whole numbers, unlike the half-pixel
        // centres given to colorAt.
        std::static_pointer_cast<TavContentMerger>(merger)->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(
            color, TavRect(point.x, point.y, 1, 1));
        merger->changed();
    }
    void selectRect(const TavRect& rect)
    {
        // The selection is itself a layer-like object with pixels, so selecting means filling the
        // rectangle with opaque white. Its bounds can then be read with the same helper as those
        // of a layer.
        image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        image->selectable()->changed();
    }
    TavRect canvas() const { return TavRect(0, 0, image->size().width, image->size().height); }
    // Guides are read back through their dictionary form, in the order in which they were stored.
    QVariantList guides() const { return image->helpers().guides()->dictionaryValue().value(QStringLiteral("guidelines")).toList(); }
    double guideLocation(int index) const { return guides().at(index).toMap().value(QStringLiteral("location")).toDouble(); }
};

// ---- Canvas resize ------------------------------------------------------------------------------

TEST_F(CanvasTest, AnchorsPlaceTheOldPictureWithHalvesRoundedAwayFromZero)
{
    struct Case {
        TavSize from, to;
        int anchor;
        TavPoint offset;
    };
    // The offset is where the old picture's top left corner lands on the new canvas. Anchor 1
    // splits the growth: 5 / 2 = 2.5 becomes 3 and 1 / 2 = 0.5 becomes 1, while shrinking by one
    // gives -0.5, which becomes -1. Anchor 2 keeps the corner in place and anchor 9 shifts by the
    // full growth. Values outside 1 to 9, here 0 and 10, give no offset.
    const Case cases[] = {
        {{100, 100}, {105, 101}, 1, {3, 1}},   {{100, 100}, {105, 101}, 9, {5, 1}},  {{101, 101}, {100, 100}, 1, {-1, -1}},
        {{100, 100}, {105, 101}, 2, {0, 0}},   {{100, 100}, {105, 101}, 3, {3, 0}},  {{100, 100}, {105, 101}, 4, {5, 0}},
        {{100, 100}, {105, 101}, 5, {0, 1}},   {{100, 100}, {105, 101}, 6, {5, 1}},  {{100, 100}, {105, 101}, 7, {0, 1}},
        {{100, 100}, {105, 101}, 8, {3, 1}},   {{100, 100}, {105, 101}, 0, {0, 0}},  {{100, 100}, {105, 101}, 10, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TavImageGeometry::canvasOffsetForAnchor(c.from, c.to, c.anchor), c.offset) << "anchor " << c.anchor;
}

TEST_F(CanvasTest, ResizeCanvasIsOneStepThatUndoesToTheOldSizeAndPlace)
{
    useCanvas({100, 100});
    const auto red = solid("red", kRed);
    // The empty optional means no extension colour, and false keeps pixels that fall outside. The
    // layer is only moved, so its size stays 100 x 100.
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({105, 101}, 1, std::nullopt, false);
    EXPECT_EQ(image->size(), TavSize(105, 101));
    EXPECT_EQ(bounds(red), TavRect(3, 1, 100, 100));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Resize Canvas"));
    // The command opened its own feature session and closed it.
    EXPECT_FALSE(image->isFeaturing());

    // One undo must restore both the canvas size and the layer position, since the two were
    // recorded as a single step. Redo has to bring both back as well.
    image->undoManager()->undo();
    EXPECT_EQ(image->size(), TavSize(100, 100));
    EXPECT_EQ(bounds(red), TavRect(0, 0, 100, 100));
    image->undoManager()->redo();
    EXPECT_EQ(image->size(), TavSize(105, 101));
    EXPECT_EQ(bounds(red), TavRect(3, 1, 100, 100));
}

TEST_F(CanvasTest, ARunningFeatureSessionIsLeftOpen)
{
    useCanvas({100, 100});
    solid("red", kRed);
    // The caller's session is already running when the resize starts. The resize must then work
    // within it and leave it for the caller to end, which the last line does.
    image->sessions().startNilFeature();
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({120, 100}, 2, std::nullopt, false);
    EXPECT_TRUE(image->isFeaturing());
    image->sessions().endFeature();
}

TEST_F(CanvasTest, CutPixelsStayWithoutCropAndAreDeletedWithIt)
{
    for (const bool crop : {false, true}) {
        useCanvas({101, 101});
        const auto red = solid("red", kRed);
        // Shrinking by one around the centre moves the layer to (-1, -1). Without cropping, the
        // layer keeps its 101 pixels and hangs over the edge; with cropping, the overhanging row
        // and column are deleted.
        image->geometry().resizeCanvasToAnchorExtensionColorCrop({100, 100}, 1, std::nullopt, crop);
        EXPECT_EQ(bounds(red), crop ? TavRect(0, 0, 100, 100) : TavRect(-1, -1, 101, 101)) << crop;
        // Growing back by one shifts the layer by +1 in both directions. The uncropped layer fits
        // the canvas again with its first pixel intact, while the cropped one starts at (1, 1) and
        // leaves the corner empty.
        image->geometry().resizeCanvasToAnchorExtensionColorCrop({101, 101}, 1, std::nullopt, false);
        EXPECT_EQ(bounds(red), crop ? TavRect(1, 1, 100, 100) : TavRect(0, 0, 101, 101)) << crop;
        EXPECT_EQ(colorAt(red, TavPoint(0.5, 0.5)).alpha(), crop ? 0.0 : 1.0) << crop;
    }
}

TEST_F(CanvasTest, TheExtensionColourFillsOnlyTheNewBandsOfTheBottomRasterLayer)
{
    useCanvas({100, 100});
    // Both layers start out clear, so any blue found later must come from the extension fill.
    const auto bottom = solid("bottom", TavColor::clear());
    const auto top = solid("top", TavColor::clear());
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({110, 105}, 2, kBlue, false);
    EXPECT_EQ(colorAt(bottom, TavPoint(105.5, 50.5)), kBlue);   // right band
    EXPECT_EQ(colorAt(bottom, TavPoint(50.5, 102.5)), kBlue);   // bottom band
    // This is the centre of the last pixel of the old 100 x 100 area. It stays clear, so the fill
    // begins exactly at the old edge, and the upper layer gets no fill at all.
    EXPECT_EQ(colorAt(bottom, TavPoint(99.5, 99.5)).alpha(), 0.0);
    EXPECT_EQ(colorAt(top, TavPoint(105.5, 50.5)).alpha(), 0.0);

    // Bottom Right: the top and the left bands.
    useCanvas({100, 100});
    const auto again = solid("bottom", TavColor::clear());
    // Anchor 9 moves the old picture to (10, 5), which leaves a left band 10 pixels wide and a top
    // band 5 pixels high. The point (10.5, 5.5) is the centre of the first old pixel and must stay
    // clear.
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({110, 105}, 9, kBlue, false);
    EXPECT_EQ(colorAt(again, TavPoint(50.5, 2.5)), kBlue);
    EXPECT_EQ(colorAt(again, TavPoint(5.5, 50.5)), kBlue);
    EXPECT_EQ(colorAt(again, TavPoint(10.5, 5.5)).alpha(), 0.0);
}

TEST_F(CanvasTest, NoExtensionFillWhenTheBottomEntryIsNoRasterLayer)
{
    useCanvas({100, 100});
    // The group is the lowest entry in the root. The fill does not look further up for a raster
    // layer, and no colour is suggested either.
    group("empty");
    const auto layerAbove = solid("layer", TavColor::clear());
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({110, 100}, 2, kBlue, false);
    EXPECT_EQ(colorAt(layerAbove, TavPoint(105.5, 50.5)).alpha(), 0.0);
    EXPECT_EQ(image->geometry().extensionColorForCanvasResize(), std::nullopt);
}

TEST_F(CanvasTest, TheSuggestedExtensionColourNeedsFourEqualCorners)
{
    useCanvas({100, 80});
    const auto bottom = solid("bottom", kRed);
    EXPECT_EQ(image->geometry().extensionColorForCanvasResize(), kRed);
    // Pixel (99, 0) is the top right corner of the 100 x 80 canvas. One differing corner is enough
    // to withdraw the suggestion, although the other three are still red.
    setPixel(bottom, TavPoint(99, 0), kGreen);
    EXPECT_EQ(image->geometry().extensionColorForCanvasResize(), std::nullopt);
}

// ---- Trim, reveal, crop -------------------------------------------------------------------------

TEST_F(CanvasTest, TrimmingATransparentPictureDoesNothing)
{
    useCanvas({100, 100});
    // The layer covers the canvas but has no visible pixel, so there is no content to trim to. The
    // canvas must not collapse to nothing, and no empty undo step may be left behind.
    solid("clear", TavColor::clear());
    image->geometry().imageTrimTransparent();
    EXPECT_EQ(image->size(), TavSize(100, 100));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CanvasTest, TrimmingCutsTheCanvasToTheContentAndKeepsWhatIsOutside)
{
    useCanvas({100, 100});
    // The content starts at (10, 20), so the canvas takes its size of 30 x 40 and the layer moves
    // by (-10, -20) to the origin.
    const auto red = solid("red", kRed, nullptr, TavRect(10, 20, 30, 40));
    image->geometry().imageTrimTransparent();
    EXPECT_EQ(image->size(), TavSize(30, 40));
    EXPECT_EQ(bounds(red), TavRect(0, 0, 30, 40));
    EXPECT_EQ(undoTitle(), QStringLiteral("Trim Transparent Pixels"));
}

TEST_F(CanvasTest, RevealAllGrowsTheCanvasAndShiftsLayersGuidesAndSelection)
{
    useCanvas({100, 100});
    // The layer reaches from x = -20 to x = 30. Together with the canvas that spans -20 to 100,
    // hence a width of 120 and a shift of 20 to the right for everything in the document.
    const auto wide = solid("wide", kRed, nullptr, TavRect(-20, 0, 50, 50));
    // The guides are set with false as the last argument, so this preparation adds no undo step
    // and the count of one below belongs to the reveal alone.
    image->helpers().guides()->updateFromDictionaryUndo(
        {{QStringLiteral("guidelines"),
          QVariantList{QVariantMap{{QStringLiteral("direction"), 1}, {QStringLiteral("location"), 10.0}},
                       QVariantMap{{QStringLiteral("direction"), 2}, {QStringLiteral("location"), 30.0}}}}},
        false);
    selectRect(TavRect(10, 10, 5, 5));

    image->geometry().imageRevealAll();
    EXPECT_EQ(image->size(), TavSize(120, 100));
    EXPECT_EQ(bounds(wide), TavRect(0, 0, 50, 50));
    // The shift is purely horizontal. The guide with direction 1 is placed by its y position and
    // stays at 10, while the one with direction 2 is placed by x and goes from 30 to 50.
    EXPECT_EQ(guideLocation(0), 10);
    EXPECT_EQ(guideLocation(1), 50);
    EXPECT_EQ(bounds(image->selectable()), TavRect(30, 10, 5, 5));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Layers", "Reveal All"));

    // The single step has to take back the canvas, the layer, the guides and the selection
    // together. Leaving one of them shifted would misalign it with the rest.
    image->undoManager()->undo();
    EXPECT_EQ(image->size(), TavSize(100, 100));
    EXPECT_EQ(bounds(wide), TavRect(-20, 0, 50, 50));
    EXPECT_EQ(guideLocation(1), 30);
    EXPECT_EQ(bounds(image->selectable()), TavRect(10, 10, 5, 5));
}

TEST_F(CanvasTest, CropToSelectionWithoutASelectionDoesNothing)
{
    useCanvas({100, 100});
    const auto red = solid("red", kRed);
    // The query and the command must agree: where cropping is reported as impossible, calling it
    // anyway changes no size, moves no layer and records no step.
    EXPECT_FALSE(image->geometry().imageCanCropToSelection());
    image->geometry().imageCropToSelection();
    EXPECT_EQ(image->size(), TavSize(100, 100));
    EXPECT_EQ(bounds(red), TavRect(0, 0, 100, 100));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CanvasTest, CropToSelectionCutsCanvasAndLayers)
{
    useCanvas({100, 100});
    const auto red = solid("red", kRed);
    selectRect(TavRect(10, 10, 20, 30));
    ASSERT_TRUE(image->geometry().imageCanCropToSelection());
    image->geometry().imageCropToSelection();
    EXPECT_EQ(image->size(), TavSize(20, 30));
    // The layer is really cut to the new canvas. If it had merely been moved, its bounds would be
    // (-10, -10, 100, 100).
    EXPECT_EQ(bounds(red), TavRect(0, 0, 20, 30));
    EXPECT_EQ(undoTitle(), QStringLiteral("Crop Image To Selection"));
}

// ---- Resample -----------------------------------------------------------------------------------

TEST_F(CanvasTest, ResizeImageResamplesLayersAndSelectionAndRecordsTheResolution)
{
    useCanvas({64, 64});
    const auto red = solid("red", kRed);
    selectRect(TavRect(16, 16, 16, 32));
    // Both sides are halved, so the layer and the selection scale by the same factor: the
    // selection (16, 16, 16, 32) becomes (8, 8, 8, 16). The last argument is the resolution, which
    // is stored as a document property.
    image->geometry().resizeToInterpolationResolution({32, 32}, 2, 144);
    EXPECT_EQ(image->size(), TavSize(32, 32));
    EXPECT_EQ(bounds(red), TavRect(0, 0, 32, 32));
    EXPECT_EQ(bounds(image->selectable()), TavRect(8, 8, 8, 16));
    EXPECT_EQ(image->properties()->integerForKey(QStringLiteral("resolution")), 144);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "ResizeImage"));

    image->undoManager()->undo();
    EXPECT_EQ(image->size(), TavSize(64, 64));
    EXPECT_EQ(bounds(red), TavRect(0, 0, 64, 64));
    // The earlier resolution is not set by this test, so the check is just that undo has removed
    // the new value.
    EXPECT_NE(image->properties()->integerForKey(QStringLiteral("resolution")), 144);
}

// ---- Orientation --------------------------------------------------------------------------------

class OrientationTest : public CanvasTest {
protected:
    // A layer over the whole canvas with scattered opaque pixels of distinct colours.
    std::shared_ptr<TavLayer3> patterned(TavSize size)
    {
        useCanvas(size);
        const auto pixels = TavStorage2::createWithSizeColorFormat(size, std::nullopt, 5);
        pixels->allocRAM();
        // The rows are cleared by their full stride, which can exceed four bytes per pixel times
        // the width. The memory has to be allocated before this, and the pixels between the
        // pattern points must be zero for the byte comparisons.
        std::memset(pixels->data8(), 0, size_t(pixels->bytesPerRow()) * size_t(size.height));
        for (int y = 0; y < int(size.height); y += 7) {
            uint8_t* row = pixels->data8() + size_t(y) * size_t(pixels->bytesPerRow());
            for (int x = 0; x < int(size.width); x += 5) {
                uint8_t* p = row + size_t(x) * 4;
                // Red carries the column and green the row, so a misplaced pixel shows up by its
                // colour; the pixel at (5, 7) is (5, 7, 12, 255). Column 300 wraps to 44, but this
                // is still unique, because unwrapped columns are multiples of five.
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y), p[3] = 255;
            }
        }
        pixels->markNotPlain();
        const auto made = TavLoadContentMerger::createWithImageStorageOrigin<TavLayer3>(image, *pixels, TavPoint());
        // The storage is released only after the layer has been made from it.
        pixels->cleanup();
        attach(made, nullptr);
        return made;
    }
    QByteArray bytesOf(const MergerPtr& merger) const
    {
        // The area read is the current canvas, so two results can be compared only when the canvas
        // had the same size both times. The bytes are copied into the array before the storage is
        // cleaned up, and they include any padding at the row ends.
        const auto storage = std::static_pointer_cast<TavContentMerger>(merger)->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(canvas());
        const QByteArray bytes(reinterpret_cast<const char*>(storage->data8()), qsizetype(storage->bytesPerRow() * storage->size().height));
        storage->cleanup();
        return bytes;
    }
};

TEST_F(OrientationTest, RotatingRightMovesEveryPixelExactlyAndFourTimesGivesTheOriginal)
{
    // The odd width puts the middle of the picture at 150.5, where a half-pixel error in the
    // rotation could show. The even width covers the plain case.
    for (const TavSize size : {TavSize(300, 200), TavSize(301, 200)}) {
        const auto layer = patterned(size);
        const QByteArray original = bytesOf(layer);
        // The probe is taken before the turn, at the centre of the patterned pixel (5, 7). With a
        // height of 200 it must reappear at pixel (192, 5).
        const TavColor probe = colorAt(layer, TavPoint(5.5, 7.5));
        image->geometry().imageTransformRotate90Right();
        EXPECT_EQ(image->size(), TavSize(size.height, size.width));
        EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "Transform Image"));
        // (x, y) lands at (h - 1 - y, x).
        EXPECT_EQ(colorAt(layer, TavPoint(size.height - 1 - 7 + 0.5, 5.5)), probe) << size.width;
        // Three more turns complete the circle. Comparing all bytes shows that no resampling
        // blurred the pixels and that the canvas sides were swapped back.
        for (int turn = 0; turn < 3; ++turn) image->geometry().imageTransformRotate90Right();
        EXPECT_EQ(image->size(), size);
        EXPECT_EQ(bytesOf(layer), original) << size.width;
    }
}

TEST_F(OrientationTest, UndoOfARotationAppliesTheInverseRotation)
{
    const auto layer = patterned({301, 200});
    const QByteArray original = bytesOf(layer);
    image->geometry().imageTransformRotate90Left();
    EXPECT_EQ(image->size(), TavSize(200, 301));
    image->undoManager()->undo();
    EXPECT_EQ(image->size(), TavSize(301, 200));
    // Undo has to give back the exact bytes, so a turn in the opposite direction must lose
    // nothing, even with an odd side.
    EXPECT_EQ(bytesOf(layer), original);
    image->undoManager()->redo();
    EXPECT_EQ(image->size(), TavSize(200, 301));
    // Neither the command nor its undo and redo may leave a feature session running.
    EXPECT_FALSE(image->isFeaturing());
}

TEST_F(OrientationTest, FlipsMirrorExactly)
{
    const auto layer = patterned({31, 20});
    const QByteArray original = bytesOf(layer);
    const TavColor probe = colorAt(layer, TavPoint(5.5, 7.5));
    image->geometry().imageTransformFlipHorizontal();
    // Column 5 of 31 mirrors to 31 - 1 - 5 = 25, and the row stays the same.
    EXPECT_EQ(colorAt(layer, TavPoint(31 - 1 - 5 + 0.5, 7.5)), probe);
    // The second horizontal flip cancels the first, so the vertical check starts from the original
    // picture. There row 7 of 20 mirrors to row 12, and a second vertical flip restores all bytes.
    image->geometry().imageTransformFlipHorizontal();
    image->geometry().imageTransformFlipVertical();
    EXPECT_EQ(colorAt(layer, TavPoint(5.5, 20 - 1 - 7 + 0.5)), probe);
    image->geometry().imageTransformFlipVertical();
    EXPECT_EQ(image->size(), TavSize(31, 20));
    EXPECT_EQ(bytesOf(layer), original);
}

TEST_F(OrientationTest, Rotating180KeepsTheSize)
{
    const auto layer = patterned({31, 20});
    const TavColor probe = colorAt(layer, TavPoint(5.5, 7.5));
    image->geometry().imageTransformRotate180();
    EXPECT_EQ(image->size(), TavSize(31, 20));
    // A half turn mirrors both axes at once, so pixel (5, 7) lands at (25, 12). Unlike a quarter
    // turn, it leaves width and height in place.
    EXPECT_EQ(colorAt(layer, TavPoint(31 - 1 - 5 + 0.5, 20 - 1 - 7 + 0.5)), probe);
}

}  // namespace
