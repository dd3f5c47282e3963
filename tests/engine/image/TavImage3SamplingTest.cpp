// Colour sampling of the merged picture, of one layer and of the active layer with the
// eyedropper's sample sizes, the display tiles a sample cleans, and the stroke refresh before
// processing that the fill and selection tools skip.

#include "tests/engine/image/RenderFixture.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/text/TavTextLayer.h"

// A drawable that counts as a stroke drawable.
class SamplingTestStrokeDrawable : public TavDrawable3 {
public:
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new SamplingTestStrokeDrawable); }
    Ptr makeEmpty() const override { return create(); }
    bool isStrokeDrawable() const override { return true; }
    bool selectionCutsCurrentContent() const override { return false; }
    bool cleanAfterBlit() const override { return true; }
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavPassthroughOperation>; }
};

namespace {

// Runs during static initialisation, before a test starts, so the name that RefreshCountingTool
// returns as its drawable class can be resolved. The result is kept for the test to assert.
const bool samplingDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("SamplingTestStrokeDrawable"), &SamplingTestStrokeDrawable::create);

class SamplingTest : public RenderTest {
protected:
    // Replaces the fixture's image, so call it before adding layers; earlier ones would stay with
    // the old image.
    void useCanvas(TavSize size) { image = TavImage3::createWithSize(size); }
};

TEST_F(SamplingTest, SampleSizesPickTheirAreasAroundThePointsPixel)
{
    // Sizes 1 to 5 map to growing odd sides, while 0 and the unknown -1 both give the largest, 31.
    const std::pair<int, int> sides[] = {{0, 31}, {1, 1}, {2, 3}, {3, 5}, {4, 11}, {5, 31}, {-1, 31}};
    for (const auto& [size, side] : sides) EXPECT_EQ(TavImageGeometry::sampleSideForSampleSize(size), side) << size;
    // The point falls in pixel (10, 20) and the area is centred on it: 10 - 1 = 9 and 20 - 1 = 19.
    // With side 31 the offset is 15, so x becomes -5; the area is not clipped to the canvas here.
    EXPECT_EQ(TavImageGeometry::sampleAreaAtPointWithSide(TavPoint(10.7, 20.2), 3), TavRect(9, 19, 3, 3));
    EXPECT_EQ(TavImageGeometry::sampleAreaAtPointWithSide(TavPoint(10.7, 20.2), 31), TavRect(-5, 5, 31, 31));
}

TEST_F(SamplingTest, OneOpaquePixelAmongTransparentOnesAveragesToItsColour)
{
    const auto dot = solid("dot", kRed, nullptr, TavRect(10, 20, 1, 1));
    for (const TavColor& average : {image->geometry().sampleColorAtPointWithSampleSize(TavPoint(10.7, 20.2), 2),
                                    TavImageGeometry::sampleColorInMergerAtPointWithSampleSize(dot, TavPoint(10.7, 20.2), 2)}) {
        // Size 2 reads 3 x 3 pixels, one red and eight transparent. The transparent ones must not
        // darken or thin the result, so red stays near 1 instead of 1/9 and alpha is exactly 1.
        EXPECT_NEAR(average.red(), 1.0, 0.01);
        EXPECT_NEAR(average.green(), 0.0, 0.01);
        EXPECT_EQ(average.alpha(), 1.0);
    }
    // One pixel off: the 3 x 3 area no longer reaches it.
    EXPECT_EQ(image->geometry().sampleColorAtPointWithSampleSize(TavPoint(12.5, 20.5), 2).alpha(), 0.0);
    EXPECT_EQ(image->geometry().sampleColorAtPoint(TavPoint(10.5, 20.5)), kRed);
    EXPECT_EQ(image->geometry().sampleAreaAtPointSize(TavPoint(10.5, 20.5), 3).count(kRed), 1);
}

TEST_F(SamplingTest, APointWithoutATileReadsClear)
{
    // Large enough that the point at 900 lies in another 512-pixel tile than the painted corner.
    useCanvas({1024, 1024});
    const auto corner = solid("corner", kRed, nullptr, TavRect(0, 0, 10, 10));
    EXPECT_EQ(TavImageGeometry::sampleColorInMergerAtPointWithSampleSize(corner, TavPoint(900.5, 900.5), 1), TavColor::clear());
    EXPECT_EQ(TavImageGeometry::sampleColorInMergerAtPointWithSampleSize(corner, TavPoint(900.5, 900.5), 3), TavColor::clear());
    EXPECT_EQ(image->geometry().sampleColorAtPoint(TavPoint(-600.5, -600.5)), TavColor::clear());
}

