// Building the pigment table: the reverse polynomial fill of a fresh table storage and its upload
// to a texture (what the first pigment pass of a process pays once). Items are reverse texels.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPigmentLUT.h"
#include "engine/storage/TavStorage2.h"

#include <benchmark/benchmark.h>

static void BM_Pigment_BuildLUT(benchmark::State& state)
{
    const TavSize size(TavPigmentLUT::kTableWidth, TavPigmentLUT::kTableHeight);
    for (auto _ : state) {
        const auto table = TavStorage2::createWithSizeColorFormat(size, std::nullopt, TavPigmentLUT::kTableFormat);
        table->allocRAM();
        if (!table->data8()) {
            state.SkipWithError("no memory for the table");
            break;
        }
        TavPigmentLUT::generateRevLUT(*table);
        table->markNotPlain();
        table->moveToVRAM();
        TavGPUContext::sharedContext().gl().glFinish();
        table->cleanup();
    }
    const int64_t texels = int64_t(TavPigmentLUT::kReverseSteps) * TavPigmentLUT::kReverseSteps *
                           TavPigmentLUT::kReverseSteps;
    state.SetItemsProcessed(int64_t(state.iterations()) * texels);
}
BENCHMARK(BM_Pigment_BuildLUT)->Unit(benchmark::kMillisecond);
