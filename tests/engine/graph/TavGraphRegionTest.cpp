// Input regions larger than a tile: edge padding on the GPU and in main memory, the texture
// limit, multi-phase operations and the alignment of level-0 merges.

#include "GraphTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "platform/TavBreadcrumbs.h"

#include <QStringList>

using namespace graphtest;

namespace {

constexpr Pixel kClear{0, 0, 0, 0};
constexpr Pixel kBlack{0, 0, 0, 255};

class GraphRegionTest : public ::testing::Test {
protected:
    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    Graph graph;
    PoolSnapshot before;
};

TEST_F(GraphRegionTest, GPURegionIsPaddedByEdgeMode)
{
    // Content 600 x 400; the region reaches 3 columns left and 2 rows above it.
    Node leaf = graph.keep(makeLeaf(TavRect(0, 0, 600, 400), positionPixel));
    Node node = graph.keep(TavNode3::createNode());
    node->setOperation(ProbeOperation::make());
    leaf->connectToParentNode(node);
    // Content pixel (0, 0) lands at (3, 2) of the region, and the region's last pixel (99, 49) is
    // content pixel (96, 47).
    const TavRect region(-3, -2, 100, 50);
    struct Case {
        int edge;
        Pixel gapLeft, corner;
    };
    // Mode 1 leaves the outside transparent, mode 2 repeats the nearest edge pixel and mode 4
    // fills with opaque black. Mode 3, which repeats the content, has a test of its own. Row 12 of
    // the region is content row 10, hence positionPixel(0, 10).
    for (const Case& c : {Case{1, kClear, kClear}, Case{2, positionPixel(0, 10), positionPixel(0, 0)},
                          Case{4, kBlack, kBlack}}) {
        const Storage gathered =
            processor->getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
                node, region, region, 1, TavPoint(), node, nullptr, nullptr, c.edge);
        ASSERT_TRUE(gathered);
        ASSERT_EQ(gathered->size(), TavSize(100, 50));
        const auto bytes = readBack(*gathered);
        const std::string mode = "mode " + std::to_string(c.edge);
        for (int x = 0; x < 3; ++x) {
            expectNear(at(bytes, 100, x, 12), c.gapLeft, mode + " left gap");
            expectNear(at(bytes, 100, x, 0), c.corner, mode + " corner");
        }
        expectNear(at(bytes, 100, 3, 2), positionPixel(0, 0), mode + " content origin");
        expectNear(at(bytes, 100, 99, 49), positionPixel(96, 47), mode + " content");
        // The region was requested by the test itself, so the test has to release it; otherwise
        // the balance check after the loop would find it still in use.
        processor->auxUnlockOperationStorage(gathered);
    }
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRegionTest, RepeatModeTilesTheContentAlignedOnIt)
{
    Node leaf = graph.keep(makeLeaf(TavRect(0, 0, 600, 400), positionPixel));
    Node node = graph.keep(TavNode3::createNode());
    node->setOperation(ProbeOperation::make());
    leaf->connectToParentNode(node);
    // The region reaches 10 pixels past the content on all four sides, so each edge and corner
    // needs wrapped pixels.
    const TavRect region(-10, -10, 620, 420);
    const Storage gathered =
        processor->getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
            node, region, region, 1, TavPoint(), node, nullptr, nullptr, 3);
    ASSERT_TRUE(gathered);
    const auto bytes = readBack(*gathered);
    // In C++ the remainder of a negative number is negative or 0, so the size is added and the
    // remainder taken again. Region column 0 gives -10, then 590; column 615 gives 605, then 5.
    const auto wrapped = [](int x, int y) { return positionPixel(((x - 10) % 600 + 600) % 600, ((y - 10) % 400 + 400) % 400); };
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 200}, {10, 10}, {300, 5}, {615, 415}, {619, 0}, {5, 419}})
        expectNear(at(bytes, 620, x, y), wrapped(x, y), "region (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    processor->auxUnlockOperationStorage(gathered);
    PoolSnapshot().expectBalancedAgainst(before);
}

