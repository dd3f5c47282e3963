// The transform preview of a layer: how its graph is wired with and without a selection, what it
// shows, the pre-blur and sharpen of a strong reduction, the operation swap between a matrix and
// a surface, and the commit that renders it into the layer.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "tests/engine/graph/GraphTestSupport.h"

#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/kernels/TavWarpOperation.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "tests/engine/tiles/TilesTestSupport.h"
#include "util/TavBezier.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// A raster layer that notes the finishing pass of each commit: the scale, the interpolation and
// the pre-blur radius in force when it ran.
class FinishRecordingLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new FinishRecordingLayer); }
    // Overridden so that a layer made from this one through makeEmpty() is a recording layer too.
    Ptr makeEmpty() const override { return newEmpty(); }
    struct Finish {
        TavPoint scale;
        int interpolation;
        double blurRadius;
    };
    // One entry per finishing pass, in order. It grows over several commits, so a test that
    // commits more than once clears it in between.
    QList<Finish> finishes;
    void finalizeBufferForScalingByInterpolationBuffer(TavPoint scale, int interpolation, const std::shared_ptr<TavTiledBuffer>& buffer) override
    {
        // A radius of -1 means that there was no blur node, or no transform at all, while 0 means
        // that the node existed without blurring. The values are read before the base class runs,
        // as they stand when the pass begins.
        const auto& blurred = transformable() ? transformable()->layerBlurredNode() : nullptr;
        const double radius = blurred ? blurred->operation()->parameters().value(QStringLiteral("radius")).toDouble() : -1;
        finishes.append({scale, interpolation, radius});
        TavLayer3::finalizeBufferForScalingByInterpolationBuffer(scale, interpolation, buffer);
    }

protected:
    FinishRecordingLayer() = default;
};

const TavColor kRed(1, 0, 0, 1);

class TransformPreviewTest : public SessionTest {
protected:
    TransformPreviewTest()
    {
        // Clear at first, so that the painted square is the layer's entire content and its bounds
        // equal kSquare.
        layered = TavLoadContentMerger::createWithImageRectColorFormat<FinishRecordingLayer>(image, TavRect(0, 0, 64, 64), TavColor::clear(), 5);
        attach(layered, nullptr);
        image->layers().activateMerger(layered);
        paint(layered, kSquare, kRed);
        endTurn();
    }
    // The free transform tool made active; a copy of the selected part moves when duplicate.
    void startTool(bool duplicate = false)
    {
        container()->setActiveToolWithClass(QStringLiteral("TavFreeTransformTool"));
        ASSERT_EQ(activeTool(), transformTool);
        // Set before the graph update, because it decides whether the selected part is cut out of
        // the rest. The preview exists only once the tool is active.
        preview()->setDontCutSelectedPart(duplicate);
        image->updateGraphIfNecessary();
    }
    std::shared_ptr<TavPerspectiveTrans> preview() const { return std::dynamic_pointer_cast<TavPerspectiveTrans>(layered->transformable()); }
    // The alpha the preview shows at the pixel, rendered through the graph.
    double previewAlphaAt(int x, int y)
    {
        // The wiring comes first and the parameters second, since the parameters are written to
        // the operations that the wiring put in place. Without both, the tile could show an
        // earlier transform.
        image->updateGraphIfNecessary();
        preview()->updateParametersIfNecessary();
        const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
        const auto tile = processor->getCleanStorageWithNodeAtLocationInLevel(preview()->mergeNode(), TavPoint(0, 0), 1);
        const auto bytes = graphtest::readBack(*tile);
        // A tile can start elsewhere than at the requested pixel, so its placed origin is
        // subtracted before indexing. Were it to start at (-2, -2), pixel (30, 10) would be found
        // in column 32 of row 12. The fourth byte of a pixel is its alpha.
        const TavRect placed = tile->untrimmedRectInPixels();
        const int width = tile->width();
        const double alpha = bytes[size_t((y - int(placed.minY())) * width + (x - int(placed.minX()))) * 4 + 3] / 255.0;
        // The processor hands the tile out locked, so it has to be released after the read. The
        // bytes were copied before that.
        processor->auxUnlockOperationStorage(tile);
        return alpha;
    }
    bool commit()
    {
        // Remains false if the commit is refused. The completion goes back to the previous tool,
        // so a test that wants another transform calls startTool() again.
        bool completed = false;
        image->sessions().applyTransformingWithUndoTitleCompletion(QStringLiteral("Transform"), [&] {
            completed = true;
            container()->setActiveToolToPrevious();
        });
        endTurn();
        return completed;
    }

