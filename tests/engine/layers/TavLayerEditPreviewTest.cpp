// Edit previews of a raster layer: transform, filter and quick-adjustment attachments take the
// place of the layer's content in the graph until the edit ends.

#include "engine/filters/sharpen/TavSharpenFilter.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavTransformable2.h"

#include <gtest/gtest.h>

namespace {

// Gives the layer a factory instead of a finished attachment: the layer supplies the image and
// itself when an edit starts. The lambda captures nothing, as T is fixed at compile time, so one
// value can be used for several edits.
template<class T>
TavContentMerger::AttachmentClass transformClass()
{
    return [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) { return TavTransformable2::createWithImageMerger<T>(image, merger); };
}
// Filters and adjustments show their own merge nodes; the pass-through preview stands in for them.
const TavContentMerger::AttachmentClass passThrough = transformClass<TavElastifyTrans>();

class LayerEditPreviewTest : public ::testing::Test {
protected:
    // Runs after the members below are built, and clears the invalid state left by building them,
    // so graphChanged() reports only what the test itself does.
    void SetUp() override { image->graphRebuilt(); }
    // Whether the image must rebuild its graph, and from now on not.
    bool graphChanged()
    {
        // Must be read before graphRebuilt() resets it. Each call therefore tells whether anything
        // changed since the call before.
        const bool invalid = image->graphIsInvalid();
        image->graphRebuilt();
        return invalid;
    }

    // Members are initialised in the order they are declared: the layer needs the image, and
    // ownContent needs the layer. Keep this order.
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    std::shared_ptr<TavLayer3> layer = TavMerger::createWithImage<TavLayer3>(image);
    // Taken before any edit starts, so tests can check that ending an edit brings back the very
    // same node and not an equal one.
    std::shared_ptr<TavNode3> ownContent = layer->realContentNode();
};

TEST_F(LayerEditPreviewTest, TransformPreviewIsShownUntilTheTransformEnds)
{
    layer->startTransformingWithClass(transformClass<TavPerspectiveTrans>());
    ASSERT_TRUE(layer->transformable());
    EXPECT_TRUE(layer->isTransforming());
    EXPECT_EQ(layer->transformable()->name(), "Transformable");
    EXPECT_EQ(layer->transformable()->merger(), layer);
    EXPECT_EQ(layer->realContentNode(), layer->transformable()->mergeNode());
    EXPECT_TRUE(graphChanged());

    TavPerspectiveTransform matrix;
    // One value that differs from the default shows that the matrix reached the attachment. 0.25
    // is exact in binary, so it can be compared with EXPECT_EQ.
    matrix.m01 = 0.25;
    layer->setPerspectiveTransform(matrix);
    EXPECT_EQ(std::static_pointer_cast<TavPerspectiveTrans>(layer->transformable())->perspectiveTransform().m01, 0.25);

    layer->endTransforming();
    EXPECT_FALSE(layer->isTransforming());
    EXPECT_FALSE(layer->transformable());
    // Ending swaps the content node back, which alters the graph a second time, so another rebuild
    // has to be asked for.
    EXPECT_EQ(layer->realContentNode(), ownContent);
    EXPECT_TRUE(graphChanged());
}

TEST_F(LayerEditPreviewTest, PerspectiveSettingsReachOnlyAPerspectivePreview)
{
    EXPECT_TRUE(layer->perspectiveTransformAllowed());
    layer->setPerspectiveTransform(TavPerspectiveTransform());  // nothing attached: no effect, no throw
    layer->startTransformingWithClass(transformClass<TavElastifyTrans>());
    layer->setPerspectiveTransform(TavPerspectiveTransform());
    // Both setters are called while an attachment of a different kind is running; they must leave
    // it alone and not replace it with a perspective one.
    layer->setBezierSurfaceFullContentBounds(TavBezierSurface(), TavRect(0, 0, 10, 10));
    EXPECT_FALSE(std::dynamic_pointer_cast<TavPerspectiveTrans>(layer->transformable()));
    layer->endTransforming();
}

TEST_F(LayerEditPreviewTest, ASecondFilterOrAdjustmentKeepsTheRunningOne)
{
    layer->startFilteringWithClass(passThrough);
    const auto running = layer->filterable();
    ASSERT_TRUE(running);
    EXPECT_TRUE(layer->filtering());
    EXPECT_EQ(running->name(), "Filterable");
    EXPECT_EQ(layer->realContentNode(), running->mergeNode());
    EXPECT_TRUE(graphChanged());

    // A finished filter object is turned down just like a factory while another filter runs.
    // Comparing with the pointer kept in running proves that the first one was not replaced.
    layer->startFilteringWithFilter(TavFilterable::createWithImageMerger<TavSharpenFilter>(image, layer));
    EXPECT_EQ(layer->filterable(), running);
    layer->startFilteringWithClass(passThrough);
    EXPECT_EQ(layer->filterable(), running);

    // Filter and quick adjustment are held separately, so one can start while the other runs; only
    // a second one of the same kind is ignored.
    layer->startQuickAdjustmentWithClass(passThrough);
    const auto adjustment = layer->quickAdjustment();
    ASSERT_TRUE(adjustment);
    EXPECT_TRUE(layer->quickAdjusting());
    EXPECT_EQ(adjustment->name(), "Quick Adjustment");
    layer->startQuickAdjustmentWithClass(passThrough);
    EXPECT_EQ(layer->quickAdjustment(), adjustment);
    // The filter comes before the quick adjustment.
    EXPECT_EQ(layer->realContentNode(), running->mergeNode());

    // Ending the filter uncovers the adjustment that was waiting behind it, and ending that one
    // uncovers the layer's own content.
    layer->endFiltering();
    EXPECT_FALSE(layer->filtering());
    EXPECT_FALSE(layer->filterable());
    EXPECT_EQ(layer->realContentNode(), adjustment->mergeNode());
    layer->endQuickAdjustment();
    EXPECT_FALSE(layer->quickAdjusting());
    EXPECT_EQ(layer->realContentNode(), ownContent);
}

TEST_F(LayerEditPreviewTest, EndingWhatDidNotStartChangesNothing)
{
    layer->endFiltering();
    layer->endQuickAdjustment();
    layer->endTransforming();
    // Relies on SetUp() having cleared the graph state: an end call without a matching start must
    // not ask for a rebuild.
    EXPECT_FALSE(graphChanged());
    EXPECT_EQ(layer->realContentNode(), ownContent);
}

// All three kinds of edit run at once here, and one cleanup() call must drop the attachments and
// reset the flags together.
TEST_F(LayerEditPreviewTest, CleanupEndsEveryEdit)
{
    layer->startTransformingWithClass(transformClass<TavElastifyTrans>());
    layer->startFilteringWithClass(passThrough);
    layer->startQuickAdjustmentWithClass(passThrough);
    layer->cleanup();
    EXPECT_FALSE(layer->transformable());
    EXPECT_FALSE(layer->filterable());
    EXPECT_FALSE(layer->quickAdjustment());
    EXPECT_FALSE(layer->filtering());
    EXPECT_FALSE(layer->quickAdjusting());
}

}  // namespace
