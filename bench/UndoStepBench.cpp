// The bookkeeping every command pays for its undo step, on a tree of 500 nodes (50 groups, half
// of all nodes selected): the action-name JSON (two walks of the tree) and applying a recorded
// layer state after an undo. Items are steps.

#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

namespace {

// Nine 1 x 1 layers then a group holding them, fifty times; every other node selected, every
// other group expanded.
std::shared_ptr<TavImage3> imageWith500Nodes()
{
    auto image = TavImage3::createWithSize({64, 64});
    int index = 0;
    for (int g = 0; g < 50; ++g) {
        auto group = TavMerger::createWithImage<TavLayersGroup>(image);
        for (int i = 0; i < 9; ++i) {
            auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 1, 1), TavColor(0, 0, 0, 0), 5);
            group->attachMergerAtIndex(layer, group->numberOfMergers());
            if (index++ % 2) layer->select();
        }
        if (index++ % 2) group->select();
        if (g % 2) group->expand();
        image->rootLayers()->attachMergerAtIndex(group, image->rootLayers()->numberOfMergers());
    }
    return image;
}

void BM_UndoStep_Details_500Layers(benchmark::State& state)
{
    const auto image = imageWith500Nodes();
    TavUndoManager& undo = *image->undoManager();
    for (auto _ : state) benchmark::DoNotOptimize(details::JSONWithTitleImageAuxData(undo, QStringLiteral("Step"), image, std::nullopt));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UndoStep_Details_500Layers)->Unit(benchmark::kMicrosecond);

// Alternates between two states that differ in every node, so each pass selects, deselects,
// expands and collapses.
void BM_UndoStep_Restore_500Layers(benchmark::State& state)
{
    const auto image = imageWith500Nodes();
    const QVariantMap before = image->undoDetails();
    const QStringList all = [&] {
        QStringList identifiers;
        for (const auto& node : image->rootLayers()->allDescendants()) identifiers.append(node->identifier());
        return identifiers;
    }();
    QStringList complement;
    for (const QString& identifier : all) {
        if (!before.value(QStringLiteral("selected")).toStringList().contains(identifier)) complement.append(identifier);
    }
    const QVariantMap after{{QStringLiteral("selected"), complement}, {QStringLiteral("expanded"), QStringList()}};
    bool flip = false;
    for (auto _ : state) {
        image->updateFromUndoDetails(flip ? before : after);
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UndoStep_Restore_500Layers)->Unit(benchmark::kMicrosecond);

}  // namespace