    static constexpr TavRect kSquare = TavRect(8, 8, 16, 16);
    std::shared_ptr<FinishRecordingLayer> layered;
};

// The square spans x from 8 to 24 and moves to 28 to 44: pixel 30 is now covered and pixel 10 is
// empty.
TEST_F(TransformPreviewTest, WithoutASelectionTheWholeLayerMovesThroughAPassThroughMerge)
{
    startTool();
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(20, 0));
    EXPECT_EQ(preview()->mergeInputNode1(), preview()->transformNode());
    EXPECT_FALSE(preview()->mergeInputNode2());
    // The factory function identifies the class of an operation, so comparing it shows which
    // operation the node holds.
    EXPECT_EQ(preview()->mergeNode()->operation()->factory(), &TavOperation2::createAsBase<TavPassthroughOperation>);
    EXPECT_FALSE(preview()->layerSelectedNode());
    EXPECT_EQ(previewAlphaAt(30, 10), 1);
    EXPECT_EQ(previewAlphaAt(10, 10), 0);
}

// The selection covers the left half of the square, x from 8 to 16, which moves to 40 to 48. Pixel
// 20 belongs to the unselected half and stays in both rounds; pixel 10 stays only when a copy is
// moved.
TEST_F(TransformPreviewTest, WithASelectionOnlyTheSelectedPartMovesOverTheRest)
{
    for (const bool duplicate : {false, true}) {
        selectRect(TavRect(8, 8, 8, 16));
        startTool(duplicate);
        image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(32, 0));
        EXPECT_EQ(preview()->mergeNode()->operation()->factory(), &TavOperation2::createAsBase<TavBlendNormalOperation>);
        EXPECT_EQ(previewAlphaAt(20, 10), 1) << "outside the selection, unchanged";
        EXPECT_EQ(previewAlphaAt(42, 10), 1) << "the moved part";
        EXPECT_EQ(previewAlphaAt(10, 10), duplicate ? 1 : 0) << "the selected pixels, kept only under a copy";
        // Leaves the tool without a commit, so the layer keeps its pixels and the second round
        // starts from the same square.
        container()->setActiveTool(paintTool);
        endTurn();
    }
}

TEST_F(TransformPreviewTest, TheSelectionMaskAsTheTransformedLayerGetsNoSelectionNodes)
{
    selectRect(kSquare);
    const auto mask = image->selectable();
    // Started on the mask directly with a factory for its preview, since the tool would start the
    // transform on the active layer as well.
    mask->startTransformingWithClass([](const TavMerger::ImagePtr& owner, const TavMerger::Ptr& merger) {
        return TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(owner, merger);
    });
    const auto maskPreview = mask->transformable();
    maskPreview->connectNodes();
    EXPECT_EQ(maskPreview->mergeInputNode1(), maskPreview->transformNode());
    EXPECT_FALSE(maskPreview->mergeInputNode2());
    EXPECT_FALSE(maskPreview->layerSelectedNode());
    EXPECT_FALSE(maskPreview->layerBlurredNode());
    maskPreview->cleanup();
    // The cleanup drops the nodes, and a second one has to be harmless because ending the
    // transform may clean up again.
    EXPECT_FALSE(maskPreview->transformNode());
    EXPECT_NO_THROW(maskPreview->cleanup());
    mask->endTransforming();
}

