// Start-up of the option lists: every registered list container is created and its current
// group loaded, which for a list built in code means writing its group file into the private
// temporary folder and reading it back. Items per second are lists per second.

#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OptionLists_CreateAndLoadAll(benchmark::State& state)
{
    const QStringList names = TavOptionListDefinition::names();
    for (auto _ : state) {
        for (const QString& name : names) {
            const auto container = TavOptionListPresetContainer::createWithListName(name);
            benchmark::DoNotOptimize(container->currentGroup()->count());
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_OptionLists_CreateAndLoadAll)->Unit(benchmark::kMillisecond);

}  // namespace
