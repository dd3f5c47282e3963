// Renders of a document through its own display graph: isolating entries for a render (store,
// enable for merge, restore and the graph rebuild) on 500 layers without GPU work; merging two
// 4096 x 4096 layers into one (and with the top layer reaching 8000 px beyond the canvas); the
// whole picture as one RAM storage; size-limited renders from the cheapest mipmap level (a 256 x
// 256 thumbnail of an 8192 x 8192 picture, and the 400 x 400 fit and fill of 4000 x 3000).

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

namespace {

using LayerPtr = std::shared_ptr<TavLayer3>;

// A raster layer over the rect whose tiles hold pixels (not one plain colour), on top of the root.
LayerPtr paintedLayer(const std::shared_ptr<TavImage3>& image, const TavRect& rect, uint8_t seed)
{
    auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, TavColor::clear(), 5);
    for (const auto& tile : layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->allStorages()) {
        // A tile that can't be locked keeps its clear pixels. The unlock below belongs to a
        // successful lock only.
        if (!tile->lockInRAMToWrite()) continue;
        // The bytes step by 7 and wrap at 256; setting bit 0x40 keeps each at 64 or more, so no
        // channel, alpha included, is zero. With seed 3 the first two bytes are 67 and 74.
        for (uint64_t i = 0; i < tile->sizeInBytes(); ++i) tile->data8()[i] = uint8_t(i * 7 + seed) | 0x40;
        tile->unlock();
    }
    const auto root = image->rootLayers();
    // The current count is the index just past the last entry, so the layer is appended.
    root->attachMergerAtIndex(layer, root->numberOfMergers());
    return layer;
}

// Seeds step by 98, so two layers get 3 and 101 and differ in their pixels. The display buffer is
// cleaned once before returning, which keeps that first pass out of the callers' timed loops.
std::shared_ptr<TavImage3> paintedDocument(TavSize size, int layers)
{
    auto image = TavImage3::createWithSize(size);
    for (int i = 0; i < layers; ++i) paintedLayer(image, TavRect(0, 0, size.width, size.height), uint8_t(3 + 98 * i));
    image->renders().cleanDisplayBuffer();
    return image;
}

// Counts the tiles that left the dirty list: 64 dirty before and 60 after give 4. Both figures
// must come from the same level, with nothing dirtied in between.
int cleanedTiles(const std::shared_ptr<TavTiledBuffer>& buffer, size_t dirtyBefore)
{
    return int(dirtyBefore - buffer->dirtyStorages().size());
}

// Builds a tree of 500 entries once, then times only the switching of enabled states and the graph
// rebuilds. No render is asked for in the loop.
void BM_MergeEngine_IsolateRestore_500Layers(benchmark::State& state)
{
    auto image = TavImage3::createWithSize({256, 256});
    std::shared_ptr<TavGroupMerger> group = image->rootLayers();
    TavImage3::MergerList drawn;
    for (int i = 0; i < 500; ++i) {
        // Indices 9, 19 and so on to 499 become groups, giving 50 groups and 450 layers. The first
        // nine layers go to the root, each later nine into the latest group, and the last group
        // stays empty.
        if (i % 10 == 9) {
            auto sub = TavMerger::createWithImage<TavLayersGroup>(image);
            // Groups are attached to the root and not to the current group, so the nesting is one
            // level deep.
            image->rootLayers()->attachMergerAtIndex(sub, image->rootLayers()->numberOfMergers());
            group = sub;
            continue;
        }
        auto layer = TavMerger::createWithImage<TavLayer3>(image);
        group->attachMergerAtIndex(layer, group->numberOfMergers());
        // Picks five layers, at 5, 105, 205, 305 and 405. The first sits in the root and the
        // others in four different groups.
        if (i % 100 == 5) drawn.append(layer);
    }
    image->renders().rebuildGraph();
    for (auto _ : state) {
        // The states are stored before isolation changes them, so the restore has something to
        // return to. The graph is rebuilt after each switch, making two rebuilds an iteration, and
        // each iteration starts from the full document.
        image->renders().storeAllMergersEnabledProperty();
        benchmark::DoNotOptimize(image->renders().enableForMergeWithMergersForceEnableForceDisablingEffects(drawn, false, false));
        image->renders().rebuildGraph();
        image->renders().restoreAllMergersEnabledProperty();
        image->renders().rebuildGraph();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_MergeEngine_IsolateRestore_500Layers)->Unit(benchmark::kMillisecond);

// Arg: how far the top layer reaches beyond the canvas's right edge.
void BM_MergeEngine_MergeDown_4096(benchmark::State& state)
{
    // With 8000 the top layer is 12096 pixels wide, while the canvas and the bottom layer stay at
    // 4096.
    const double beyond = double(state.range(0));
    auto image = TavImage3::createWithSize({4096, 4096});
    const auto bottom = paintedLayer(image, TavRect(0, 0, 4096, 4096), 3);
    const auto top = paintedLayer(image, TavRect(0, 0, 4096 + beyond, 4096), 101);
    image->renders().cleanDisplayBuffer();
    for (auto _ : state) {
        // The list of layers to delete is empty, so both sources stay in the document and can be
        // merged again in the next iteration.
        image->renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
            {bottom, top}, {}, QStringLiteral("Merge Down"), QString(), false, false, std::nullopt);
        state.PauseTiming();
        // The merge leaves its result as the active layer, so it is fetched from there before
        // anything else changes. Removing it, together with the undo steps, brings the document
        // back to the two source layers.
        const auto merged = image->activeLayer();
        image->undoManager()->removeAllActions();
        image->rootLayers()->deleteMerger(merged);
        merged->cleanup();
        state.ResumeTiming();
    }
    // Counts the top layer's full width, beyond the canvas too: 12096 x 4096 x 4 is 198,180,864
    // bytes for the wide case.
    state.SetBytesProcessed(state.iterations() * int64_t(4096 + beyond) * 4096 * 4);
}
BENCHMARK(BM_MergeEngine_MergeDown_4096)->Arg(0)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MergedRender_RAMStorage_4096(benchmark::State& state)
{
    auto image = paintedDocument({4096, 4096}, 2);
    for (auto _ : state) {
        const auto storage = image->renders().mergedRAMStorage(true);
        benchmark::DoNotOptimize(storage.get());
        // Each render hands back a new 64 MiB of pixels to release. This happens inside the
        // timing, so the figure includes it.
        storage->cleanup();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(4096) * 4096 * 4);
}
BENCHMARK(BM_MergedRender_RAMStorage_4096)->Unit(benchmark::kMillisecond);

