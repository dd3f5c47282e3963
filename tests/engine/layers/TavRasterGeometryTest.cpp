// Raster layer geometry: moving without copying, resizes with their pre-blur and post-sharpen,
// the size update and its undo, and copies.

#include "engine/filters/blur/TavBoxBlurFilter.h"
#include "engine/filters/sharpen/TavSharpenFilter.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

// Level 1 holds the tiles the tests paint and compare. The buffer is looked up on each call, so
// the result belongs to whatever buffer the layer has at that moment.
std::shared_ptr<TavTiledBuffer> tilesOf(const TavLoadContentMerger& layer) { return layer.contentNode()->mipmapBuffer()->bufferInLevel(1); }

// Keeps every filter the layers make while it lives, and its kernel, which the layer's clean-up
// of the filter lets go.
class FilterRecorder {
public:
    // record() puts a recording factory into the registry and returns the one it replaced, so
    // these two members hold what the destructor has to put back.
    FilterRecorder() : m_blur(record(TavLayerFilters::kBoxBlur)), m_sharpen(record(TavLayerFilters::kSharpen)) {}
    ~FilterRecorder()
    {
        // The registry outlives the recorder, and the recording factories hold a pointer to it. If
        // the originals were not put back, the next filter made under either name would write into
        // a destroyed object.
        TavLayerFilters::registerFilter(TavLayerFilters::kBoxBlur, m_blur);
        TavLayerFilters::registerFilter(TavLayerFilters::kSharpen, m_sharpen);
    }
    // Filters in the order they were made. The resize test pairs made[i] with kernels[i], which
    // works as long as each recorded filter is a TavFilterable, since any other adds no kernel.
    QList<TavMerger::Ptr> made;
    QList<std::shared_ptr<TavOperation2>> kernels;

private:
    TavLayerFilters::Factory record(const QString& name)
    {
        // Read before the new factory is registered. Looked up inside the lambda, the name would
        // lead back to the lambda itself and recurse without end.
        auto original = TavLayerFilters::factoryForName(name);
        TavLayerFilters::registerFilter(name, [this, original](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
            auto filter = original(image, merger);
            made.append(filter);
            if (const auto filterable = std::dynamic_pointer_cast<TavFilterable>(filter)) kernels.append(filterable->filterOperation());
            return filter;
        });
        return original;
    }
    TavLayerFilters::Factory m_blur;
    TavLayerFilters::Factory m_sharpen;
};

class RasterGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces only the layer and leaves the image as it is, so a test may call SetUp again to
        // get a freshly painted layer.
        layer = TavMerger::createWithImage<TavLayer3>(image);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
        tilesOf(*layer)->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(0, 0, 1000, 500));
        // The fill writes to the tiles directly, past the layer, so the layer has to be told that
        // its content bounds are out of date.
        layer->invalidateContentBounds();
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 500});
    std::shared_ptr<TavLayer3> layer;
};

TEST_F(RasterGeometryTest, MovingShiftsTheGridAndCopiesNoTile)
{
    const auto before = tilesOf(*layer)->allStorages();
    layer->offsetBy(TavPoint(10, 0));
    const auto after = tilesOf(*layer)->allStorages();
    EXPECT_EQ(layer->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(10, 0));
    // The rectangle covers both the canvas and the moved pixels: 0 to 1000 and 10 to 1010 together
    // give a width of 1010.
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1010, 500));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(10, 0, 1000, 500));
    // Compares pointers, so a tile copied with equal pixels would fail. The list may have grown,
    // as only the old tiles are looked for.
    for (const auto& tile : before) EXPECT_NE(std::find(after.begin(), after.end(), tile), after.end());
}

