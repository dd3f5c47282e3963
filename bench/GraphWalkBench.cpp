// Walks and dirty propagation of the processing graph of a layered document: the uncached walk of
// the whole graph from its top node, rewiring the graph for a change of the displayed mipmap
// level, and a dab-sized change of the bottom layer's content carried to the display through a
// few blurs. Items are graph nodes visited (walks, rewiring) or changes carried (dirty).

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavMipmapBuffer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Node = std::shared_ptr<TavNode3>;

// Nodes of a layer's effect stack between its level-1 chain node and its merge.
constexpr int kEffectNodesPerLayer = 6;
constexpr int kMipmapLevels = 4;

// Spreads every change by a few pixels on each side, as a small blur does.
class SpreadingOperation : public TavOperation2 {
public:
    TavRect destRectFromRect(const TavRect& rect) const override { return rect.insetBy(-8, -8); }

protected:
    friend class TavOperation2;
    SpreadingOperation() = default;
};

// Layers composited bottom up into a display node: each layer is a content node with a buffer,
// its mipmap chain (levels 1-4, sharing the buffer), an effect stack fed by the level-1 node,
// and a merge of the composite below with the level-1 node and the effect stack. A spreading
// node follows every blurEvery-th merge.
class LayeredGraph {
public:
    LayeredGraph(int layers, int blurEvery)
    {
        Node composite;
        for (int i = 0; i < layers; ++i) {
            Node levelOne = addLayer();
            Node merge = add(TavOperation2::createOperation<TavOperation2>());
            if (composite) composite->connectToParentNode(merge);
            levelOne->connectToParentNode(merge);
            Node effect = levelOne;
            for (int e = 0; e < kEffectNodesPerLayer; ++e) {
                Node next = add(TavOperation2::createOperation<TavOperation2>());
                effect->connectToParentNode(next);
                effect = next;
            }
            effect->connectToParentNode(merge);
            composite = merge;
            if (blurEvery > 0 && i % blurEvery == blurEvery - 1) {
                Node blur = add(TavOperation2::createOperation<SpreadingOperation>());
                composite->connectToParentNode(blur);
                composite = blur;
            }
        }
        display = add(TavOperation2::createOperation<TavOperation2>());
        display->setMipmapBuffer(buffer());
        composite->connectToParentNode(display);
    }
    ~LayeredGraph()
    {
        for (const Node& node : m_nodes) {
            if (node->hasMipmapBuffer()) node->mipmapBuffer()->cleanup();
            node->cleanup();
        }
    }
    LayeredGraph(const LayeredGraph&) = delete;
    LayeredGraph& operator=(const LayeredGraph&) = delete;

    size_t nodeCount() const { return m_nodes.size(); }

    Node display;
    std::vector<Node> contents;

private:
    static std::shared_ptr<TavMipmapBuffer> buffer()
    {
        auto buffer = TavMipmapBuffer::createMipmapBuffer();
        buffer->setRectInDocumentSpace(TavRect(0, 0, 1024, 1024));
        buffer->prepareMipmapsFromLevelToLevel(1, kMipmapLevels);
        return buffer;
    }

    Node add(const std::shared_ptr<TavOperation2>& operation)
    {
        Node node = TavNode3::createNode();
        node->setOperation(operation);
        m_nodes.push_back(node);
        return node;
    }

    // The content node and its chain; answers the level-1 node.
    Node addLayer()
    {
        Node content = add(TavOperation2::createOperation<TavOperation2>());
        content->setMipmapBuffer(buffer());
        contents.push_back(content);
        Node below = content;
        Node levelOne;
        for (int level = 1; level <= kMipmapLevels; ++level) {
            Node chain = add(TavOperation2::createOperation<TavMipmapOperation>());
            chain->setGraphMipmapLevel(level);
            chain->setMipmapBuffer(content->mipmapBuffer());
            below->connectToParentNode(chain);
            below = chain;
            if (level == 1) levelOne = chain;
        }
        return levelOne;
    }

    std::vector<Node> m_nodes;
};

void BM_Graph_AllChildrenIncludingSelf(benchmark::State& state)
{
    LayeredGraph graph(int(state.range(0)), 0);
    const Node spare = TavNode3::createNode();
    size_t visited = 0;
    for (auto _ : state) {
        // An edge change of the top node forgets its cached walk, as a rebuild of the graph does.
        spare->connectToParentNode(graph.display);
        spare->disconnectFromParentNode(graph.display);
        visited = graph.display->allChildrenIncludingSelf().size();
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(visited));
    state.counters["nodes"] = double(graph.nodeCount());
}
BENCHMARK(BM_Graph_AllChildrenIncludingSelf)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_Graph_FixGraphMipmapForLevel(benchmark::State& state)
{
    LayeredGraph graph(int(state.range(0)), 0);
    int level = 1;
    for (auto _ : state) {
        level = level == 1 ? 3 : 1;
        graph.display->fixGraphMipmapForLevelForce(level, false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(graph.nodeCount()));
}
BENCHMARK(BM_Graph_FixGraphMipmapForLevel)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

// 50 layers with a blur above every 12th, so four blurs lie between the bottom layer and the display.
void BM_Graph_DirtyRectDabToDisplay(benchmark::State& state)
{
    LayeredGraph graph(50, 12);
    const Node bottom = graph.contents.front();
    for (auto _ : state) bottom->dirtyRect(TavRect(500, 500, 64, 64));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Graph_DirtyRectDabToDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace
