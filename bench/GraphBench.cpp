// The graph processor: a full synchronous refresh of a two-layer 4096 x 4096 document at level 1
// (64 display tiles), and building mipmap levels 2-4 of such a display from level 1.

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const TavRect kDocument(0, 0, 4096, 4096);

std::shared_ptr<TavNode3> bufferedNode(const std::shared_ptr<TavOperation2>& operation, int32_t levels)
{
    auto node = TavNode3::createNode();
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(kDocument);
    buffer->prepareMipmapsFromLevelToLevel(1, levels);
    node->setMipmapBuffer(buffer);
    node->setOperation(operation);
    return node;
}

// A layer whose tiles hold pixels (not one plain colour) and are clean.
std::shared_ptr<TavNode3> layer(uint8_t seed)
{
    auto node = bufferedNode(TavOperation2::createOperation<TavPassthroughOperation>(), 1);
    for (const auto& tile : node->mipmapBuffer()->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(i * 7 + seed) | 0x40;
        tile->unlock();
        tile->setDirty(false);
    }
    return node;
}

// Two layers blended with Normal into a display node with levels 1 … 4 and its mipmap chain.
struct Document {
    std::vector<std::shared_ptr<TavNode3>> nodes;
    std::shared_ptr<TavNode3> display;
    std::vector<std::shared_ptr<TavNode3>> chain;

    Document()
    {
        auto bottom = layer(3), top = layer(101);
        auto blend = TavNode3::createNode();
        auto normal = TavFullBlendOperationClassForMode(kBlendModeNormal)();
        normal->setParameterForName(1, QStringLiteral("merge"));
        blend->setOperation(normal);
        bottom->connectToParentNode(blend);
        top->connectToParentNode(blend);
        display = bufferedNode(TavOperation2::createOperation<TavPassthroughOperation>(), 4);
        blend->connectToParentNode(display);
        auto below = display;
        for (int level = 2; level <= 4; ++level) {
            auto next = TavNode3::createNode();
            next->setMipmapBuffer(display->mipmapBuffer());
            next->setOperation(TavOperation2::createOperation<TavMipmapOperation>());
            below->connectToParentNode(next);
            chain.push_back(next);
            below = next;
        }
        nodes = {bottom, top, blend, display};
        nodes.insert(nodes.end(), chain.begin(), chain.end());
    }
    ~Document()
    {
        for (const auto& node : nodes) {
            if (node->hasMipmapBuffer()) node->mipmapBuffer()->cleanup();
            node->cleanup();
        }
    }
};

}  // namespace

static void BM_Display_Refresh_4096_TwoLayers(benchmark::State& state)
{
    Document document;
    auto processor = TavGraphProcessor::create();
    const auto level1 = document.display->mipmapBuffer()->bufferInLevel(1);
    const auto refresh = [&] {
        level1->dirtenStoragesInRect(TavRect::infinite());
        processor->processDirtyTilesInNodeInLevel(document.display, 1);
    };
    // Untimed first: the first blend of a process builds the pigment table (seconds of CPU) and
    // compiles its programs, which is no part of a refresh.
    refresh();
    for (auto _ : state) refresh();
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096 * 4096 * 4);
}
// Real time: the shading runs on the driver's threads, not on the calling one.
BENCHMARK(BM_Display_Refresh_4096_TwoLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Mipmap_Build_4096(benchmark::State& state)
{
    Document document;
    auto processor = TavGraphProcessor::create();
    const auto& pyramid = *document.display->mipmapBuffer();
    processor->processDirtyTilesInNodeInLevel(document.display, 1);
    for (auto _ : state) {
        for (int level = 1; level <= 4; ++level)
            for (const auto& tile : pyramid.bufferInLevel(level)->allStorages()) {
                if (level > 1) tile->setDirty(true);
                tile->setMipmapDirty(true);
            }
        for (int level = 2; level <= 4; ++level)
            processor->processDirtyTilesInNodeInLevel(document.chain[size_t(level - 2)], level);
    }
    // Levels 2-4 of a 4096 x 4096 picture: 16 + 4 + 1 tiles.
    state.SetItemsProcessed(int64_t(state.iterations()) * 21);
    state.SetBytesProcessed(int64_t(state.iterations()) * (2048 * 2048 + 1024 * 1024 + 512 * 512) * 4);
}
BENCHMARK(BM_Mipmap_Build_4096)->Unit(benchmark::kMillisecond);