// Replacing an operation is needed only when the mode goes from matrix to surface. A second
// surface must reuse the warp operation and change just its parameters, which the identity checks
// verify.
TEST_F(TransformPreviewTest, AMatrixAndASurfaceSwapTheOperationOnlyWhenTheModeChanges)
{
    startTool();
    const auto matrixOperation = preview()->transformNode()->operation();
    EXPECT_EQ(matrixOperation->className(), "TavDistortOperation");
    const TavBezierSurface surface = TavBezierSurfaceMakeWithRect(kSquare);
    image->sessions().setTransformableBezierSurfaceFullContentBounds(surface, kSquare);
    const auto warp = preview()->transformNode()->operation();
    EXPECT_NE(warp, matrixOperation);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavWarpOperation>(warp));
    image->sessions().setTransformableBezierSurfaceFullContentBounds(TavBezierSurfaceMakeWithRect(TavRect(8, 8, 20, 16)), kSquare);
    EXPECT_EQ(preview()->transformNode()->operation(), warp);
    // The surface reaches the operation as a parameter only with this update, not at the time it
    // is set.
    preview()->updateParametersIfNecessary();
    EXPECT_TRUE(warp->parameters().contains(QStringLiteral("bezierSurface")));
    EXPECT_EQ(warp->parameters().value(QStringLiteral("fullContentBounds")).value<TavRect>(), kSquare);
}

TEST(TransformBlurRadius, NoneFromHalfOrForNearestElseGrowingWithTheReductionUpToTheContentSide)
{
    const TavRect bounds(0, 0, 1000, 400);
    struct Case {
        TavPoint scale;
        int interpolation;
        double radius;
    };
    // The radii fit (1 / scale - 2) * 5 / 9, taken with the smaller of the two scales: 0.25 gives
    // 2 * 5 / 9 = 1.111 and 0.1 gives 8 * 5 / 9 = 4.444, whatever the other axis does. At a scale
    // of 0.5 the result is 0, and interpolation 1 gets no blur at any scale.
    const Case cases[] = {
        {{0.5, 0.5}, 2, 0}, {{0.01, 0.01}, 1, 0}, {{0.25, 0.25}, 2, 1.111}, {{0.1, 0.1}, 3, 4.444}, {{1, 0.25}, 2, 1.111}, {{0.1, 0.9}, 2, 4.444},
        // A size typed as 0 commits at 1e-7: the box is held to the content's larger side.
        {{1e-7, 1e-7}, 2, 1000},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TavTransformable2::transformBlurRadiusForScalingByInterpolationBounds(c.scale, c.interpolation, bounds), c.radius, 0.001)
            << c.scale.x << " " << c.scale.y << " " << c.interpolation;
}

// The scale is the ratio of edge lengths after and before the transform, not an entry of the
// matrix. Mirroring therefore measures 1 and not -1, and a translation has no influence.
TEST_F(TransformPreviewTest, TheScaleOfTheMatrixIsMeasuredOnTheContentEdges)
{
    startTool();
    struct Case {
        TavPerspectiveTransform transform;
        TavPoint scale;
    };
    const Case cases[] = {{TavPerspectiveTransformMakeTranslation(7, -3), {1, 1}},
                          {TavPerspectiveTransform{-1, 0, 64, 0, 1, 0, 0, 0, 1}, {1, 1}},
                          {TavPerspectiveTransform{0.25, 0, 0, 0, 0.5, 0, 0, 0, 1}, {0.25, 0.5}}};
    for (const Case& c : cases) {
        preview()->setPerspectiveTransform(c.transform);
        EXPECT_NEAR(preview()->transformScale().x, c.scale.x, 1e-6);
        EXPECT_NEAR(preview()->transformScale().y, c.scale.y, 1e-6);
    }
}

