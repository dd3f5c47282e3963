// The bucket drawables: previews over a kept distance map, the commit of only the tiles under the
// fill as one undo step, the Behind merges on the current layer, Clear's modes, the lasso fill
// with its mirror image, and the pattern bucket's wiring.

#include "engine/drawables/TavBucketDrawable.h"
#include "engine/drawables/TavPatternBucketDrawable.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

using Rgba8 = std::array<int, 4>;

// Document controller with a single image and notification centre, installed as the shared one for
// the length of a test. Both are created with the object, so each test starts with its own image
// and undo history.
class BucketDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({600, 300});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

// The tiles at level 1, which these tests address in document pixels. Both reading and painting go
// through here, so they agree on coordinates.
TavTiledBuffer& tilesOf(const TavContentMerger& merger) { return *merger.contentNode()->mipmapBuffer()->bufferInLevel(1); }

// Copies a single pixel out of the tiles as four 8-bit channels. If no storage comes back it
// records a failure and returns zeros, so a caller that expects alpha 0 cannot pass unnoticed.
Rgba8 pixelOf(const TavContentMerger& merger, int x, int y)
{
    const auto storage = tilesOf(merger).getRAMStorageWithRect(TavRect(x, y, 1, 1));
    EXPECT_TRUE(storage);
    if (!storage) return {};
    Rgba8 result{};
    {
        // The inner scope ends the read lock before cleanup is called on the storage. The channels
        // are copied to a local array meanwhile, because the pointer must not be used afterwards.
        const TavStorageLock reading(*storage, TavStorageLock::Kind::Read);
        EXPECT_TRUE(reading.hasPixels());
        const uint8_t* p = storage->data8();
        if (p) result = {p[0], p[1], p[2], p[3]};
    }
    storage->cleanup();
    return result;
}

// Fills the layer from a function of x and y. The pixels are built in a temporary RAM storage,
// applied to the tiles in one go, and the content node is then marked dirty so that nodes
// depending on it do not keep older results.
void paintLayer(TavContentMerger& layer, const TavSize& size, const std::function<Rgba8(int, int)>& pixel)
{
    const auto storage = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 5);
    storage->allocRAM();
    for (int y = 0; y < int(size.height); ++y)
        for (int x = 0; x < int(size.width); ++x) {
            const Rgba8 p = pixel(x, y);
            // Rows are stepped by the storage's own bytesPerRow and not by width * 4, so padding
            // at the end of a row would not shift the picture.
            uint8_t* out = storage->data8() + size_t(y) * size_t(storage->bytesPerRow()) + size_t(x) * 4;
            for (size_t c = 0; c < 4; ++c) out[c] = uint8_t(p[c]);
        }
    // The storage began as one clear colour and was then written through its raw pointer, so the
    // mark has to be set before the tiles take the pixels over.
    storage->markNotPlain();
    tilesOf(layer).applyRAMStorageWithRect(*storage, TavRect(TavPoint(0, 0), size));
    storage->cleanup();
    layer.contentNode()->dirtyAll();
}

// Compares channel by channel and allows two 8-bit steps by default. Callers pass 0 where the
// pixel must be untouched.
void expectNear(const Rgba8& actual, const Rgba8& expected, const char* what, int tolerance = 2)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " channel " << c;
}

