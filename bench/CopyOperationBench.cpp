// One 512 x 512 tile packed in place at half opacity, finished with glFinish: the storage is
// input and output of the pass, so the figure includes the scratch copy the pass reads from.

#include "engine/gpu/TavCopyPackOperation.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>


static void BM_CopyOperation_Tile512(benchmark::State& state)
{
    constexpr int kSide = 512;
    auto tile = benchFilledStorage(kSide, kSide, 0xA5);
    if (!tile) {
        state.SkipWithError("no memory for the tile");
        return;
    }

    auto op = TavOperation2::createOperation<TavCopyPackOperation>();
    op->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    op->setInputStorage1(tile);
    op->setOutputStorage(tile);
    benchTimeTilePass(state, *op, kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tile->sizeInBytes()));
    tile->cleanup();
}
BENCHMARK(BM_CopyOperation_Tile512)->Unit(benchmark::kMicrosecond);
