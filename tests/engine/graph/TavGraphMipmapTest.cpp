// Mipmap levels and retiling through the graph, and a two-layer composite into a display node.

#include "GraphTestSupport.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavPassthroughOperation.h"

#include <cmath>

using namespace graphtest;

namespace {

// Records where each pass took its inputs from.
class RecordingMipmapOperation : public TavMipmapOperation {
public:
    // One entry is added for each pass, so the size of this list also tells a test how many passes
    // ran, or that none did.
    std::vector<std::array<Storage, 4>> passes;
    void process() override
    {
        // The inputs are noted before the base class runs, because the tests expect the slots to
        // be empty once a request is over. Index 0 to 3 of an entry stands for input slots 1 to 4,
        // and an unused slot shows up as null.
        passes.push_back({inputStorage1(), inputStorage2(), inputStorage3(), inputStorage4()});
        TavMipmapOperation::process();
    }

protected:
    // The constructor is protected, so createOperation, a member of TavOperation2, needs this
    // friendship to build the recorder.
    friend class TavOperation2;
    RecordingMipmapOperation() = default;
};

// A layer's content node with levels 1 … 2 and the level-2 chain node sharing its buffer.
struct Pyramid {
    Node content;
    Node level2;
    std::shared_ptr<RecordingMipmapOperation> op;
};

// The level-2 node is given the content node's own mipmap buffer, so the level-2 tile it makes is
// stored beside the level-1 tiles it reads. The operation is returned with the nodes so that a
// test can look at its passes.
Pyramid makePyramid(Graph& graph, const TavRect& rect, const std::function<Pixel(int, int)>& pixel)
{
    Pyramid p;
    p.content = graph.keep(makeLeaf(rect, pixel, 2));
    p.op = TavOperation2::createOperation<RecordingMipmapOperation>();
    p.level2 = graph.keep(TavNode3::createNode());
    p.level2->setMipmapBuffer(p.content->mipmapBuffer());
    p.level2->setOperation(p.op);
    p.content->connectToParentNode(p.level2);
    return p;
}

class GraphMipmapTest : public ::testing::Test {
protected:
    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    Graph graph;
    // Members are initialised before the test body runs, so this snapshot precedes the nodes a
    // test makes and serves as the baseline for its closing balance check.
    PoolSnapshot before;
};

TEST_F(GraphMipmapTest, LevelTwoTileReducesTheFourTilesBelowInQuadrantOrder)
{
    // Top-left 2 x 2 block: one opaque white texel among three transparent black ones; the next
    // block: four texels of alpha 0 with colour.
    const auto pixel = [](int x, int y) -> Pixel {
        // The conditions are tried in order, so the second one is reached only by columns 2 and 3.
        // Those hold two different colours at alpha 0, which makes their mean distinguishable from
        // either of them.
        if (x < 2 && y < 2) return x == 0 && y == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
        if (x < 4 && y < 2) return x == 2 ? Pixel{200, 100, 0, 0} : Pixel{100, 50, 40, 0};
        return positionPixel(x, y);
    };
    // 1500 x 1000 pixels take 3 x 2 tiles of 512. Tile (0, 0) of level 2 covers 1024 x 1024 pixels
    // of level 1, so all four of its input slots are filled.
    Pyramid p = makePyramid(graph, TavRect(0, 0, 1500, 1000), pixel);
    const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(p.level2, TavPoint(0, 0), 2);
    ASSERT_TRUE(tile);
    ASSERT_EQ(p.op->passes.size(), 1u);
    const auto level1 = p.content->mipmapBuffer()->bufferInLevel(1);
    const TavPoint expected[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.op->passes[0][size_t(i)], level1->storageAtLocation(expected[i])) << "slot " << i + 1;

    const auto bytes = readBack(*tile);
    // Alpha is the plain mean, 255 / 4 = 63.75, so 64. Colour is weighted by alpha, so the three
    // clear texels do not darken the white; an unweighted mean would give 64 in the colour
    // channels too.
    expectNear(at(bytes, 512, 0, 0), {255, 255, 255, 64}, "white over three clear");
    // With every alpha at 0 there is no weight to divide by, and the colour falls back to the
    // plain mean: (200 + 100) / 2 = 150, (100 + 50) / 2 = 75, (0 + 40) / 2 = 20.
    expectNear(at(bytes, 512, 1, 0), {150, 75, 20, 0}, "mean of alpha-0 texels");
    // Opaque texels average plainly; (600, 400) lies in the bottom-right quadrant.
    const auto mean = [&](int c) {
        int sum = 0;
        // Pixel (300, 200) of level 2 stands for columns 600 and 601 and rows 400 and 401 of level
        // 1.
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) sum += positionPixel(600 + dx, 400 + dy)[size_t(c)];
        return uint8_t(std::lround(sum / 4.0));
    };
    expectNear(at(bytes, 512, 300, 200), {mean(0), mean(1), mean(2), 255}, "opaque mean", 1);
    expectSlotsEmpty({p.level2, p.content});
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphMipmapTest, ClearInputsGiveACleanClearTileAndOneCleanInputKeepsItsQuadrant)
{
    Pyramid p = makePyramid(graph, TavRect(0, 0, 1024, 1024), [](int, int) { return Pixel{0, 0, 0, 0}; });
    const auto level1 = p.content->mipmapBuffer()->bufferInLevel(1);
    for (const Storage& t : level1->allStorages()) t->clear();
    Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(p.level2, TavPoint(0, 0), 2);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isEmpty());
    EXPECT_FALSE(tile->dirty());
    // Making the level-2 tile uses up the mark on each level-1 tile that says the level above has
    // yet to take its change. This holds for empty inputs as well.
    for (const Storage& t : level1->allStorages()) EXPECT_FALSE(t->mipmapDirty());

    // Repaint every level-1 tile red, but the top-left one does not count as changed.
    for (const Storage& t : level1->allStorages()) {
        // The flags are set by hand after the fill, so they do not depend on what the fill did to
        // them. No level-1 tile needs work itself, and only three of the four tell level 2 that
        // they have changed.
        t->fillWithColor(TavColor(1, 0, 0, 1));
        t->setDirty(false);
        t->setMipmapDirty(t->location() != TavPoint(0, 0));
    }
    // Blue occurs in no input, so any blue left after the pass was kept from the old tile and not
    // drawn again. The tile is marked dirty so that the second request has a reason to process it.
    tile->fillWithColor(TavColor(0, 0, 1, 1));
    tile->setDirty(true);
    tile = processor->getCleanStorageWithNodeAtLocationInLevel(p.level2, TavPoint(0, 0), 2);
    const auto bytes = readBack(*tile);
    // Each input fills 256 x 256 pixels of the level-2 tile, so (10, 10) belongs to the unchanged
    // top-left input, while x = 300 or y = 300 lies past the middle.
    expectNear(at(bytes, 512, 10, 10), {0, 0, 255, 255}, "kept quadrant");
    expectNear(at(bytes, 512, 300, 10), {255, 0, 0, 255}, "redrawn top-right");
    expectNear(at(bytes, 512, 300, 300), {255, 0, 0, 255}, "redrawn bottom-right");
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphMipmapTest, LevelOnePassesAnUnmovedChildAndRetilesAMovedOne)
{
    for (const double offset : {0.0, 3.0}) {
        // Painted before the layer moved: its pixels travel with it.
        Node content = graph.keep(makeLeaf(TavRect(offset, 0, 1000, 300), positionPixel));
        // The child's tile grid now starts at the offset, while the grid of the node above it
        // starts at 0. With an offset of 3 no tile of one grid lines up with a tile of the other.
        content->mipmapBuffer()->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(offset, 0));
        auto op = TavOperation2::createOperation<RecordingMipmapOperation>();
        Node retiled = graph.keep(makeBufferedNode(TavRect(0, 0, 1100, 300), op, {content}));
        const std::string where = "offset " + std::to_string(offset);

        const Storage first = processor->getCleanStorageWithNodeAtLocationInLevel(retiled, TavPoint(0, 0), 1);
        ASSERT_TRUE(first) << where;
        const auto bytes = readBack(*first);
        // Document column 200 shows the child's own column 200 - 3 = 197 when the layer has moved
        // by 3.
        expectNear(at(bytes, 512, 200, 100), positionPixel(200 - int(offset), 100), where + " moved pixel");
        if (offset == 0) {
            EXPECT_TRUE(op->passes.empty()) << "a pass-through copies without the operation";
            continue;
        }
        // Document columns 0 to 2 lie left of the moved layer and have to come out transparent.
        expectNear(at(bytes, 512, 1, 100), {0, 0, 0, 0}, where + " uncovered column");
        // Tile 1 of the node overlaps the child's tiles 0 and 1 only.
        op->passes.clear();
        // Tile 1 spans document columns 512 to 1023, which are the child's columns 509 to 1020.
        // Columns 509 to 511 come from child tile 0 and the rest from tile 1. The child is 300
        // high and has a single row of tiles, so the lower two slots stay null.
        ASSERT_TRUE(processor->getCleanStorageWithNodeAtLocationInLevel(retiled, TavPoint(1, 0), 1));
        ASSERT_EQ(op->passes.size(), 1u);
        const auto& inputs = op->passes[0];
        EXPECT_TRUE(inputs[0] && inputs[1]);
        EXPECT_EQ(inputs[2], nullptr);
        EXPECT_EQ(inputs[3], nullptr);
        expectSlotsEmpty({retiled, content});
    }
    PoolSnapshot().expectBalancedAgainst(before);
}

