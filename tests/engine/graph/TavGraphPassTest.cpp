// Passes over the dirty visible tiles of a node, one tile per event-loop turn.

#include "GraphTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace graphtest;

namespace {

class GraphPassTest : public ::testing::Test {
protected:
    GraphPassTest()
    {
        // 1536 x 512 pixels make one row of three tiles, the number the tests below count on.
        leaf = graph.keep(makeLeaf(TavRect(0, 0, 1536, 512), positionPixel));
        probe = ProbeOperation::make(TavOperation2::kModeGPU);
        node = graph.keep(makeBufferedNode(TavRect(0, 0, 1536, 512), probe, {leaf}));
        // The pass under test takes visible tiles only, so without this it would find nothing to
        // do.
        for (const Storage& tile : node->mipmapBuffer()->bufferInLevel(1)->allStorages()) tile->setVisible(true);
    }

    // Spins the event loop until the pass has reported.
    void waitForCompletion()
    {
        // The time limit turns a pass that never reports into a failed assertion instead of a
        // hanging test.
        QElapsedTimer timer;
        timer.start();
        while (!completion && timer.elapsed() < 10000) QCoreApplication::processEvents();
        ASSERT_TRUE(completion.has_value());
    }

    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    Graph graph;
    Node leaf;
    std::shared_ptr<ProbeOperation> probe;
    Node node;
    // Empty until the handler has run; afterwards true means that the pass was cancelled and false
    // that it ran to its end.
    std::optional<bool> completion;
    PoolSnapshot before;
};

TEST_F(GraphPassTest, PassOverNoDirtyTileReportsAtOnce)
{
    for (const Storage& tile : node->mipmapBuffer()->bufferInLevel(1)->allStorages()) tile->setDirty(false);
    processor->processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(node, 1, [this](bool c) { completion = c; });
    // Checked without turning the event loop: with nothing to do, the handler has to run inside
    // the call itself.
    ASSERT_TRUE(completion.has_value());
    EXPECT_FALSE(*completion);
    EXPECT_FALSE(processor->isProcessing());
}

TEST_F(GraphPassTest, EveryTileIsProcessedOnItsOwnTurn)
{
    processor->processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(node, 1, [this](bool c) { completion = c; });
    EXPECT_TRUE(processor->isProcessing());
    EXPECT_TRUE(probe->passes.empty()) << "nothing runs before the event loop turns";
    waitForCompletion();
    EXPECT_FALSE(*completion);
    EXPECT_EQ(probe->passes.size(), 3u);
    EXPECT_FALSE(processor->isProcessing());
    EXPECT_TRUE(node->mipmapBuffer()->bufferInLevel(1)->dirtyStorages().empty());
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphPassTest, CancelAfterTheFirstTileStopsThePass)
{
    // The cancel arrives on the turn after the first tile, before the next one is asked for.
    probe->onProcess = [this] {
        // The call is queued because this runs inside the first tile's pass; a direct call would
        // cancel while that tile is still being made. The size check posts it only once.
        if (probe->passes.size() == 1)
            QMetaObject::invokeMethod(qApp, [this] { processor->cancelProcessing(); }, Qt::QueuedConnection);
    };
    processor->processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(node, 1, [this](bool c) { completion = c; });
    waitForCompletion();
    EXPECT_TRUE(*completion);
    EXPECT_EQ(probe->passes.size(), 1u);
    EXPECT_EQ(node->mipmapBuffer()->bufferInLevel(1)->dirtyStorages().size(), 2u);

    // Until the next pass, synchronous requests process but leave their tiles dirty.
    processor->processDirtyTilesInNodeInLevel(node, 1);
    // One pass from before the cancel plus one for each of the two remaining tiles makes 3, yet
    // both tiles still count as dirty.
    EXPECT_EQ(probe->passes.size(), 3u);
    EXPECT_EQ(node->mipmapBuffer()->bufferInLevel(1)->dirtyStorages().size(), 2u);
    PoolSnapshot().expectBalancedAgainst(before);
}

}  // namespace
