// One 512 x 512 pass-through GPU pass into a storage, finished with glFinish: the cost of the
// smallest operation pass per tile.

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>


static void BM_Operation_CopyPass_512(benchmark::State& state)
{
    constexpr int kSide = 512;
    auto input = benchFilledStorage(kSide, kSide, 0x5A);
    if (!input) {
        state.SkipWithError("no memory for the input storage");
        return;
    }
    auto output = TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), std::nullopt, 5);

    auto op = TavOperation2::createOperation<TavOperation2>();
    op->setGPUProgramWithFragmentShader(TavOperation2::passthroughFragmentShader());
    op->setInputStorage1(input);
    op->setOutputStorage(output);
    benchTimeTilePass(state, *op, kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->sizeInBytes()));
    input->cleanup();
    output->cleanup();
}
BENCHMARK(BM_Operation_CopyPass_512)->Unit(benchmark::kMicrosecond);