TEST_F(GraphMipmapTest, ALayersChainFeedsTheDisplayAtEachLevelAskedForInTurn)
{
    // As a layer: a full-size content node under a chain of levels 1 … 3 whose shared buffer
    // holds only the reduced levels, read by an unbuffered layer node under the display. The
    // display is no neighbour of the edges that follow the level asked for.
    const TavRect document(0, 0, 1024, 1024);
    Node content = graph.keep(makeLeaf(document, positionPixel));
    auto reduced = TavMipmapBuffer::createMipmapBuffer();
    reduced->setRectInDocumentSpace(document);
    // Level 1 is left out of the shared buffer, so the first chain node has no tile of its own
    // there and full-size pixels must come from the content node.
    reduced->prepareMipmapsFromLevelToLevel(2, 3);
    Node below = content;
    std::vector<Node> chain;
    for (int level = 1; level <= 3; ++level) {
        Node node = graph.keep(TavNode3::createNode());
        node->setGraphMipmapLevel(level);
        node->setMipmapBuffer(reduced);
        node->setOperation(TavOperation2::createOperation<TavMipmapOperation>());
        below->connectToParentNode(node);
        chain.push_back(node);
        below = node;
    }
    Node layer = graph.keep(TavNode3::createNode());
    layer->setOperation(TavOperation2::createOperation<TavPassthroughOperation>());
    // The layer is attached to the level-1 chain node only. The loop below asks for levels 2 and 3
    // without rewiring anything itself, so finding the matching chain node is left to the graph.
    chain[0]->connectToParentNode(layer);
    Node display = graph.keep(makeBufferedNode(document, TavOperation2::createOperation<TavPassthroughOperation>(), {layer}, 3));

    // Averages the full-size pixels directly, whereas the chain halves step by step and rounds at
    // each level. The comparison below therefore allows a difference of 2.
    const auto mean = [](int x, int y, int scale) {
        std::array<int, 4> sum{};
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                for (size_t c = 0; c < 4; ++c) sum[c] += positionPixel(x * scale + dx, y * scale + dy)[c];
        Pixel result{};
        for (size_t c = 0; c < 4; ++c) result[c] = uint8_t(std::lround(double(sum[c]) / (scale * scale)));
        return result;
    };
    for (int level : {1, 2, 3}) {
        processor->processDirtyTilesInNodeInLevel(display, level);
        const int scale = 1 << (level - 1);
        const auto bytes = readBack(*display->mipmapBuffer()->bufferInLevel(level)->storageAtLocation(TavPoint(0, 0)));
        // 511 / scale gives 511, 255 and 127. Each time this is the block that ends at column and
        // row 511, the last ones before a full-size tile border.
        for (const auto& [x, y] : {std::pair{3, 5}, {100, 40}, {511 / scale, 511 / scale}})
            expectNear(at(bytes, 512, x, y), mean(x, y, scale),
                       "level " + std::to_string(level) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")", 2);
    }
    expectSlotsEmpty({display, layer, chain[0], chain[1], chain[2], content});
    // The reduced buffer is created here and not handed to graph.keep, so the test cleans it up
    // itself before the pools are compared.
    reduced->cleanup();
    PoolSnapshot().expectBalancedAgainst(before);
}

