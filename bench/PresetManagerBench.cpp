// Start-up of the preset containers: the manager creates the 25 containers of start-up, import and
// saving (the tools with their guarded opening) and gives the tools their colour; then every option
// list among them loads its current group, which for a list built in code means writing its group
// file into the private temporary folder and reading it back. One iteration is one start-up.

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavSettingsStore.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PresetManager_CreateNecessaryContainers(benchmark::State& state)
{
    // The benchmark main points the configuration folder at its scratch folder.
    TavSettingsStore::openStandardStoreAtPath(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/bench-settings.ini"));
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    for (auto _ : state) {
        manager.removeAllContainersForTesting();
        manager.createNecessaryContainers();
        for (const auto& container : manager.allContainers())
            if (container->type() == TavPresetContainer::OptionList) benchmark::DoNotOptimize(container->currentGroup()->count());
    }
    manager.removeAllContainersForTesting();
    state.SetItemsProcessed(state.iterations() * 25);
}
BENCHMARK(BM_PresetManager_CreateNecessaryContainers)->Unit(benchmark::kMillisecond);

}  // namespace
