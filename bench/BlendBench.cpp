// One layer blend pass of a 512 x 512 tile, finished with glFinish: Normal (the cheapest
// formula) and Pigment (four table look-ups per colour).

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>


// Both benchmarks go through one shared pass that differs only in the mode used to look up the
// blend operation. The pass fills two inputs, binds them with an output storage, and leaves the
// timed loop to benchTimeTilePass. Creation of storages and parameters stays outside that loop,
// and the storages are cleaned up after the counters are set.
static void layerBlendPass(benchmark::State& state, int mode)
{
    constexpr int kSide = 512;
    auto bottom = benchFilledStorage(kSide, kSide, 0xC0);
    auto top = benchFilledStorage(kSide, kSide, 0x5A);
    if (!bottom || !top) {
        state.SkipWithError("no memory for the inputs");
        return;
    }
    auto output = TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), std::nullopt, 5);

    auto op = TavFullBlendOperationClassForMode(uint64_t(mode))();
    op->setParameterForName(1, QStringLiteral("merge"));
    op->setParameterForName(0.8, QStringLiteral("inputAlpha"));
    op->setInputStorage1(bottom);
    op->setInputStorage2(top);
    op->setOutputStorage(output);
    benchTimeTilePass(state, *op, kSide);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    // The factor 3 counts two inputs and one output, with the size of bottom standing for each of
    // them.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bottom->sizeInBytes()) * 3);
    for (auto& storage : {bottom, top, output}) storage->cleanup();
}

static void BM_Blend_Normal_Tile512(benchmark::State& state)
{
    layerBlendPass(state, kBlendModeNormal);
}
BENCHMARK(BM_Blend_Normal_Tile512)->Unit(benchmark::kMicrosecond);

static void BM_Blend_Pigment_Tile512(benchmark::State& state)
{
    layerBlendPass(state, kBlendModePigment);
}
BENCHMARK(BM_Blend_Pigment_Tile512)->Unit(benchmark::kMicrosecond);