// Holds the shared controller in place around each test. Tear-down goes in reverse: the drawable
// is deleted and the undo steps dropped while the controller is still installed, and only then is
// the global pointer reset so that the next test does not see this document.
class BucketDrawableTest : public ::testing::Test {
protected:
    void SetUp() override { TavDocumentControllerInterface::setSharedDocumentController(document); }
    void TearDown() override
    {
        // The layer exists only once drawableOver has run, hence the check.
        if (layer) layer->deleteDrawable();
        document->image->undoManager()->removeAllActions();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    // Builds the scene for a test: a layer the size of the image, painted by the given function,
    // with a drawable of the named class on top. The result is null if the class made is not the
    // requested type, so tests assert it before use.
    template <class Drawable = TavBucketDrawable>
    std::shared_ptr<Drawable> drawableOver(const std::function<Rgba8(int, int)>& pixel, const char* className = "TavBucketDrawable")
    {
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image, TavRect(0, 0, 600, 300), TavColor::clear(), 5);
        document->image->rootLayers()->attachMergerAtIndex(layer, 0);
        paintLayer(*layer, {600, 300}, pixel);
        layer->addDrawableWithModeAndClass(2, TavDrawable3::classNamed(QLatin1String(className)));
        auto drawable = std::dynamic_pointer_cast<Drawable>(layer->drawable());
        if (drawable) {
            // Blue appears in none of the painted layers, so a blue pixel is proof that the fill
            // reached it.
            drawable->setFillColor(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
            drawable->setFillBlendMode(1);
        }
        // Runs last, when the layer and its drawable are both attached, so the nodes are connected
        // before a test starts filling.
        document->image->updateGraphIfNecessary();
        return drawable;
    }

    std::shared_ptr<BucketDocument> document = std::make_shared<BucketDocument>();
    std::shared_ptr<TavLayer3> layer;
};

// Three red bands: pure (x < 16), at distance 55 (x < 32), at distance 155.
Rgba8 bands(int x, int)
{
    // The distances are 255 - 200 = 55 and 255 - 100 = 155 from the pure red. A tolerance of 20
    // therefore takes the first band alone, while 60 and 100 take the first two and stop at x =
    // 32.
    return x < 16 ? Rgba8{255, 0, 0, 255} : x < 32 ? Rgba8{200, 0, 0, 255} : Rgba8{100, 0, 0, 255};
}

TEST_F(BucketDrawableTest, PreviewsReuseTheDistanceMapAndRewriteEarlierAreas)
{
    const auto drawable = drawableOver(bands);
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->prevReallyFilledRect().isNull());
    drawable->setFillTolerance(100);
    // Passing false makes this a preview: the fill goes into the drawable and the distance map is
    // kept for the next call.
    drawable->fillWithSeedLocationBlit({3, 3}, false);
    const auto map = drawable->bucketPreparedStorage();
    ASSERT_TRUE(map);
    EXPECT_EQ(drawable->seedColor(), TavColor(1, 0, 0, 1));
    // Distance 55 is within 100 and 155 is not, so the fill is 32 pixels wide over the full
    // height.
    EXPECT_EQ(drawable->prevReallyFilledRect(), TavRect(0, 0, 32, 300));
    expectNear(pixelOf(*drawable, 20, 10), {0, 0, 255, 255}, "tolerance 100 takes the second band");

    drawable->setFillTolerance(20);
    drawable->fillWithSeedLocationBlit({3, 3}, false);
    EXPECT_EQ(drawable->bucketPreparedStorage(), map) << "the distance map is computed once per gesture";
    // At tolerance 20 the fill itself is only 16 pixels wide, but the rewritten area still spans
    // 32. Without the union with the previous preview, the pixels from 16 to 31 would stay blue.
    EXPECT_EQ(drawable->prevReallyFilledRect(), TavRect(0, 0, 32, 300));
    expectNear(pixelOf(*drawable, 5, 10), {0, 0, 255, 255}, "first band");
    EXPECT_EQ(pixelOf(*drawable, 20, 10)[3], 0) << "the earlier preview's area is cleared";

    // Clearing the drawable (a revoked gesture) ends the prepared state.
    layer->clearDrawableAndRefresh();
    EXPECT_FALSE(drawable->bucketPreparedStorage());
    EXPECT_FALSE(drawable->isPreparedToBucketFill());
}