TEST_F(RasterGeometryTest, ReductionsBelowOneHalfAreBlurredAndSharpened)
{
    struct Case {
        double scale;
        int interpolation;
        bool blur;
        float strength;   // 0: no sharpen
    };
    // Scale and interpolation decide together. At 0.6 the reduction is 1 / 0.6 = 1.67, less than
    // two, so interpolation 4 adds no filter. At 0.4, interpolation 1 adds none, 2 only blurs, and
    // 3, 4 and 5 also sharpen with 5, 30 and 50.
    for (const Case c : {Case{0.4, 4, true, 30}, Case{0.4, 1, false, 0}, Case{0.6, 4, false, 0}, Case{0.4, 2, true, 0},
                         Case{0.4, 5, true, 50}, Case{0.4, 3, true, 5}}) {
        // The resize changes the layer, so each case starts from a new one of 1000 x 500. This
        // comes before the recorder, which should see only what the resize makes.
        SetUp();
        FilterRecorder recorder;
        layer->resizeWithScaleInterpolation(TavPoint(c.scale, c.scale), c.interpolation);
        std::shared_ptr<TavBoxBlurFilter> blur;
        std::shared_ptr<TavSharpenFilter> sharpen;
        std::shared_ptr<TavOperation2> sharpenKernel;
        for (qsizetype i = 0; i < recorder.made.size(); ++i) {
            if (auto b = std::dynamic_pointer_cast<TavBoxBlurFilter>(recorder.made[i])) blur = b;
            if (auto s = std::dynamic_pointer_cast<TavSharpenFilter>(recorder.made[i])) {
                sharpen = s;
                sharpenKernel = recorder.kernels[i];
            }
        }
        const std::string what = std::to_string(c.scale) + " with " + std::to_string(c.interpolation);
        ASSERT_EQ(blur != nullptr, c.blur) << what;
        ASSERT_EQ(sharpen != nullptr, c.strength > 0) << what;
        if (blur) {
            // For a scale of 0.4 this is (2.5 - 2) / 1.8 = 0.28; the radius starts from zero at
            // one half.
            EXPECT_NEAR(blur->properties()->floatForKey("radius"), (1 / c.scale - 2) / 1.8, 0.01) << what;
            // The layer fills exactly the canvas but the scaled one no longer does.
            EXPECT_EQ(blur->properties()->floatForKey("edgeMode"), 1) << what;
            EXPECT_TRUE(blur->applying()) << what;
        }
        if (sharpen) {
            EXPECT_EQ(sharpen->properties()->floatForKey("strength"), c.strength) << what;
            // The kernel ran with strength (S − 1) / 100 and the new filter's clamped edges.
            ASSERT_TRUE(sharpenKernel) << what;
            // A strength of 30 reaches the kernel as 0.29, and one of 5 as 0.04.
            EXPECT_NEAR(sharpenKernel->parameters().value("strength").toDouble(), (c.strength - 1) / 100, 1e-6) << what;
            EXPECT_EQ(sharpenKernel->parameters().value("edgeMode").toInt(), 2) << what;
            EXPECT_TRUE(sharpen->applying()) << what;
        }
    }
}

// A resize of the document blurs with clamped edges; one that leaves the rectangle as it is does
// nothing at all.
TEST_F(RasterGeometryTest, DocumentResizes)
{
    layer->setChangedSinceLastWrite(false);
    const auto buffer = layer->contentNode()->mipmapBuffer();
    layer->resizeToInterpolationResolution(TavSize(1000, 500), 4, 72);
    EXPECT_FALSE(layer->changedSinceLastWrite());
    EXPECT_EQ(layer->contentNode()->mipmapBuffer(), buffer);

    FilterRecorder recorder;
    // 300 of 1000 is a scale of 0.3, below one half, so interpolation 4 has to blur first.
    layer->resizeToInterpolationResolution(TavSize(300, 150), 4, 72);
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1000, 500));   // trimmed with the unchanged canvas
    ASSERT_FALSE(recorder.made.isEmpty());
    EXPECT_EQ(recorder.made.front()->properties()->floatForKey("edgeMode"), 2);
    EXPECT_EQ(layer->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(0, 0));
}

// A rectangle beyond what a layer may keep is clamped, and its undo keeps the whole buffer.
TEST_F(RasterGeometryTest, ClampedSizeUpdateRegistersWholeBufferUndo)
{
    // Puts one step on the stack before the size update, so the count of 2 below shows that the
    // update adds exactly one.
    const auto undoManager = image->undoManager();
    undoManager->beginUndoGrouping();
    layer->renameTo("Painted");
    undoManager->endUndoGrouping();
    ASSERT_TRUE(undoManager->canUndo());

    // Asks for a width of 21000 with the force flag false, so the whole-buffer undo comes from
    // clamping to 16384 and not from the caller.
    layer->setRectAndUpdateTilesOffsetForceFullUndo(TavRect(-20000, 0, 21000, 500), TavPoint(), false);
    EXPECT_EQ(layer->rectInDocumentSpace().size.width, 16384);
    EXPECT_EQ(undoManager->undoStepCount(), 2);
    undoManager->undo();
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1000, 500));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(0, 0, 1000, 500));

    // Inside the window the step only remembers the rectangle.
    layer->setRectAndUpdateTilesOffsetForceFullUndo(TavRect(0, 0, 1200, 500), TavPoint(), false);
    undoManager->undo();
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1000, 500));
}