TEST_F(SamplingTest, TheActiveContentLayerIsSampledElseTheMergedPicture)
{
    const auto blue = solid("blue", kBlue);
    // A transparent layer over a blue one: the alpha of 0 read next shows that the blue below is
    // not taken while the active layer can be sampled.
    const auto clear = solid("clear", TavColor::clear());
    const TavPoint point(5.5, 5.5);
    image->layers().activateMerger(clear);
    EXPECT_EQ(image->geometry().sampleColorInActiveLayerAtPoint(point).alpha(), 0.0);
    // A text layer without rendered pixels has nothing under the point.
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    image->layers().activateMerger(text);
    EXPECT_EQ(image->geometry().sampleColorInActiveLayerAtPoint(point).alpha(), 0.0);
    // Several layers selected, or a group: the picture as displayed.
    blue->select();
    EXPECT_EQ(image->geometry().sampleColorInActiveLayerAtPoint(point), kBlue);
    const auto folder = group("folder");
    image->layers().activateMerger(folder);
    // Size 4 gives side 11, so the area around pixel 5 runs from 0 to 10.
    EXPECT_EQ(image->geometry().sampleColorInActiveLayerAtPointWithSampleSize(point, 4), kBlue);
}

TEST_F(SamplingTest, ALargestAreaCleansAtMostFourDisplayTiles)
{
    useCanvas({2048, 2048});
    const auto layer = solid("layer", kRed);
    // Starts from a clean display buffer, so the tiles found dirty later come from the repaint.
    image->renders().cleanDisplayBuffer();
    layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 2048, 2048));
    // The fill wrote straight into the buffer, which tells the nodes nothing; without this the
    // display would still show red.
    layer->dirtyNodes();
    const auto level1 = image->renders().getGLBufferForLevel(1);
    const size_t dirtyBefore = level1->dirtyStorages().size();

    // Size 0 gives side 31, which runs from 497 to 527 on both axes. That crosses the tile edge at
    // 512 both ways, so four tiles are touched.
    const TavColor average = image->geometry().sampleColorAtPointWithSampleSize(TavPoint(512.5, 512.5), 0);
    EXPECT_EQ(dirtyBefore - level1->dirtyStorages().size(), 4u);
    // Blue instead of the old red shows that the tiles were rendered before they were read.
    EXPECT_NEAR(average.blue(), 1.0, 0.01);
}

// ---- Before processing --------------------------------------------------------------------------

class RefreshCountingTool : public TavImageActiveTool {
public:
    int drawableMode() const override { return 5; }
    // Has to match the registered name, or no drawable of the test class can be made.
    QString drawableClass() const override { return QStringLiteral("SamplingTestStrokeDrawable"); }
    void refreshStrokeDrawableBeforeProcessing(TavDrawable3&) override { ++refreshed; }
    bool isFillOrSelectionTool() const override { return fillOrSelection; }
    bool fillOrSelection = false;
    int refreshed = 0;
};

TEST_F(SamplingTest, TheStrokeDrawableIsRefreshedUnlessAFillOrSelectionToolIsActive)
{
    ASSERT_TRUE(samplingDrawableRegistered);
    const auto tool = std::make_shared<RefreshCountingTool>();
    // The tool names the drawable's class, so it goes in before the session is asked for an active
    // drawable.
    TavImageActiveTool::setActiveTool(tool);
    const auto painted = solid("painted", TavColor::clear());
    image->layers().activateMerger(painted);
    ASSERT_NE(image->sessions().activeDrawable(), nullptr);

    image->prepareToProcess();
    EXPECT_EQ(tool->refreshed, 1);
    tool->fillOrSelection = true;
    image->prepareToProcess();
    // Still 1: the second call left the drawable alone.
    EXPECT_EQ(tool->refreshed, 1);

    // The active tool is global and would reach the next test. It is cleared last, after the layer
    // is deactivated and its drawable deleted.
    image->layers().activateMerger(nullptr);
    image->sessions().cleanupDetachedDrawable();
    painted->deleteDrawable();
    TavImageActiveTool::setActiveTool(nullptr);
}

}  // namespace