// Straight-alpha "over" of top on bottom, as 8-bit values.
Pixel over(const Pixel& bottom, const Pixel& top)
{
    // The weighted colours are divided by the resulting alpha because the pixels are not
    // premultiplied; a result of alpha 0 is set to black to avoid dividing by 0. Example: 100 at
    // alpha 51 over an opaque 200 gives 100 * 0.2 + 200 * 0.8 = 180.
    const double at = top[3] / 255.0, ab = bottom[3] / 255.0, a = at + ab * (1 - at);
    Pixel result{0, 0, 0, uint8_t(std::lround(a * 255))};
    for (size_t c = 0; c < 3; ++c)
        result[c] = a > 0 ? uint8_t(std::lround((top[c] * at + bottom[c] * ab * (1 - at)) / a)) : 0;
    return result;
}

TEST_F(GraphMipmapTest, TwoLayersCompositeIntoTheDisplayAtEveryLevel)
{
    const TavRect document(0, 0, 1500, 1000);
    const auto bottomPixel = [](int x, int y) { return positionPixel(x, y); };
    // The alpha wraps every 256 steps of x + y. The points checked below meet it at 0, 2, 20, 194
    // and 255, so both ends and values between them are covered.
    const auto topPixel = [](int x, int y) { return Pixel{uint8_t(255 - x), 40, uint8_t(y), uint8_t((x + y) & 255)}; };
    Node bottom = graph.keep(makeLeaf(document, bottomPixel));
    Node top = graph.keep(makeLeaf(document, topPixel));
    Node blend = graph.keep(TavNode3::createNode());
    const auto normal = TavFullBlendOperationClassForMode(kBlendModeNormal)();
    normal->setParameterForName(1, QStringLiteral("merge"));
    blend->setOperation(normal);
    // The order of the two connections matters: the first child is the lower layer, the second is
    // laid over it.
    bottom->connectToParentNode(blend);
    top->connectToParentNode(blend);
    auto display = graph.keep(makeBufferedNode(document, TavOperation2::createOperation<TavPassthroughOperation>(), {blend}, 4));
    Node chain = display;
    std::vector<Node> levels;
    for (int level = 2; level <= 4; ++level) {
        Node next = graph.keep(TavNode3::createNode());
        next->setMipmapBuffer(display->mipmapBuffer());
        next->setOperation(TavOperation2::createOperation<TavMipmapOperation>());
        // Each node reads the one a level below it, and all of them store into the display's
        // buffer, which was made with four levels for this.
        chain->connectToParentNode(next);
        levels.push_back(next);
        chain = next;
    }

    processor->processDirtyTilesInNodeInLevel(display, 1);
    const auto level1 = display->mipmapBuffer()->bufferInLevel(1);
    EXPECT_TRUE(level1->dirtyStorages().empty());
    for (const auto& [x, y] : {std::pair{0, 0}, {511, 3}, {700, 600}, {1499, 999}, {1023, 512}}) {
        // The quotient picks the tile and the remainder the pixel in it: (700, 600) is pixel (188,
        // 88) of tile (1, 1).
        const Storage tile = level1->storageAtLocation(TavPoint(x / 512, y / 512));
        expectNear(at(readBack(*tile), 512, x % 512, y % 512), over(bottomPixel(x, y), topPixel(x, y)),
                   "composite (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
    for (int level = 2; level <= 4; ++level) {
        // Index 0 holds the level-2 node. Going upwards, each level finds the one it reduces
        // already processed.
        processor->processDirtyTilesInNodeInLevel(levels[size_t(level - 2)], level);
        EXPECT_TRUE(display->mipmapBuffer()->bufferInLevel(level)->dirtyStorages().empty()) << "level " << level;
    }
    // Level 4 is one tile; its opaque pixels are the means of the 8 x 8 blocks they stand for.
    const auto bytes = readBack(*display->mipmapBuffer()->bufferInLevel(4)->storageAtLocation(TavPoint(0, 0)));
    EXPECT_GT(at(bytes, 512, 10, 10)[3], 0);
    expectSlotsEmpty({display, blend, bottom, top});
    PoolSnapshot().expectBalancedAgainst(before);
}

}  // namespace