// The source region of tile (0, 0) of a 512-wide content is one pixel wider than a texture.
class TooLargeRegionTest : public GraphRegionTest {
protected:
    TooLargeRegionTest()
    {
        leaf = graph.keep(makeLeaf(TavRect(0, 0, 512, 64), positionPixel));
        probe = ProbeOperation::make(TavOperation2::kModeGPU);
        // Growing the 512 columns by this much to the left makes the source exactly
        // maxTextureSize() + 1 wide, the smallest width that no longer fits.
        probe->sourceGrowLeft = TavGPUContext::maxTextureSize() + 1 - 512;
        node = graph.keep(makeBufferedNode(TavRect(0, 0, 512, 64), probe, {leaf}));
        TavBreadcrumbs::setObserver([this](const QString& line) { crumbs.append(line); });
    }
    // The observer is set globally and captures this fixture, so it must be removed before the
    // fixture's members are destroyed.
    ~TooLargeRegionTest() override { TavBreadcrumbs::setObserver({}); }

    Node leaf;
    std::shared_ptr<ProbeOperation> probe;
    Node node;
    QStringList crumbs;
};

TEST_F(TooLargeRegionTest, CPUFallbackPadsTheRegionInMainMemoryByEdgeMode)
{
    // Number of region columns left of the content; content column 0 is region column gap.
    const int gap = TavGPUContext::maxTextureSize() + 1 - 512;
    struct Case {
        int edge;
        Pixel outside;  // region column 0, row 7
    };
    // For the repeat mode, region column 0 is content column -gap wrapped into 0 to 511. With a
    // gap of 15873 the remainder is 1 and the column 511. The outer remainder turns 512 into 0
    // when the gap is a multiple of 512.
    const Case cases[] = {{1, kClear}, {2, positionPixel(0, 7)}, {3, positionPixel((512 - gap % 512) % 512, 7)}, {4, kBlack}};
    for (const Case& c : cases) {
        probe->allowCPU = true;
        probe->edge = c.edge;
        // The tile is clean after each round, so it has to be marked again or the next mode would
        // not be processed.
        node->mipmapBuffer()->dirtyTilesInRect(TavRect::infinite());
        const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1);
        ASSERT_TRUE(tile);
        const std::string mode = "mode " + std::to_string(c.edge);
        // One sample for each of the 64 content rows, so index 7 is the row the expected pixels
        // were taken from.
        ASSERT_EQ(probe->sampledColumn.size(), 64u) << mode;
        expectNear(probe->sampledColumn[7], c.outside, mode + " padding");
        expectNear(at(readBack(*tile), 512, 100, 9), positionPixel(100, 9), mode + " result");
        // The main-memory region went back to its pool without a lock of any kind.
        PoolSnapshot().expectBalancedAgainst(before);
    }
    // Falling back to main memory is a normal result here and leaves no report behind.
    EXPECT_TRUE(crumbs.isEmpty());
}

TEST_F(TooLargeRegionTest, WithoutCPUTheTileIsClearedAndReportedOncePerNode)
{
    // Two rounds are needed to show that the second failure on the same node adds no further
    // report.
    for (int round = 0; round < 2; ++round) {
        node->mipmapBuffer()->dirtyTilesInRect(TavRect::infinite());
        const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1);
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->isEmpty());
    }
    EXPECT_TRUE(probe->passes.empty());
    EXPECT_EQ(crumbs.filter(QStringLiteral("larger than a texture")).size(), 1);
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphRegionTest, PhasesAlternateBetweenTwoOutputs)
{
    for (const bool needsOriginal : {false, true}) {
        Node leaf = graph.keep(makeLeaf(TavRect(0, 0, 512, 512), positionPixel));
        auto probe = ProbeOperation::make(TavOperation2::kModeGPU);
        // One extra pixel on each side makes the source 514 x 514, so the first input is a
        // gathered region and not the leaf's own tile.
        probe->sourceGrow = 1;
        probe->phases = 3;
        probe->needsOriginal = needsOriginal;
        Node node = graph.keep(makeBufferedNode(TavRect(0, 0, 512, 512), probe, {leaf}));
        ASSERT_TRUE(processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1));

        ASSERT_EQ(probe->passes.size(), 3u);
        const auto& p = probe->passes;
        // Phase 1 goes from the region to o1, phase 2 from o1 to o2, phase 3 from o2 back to o1.
        // No phase reads the storage it writes, and two outputs are enough for three phases.
        const Storage region = p[0].inputs[0], o1 = p[0].output, o2 = p[1].output;
        EXPECT_EQ(region->size(), TavSize(514, 514));
        EXPECT_NE(o1, o2);
        EXPECT_EQ(p[1].inputs[0], o1);
        EXPECT_EQ(p[2].inputs[0], o2);
        EXPECT_EQ(p[2].output, o1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[size_t(i)].phase, i + 1);
        // From phase 2 on the first slot holds the previous result, so an operation that still
        // needs the untouched source gets it in the second slot.
        EXPECT_EQ(p[1].inputs[1], needsOriginal ? region : nullptr);
        EXPECT_EQ(p[2].inputs[1], needsOriginal ? region : nullptr);
        PoolSnapshot().expectBalancedAgainst(before);
    }
}

