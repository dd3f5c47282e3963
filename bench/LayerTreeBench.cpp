// Rebuilding the processing graph of a layer tree: the group's connection rules alone, and the
// whole rebuild (connection rules, unwiring and wiring every layer's merge nodes and effects),
// for trees of 10, 100 and 500 layers with nested normal and pass-through groups, masks,
// clipping masks, hidden layers and adjustment layers; and the rebuild after one layer's
// visibility changed, with and without 50 freshly attached layers (which are dirtied wholly on
// every rebuild); and that rebuild followed by the display's re-render at full resolution, on a
// stack of painted 1024 x 768 raster layers. Items are layers.

#include "BenchLayers.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the root with `count` nodes: every tenth opens a group (pass-through and normal in turn,
// nested up to three deep, the fourth closing back to the root); the others cycle through a
// layer, a clipping mask, a mask, an adjustment layer (a plain layer when adjustments are left out)
// and a hidden layer.
void buildTree(const std::shared_ptr<TavImage3>& image, int count, bool adjustments = true)
{
    std::shared_ptr<TavGroupMerger> group = image->rootLayers();
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<TavMerger> node;
        if (i % 10 == 9) {
            auto sub = TavMerger::createWithImage<TavLayersGroup>(image);
            if ((i / 10) % 2) sub->setBlendingQuiet(1);
            group->attachMergerAtIndex(sub, group->numberOfMergers());
            if (depth == 3) {
                group = image->rootLayers();
                depth = 0;
            } else {
                group = sub;
                ++depth;
            }
            continue;
        }
        switch (i % 5) {
        case 3:
            if (adjustments) {
                node = TavMerger::createWithImage<TavInvertAdjustment>(image);
                break;
            }
            [[fallthrough]];
        default: node = TavMerger::createWithImage<BenchWiringLayer>(image); break;
        }
        node->properties()->disableDelegateAndNotifications();
        if (i % 5 == 1) node->properties()->setIntegerForKey(3, "masking");
        if (i % 5 == 2) node->properties()->setIntegerForKey(2, "masking");
        if (i % 5 == 4) node->properties()->setBoolForKey(false, "enabled");
        node->properties()->enableDelegateAndNotifications();
        group->attachMergerAtIndex(node, group->numberOfMergers());
    }
}

void BM_LayerTree_UpdateConnectedMergers(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 768});
    buildTree(image, int(state.range(0)));
    const auto root = image->rootLayers();
    for (auto _ : state) {
        root->updateConnectedMergers();
        benchmark::DoNotOptimize(root->numberOfConnectedMergers());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LayerTree_UpdateConnectedMergers)->Arg(10)->Arg(100)->Arg(500);

void BM_LayerTree_ReconnectNodes(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 768});
    // Adjustment layers take no part: their own wiring is not built yet.
    buildTree(image, int(state.range(0)), false);
    const auto root = image->rootLayers();
    for (auto _ : state) root->reconnectNodes();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LayerTree_ReconnectNodes)->Arg(10)->Arg(100)->Arg(500);

// Toggling the visibility of the topmost layer and rebuilding, in a tree of 100 layers, with
// (argument 1) or without (0) 50 more layers attached on top.
void BM_LayerTree_ToggleVisibilityRebuild(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 768});
    buildTree(image, 100, false);
    const auto root = image->rootLayers();
    if (state.range(0)) {
        for (int i = 0; i < 50; ++i) root->attachMergerAtIndex(TavMerger::createWithImage<BenchWiringLayer>(image), root->numberOfMergers());
    }
    const auto toggled = TavMerger::createWithImage<BenchWiringLayer>(image);
    root->attachMergerAtIndex(toggled, root->numberOfMergers());
    root->reconnectNodes();
    bool shown = true;
    for (auto _ : state) {
        shown = !shown;
        toggled->properties()->disableDelegateAndNotifications();
        toggled->properties()->setBoolForKey(shown, "enabled");
        toggled->properties()->enableDelegateAndNotifications();
        root->reconnectNodes();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * root->allDescendants().size());
}
BENCHMARK(BM_LayerTree_ToggleVisibilityRebuild)->Arg(0)->Arg(1);

// Toggling the topmost of 20 painted half-opaque raster layers, rebuilding the graph and
// rendering the dirty display tiles, with (argument 1) or without (0) 50 freshly attached empty
// layers, which every rebuild dirties wholly, so their stack is composited again each time.
void BM_LayerTree_ToggleVisibilityRender(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 768});
    const auto root = image->rootLayers();
    std::shared_ptr<TavLayer3> toggled;
    for (int i = 0; i < 20; ++i) {
        const auto layer = TavMerger::createWithImage<TavLayer3>(image);
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(i / 20.0, 0.5, 1 - i / 20.0, 0.5),
                                                                                     TavRect(i * 20, i * 10, 600, 500));
        root->attachMergerAtIndex(layer, root->numberOfMergers());
        toggled = layer;
    }
    if (state.range(0)) {
        for (int i = 0; i < 50; ++i) root->attachMergerAtIndex(TavMerger::createWithImage<TavLayer3>(image), root->numberOfMergers());
    }
    const auto processor = TavGraphProcessor::create();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const auto rebuildAndRender = [&] {
        root->reconnectNodes();
        const auto display = image->displayNode();
        display->invalidateMipmapConnections();
        root->updateParametersIfNecessary();
        processor->processDirtyTilesInNodeInLevel(display, 1);
        gl.glFinish();
    };
    image->displayNode()->dirtyAll();
    rebuildAndRender();
    bool shown = true;
    for (auto _ : state) {
        shown = !shown;
        toggled->properties()->setBoolForKey(shown, "enabled");
        rebuildAndRender();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * root->allDescendants().size());
    root->cleanup();
}
BENCHMARK(BM_LayerTree_ToggleVisibilityRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
