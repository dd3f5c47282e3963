// The document's layer queries, which walk the whole tree on every call (menu validation runs
// several per update): 500 mergers, one in ten an expanded group holding the next nine, every
// other merger selected. Items are mergers of the tree.

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMergers = 500;

// Indices 0, 10, 20 and so on become groups under the root, and the nine after each go into that
// group: 50 groups and 450 layers. Odd indices are selected, which gives five layers in each
// group, 250 in all, and no selected group.
std::shared_ptr<TavImage3> documentWithSelectedHalf()
{
    const auto image = TavImage3::createWithSize({64, 64});
    // The root is only a starting value: index 0 is a group and replaces it before a layer is
    // attached.
    std::shared_ptr<TavGroupMerger> group = image->rootLayers();
    for (int i = 0; i < kMergers; ++i) {
        std::shared_ptr<TavMerger> merger;
        if (i % 10 == 0) {
            const auto sub = TavMerger::createWithImage<TavLayersGroup>(image);
            sub->expand();
            merger = sub;
        } else {
            merger = TavMerger::createWithImage<TavLayer3>(image);
        }
        // The flag is set with delegate and notifications off, before the merger joins the tree,
        // so building the selection does not set off selection handling.
        merger->properties()->disableDelegateAndNotifications();
        merger->properties()->setBoolForKey(i % 2 == 1, QStringLiteral("selected"));
        merger->properties()->enableDelegateAndNotifications();
        if (i % 10 == 0) {
            // The current count as index appends, which keeps the mergers in the order they were
            // made.
            image->rootLayers()->attachMergerAtIndex(merger, image->rootLayers()->numberOfMergers());
            group = std::static_pointer_cast<TavGroupMerger>(merger);
        } else {
            group->attachMergerAtIndex(merger, group->numberOfMergers());
        }
    }
    return image;
}

// Builds the tree once, outside the timing, and runs the query on it repeatedly. DoNotOptimize
// keeps the unused result from being optimized away.
template<class Query>
void runQuery(benchmark::State& state, Query query)
{
    const auto image = documentWithSelectedHalf();
    for (auto _ : state) benchmark::DoNotOptimize(query(*image));
    // Counts all 500 mergers per call, however few the query returns, so the rates of the four
    // queries can be compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * kMergers);
    image->rootLayers()->cleanup();
}

void BM_LayerQueries_SelectedLayers(benchmark::State& state)
{
    runQuery(state, [](const TavImage3& image) { return image.selectedLayers(); });
}
BENCHMARK(BM_LayerQueries_SelectedLayers);

// Groups have even indices and stay unselected, so the case of a selected group bringing in its
// layers is not measured here.
void BM_LayerQueries_SelectedMovableInclGroups(benchmark::State& state)
{
    runQuery(state, [](const TavImage3& image) { return image.layers().selectedMovableLayersInclLayersFromSelectedGroup(); });
}
BENCHMARK(BM_LayerQueries_SelectedMovableInclGroups);

void BM_LayerQueries_TableViewMergers(benchmark::State& state)
{
    runQuery(state, [](const TavImage3& image) { return image.layers().tableViewMergers(); });
}
BENCHMARK(BM_LayerQueries_TableViewMergers);

void BM_LayerQueries_AllMergers(benchmark::State& state)
{
    runQuery(state, [](const TavImage3& image) { return image.layers().allMergers(); });
}
BENCHMARK(BM_LayerQueries_AllMergers);

}  // namespace
