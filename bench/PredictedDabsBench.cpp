// Provisional dabs over N tiles of 512 x 512 RGBA 8-bit: every tile backed up before its first
// dab and copied back when the real dabs arrive, one GPU copy each way, finished with glFinish.
// The pool is filled by an untimed round, as a stroke's later predictions find it.

#include "engine/dabs/TavPredictiveTileBackup.h"
#include "engine/gpu/TavCopyOperation.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_Stroke_PredictedRestore(benchmark::State& state)
{
    constexpr int kSide = TavStorage2::kTileSize;
    const int tileCount = int(state.range(0));
    std::vector<std::shared_ptr<TavStorage2>> tiles;
    for (int i = 0; i < tileCount; ++i) {
        auto tile = benchFilledStorage(kSide, kSide, uint8_t(0x30 + i));
        if (!tile) {
            state.SkipWithError("no memory for the tiles");
            for (const auto& t : tiles) t->cleanup();
            return;
        }
        tiles.push_back(tile);
    }
    {
        TavPredictiveTileBackup backup(kSide, 5, std::nullopt, TavOperation2::createOperation<TavCopyOperation>());
        auto predictAndRestore = [&] {
            for (const auto& tile : tiles) backup.saveStorageBeforePredictedDrawIfNecessary(tile);
            backup.restoreBelowPredictiveStoragesIfNecessary();
            TavGPUContext::sharedContext().gl().glFinish();
        };
        predictAndRestore();
        for (auto _ : state) predictAndRestore();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * tileCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * tileCount * 2 * int64_t(tiles.front()->sizeInBytes()));
    for (const auto& t : tiles) t->cleanup();
}
// The copies run on the GL driver's threads: the rate is read against the wall clock.
BENCHMARK(BM_Stroke_PredictedRestore)->Arg(1)->Arg(9)->UseRealTime()->Unit(benchmark::kMicrosecond);