// The picture changed since the last render: every display tile is stale again.
void dirtyEverything(TavImage3& image)
{
    for (const auto& merger : image.layers().allMergers()) merger->dirtyNodes();
}

// Shows which mipmap level a small render draws on, by counting the tiles it cleans at level 4 and
// at level 1.
void BM_DisplayBuffer_MaxSize_256(benchmark::State& state)
{
    auto image = paintedDocument({8192, 8192}, 1);
    int level4 = 0, level1 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations would find the tiles cleaned by the first one and time a
        // cheaper render. The dirty counts are taken after it, so they are the baseline for this
        // iteration.
        dirtyEverything(*image);
        const size_t dirty4 = image->renders().getGLBufferForLevel(4)->dirtyStorages().size();
        const size_t dirty1 = image->renders().getGLBufferForLevel(1)->dirtyStorages().size();
        state.ResumeTiming();
        benchmark::DoNotOptimize(image->renders().getOSImageWithMaxSizeMaxScale({256, 256}, 1.0));
        level4 = cleanedTiles(image->renders().getGLBufferForLevel(4), dirty4);
        level1 = cleanedTiles(image->renders().getGLBufferForLevel(1), dirty1);
    }
    // The counters hold the last iteration's counts, not a sum. A level1Tiles of 0 means the
    // render cleaned no full-size tile.
    state.counters["level4Tiles"] = level4;
    state.counters["level1Tiles"] = level1;
}
BENCHMARK(BM_DisplayBuffer_MaxSize_256)->Unit(benchmark::kMillisecond);

// Arg 0: fit, 1: fill.
void BM_DisplayBuffer_ExactSize_FitFill(benchmark::State& state)
{
    auto image = paintedDocument({4000, 3000}, 1);
    const bool fill = state.range(0) != 0;
    int level1 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dirtyEverything(*image);
        const size_t dirty1 = image->renders().getGLBufferForLevel(1)->dirtyStorages().size();
        state.ResumeTiming();
        // For 4000 x 3000, fitting scales by 0.1 to 400 x 300, while filling scales by about 0.133
        // to 533 x 400 and goes past the square at the sides.
        benchmark::DoNotOptimize(image->renders().getOSImageWithExactSizeMaxScaleFill({400, 400}, 1.0, fill));
        level1 = cleanedTiles(image->renders().getGLBufferForLevel(1), dirty1);
    }
    // Comes from the last iteration, separately for fit and fill, so the two runs can be compared.
    state.counters["level1Tiles"] = level1;
}
BENCHMARK(BM_DisplayBuffer_ExactSize_FitFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
