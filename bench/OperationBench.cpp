// One 512 x 512 pass-through GPU pass into a storage, finished with glFinish: the cost of the
// smallest operation pass per tile.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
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
    op->setInputRect(TavRect(0, 0, kSide, kSide));
    op->setOutputRect(TavRect(0, 0, kSide, kSide));
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    for (auto _ : state) {
        op->process();
        gl.glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->sizeInBytes()));
    input->cleanup();
    output->cleanup();
}
BENCHMARK(BM_Operation_CopyPass_512)->Unit(benchmark::kMicrosecond);
