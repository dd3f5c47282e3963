/*
 * Checks how a free transform is committed to a layer together with the selection mask, and how
 * the grid for elastic warping is sized. The fixture paints and selects a small square and then
 * activates the tool, which starts the transform; a test sets a matrix or a surface through the
 * image's sessions and calls commit(). That helper reports whether the completion ran, so refused
 * commits can be told from finished ones. The remaining tests need no running transform and read
 * the layer lists and grid rectangles directly.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "util/TavPerspectiveTransform.h"

// A red 4 x 4 square at (8, 8) on the transformed layer, selected, with the free transform tool.
class TransformCommitTest : public SessionTest {
protected:
    // The order matters: pixels and selection must exist before the tool becomes active, because
    // activation starts the transform on them. The steps are counted last, so that none of this
    // counts as part of a commit.
    TransformCommitTest()
    {
        transformed = recordingLayer(QStringLiteral("Transformed"));
        paint(transformed, kSquare, TavColor(1, 0, 0, 1));
        selectRect(kSquare);
        container()->setActiveToolWithClass("TavFreeTransformTool");
        endTurn();
        stepsBefore = undoSteps();
    }
    // The tool applies as it does from its Apply button; answers whether the completion ran.
    bool commit()
    {
        // Stays false when the commit is refused, since the completion is then not called. The
        // completion also returns to the previous tool, which is how the tests find the paint tool
        // active afterwards.
        bool completed = false;
        image->sessions().applyTransformingWithUndoTitleCompletion(QStringLiteral("Transform"), [&] {
            completed = true;
            container()->setActiveToolToPrevious();
        });
        endTurn();
        return completed;
    }
    // Null when the layer has no transform in progress, so it is to be used while the tool is
    // active.
    std::shared_ptr<TavPerspectiveTrans> preview() const { return std::dynamic_pointer_cast<TavPerspectiveTrans>(transformed->transformable()); }

    static constexpr TavRect kSquare = TavRect(8, 8, 4, 4);
    // Mirrored about the canvas's vertical middle.
    static constexpr TavPerspectiveTransform kFlip{-1, 0, 64, 0, 1, 0, 0, 0, 1};
    std::shared_ptr<RenderRecordingLayer> transformed;
};

TEST_F(TransformCommitTest, TheLayerAndTheSelectionAreTransformedAlikeAsOneStep)
{
    ASSERT_TRUE(image->isTransforming());
    image->sessions().setTransformablePerspectiveTransform(kFlip);
    EXPECT_FALSE(image->sessions().warpingTransform());
    EXPECT_EQ(preview()->perspectiveTransform().m02, 64);
    EXPECT_TRUE(commit());
    // The layer is rendered a single time for the commit, although the selection mask is
    // transformed along with it in the same undo step.
    EXPECT_EQ(transformed->renders, 1);
    EXPECT_EQ(transformed->contentBoundsInDocumentSpace(), TavRect(52, 8, 4, 4));
    EXPECT_EQ(alphaAt(transformed, {52, 8}), 1);
    EXPECT_EQ(alphaAt(transformed, {8, 8}), 0);
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), TavRect(52, 8, 4, 4));
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Transform");
    EXPECT_EQ(count(TavShowProgressRequest), 1);
    // A commit stops refreshing while it works, so this and the size lock below confirm that its
    // temporary states were lifted again.
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isRefreshingStopped());
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_FALSE(image->isTransforming());
    EXPECT_FALSE(transformed->sizeLocked());
    expectUndoSwitchesRestored();

    undo().undo();
    endTurn();
    EXPECT_EQ(transformed->contentBoundsInDocumentSpace(), kSquare);
    // One undo has to bring back both the pixels and the mask; restoring one without the other
    // would leave the selection beside its content.
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), kSquare);
}

// A transform is driven either by a surface or by a matrix, and the one set last wins. Setting the
// matrix has to clear the warping state in the sessions and in the layer's preview alike.
TEST_F(TransformCommitTest, AWarpDrivesThePreviewsUntilAMatrixReplacesIt)
{
    const TavBezierSurface surface{};
    const TavRect bounds(8, 8, 4, 4);
    image->sessions().setTransformableBezierSurfaceFullContentBounds(surface, bounds);
    EXPECT_TRUE(image->sessions().warpingTransform());
    EXPECT_EQ(image->sessions().currentFullContentBounds(), bounds);
    EXPECT_TRUE(preview()->warping());
    EXPECT_EQ(preview()->fullContentBounds(), bounds);
    image->sessions().setTransformablePerspectiveTransform(kFlip);
    EXPECT_FALSE(image->sessions().warpingTransform());
    EXPECT_FALSE(preview()->warping());
}

TEST_F(TransformCommitTest, NothingIsCommittedWhileTheOriginalIsShownOrOutsideTheTool)
{
    image->sessions().setTransformablePerspectiveTransform(kFlip);
    // While the original is shown the tool does not commit, although a matrix is set. The second
    // attempt fails for another reason: the transform tool is no longer active.
    transformTool->setOriginalShown(true);
    EXPECT_FALSE(commit());
    transformTool->setOriginalShown(false);
    container()->setActiveTool(paintTool);
    EXPECT_FALSE(commit());
    // A refusal has to come before any work: no render, no moved pixel, no undo step and no
    // progress request.
    EXPECT_EQ(transformed->renders, 0);
    EXPECT_EQ(alphaAt(transformed, {8, 8}), 1);
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_EQ(count(TavShowProgressRequest), 0);
}

TEST_F(TransformCommitTest, AFailingCommitStillRestartsTheRefresh)
{
    image->sessions().setTransformablePerspectiveTransform(kFlip);
    transformed->failRender = true;
    // The exception passes through the commit to the caller, yet refreshing has to be running
    // again by then; otherwise the canvas would stay frozen after a failure.
    EXPECT_THROW(commit(), std::runtime_error);
    EXPECT_FALSE(TavProcessingManager::sharedInstance().isRefreshingStopped());
    container()->setActiveTool(paintTool);
}

TEST_F(SessionTest, MovedLayersTakeTheSelectionMaskOnlyWhileASelectionExists)
{
    // A disabled layer still moves with the others when selected but is no target for snapping, so
    // the two lists differ by it.
    const auto hidden = layer(QStringLiteral("Hidden"));
    setQuiet(hidden, "enabled", 0);
    raster->select();
    hidden->select();
    EXPECT_EQ(names(image->layers().layersToMove()), (QStringList{"Paint", "Hidden"}));
    EXPECT_EQ(names(image->layers().visibleLayersToSnap()), QStringList{"Paint"});
    // Painting into the mask is what makes a selection exist. The mask then joins both lists as
    // their last entry: Paint, Hidden and the mask make three.
    paint(image->selectable(), TavRect(0, 0, 2, 2), TavColor(1, 1, 1, 1));
    EXPECT_EQ(image->layers().layersToMove().size(), 3);
    EXPECT_EQ(image->layers().layersToMove().last(), image->selectable());
    EXPECT_EQ(image->layers().visibleLayersToSnap().last(), image->selectable());
}

// The vector grid of images of the size, with nothing selected beyond the canvas.
TEST(ElastifyGrid, OneVectorPerFourPixelsBetweenTwoAndOneThousandPerSide)
{
    struct Case {
        TavSize size;
        TavSize grid;
    };
    // Both sides share one spacing, at least four pixels and more when the longer side would pass
    // 1000 vectors. For 8000 x 20 the spacing is 8000 / 1000 = 8, so the short side gets 20 / 8 =
    // 2.5, taken as 3, and not 20 / 4 = 5. Tiny images are raised to two vectors per side.
    const Case cases[] = {{{100, 40}, {25, 10}}, {{10000, 10000}, {1000, 1000}}, {{4, 4}, {2, 2}}, {{1, 1}, {2, 2}}, {{8000, 20}, {1000, 3}}};
    for (const Case& c : cases) {
        const auto image = TavImage3::createWithSize(c.size);
        EXPECT_EQ(image->sessions().elastifyContentBounds(), TavRect(0, 0, c.size.width, c.size.height)) << c.size.width;
        EXPECT_EQ(image->sessions().elastifyVectorsRect(), TavRect(0, 0, c.grid.width, c.grid.height)) << c.size.width << " x " << c.size.height;
    }
}

TEST_F(SessionTest, ElastifyBoundsCoverTheImageAndTheSelectedContentBeyondIt)
{
    // The layer spans x from -16 to 80. United with the 64 x 64 canvas this gives 96 x 64,
    // starting at x = -16.
    const auto wide = layer(QStringLiteral("Wide"), nullptr, TavColor(1, 0, 0, 1), TavRect(-16, 8, 96, 8));
    wide->select();
    EXPECT_EQ(image->sessions().contentBoundsOfSelectedFullyTransformableLayersInclLayersFromSelectedGroup(), TavRect(-16, 8, 96, 8));
    EXPECT_EQ(image->sessions().elastifyContentBounds(), TavRect(-16, 0, 96, 64));
    // 24 x 16 vectors; the origin in vector units.
    EXPECT_EQ(image->sessions().elastifyVectorsRect(), TavRect(-4, 0, 24, 16));
}
