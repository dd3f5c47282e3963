// The layer group's connection rules: recomputing the connected children of a whole tree, as
// every rebuild of the graph does, for trees of 10, 100 and 500 layers with nested normal and
// pass-through groups, masks, clipping masks, hidden layers and adjustment layers. Items are
// layers.

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the root with `count` nodes: every tenth opens a group (pass-through and normal in turn,
// nested up to three deep, the fourth closing back to the root); the others cycle through a
// layer, a clipping mask, a mask, an adjustment layer and a hidden layer.
void buildTree(const std::shared_ptr<TavImage3>& image, int count)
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
        case 3: node = TavAdjustment2::createWithAdjustmentTypeImage("invert", image); break;
        default: node = TavMerger::createWithImage<TavLayer3>(image); break;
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

}  // namespace
