// Resampling through the samplers: a 4096² RGBA 8-bit storage halved into 2048², rows split
// over the parallel loop in contiguous bands. The argument is the worker count (1, then every core).
// Time is the wall clock; CPU is the whole process's, every worker's included, so CPU at every
// core against CPU at one tells how much work the fan-out adds (scheduling, waits that spin,
// shared cache lines) even where other programs keep the cores from this one.

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavParallel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int kSourceSize = 4096;
constexpr int kTargetSize = kSourceSize / 2;

std::shared_ptr<TavStorage2> ramStorage(int size)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(size, size), std::nullopt, 5);
    storage->allocRAM();
    return storage;
}

// Noise with every alpha, so no pixel takes a shortcut.
void fillWithNoise(TavStorage2& storage)
{
    std::mt19937 random(42);
    auto* words = reinterpret_cast<uint32_t*>(storage.data8());
    for (uint64_t i = 0; i < storage.sizeInBytes() / 4; ++i) words[i] = random();
}

template <class Sampler>
void resampleHalf(benchmark::State& state)
{
    auto source = ramStorage(kSourceSize);
    auto target = ramStorage(kTargetSize);
    if (!source->data8() || !target->data8()) {
        state.SkipWithError("no memory for the storages");
        return;
    }
    fillWithNoise(*source);
    const Sampler sampler(*source);
    TavWriter writer(*target);
    TavParallel::setWorkerCount(int(state.range(0)));
    for (auto _ : state) {
        TavParallelRows::apply(kTargetSize, [&](size_t row) {
            const int y = int(row);
            const double sourceY = 2.0 * y + 1.0;
            for (int x = 0; x < kTargetSize; ++x) writer.storePixel(sampler.sampleAt(2.0 * x + 1.0, sourceY), x, y);
        });
        benchmark::ClobberMemory();
    }
    TavParallel::setWorkerCount(0);
    state.SetItemsProcessed(int64_t(state.iterations()) * kTargetSize * kTargetSize);
    source->cleanup();
    target->cleanup();
}

void threadCounts(benchmark::internal::Benchmark* b)
{
    b->ArgName("threads")->Arg(1)->Arg(TavParallel::workerCount())->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

void BM_Sampler_Bilinear_4096(benchmark::State& state) { resampleHalf<TavLinearSampler>(state); }
void BM_Sampler_Cubic_4096(benchmark::State& state) { resampleHalf<TavCubicSharpSampler>(state); }

}   // namespace

BENCHMARK(BM_Sampler_Bilinear_4096)->Apply(threadCounts);
BENCHMARK(BM_Sampler_Cubic_4096)->Apply(threadCounts);