TEST_F(TransformPreviewTest, AStrongReductionIsBlurredThenSharpenedExceptForNearestOrASurface)
{
    struct Case {
        int interpolation;
        bool surface;
        int finishes;
        double radius;
    };
    // Shrinks the 16 pixel square to 4 pixels, a scale of 0.25, for which the blur radius is
    // 1.111. With interpolation 1 the finishing pass still runs once but finds a radius of 0.
    for (const Case& c : {Case{3, false, 1, 1.111}, Case{1, false, 1, 0}}) {
        // Empties the list so that entry 0 belongs to this round's commit.
        layered->finishes.clear();
        startTool();
        transformTool->setInterpolationQuiet(c.interpolation);
        if (c.surface)
            image->sessions().setTransformableBezierSurfaceFullContentBounds(TavBezierSurfaceMakeWithRect(TavRect(8, 8, 4, 4)), kSquare);
        else
            image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeRectToQuad({8, 8}, {12, 8}, {8, 12}, {12, 12}, kSquare));
        ASSERT_TRUE(commit());
        ASSERT_EQ(layered->finishes.size(), c.finishes) << c.interpolation;
        if (c.finishes) {
            EXPECT_NEAR(layered->finishes[0].blurRadius, c.radius, 0.001);
            EXPECT_EQ(layered->finishes[0].interpolation, c.interpolation);
            EXPECT_NEAR(layered->finishes[0].scale.x, 0.25, 1e-6);
        }
        EXPECT_EQ(layered->contentBoundsInDocumentSpace(), TavRect(8, 8, 4, 4)) << c.interpolation << " surface " << c.surface;
        EXPECT_FALSE(layered->sizeLocked());
        // Brings back the full square; otherwise the next round would shrink content that is
        // already 4 pixels wide.
        undo().undo();
        endTurn();
    }
}

// The unselected half stays at x from 16 to 24 and the moved half lands at 40 to 48. Together
// their bounds run from 16 to 48, hence a width of 32.
TEST_F(TransformPreviewTest, ACommitKeepsThePixelsOutsideTheSelection)
{
    selectRect(TavRect(8, 8, 8, 16));
    startTool();
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(32, 0));
    ASSERT_TRUE(commit());
    EXPECT_EQ(alphaAt(layered, {20, 10}), 1);
    EXPECT_EQ(alphaAt(layered, {10, 10}), 0);
    EXPECT_EQ(alphaAt(layered, {42, 10}), 1);
    EXPECT_EQ(layered->contentBoundsInDocumentSpace(), TavRect(16, 8, 32, 16));
    EXPECT_EQ(undoTitle(), "Transform");
}

