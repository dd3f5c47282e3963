// A pass over a tile whose change the graph knows redoes the changed area only; the tile then
// holds what processing all of it would give, and a change it cannot bound takes the whole tile.

#include "GraphTestSupport.h"

#include "engine/gpu/TavMipmapOperation.h"

using namespace graphtest;

namespace {

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

// Paints the pixels of the rect of the leaf's first tile, as a tool writes into a layer.
void paint(const Node& leaf, const TavRect& rect, const Pixel& colour)
{
    const Storage tile = leaf->tiledBufferInLevel(1)->storageAtLocation({0, 0});
    ASSERT_TRUE(tile->lockInRAMToReadAndWrite());
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
            std::memcpy(tile->data8() + size_t(y) * size_t(tile->bytesPerRow()) + size_t(x) * 4, colour.data(), 4);
    tile->unlock();
}

class GraphClipTest : public ::testing::Test {
protected:
    GraphClipTest()
    {
        leaf = graph.keep(makeLeaf(kTileRect, positionPixel));
        // Between the leaf and the top: a node without a buffer, whose output lives for one request.
        const Node passing = graph.keep(TavNode3::createNode());
        passing->setOperation(ProbeOperation::make(TavOperation2::kModeGPU));
        leaf->connectToParentNode(passing);
        top = graph.keep(makeBufferedNode(kTileRect, ProbeOperation::make(TavOperation2::kModeGPU), {passing}));
        processor->processDirtyTilesInNodeInLevel(top, 1);
        tile = top->tiledBufferInLevel(1)->storageAtLocation({0, 0});
    }

    Pixel shown(int x, int y) { return at(readBack(*tile), 512, x, y); }
    // A red square is painted and announced, a green pixel far from it changes behind the graph's
    // back, and the top's dirty tile is processed.
    void paintAnnouncedSquareAndStrayPixel()
    {
        paint(leaf, kSquare, kRed);
        paint(leaf, {400, 400, 1, 1}, kGreen);
        leaf->dirtyRect(kSquare);
        ASSERT_EQ(top->pendingAreaOfTile(*tile), kSquare);
        processor->processDirtyTilesInNodeInLevel(top, 1);
    }
    // The square is redone, the stray pixel is not: the pass kept to the announced area.
    void expectOnlyTheSquareRedone(const std::string& where)
    {
        expectNear(shown(100, 200), kRed, where + ": square's corner");
        expectNear(shown(109, 209), kRed, where + ": square's far corner");
        expectNear(shown(111, 211), positionPixel(111, 211), where + ": beside the square");
        expectNear(shown(400, 400), positionPixel(400, 400), where + ": unannounced change, not redone");
    }

    static constexpr TavRect kSquare{100, 200, 10, 10};

    static constexpr TavRect kTileRect{0, 0, 512, 512};
    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    Graph graph;
    Node leaf;
    Node top;
    Storage tile;
};

TEST_F(GraphClipTest, DirtyRectRedoesItsAreaAndTheTileAgreesWithItsInputs)
{
    ASSERT_FALSE(tile->dirty());
    expectNear(shown(300, 100), positionPixel(300, 100), "first pass");

    paintAnnouncedSquareAndStrayPixel();
    EXPECT_FALSE(tile->dirty());
    EXPECT_FALSE(top->pendingAreaOfTile(*tile).has_value());
    expectOnlyTheSquareRedone("plain pass");

    // Two announced changes before a pass: both are redone.
    paint(leaf, {10, 10, 2, 2}, kGreen);
    leaf->dirtyRect({10, 10, 2, 2});
    paint(leaf, {500, 20, 2, 2}, kRed);
    leaf->dirtyRect({500, 20, 2, 2});
    processor->processDirtyTilesInNodeInLevel(top, 1);
    expectNear(shown(11, 11), kGreen, "first change");
    expectNear(shown(501, 21), kRed, "second change");

    // A change of everything redoes the whole tile.
    leaf->dirtyAll();
    EXPECT_FALSE(top->pendingAreaOfTile(*tile).has_value());
    processor->processDirtyTilesInNodeInLevel(top, 1);
    expectNear(shown(400, 400), kGreen, "after a whole change");
}

TEST_F(GraphClipTest, BufferedInputChangedBeyondTheAreaTakesTheWholeTile)
{
    // A buffered node between the top and its input, whose tile is due as a whole (as after a
    // write into it): the top's small area would leave the rest of that tile stale.
    const Node passing = top->firstChild();
    passing->disconnectFromParentNode(top);
    const Node buffered = graph.keep(makeBufferedNode(kTileRect, ProbeOperation::make(TavOperation2::kModeGPU), {passing}));
    buffered->connectToParentNode(top);
    top->dirtyAll();
    processor->processDirtyTilesInNodeInLevel(top, 1);
    const Storage inner = buffered->tiledBufferInLevel(1)->storageAtLocation({0, 0});
    ASSERT_FALSE(inner->dirty());

    paint(leaf, {400, 400, 1, 1}, kGreen);
    inner->setDirty(true);
    leaf->dirtyRect({100, 200, 10, 10});
    EXPECT_FALSE(buffered->pendingAreaOfTile(*inner).has_value());
    processor->processDirtyTilesInNodeInLevel(top, 1);
    expectNear(shown(400, 400), kGreen, "the whole tile redone");
    expectNear(at(readBack(*inner), 512, 400, 400), kGreen, "the buffered input redone as a whole");
}

TEST_F(GraphClipTest, FullSizeMipmapNodeCopyingABufferedTileKeepsTheClip)
{
    // Between the top and its input, a buffered node and the first node of its mipmap chain, as
    // under a layer: at full size the chain node hands the buffered tile on as a copy.
    const Node passing = top->firstChild();
    passing->disconnectFromParentNode(top);
    const Node buffered = graph.keep(makeBufferedNode(kTileRect, ProbeOperation::make(TavOperation2::kModeGPU), {passing}));
    auto reduced = TavMipmapBuffer::createMipmapBuffer();
    reduced->setRectInDocumentSpace(kTileRect);
    reduced->prepareMipmapsFromLevelToLevel(2, 2);
    const Node chain = graph.keep(TavNode3::createNode());
    chain->setGraphMipmapLevel(1);
    chain->setMipmapBuffer(reduced);
    chain->setOperation(TavOperation2::createOperation<TavMipmapOperation>());
    buffered->connectToParentNode(chain);
    chain->connectToParentNode(top);
    top->dirtyAll();
    processor->processDirtyTilesInNodeInLevel(top, 1);
    expectNear(shown(300, 100), positionPixel(300, 100), "first pass");

    paintAnnouncedSquareAndStrayPixel();
    expectOnlyTheSquareRedone("through the copy");
    const Storage inner = buffered->tiledBufferInLevel(1)->storageAtLocation({0, 0});
    expectNear(at(readBack(*inner), 512, 105, 205), kRed, "the buffered input agrees");
}

}  // namespace