TEST_F(BucketDrawableTest, TheCommitWritesOnlyTheTilesUnderTheFillAsOneStep)
{
    const auto drawable = drawableOver(bands);
    ASSERT_TRUE(drawable);
    // This text becomes the title of the undo step checked below.
    layer->setBlitReason(QStringLiteral("Bucket Fill"));
    drawable->setFillTolerance(60);
    drawable->fillWithSeedLocationBlit({3, 3}, false);
    // The same seed again, now with true, which commits the fill. The layer's pixels are checked
    // only after doBlit.
    drawable->fillWithSeedLocationBlit({3, 3}, true);
    EXPECT_FALSE(drawable->bucketPreparedStorage()) << "the commit releases the distance map";
    EXPECT_TRUE(drawable->prevReallyFilledRect().isNull());
    // The fill (0, 0, 32, 300) meets the left tile of each of the two tile rows.
    const auto toBlit = drawable->mergerContentStoragesToBlit();
    ASSERT_EQ(toBlit.size(), 1);
    EXPECT_EQ(toBlit[0]->rectInDocumentSpace().origin, TavPoint(0, 0));
    drawable->doBlit();
    expectNear(pixelOf(*layer, 20, 10), {0, 0, 255, 255}, "filled");
    expectNear(pixelOf(*layer, 40, 10), {100, 0, 0, 255}, "outside the fill");
    EXPECT_EQ(pixelOf(*drawable, 20, 10)[3], 0) << "the drawable is cleared after the commit";
    const auto undo = document->image->undoManager();
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(details::undoTitle(*undo), QStringLiteral("Bucket Fill"));
    undo->undo();
    // After one undo nothing may be left to undo, which shows that all the tiles went into a
    // single step.
    EXPECT_FALSE(undo->canUndo()) << "one step";
    expectNear(pixelOf(*layer, 20, 10), {200, 0, 0, 255}, "undone");
}

TEST_F(BucketDrawableTest, TheExpandRadiusGrowsTheFillOutwardAndStaysInTheImage)
{
    const auto drawable = drawableOver(bands);
    ASSERT_TRUE(drawable);
    layer->setBlitReason(QStringLiteral("Bucket Fill"));
    drawable->setFillTolerance(60);
    // The fill ends at x = 31, so a radius of 3 adds columns 32, 33 and 34, and column 35 must
    // keep its colour.
    drawable->setFillExpandRadius(3);
    drawable->fillWithSeedLocationBlit({3, 3}, false);
    drawable->fillWithSeedLocationBlit({3, 3}, true);
    drawable->doBlit();
    // The band (0, 0, 32, 300) touches three image edges; only its right side can grow.
    for (const int y : {0, 150, 299}) {
        expectNear(pixelOf(*layer, 0, y), {0, 0, 255, 255}, "inside");
        expectNear(pixelOf(*layer, 34, y), {0, 0, 255, 255}, "three pixels beyond the band");
        expectNear(pixelOf(*layer, 35, y), {100, 0, 0, 255}, "four pixels beyond the band");
    }
    const auto undo = document->image->undoManager();
    EXPECT_EQ(details::undoTitle(*undo), QStringLiteral("Bucket Fill"));
    undo->undo();
    EXPECT_FALSE(undo->canUndo()) << "one step";
    // This pixel was filled only through the expansion, so getting it back shows that the undo
    // step covers the grown area as well.
    expectNear(pixelOf(*layer, 34, 150), {100, 0, 0, 255}, "undone");
}