// A pass forced onto separate rectangles, as the quick adjustment's, into a buffered parent: a
// source that is exactly one whole tile of the child's buffer is read in place and the pass
// writes the tile directly; a trimmed tile is gathered into a region as before. Both give the
// child's pixels.
TEST_F(GraphRegionTest, ForcedPassReadsAWholeChildTileInPlace)
{
    struct Case {
        const char* what;
        TavRect content;
        bool inPlace;
    };
    // 1024 x 512 splits into two full tiles, while 600 x 400 leaves a first tile of only 512 x
    // 400, which is the trimmed case.
    for (const Case& c : {Case{"whole tile", TavRect(0, 0, 1024, 512), true}, Case{"trimmed tile", TavRect(0, 0, 600, 400), false}}) {
        Node leaf = graph.keep(makeLeaf(c.content, positionPixel));
        auto probe = ProbeOperation::make(TavOperation2::kModeGPU);
        probe->setForceProcessingGPUDiffRect(true);
        Node node = graph.keep(TavNode3::createNode());
        node->setOperation(probe);
        leaf->connectToParentNode(node);
        Node parent = graph.keep(makeBufferedNode(c.content, TavOperation2::createOperation<TavPassthroughOperation>(), {node}));
        const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(parent, TavPoint(0, 0), 1);
        ASSERT_TRUE(tile) << c.what;
        processor->auxUnlockOperationStorage(tile);

        ASSERT_EQ(probe->passes.size(), 1u) << c.what;
        const Storage leafTile = leaf->mipmapBuffer()->bufferInLevel(1)->storageAtLocation(TavPoint(0, 0));
        // Reading in place is recognised by identity: the pass's first input is the leaf's own
        // tile and not a storage with the same pixels.
        EXPECT_EQ(probe->passes[0].inputs[0] == leafTile, c.inPlace) << c.what;
        const auto bytes = readBack(*tile);
        // The width is taken from the result because the two contents need not give storages of
        // the same size.
        const int width = tile->width();
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 0}, std::pair{37, 399}, std::pair{511, 399}})
            expectNear(at(bytes, width, x, y), positionPixel(x, y), std::string(c.what) + " pixel " + std::to_string(x) + "," + std::to_string(y));
        expectSlotsEmpty({leaf, node, parent});
        PoolSnapshot().expectBalancedAgainst(before);
    }
}

TEST_F(GraphRegionTest, LevelZeroMergeAlignsTheSecondLeafInput)
{
    Node bottom = graph.keep(makeLeaf(TavRect(0, 0, 512, 512), positionPixel));
    Node top = graph.keep(makeLeaf(TavRect(100, 50, 300, 200), positionPixel));
    auto probe = ProbeOperation::make(TavOperation2::kModeGPU);
    Node merge = graph.keep(makeBufferedNode(TavRect(0, 0, 512, 512), probe, {bottom, top}));
    // The same node is asked twice, so its tile is marked dirty and the recorded passes are
    // dropped before each request.
    for (const int level : {0, 1}) {
        merge->mipmapBuffer()->dirtyTilesInRect(TavRect::infinite());
        probe->passes.clear();
        ASSERT_TRUE(processor->getCleanStorageWithNodeAtLocationInLevel(merge, TavPoint(0, 0), level));
        ASSERT_EQ(probe->passes.size(), 1u);
        // At level 0 the second input has been brought onto the full 512 x 512 area of the merge.
        // At level 1 it keeps the layer's own rect of 300 x 200 at (100, 50).
        EXPECT_EQ(probe->passes[0].input2Rect, level == 0 ? TavRect(0, 0, 512, 512) : TavRect(100, 50, 300, 200))
            << "level " << level;
        expectSlotsEmpty({merge, bottom, top});
    }
    PoolSnapshot().expectBalancedAgainst(before);
}

}  // namespace
