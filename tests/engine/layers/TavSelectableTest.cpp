// The selection mask in the graph, and content copied between layers.

#include "tests/engine/layers/TestContentLayer.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavRedMaskMonoOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TavTiledBuffer> level1(const TavContentMerger& layer)
{
    return layer.contentNode()->mipmapBuffer()->bufferInLevel(1);
}

class SelectableTest : public ::testing::Test {
protected:
    // Paints the mask white, which means selected, directly into its tiles. The two calls after
    // the fill bring the content bounds and then the marching ants in line with the new pixels.
    void select(const TavRect& rect)
    {
        level1(*selection)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        selection->invalidateContentBounds();
        selection->updateMarchingAnts();
    }
    std::shared_ptr<TavNode3> display() const { return image->displayNode(); }

    // Members are initialised in the order they are declared. The selection and the layer both use
    // the image, so it has to stay first.
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({300, 200});
    std::shared_ptr<TavSelectable> selection = image->selectable();
    std::shared_ptr<TavLayer3> layer = [this] {
        auto made = TavMerger::createWithImage<TavLayer3>(image);
        image->rootLayers()->attachMergerAtIndex(made, 0);
        return made;
    }();
};

TEST_F(SelectableTest, MaskIsOneChannelOverTheCanvas)
{
    EXPECT_EQ(selection->type(), "selection");
    // The type name leads to a factory, and the empty object it makes must report the same name,
    // so that a type string leads back to the right class.
    EXPECT_EQ(TavMerger::classFromType("selection")()->type(), "selection");
    EXPECT_EQ(selection->contentNode()->mipmapBuffer()->format(), 1);
    EXPECT_EQ(selection->rectInDocumentSpace(), TavRect(0, 0, 300, 200));
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(selection->mipmapNodeForLevel(level)->mipmapBuffer()->format(), 1);
    EXPECT_EQ(selection->viewMode(), TavSelectable::kViewMarchingAnts);
    EXPECT_FALSE(selection->isAnythingSelected());
    select(TavRect(10, 10, 20, 20));
    EXPECT_TRUE(selection->isAnythingSelected());
    EXPECT_EQ(selection->contentBoundsInDocumentSpace(), TavRect(10, 10, 20, 20));
}

// Marching ants leave the display on the composite; the quick mask splices the view node, fed
// with the composite and the mask, in front of the display.
TEST_F(SelectableTest, ViewNodeSitsBeforeTheDisplayInMaskModes)
{
    const auto root = image->rootLayers();
    select(TavRect(0, 0, 50, 50));
    root->reconnectNodes();
    EXPECT_TRUE(selection->nodesConnected());
    // In this mode the mask is connected to its own nodes, content to mipmap to merge node, while
    // the display still takes the layer alone.
    EXPECT_EQ(display()->childNodes(), TavNode3::List{layer->mergeNode()});
    EXPECT_EQ(selection->mergeNode()->childNodes(), TavNode3::List{selection->firstMipmapNode()});
    EXPECT_EQ(selection->firstMipmapNode()->childNodes(), TavNode3::List{selection->contentNode()});

    // Marks the graph as up to date, so the check two lines down shows that the change of view
    // mode itself made it invalid.
    image->graphRebuilt();
    selection->setViewModeQuiet(TavSelectable::kViewQuickMask);
    EXPECT_TRUE(image->graphIsInvalid());
    root->reconnectNodes();
    const auto view = selection->viewNode();
    EXPECT_EQ(display()->childNodes(), TavNode3::List{view});
    // The order of the children matters: the composite comes first and the mask second.
    EXPECT_EQ(view->childNodes(), (TavNode3::List{layer->mergeNode(), selection->firstMipmapNode()}));
    EXPECT_EQ(view->operation()->factory(), operationClass<TavRedMaskMonoOperation>());

    selection->setViewModeQuiet(TavSelectable::kViewMasked);
    root->reconnectNodes();
    // The same view node is used for both mask modes; only its operation is exchanged.
    EXPECT_EQ(view->operation()->factory(), operationClass<TavMaskMonoOperation>());

    selection->setViewModeQuiet(TavSelectable::kViewMarchingAnts);
    root->reconnectNodes();
    EXPECT_EQ(display()->childNodes(), TavNode3::List{layer->mergeNode()});
    // The view node has to be unlinked too, or it would keep the composite and the mask under a
    // parent that no longer shows them.
    EXPECT_FALSE(view->hasParent());
}

// A drawable-like layer that samples all layers.
class AllLayersSampler : public TavLayer3 {
public:
    // The constructor is private, so objects come from here. std::make_shared could not reach it,
    // hence the plain new.
    static Ptr newEmpty() { return Ptr(new AllLayersSampler); }
    Ptr makeEmpty() const override { return newEmpty(); }
    int copyContentSampleSource() const override { return 2; }

private:
    AllLayersSampler() = default;
};

TEST_F(SelectableTest, ContentCopyTakesTheSourceTiles)
{
    level1(*layer)->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(100, 0, 10, 10));
    const auto copy = TavMerger::createWithImage<TavLayer3>(image);
    // A new layer has no content, so the bounds found after the copy can only come from the
    // source's tiles.
    EXPECT_TRUE(copy->contentBoundsInDocumentSpace().isNull());
    copy->copyContentFromMerger(layer);
    EXPECT_EQ(copy->contentBoundsInDocumentSpace(), TavRect(100, 0, 10, 10));

    // Sampling all layers into a buffer without a rectangle copies nothing.
    const auto sampler = TavMerger::createWithImage<AllLayersSampler>(image);
    // Takes away the rectangle the buffer got when the layer was created for the image.
    sampler->contentNode()->mipmapBuffer()->setRectInDocumentSpace(TavRect::null());
    sampler->copyContentFromMerger(layer);
    EXPECT_TRUE(sampler->contentBoundsInDocumentSpace().isNull());
    // Neither layer was attached to the root layers, so both are cleaned up here.
    copy->cleanup();
    sampler->cleanup();
}

}  // namespace


namespace {

// The canvas traces the selection outline again whenever an undo step changes the mask.
TEST_F(SelectableTest, UndoOfTheMaskAsksForNewMarchingAnts)
{
    select(TavRect(10, 10, 20, 20));
    // Rendering answers the request left by select(). Without it the flag would already be set
    // before the undo and the test would prove nothing.
    selection->renderIfNeed();
    EXPECT_FALSE(selection->marchingAntsNeedUpdate());
    // Registers the whole mask buffer as a step. The mask is not repainted afterwards, so the
    // request for new ants comes from restoring the buffer, not from a difference in pixels.
    selection->addFullBufferUndoWithTitleSelData("Select", {});
    image->undoManager()->undo();
    EXPECT_TRUE(selection->marchingAntsNeedUpdate());
    // Clears the flag again, so that the redo has to set it on its own.
    selection->renderIfNeed();
    image->undoManager()->redo();
    EXPECT_TRUE(selection->marchingAntsNeedUpdate());
}

}  // namespace