TEST_F(BucketDrawableTest, BehindOnTheCurrentLayerMergesAsALayer)
{
    // A black line over white on the left, with a 50 % grey edge, and a transparent right part.
    const auto drawable = drawableOver([](int x, int) {
        // The tests below rely on these columns: black at 10, grey at 11, white elsewhere up to
        // 299, and nothing from 300 on.
        if (x >= 300) return Rgba8{0, 0, 0, 0};
        if (x == 10) return Rgba8{0, 0, 0, 255};
        if (x == 11) return Rgba8{128, 128, 128, 255};
        return Rgba8{255, 255, 255, 255};
    });
    ASSERT_TRUE(drawable);
    drawable->setFillBlendMode(32);
    drawable->setFillBehind(true);
    drawable->setFillColor(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0));
    // Pixels are chosen by colour alone, so the black line does not cut off the white columns to
    // its left from a seed at x = 100.
    drawable->setFillContiguous(false);
    // Wide enough to take the grey edge, not the black line.
    drawable->setFillTolerance(200);
    // With the behind switch on, mode 32 selects the full blend class. Without it the drawable
    // uses the ordinary class for the mode, as BlendModesChooseClearBehind checks.
    EXPECT_EQ(drawable->mergeNodeOperation(), TavFullBlendOperationClassForMode(32));
    drawable->fillWithSeedLocationBlit({400, 10}, false);
    document->image->updateGraphIfNecessary();
    // The merge parameters depend on the seed just used, so they are refreshed before being read.
    drawable->updateOperationsParameters();
    EXPECT_EQ(drawable->mergeNode()->operation()->parameters().value(QStringLiteral("merge")).toInt(), 2) << "transparent seed";
    // Ends the first gesture. The next seed has another colour and needs a distance map of its
    // own.
    layer->clearDrawableAndRefresh();

    drawable->fillWithSeedLocationBlit({100, 10}, true);
    drawable->updateOperationsParameters();
    EXPECT_EQ(drawable->mergeNode()->operation()->parameters().value(QStringLiteral("merge")).toInt(), 3) << "coloured seed";
    // Zero even though the blend mode is 32: here the merge value does the work that clearBehind =
    // 1 does when the behind switch is off.
    EXPECT_EQ(drawable->mergeNode()->operation()->parameters().value(QStringLiteral("clearBehind")).toInt(), 0);
    drawable->doBlit();
    expectNear(pixelOf(*layer, 100, 10), {255, 0, 0, 255}, "white replaced");
    expectNear(pixelOf(*layer, 10, 10), {0, 0, 0, 255}, "the line stays black");
    // The results match a multiply of the old pixel with red: white gives 255, black gives 0 and
    // the grey edge gives 128 in the red channel, with green and blue at 0.
    expectNear(pixelOf(*layer, 11, 10), {128, 0, 0, 255}, "the edge keeps its darkness over the new colour", 3);
    expectNear(pixelOf(*layer, 400, 10), {0, 0, 0, 0}, "another colour is not filled", 0);
}

TEST_F(BucketDrawableTest, BlendModesChooseClearBehind)
{
    const auto drawable = drawableOver(bands);
    ASSERT_TRUE(drawable);
    const struct {
        int mode;
        int clearBehind;
        bool erases;
    } cases[] = {{1, 0, false}, {32, 1, false}, {33, 2, true}, {5, 0, false}};
    for (const auto& c : cases) {
        drawable->setFillBlendMode(c.mode);
        EXPECT_EQ(drawable->clearBehind(), c.clearBehind) << c.mode;
        EXPECT_EQ(drawable->eraseBlendMode(), c.erases) << c.mode;
        EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(uint64_t(c.mode))) << c.mode;
        EXPECT_FALSE(drawable->paintBlack()) << "a plain layer is never painted black";
    }
}

