#pragma once
// A filter applied to a width × height (or side × side) patterned layer as the window's Apply runs
// it, once per iteration: tile by tile through the filter's own graph at full quality, with the
// whole-buffer undo copy and the swap of the result into the layer. Only the apply and the wait for
// the GPU are timed; one untimed apply first builds the programs and curves. The counter undo_MiB
// is what the storages' memory accounting gives back when the apply's undo step is dropped.

#include "BenchLayers.h"

#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

template <class Filter>
void benchFilterApplyWith(benchmark::State& state, int width, int height, const std::function<void(TavProperties&)>& configure)
{
    const auto image = TavImage3::createWithSize({double(width), double(height)});
    const auto layer = benchPatternedLayer(image, width, height);
    const auto& storages = TavStorageManager::sharedInstance();
    uint64_t undoBytes = 0;
    const auto applyOnce = [&](bool timed) {
        if (timed) state.PauseTiming();
        const auto filter = TavFilterable::createWithImageMerger<Filter>(image, layer);
        configure(*filter->properties());
        layer->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        if (timed) state.ResumeTiming();
        filter->applyFilter();
        TavGPUContext::sharedContext().gl().glFinish();
        if (timed) state.PauseTiming();
        layer->endFiltering();
        image->updateGraphIfNecessary();
        const uint64_t held = storages.usedRAMMemory();
        image->undoManager()->removeAllActions();
        undoBytes = held - std::min(held, storages.usedRAMMemory());
        if (timed) state.ResumeTiming();
    };
    applyOnce(false);
    for (auto _ : state) applyOnce(true);
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
    state.counters["undo_MiB"] = double(undoBytes) / double(1 << 20);
}

template <class Filter>
void benchFilterApplyWith(benchmark::State& state, int side, const std::function<void(TavProperties&)>& configure)
{
    benchFilterApplyWith<Filter>(state, side, side, configure);
}
