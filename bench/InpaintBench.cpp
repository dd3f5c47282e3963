// The content-aware fill as the Edit command runs it, over a 1024 × 1024 region of grass-like
// noise with a tenth of its pixels selected: the RAM copies of layer and mask, the synthesis on
// every core, the write-back and the undo copy. The fill has no cancel, so this is what a user
// waits for behind the "Processing..." window; "passes" counts the kernel's passes of the run.
// No peer installed here does texture synthesis. Real time: the work runs on the parallel loop's
// workers.

#include "BenchLayers.h"

#include "engine/filters/edit/TavInpaintFilter.h"
#include "engine/filters/edit/TavInpaintOperation.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

constexpr int kRegionSide = 1024;

// Grass at pixel scale: greens varying at random from pixel to pixel.
void paintGrass(TavLoadContentMerger& layer)
{
    QRandomGenerator random(7);
    for (const auto& tile : layer.contentNode()->mipmapBuffer()->bufferInLevel(1)->allStorages()) {
        if (!tile->lockInRAMToWrite()) continue;
        for (uint64_t i = 0; i + 4 <= tile->sizeInBytes(); i += 4) {
            const uint32_t r = random.generate();
            tile->data8()[i] = uint8_t(40 + (r & 31));
            tile->data8()[i + 1] = uint8_t(110 + (r >> 8 & 63));
            tile->data8()[i + 2] = uint8_t(20 + (r >> 16 & 31));
            tile->data8()[i + 3] = 255;
        }
        tile->markNotPlain();
        tile->unlock();
    }
    layer.changed();
}

void BM_Inpaint_Region1024_Sel10pct(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({kRegionSide, kRegionSide});
    const auto layer = benchPatternedLayer(image, kRegionSide);
    paintGrass(*layer);
    // Bounds of 342 × 342 in the middle: grown by 342 on every side they cover the whole image.
    // Inside them 342 × 307 pixels and one row of 342, 10.05 % of the region.
    const auto selection = image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1);
    selection->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(341, 341, 342, 307));
    selection->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(341, 682, 342, 1));
    image->selectable()->changed();

    int passes = 0;
    const auto fillOnce = [&](bool timed) {
        if (timed) state.PauseTiming();
        const auto filter = TavFilterable::createWithImageMerger<TavInpaintFilter>(image, layer);
        layer->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        if (timed) state.ResumeTiming();
        filter->applyFilter();
        if (timed) state.PauseTiming();
        passes += std::static_pointer_cast<TavInpaintOperation>(filter->filterOperation())->passesRun();
        layer->endFiltering();
        image->updateGraphIfNecessary();
        // Every run fills the same grass.
        image->undoManager()->undo();
        image->undoManager()->removeAllActions();
        if (timed) state.ResumeTiming();
    };
    fillOnce(false);
    passes = 0;
    for (auto _ : state) fillOnce(true);
    if (state.iterations() > 0) state.counters["passes"] = double(passes) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * 342 * 308);
}

}  // namespace

BENCHMARK(BM_Inpaint_Region1024_Sel10pct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