TEST_F(RasterGeometryTest, SizeLockStopsTileCreation)
{
    layer->setSizeLocked(true);
    EXPECT_TRUE(layer->contentNode()->mipmapBuffer()->blockAutocreateStorages());
    EXPECT_TRUE(layer->firstMipmapNode()->mipmapBuffer()->blockAutocreateStorages());
    layer->setSizeLocked(false);
    EXPECT_FALSE(layer->contentNode()->mipmapBuffer()->blockAutocreateStorages());
}

TEST_F(RasterGeometryTest, CopyHasThePixelsAndItsOwnIdentity)
{
    layer->setNameQuiet("Original");
    layer->properties()->setFloatForKey(0.5f, "opacity");
    const auto copy = std::static_pointer_cast<TavLayer3>(layer->clone());
    EXPECT_NE(copy->identifier(), layer->identifier());
    EXPECT_EQ(copy->name(), "Original");
    EXPECT_FLOAT_EQ(copy->properties()->floatForKey("opacity"), 0.5f);
    EXPECT_EQ(copy->contentBoundsInDocumentSpace(), TavRect(0, 0, 1000, 500));
    EXPECT_NE(tilesOf(*copy), tilesOf(*layer));
    // Both layers may be saved into one package, where equal URLs would make one overwrite the
    // other.
    EXPECT_NE(copy->layerURLInPackage("/p"), layer->layerURLInPackage("/p"));
    EXPECT_EQ(copy->description(), "Original Layer rect: {{0, 0}, {1000, 500}} oper:TavLoadBufferOperation");
    // The copy was not attached to the root layers, so the test cleans it up itself.
    copy->cleanup();
}

TEST_F(RasterGeometryTest, ConversionsAndReading)
{
    layer->offsetBy(TavPoint(-50, -20));
    const TavPoint origin = layer->rectInDocumentSpace().origin;
    EXPECT_EQ(origin, TavPoint(-50, -20));
    EXPECT_EQ(layer->convertRectToDocumentSpace(TavRect(0, 0, 5, 5)), TavRect(-50, -20, 5, 5));
    EXPECT_EQ(layer->convertPointFromDocumentSpace(TavPoint(0, 0)), TavPoint(50, 20));
    // The offset is added after the conversion: (0, 0) becomes (50, 20) and then (52, 22).
    EXPECT_EQ(layer->convertPointsFromDocumentSpaceOffset({TavPoint(0, 0), TavPoint(1, 1)}, TavPoint(2, 2)),
              (QList<TavPoint>{TavPoint(52, 22), TavPoint(53, 23)}));
    const auto pixels = layer->getContentRAMStorageInRect(TavRect(-100, -100, 150, 150));
    ASSERT_NE(pixels, nullptr);
    // The result is clipped to the layer: the request ends at (50, 50) and the layer starts at
    // (-50, -20), which leaves 100 x 70.
    EXPECT_EQ(pixels->size(), TavSize(100, 70));
    pixels->cleanup();
}

}  // namespace

namespace {

// A Photoshop layer's buffer covers its bounds and the canvas, its grid at the bounds' origin
// where that lies left of or above the canvas.
TEST(RasterPSDLayerTest, BufferCoversTheBoundsAndTheCanvas)
{
    const auto image = TavImage3::createWithSize({100, 80});
    const QVariantMap entry{{"name", "P"},
                            {"bounds", QVariantMap{{"X", -30.0}, {"Y", 10.0}, {"Width", 50.0}, {"Height", 200.0}}}};
    const auto layer = TavMerger::createWithPSDDictionarySrcFormatImage<TavLayer3>(entry, 5, image);
    // Across, the bounds span -30 to 20 and the canvas 0 to 100, together 130. Down, the bounds
    // span 10 to 210 and the canvas 0 to 80, so the rectangle starts at the canvas top and is 210
    // high.
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(-30, 0, 130, 210));
    EXPECT_EQ(layer->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(-30, 0));
    layer->cleanup();
}

}  // namespace