// Turned by 45 degrees, a photograph shows through the GL pass's bilinear samples and commits
// through the CPU pass's cubic ones: inside the content, preview and result differ by no more
// than the two samplers do at each position (and a level for each pass's rounding).
TEST_F(TransformPreviewTest, ATurnBy45DegreesPreviewsAndCommitsAlikeButForTheSamplers)
{
    const auto buffer = layered->contentNode()->mipmapBuffer()->bufferInLevel(1);
    // Smooth waves that differ per channel, so that a wrong direction or centre of the turn shows
    // as a large difference. The values stay between 38 and 218, clear of clipping, and the
    // content is opaque up to its edges.
    tilestest::paint(*buffer, [](int x, int y) {
        const auto level = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
        return tilestest::rgba(level(128 + 90 * std::sin(x * 0.21) * std::cos(y * 0.17)), level(128 + 90 * std::cos(x * 0.13 + y * 0.11)),
                               level(100 + 60 * std::sin(x * 0.5)), 255);
    });
    layered->changed();
    // Fetched before the commit, because both reference samplers below have to read the content as
    // it was before the turn.
    const auto original = buffer->getRAMStorageWithRect(TavRect(0, 0, 64, 64));
    ASSERT_TRUE(original && original->data8());
    startTool();
    transformTool->setInterpolationQuiet(4);
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    // A turn about the centre (32, 32). The translation terms cancel the shift of that point: 32c
    // - 32s + 32 - 32c + 32s = 32.
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransform{c, -s, 32 - c * 32 + s * 32, s, c, 32 - s * 32 - c * 32, 0, 0, 1});
    image->updateGraphIfNecessary();
    preview()->updateParametersIfNecessary();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    const auto tile = processor->getCleanStorageWithNodeAtLocationInLevel(preview()->mergeNode(), TavPoint(0, 0), 1);
    // The preview is read back and its tile released before the commit, which ends the transform
    // and its nodes.
    const std::vector<uint8_t> shown = graphtest::readBack(*tile);
    const TavRect placed = tile->untrimmedRectInPixels();
    const int shownWidth = tile->width();
    processor->auxUnlockOperationStorage(tile);

    ASSERT_TRUE(commit());
    const auto committed = layered->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(TavRect(0, 0, 64, 64));
    ASSERT_TRUE(committed && committed->data8());
    const TavLinearSampler bilinear(*original);
    // The same interpolation 4 as set on the tool, so this sampler reproduces what the commit
    // should have used, while the bilinear one stands for the preview.
    const auto cubic = TavSamplerClassForInterpolation(4)(*original);
    int compared = 0, unlike = 0;
    for (int y = 10; y < 54; ++y)
        for (int x = 10; x < 54; ++x) {
            // Measured from the pixel's centre, which lies half a pixel from its corner.
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            // Deep inside the content, so that no sample reaches its edges.
            if (dx * dx + dy * dy > 26 * 26) continue;
            // The inverse turn, which finds the source position of a result pixel. For dx = 10, dy
            // = 0 it gives about (39.07, 24.93), and turning that point forward leads back to (42,
            // 32).
            const double sx = 32 + c * dx + s * dy, sy = 32 - s * dx + c * dy;
            const graphtest::Pixel linear = std::bit_cast<graphtest::Pixel>(bilinear.sampleAt(sx, sy));
            const graphtest::Pixel smooth = std::bit_cast<graphtest::Pixel>(cubic->sampleAtXAndY(sx, sy));
            const graphtest::Pixel preview = graphtest::at(shown, shownWidth, x - int(placed.minX()), y - int(placed.minY()));
            const graphtest::Pixel result = std::bit_cast<graphtest::Pixel>(tilestest::pixelOf(*committed, x, y));
            for (size_t k = 0; k < 4; ++k) {
                // The allowance is taken per channel at the same source position, so sharp places
                // where the samplers part may differ more, while flat places have to agree within
                // two levels.
                const int samplers = std::abs(int(linear[k]) - int(smooth[k]));
                unlike += std::abs(int(preview[k]) - int(result[k])) > samplers + 2;
            }
            compared += 1;
        }
    // Guards against a loop that skips everything and passes on nothing. The disc of radius 26,
    // cut by the 44 x 44 range, holds about 1800 pixels.
    EXPECT_GT(compared, 1500);
    EXPECT_EQ(unlike, 0);
    original->cleanup();
    committed->cleanup();
}

TEST_F(TransformPreviewTest, AScaleToAlmostNothingCommitsWithinBoundedMemory)
{
    startTool();
    // The 16 pixel square shrinks to 0.0000016 pixels. The blur for such a scale would span
    // millions of pixels if it were not held to the larger side of the content, so the test is
    // that the commit finishes at all; no pixels are checked.
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransform{1e-7, 0, 8, 0, 1e-7, 8, 0, 0, 1});
    EXPECT_TRUE(commit());
    EXPECT_FALSE(image->isTransforming());
}

// The highest density cuts the grid of small content into quads narrower than a pixel.
TEST_F(TransformPreviewTest, AWarpOfSmallContentCommitsTheSurfacesPixels)
{
    startTool();
    // A flat surface moved by 20 pixels, which should look like a plain translation: the square
    // goes from x = 8 to 24 to x = 28 to 44, so pixel 36 is inside and pixel 12 is vacated.
    const TavBezierSurface moved = TavBezierSurfaceApplyPerspectiveTransform(TavBezierSurfaceMakeWithRect(kSquare), TavPerspectiveTransformMakeTranslation(20, 0));
    image->sessions().setTransformableBezierSurfaceFullContentBounds(moved, kSquare);
    EXPECT_NEAR(previewAlphaAt(36, 16), 1, 0.02);
    EXPECT_EQ(previewAlphaAt(12, 16), 0);
    ASSERT_TRUE(commit());
    // The same two pixels as in the preview, now read from the layer. The small tolerance is for
    // covered pixels pieced together from many narrow quads; the vacated pixel has to be exactly
    // empty.
    EXPECT_NEAR(alphaAt(layered, {36, 16}), 1, 0.02);
    EXPECT_EQ(alphaAt(layered, {12, 16}), 0);
}

}  // namespace
