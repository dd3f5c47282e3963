// Tile requests: results, the cache of clean tiles, cancellation, scratch outputs and their
// aux locks.

#include "GraphTestSupport.h"

using namespace graphtest;

namespace {

// The fixture graph is a leaf over 1000 x 600 whose pixels come from positionPixel, feeding a
// buffered node whose probe records its passes. An expected pixel can so be worked out from
// document coordinates, and the pass count tells processed tiles from reused ones.
class GraphRequestTest : public ::testing::Test {
protected:
    GraphRequestTest()
    {
        leaf = graph.keep(makeLeaf(TavRect(0, 0, 1000, 600), positionPixel));
        probe = ProbeOperation::make(TavOperation2::kModeGPU);
        node = graph.keep(makeBufferedNode(TavRect(0, 0, 1000, 600), probe, {leaf}));
    }

    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    Graph graph;
    Node leaf;
    std::shared_ptr<ProbeOperation> probe;
    Node node;
    // Built with the other members, before the constructor body makes the leaf and the node, so
    // this baseline is older than both. The tests compare a fresh snapshot with it once their
    // requests are done.
    PoolSnapshot before;
};

TEST_F(GraphRequestTest, OutsideTheContentGivesNothingAndLeavesNoSlotFilled)
{
    // Level 1 tiles are 512 pixels wide, so a document of 1000 x 600 fills columns 0 and 1 and
    // rows 0 and 1. Tile (5, 5) would begin at x 2560, well outside, and the request must end
    // before the probe runs.
    EXPECT_EQ(processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(5, 5), 1), nullptr);
    expectSlotsEmpty({node, leaf});
    EXPECT_TRUE(probe->passes.empty());
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRequestTest, CleanTileIsAnsweredWithoutProcessing)
{
    const Storage first = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(1, 0), 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->dirty());
    EXPECT_EQ(probe->passes.size(), 1u);
    // The operation reads the leaf's own level 1 tile at the same location, not a copy of it.
    EXPECT_EQ(probe->passes[0].inputs[0], leaf->mipmapBuffer()->bufferInLevel(1)->storageAtLocation(TavPoint(1, 0)));

    const Storage second = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(1, 0), 1);
    // The same storage object comes back and the pass count stays at 1, so the answer is the tile
    // left clean by the first request.
    EXPECT_EQ(second, first);
    EXPECT_EQ(probe->passes.size(), 1u);
    expectSlotsEmpty({node, leaf});
    // The tile holds the leaf's pixels: document (700, 300) is tile pixel (188, 300).
    expectNear(at(readBack(*first), 512, 188, 300), positionPixel(700, 300), "copied pixel");
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRequestTest, DuringACancelTilesAreProcessedButStayDirty)
{
    // The cancel comes before the request. The pass still runs and writes correct pixels, but the
    // dirty flag stays set so that the result is not taken for a finished tile.
    processor->cancelProcessing();
    const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->dirty());
    expectNear(at(readBack(*tile), 512, 10, 20), positionPixel(10, 20), "processed pixel");
    // So the next request processes it again.
    processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1);
    EXPECT_EQ(probe->passes.size(), 2u);
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRequestTest, UnbufferedNodeHandsOutAScratchStorageWithOneLock)
{
    auto scratchProbe = ProbeOperation::make(TavOperation2::kModeGPU);
    Node unbuffered = graph.keep(TavNode3::createNode());
    unbuffered->setOperation(scratchProbe);
    leaf->connectToParentNode(unbuffered);
    // The output takes its geometry from the nearest buffer downstream.
    Node consumer = graph.keep(makeBufferedNode(TavRect(0, 0, 1000, 600), ProbeOperation::make(TavOperation2::kModeGPU), {unbuffered}));

    // An unbuffered node has no tile to keep the result in, so the storage arrives with one aux
    // lock that the caller must release.
    const Storage scratch = processor->getCleanStorageWithNodeAtLocationInLevel(unbuffered, TavPoint(0, 0), 1);
    ASSERT_TRUE(scratch);
    auto* aux = dynamic_cast<TavAuxStorage*>(scratch.get());
    ASSERT_TRUE(aux);
    EXPECT_EQ(aux->auxlockCount(), 1);
    expectNear(at(readBack(*scratch), 512, 3, 4), positionPixel(3, 4), "scratch pixel");
    // The pixels are read before the lock is given up. The raw aux pointer stays valid afterwards
    // because scratch still holds the storage.
    processor->auxUnlockOperationStorage(scratch);
    EXPECT_EQ(aux->auxlockCount(), 0);

    // A tile storage is not the caller's to release.
    const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(consumer, TavPoint(0, 0), 1);
    ASSERT_TRUE(tile);
    // Callers may pass whatever a request returned, even a tile or null. The tile must still
    // belong to its consumer's buffer afterwards.
    processor->auxUnlockOperationStorage(tile);
    processor->auxUnlockOperationStorage(nullptr);
    EXPECT_EQ(tile->tiledBuffer(), consumer->mipmapBuffer()->bufferInLevel(1));
    expectSlotsEmpty({consumer, unbuffered, leaf});
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRequestTest, SharedUnbufferedInputIsEvaluatedOncePerRequest)
{
    // leaf -> shared (scratch) -> two merge inputs of top.
    auto sharedProbe = ProbeOperation::make(TavOperation2::kModeGPU);
    Node shared = graph.keep(TavNode3::createNode());
    shared->setOperation(sharedProbe);
    leaf->connectToParentNode(shared);
    // This node has no buffer either, so a request on top reaches shared along two paths, directly
    // and through middle. One recorded pass shows that the second path reuses the first result.
    Node middle = graph.keep(TavNode3::createNode());
    middle->setOperation(ProbeOperation::make(TavOperation2::kModeGPU));
    shared->connectToParentNode(middle);
    auto topProbe = ProbeOperation::make(TavOperation2::kModeGPU);
    Node top = graph.keep(makeBufferedNode(TavRect(0, 0, 1000, 600), topProbe, {shared, middle}));

    ASSERT_TRUE(processor->getCleanStorageWithNodeAtLocationInLevel(top, TavPoint(0, 0), 1));
    EXPECT_EQ(sharedProbe->passes.size(), 1u);
    ASSERT_EQ(topProbe->passes.size(), 1u);
    EXPECT_TRUE(topProbe->passes[0].inputs[0]->isAux());
    expectSlotsEmpty({top, middle, shared, leaf});
    PoolSnapshot().expectBalancedAgainst(before);
}

}  // namespace