TEST_F(BucketDrawableTest, ALassoWithSymmetryFillsItsMirrorImageInOneStep)
{
    const auto drawable = drawableOver([](int, int) { return Rgba8{255, 255, 255, 255}; });
    ASSERT_TRUE(drawable);
    auto& properties = *document->image->properties();
    // The axis runs from (300, 0) to (300, 300), the vertical middle of the image. Pixel 50 has
    // its centre at 50.5, which mirrors to 549.5, so its image is pixel 549.
    properties.setBoolForKey(true, QStringLiteral("symmEnabled"));
    properties.setFloatForKey(300, QStringLiteral("symmP1X"));
    properties.setFloatForKey(0, QStringLiteral("symmP1Y"));
    properties.setFloatForKey(300, QStringLiteral("symmP2X"));
    properties.setFloatForKey(300, QStringLiteral("symmP2Y"));
    layer->setBlitReason(QStringLiteral("Bucket Fill"));
    // Set in addition to the image's own symmetry property, so both the document and the drawable
    // agree to mirroring.
    drawable->setSymmetryAllowed(true);
    drawable->setFillEdge(1);
    // The bounds are rounded outward to whole pixels: x from 10.5 to 60.7 becomes 10 to 61, width
    // 51, and y from 20 to 80.1 becomes 20 to 81, height 61.
    EXPECT_EQ(TavBucketDrawable::lassoBoundsWithPolygonsArray({{{10.5, 20.2}, {60.7, 20}, {30, 80.1}}}), TavRect(10, 20, 51, 61));
    EXPECT_TRUE(TavBucketDrawable::lassoBoundsWithPolygonsArray({}).isNull());
    // A lasso has no preview step here; doBlit follows directly. The outline covers x from 20 to
    // 100 and its image 500 to 580, so x = 300 lies in neither.
    drawable->fillWithPointsArray({{20, 20}, {100, 20}, {100, 100}, {20, 100}});
    drawable->doBlit();
    expectNear(pixelOf(*layer, 50, 50), {0, 0, 255, 255}, "the outline");
    expectNear(pixelOf(*layer, 549, 50), {0, 0, 255, 255}, "its mirror image");
    expectNear(pixelOf(*layer, 300, 50), {255, 255, 255, 255}, "between them");
    const auto undo = document->image->undoManager();
    undo->undo();
    EXPECT_FALSE(undo->canUndo()) << "one step";
    // A flat outline fills nothing.
    drawable->fillWithPointsArray({{20, 20}, {100, 20}, {60, 20}});
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(BucketDrawableTest, PatternBucketMasksThePatternByTheCoverage)
{
    const auto drawable = drawableOver<TavPatternBucketDrawable>(bands, "TavPatternBucketDrawable");
    ASSERT_TRUE(drawable);
    // Stays null although drawableOver has just set a blue: this drawable takes its colour from
    // the pattern.
    EXPECT_FALSE(drawable->fillColor());
    EXPECT_TRUE(drawable->fillPattern());
    EXPECT_EQ(drawable->fillScale(), 1.0f);
    EXPECT_EQ(drawable->processedMipmapNode(), drawable->patternMaskedNode());
    for (const float scale : {1.0f, 0.5f}) {
        drawable->setFillScale(scale);
        drawable->updateOperationsParameters();
        const auto& pattern = drawable->patternNode()->operation();
        // Fetched anew for each scale, since the item decides which reduced copy of the pattern
        // suits the current one.
        const auto storage = drawable->fillPattern()->scaledStorage();
        ASSERT_TRUE(storage);
        EXPECT_EQ(pattern->auxStorage(), storage);
        // The storage may already be reduced, so that reduction is divided out. With a fill scale
        // of 0.5 and a storage at mipmap scale 0.5, the operation gets 1 and does not shrink the
        // pattern twice.
        EXPECT_FLOAT_EQ(pattern->parameters().value(QStringLiteral("scale")).toFloat(), scale / storage->mipmapScale()) << scale;
        EXPECT_EQ(pattern->parameters().value(QStringLiteral("patternWidth")).toInt(), storage->width());
    }
    const auto same = drawable->fillPattern();
    drawable->setFillPattern(same);
    EXPECT_EQ(drawable->fillPattern(), same) << "an equal pattern is not copied again";

    // It covers the layer whatever it is told, and still merges its fill.
    drawable->setRectInDocumentSpace(TavRect(5, 5, 10, 10));
    drawable->setOffsetToDocumentTopLeftCornerInDocumentSpace({7, 7});
    EXPECT_EQ(drawable->rectInDocumentSpace(), layer->rectInDocumentSpace());
    EXPECT_EQ(drawable->offsetToDocumentTopLeftCornerInDocumentSpace(), layer->offsetToDocumentTopLeftCornerInDocumentSpace());
    EXPECT_EQ(drawable->contentBoundsInDocumentSpace(), layer->contentBoundsInDocumentSpace());
    // The loop above left the scale at 0.5, so it is put back before the fill.
    drawable->setFillScale(1);
    drawable->setFillTolerance(60);
    layer->setBlitReason(QStringLiteral("Pattern Bucket Fill"));
    drawable->fillWithSeedLocationBlit({3, 3}, true);
    drawable->doBlit();
    EXPECT_EQ(details::undoTitle(*document->image->undoManager()), QStringLiteral("Pattern Bucket Fill"));
    // The test does not fix the pattern's colours, so it only asks that the pixel is no longer the
    // original red.
    EXPECT_NE(pixelOf(*layer, 5, 10), (Rgba8{255, 0, 0, 255})) << "the pattern is merged";
    expectNear(pixelOf(*layer, 40, 10), {100, 0, 0, 255}, "outside the fill");
}

}  // namespace
