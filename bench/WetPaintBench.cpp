// Wet paint and heal. BM_WetPaint_PickUp: one pick-up pass over a wet content of 1.5 x the tip
// (as the drawable sizes it) from the picture under the dab, finished with glFinish; the plain
// pass first copies the wet content, as the drawable does without framebuffer fetch.
// BM_WetPaint_Dabs: wet dabs into a 512 x 512 tile with a pick-up every mix-rate-th dab, in dab
// order (each pick-up waits for the dabs before it); items are dabs. Both at the operation level:
// the drawable's fetch of the picture from the layer tiles is not included.
// BM_Heal_Solve: one iteration of the heal's red-black over-relaxation over a square area
// painted inside a one-pixel border, split over 1 or 8 tasks; items are iterations.

#include "engine/drawables/TavHealDrawable.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// Every wet pass below writes dabs into a tile of this side, so it is also the largest tip wetDabs
// can take: its span falls to zero at a tip of 513.
constexpr int kWetTile = 512;

// Rounded up so that an odd tip still gets its full margin: 32 gives 48, 512 gives 768, and 33
// would give 50 rather than 49.
int wetSide(int tip) { return int(std::ceil(1.5f * float(tip))); }

// The two operations and the storages they share. make must return true before runPickUp or dab is
// used, since it creates and wires them. The destructor releases the storages, also after a make
// that stopped halfway.
struct WetPasses {
    std::shared_ptr<TavOperation2> pickUp, dab;
    std::shared_ptr<TavStorage2> wet, prevWet, copy, picture, tip, tile;
    bool fetch = false;

    bool make(int tip)
    {
        // Decided once and kept, because the operation names, the pick-up's first input and the
        // copy in runPickUp must all follow the same choice.
        fetch = TavGPUContext::deviceSupportsFramebufferReads();
        const int side = wetSide(tip);
        pickUp = TavOperationRegistry::createRequiredOperationWithName(fetch ? QStringLiteral("TavWetFetchOperation")
                                                                               : QStringLiteral("TavWetOperation"));
        dab = TavOperationRegistry::createRequiredOperationWithName(fetch ? QStringLiteral("TavDrawWetColorFetchOperation")
                                                                            : QStringLiteral("TavDrawWetColorOperation"));
        wet = benchFilledStorage(side, side, 120);
        prevWet = benchFilledStorage(side, side, 60);
        copy = benchFilledStorage(side, side, 0);
        picture = benchFilledStorage(side, side, 200);
        this->tip = benchFilledStorage(tip, tip, 255);
        tile = benchFilledStorage(kWetTile, kWetTile, 30);
        // Leaves before anything is wired; the storages that were made are still released by the
        // destructor, which skips the null ones.
        if (!wet || !prevWet || !copy || !picture || !this->tip || !tile) return false;
        pickUp->setInputAlpha(0.4f);
        // With fetch the pass reads and writes the same wet content. Without it, it reads from
        // copy while writing wet, so copy has to hold the current wet content before each pass.
        pickUp->setInputStorage1(fetch ? wet : copy);
        pickUp->setInputStorage2(picture);
        pickUp->setOutputStorage(wet);
        pickUp->setInputRect(TavRect(0, 0, side, side));
        pickUp->setOutputRect(TavRect(0, 0, side, side));
        dab->setDrawCircleDiameter(-1);
        dab->setDrawCircleRandomSeed(-1);
        dab->setStampSize(TavSize(tip, tip));
        dab->setInputAlpha(0.7f);
        dab->setInputAlpha2(0.2f);
        dab->setMaxAlpha(1);
        dab->setBlendMode(1);
        dab->setInputColorPixel(TavColor(0.8, 0.3, 0.1, 1));
        for (const char* name : {"wetScaleX", "wetScaleY", "wetPosition"}) dab->setParameterForName(1.0f, QLatin1String(name));
        dab->setParameterForName(1, QStringLiteral("blendTransparencyMode"));
        dab->setInputStorage1(tile);
        // The dabs read the storage the pick-up writes, which is why their order matters: a
        // pick-up changes what later dabs lay down.
        dab->setInputStorage2(wet);
        dab->setAuxStorage2(this->tip);
        dab->setAuxStorage4(prevWet);
        dab->setOutputStorage(tile);
        dab->setOutputRect(TavRect(0, 0, kWetTile, kWetTile));
        return true;
    }
    void runPickUp()
    {
        // Has to come before process: the plain pass reads copy, and a stale one would drop what
        // earlier pick-ups left in wet.
        if (!fetch) wet->copyTo(*copy);
        pickUp->process();
    }
    ~WetPasses()
    {
        for (const auto& s : {wet, prevWet, copy, picture, tip, tile})
            if (s) s->cleanup();
    }
};

void wetPickUp(benchmark::State& state, int tip)
{
    WetPasses passes;
    if (!passes.make(tip)) {
        state.SkipWithError("no memory for the wet content");
        return;
    }
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    // One pass outside the timed loop, finished, so that first-use costs of the operation and its
    // storages don't fall into the first iteration.
    passes.runPickUp();
    gl.glFinish();
    for (auto _ : state) {
        passes.runPickUp();
        // GL calls may return before the work is done; without this wait the loop would time the
        // submission rather than the pass.
        gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

void wetDabs(benchmark::State& state, int mixRate, int tip)
{
    WetPasses passes;
    if (!passes.make(tip)) {
        state.SkipWithError("no memory for the wet content");
        return;
    }
    constexpr int kDabsPerBatch = 20;
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    // The number of offsets that keep the whole dab inside the tile. A tip of 128 gives 385, so
    // offsets run from 0 to 384; a tip of 512 gives 1, and each dab then lands at 0, 0.
    const int span = kWetTile - tip + 1;
    const auto batch = [&] {
        for (int i = 0; i < kDabsPerBatch; ++i) {
            // Zero passes the test at any rate, so each batch opens with a pick-up. Of 20 dabs,
            // rate 1 makes 20 pick-ups, rate 4 makes 5 and rate 20 makes 1.
            if (i % mixRate == 0) passes.runPickUp();
            // Steps that scatter the dabs in a repeatable way: with a tip of 128, dab 4 lands at
            // 388 % 385 = 3 across and 772 % 385 = 2 down.
            passes.dab->setInputRect(TavRect((i * 97) % span, (i * 193) % span, tip, tip));
            passes.dab->process();
        }
        // One wait for the whole batch, so its cost is spread over 20 dabs.
        gl.glFinish();
    };
    batch();
    for (auto _ : state) batch();
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
}

void healSolve(benchmark::State& state, int side, int cores)
{
    TavHealSolution solution;
    solution.width = solution.height = side;
    // Three floats a pixel against one painted mark. A side of 2048 takes 12,582,912 floats, or 48
    // MiB.
    solution.correction.assign(size_t(side) * size_t(side) * 3, 1.0f);
    solution.painted.assign(size_t(side) * size_t(side), 1);
    const float relaxation = TavHealDrawable::relaxationForSize(side, side);
    // The solution is not reset between iterations, so each one continues from the last.
    // DoNotOptimize keeps the result from being discarded as unused.
    for (auto _ : state) benchmark::DoNotOptimize(TavHealDrawable::healLaplaceIterationSolutionMaskRelaxation(solution, relaxation, cores));
    state.SetItemsProcessed(state.iterations());
    // A rate counter is divided by the elapsed time: 100 iterations at side 1024 are 104.86 Mpx
    // before that division. Starting from a double keeps the product out of integer range limits.
    state.counters["Mpx"] = benchmark::Counter(double(state.iterations()) * side * side / 1e6, benchmark::Counter::kIsRate);
}

// Initialising this constant is what registers the benchmarks, before main runs. The lambdas
// capture sizes by value because they are called long after these loops end.
const bool registered = [] {
    for (const int tip : {32, 128, 512}) {
        benchmark::RegisterBenchmark(("BM_WetPaint_PickUp/" + std::to_string(tip)).c_str(),
                                     [tip](benchmark::State& state) { wetPickUp(state, tip); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const int mixRate : {1, 4, 20})
            benchmark::RegisterBenchmark(("BM_WetPaint_Dabs/" + std::to_string(mixRate) + "/" + std::to_string(tip)).c_str(),
                                         [mixRate, tip](benchmark::State& state) { wetDabs(state, mixRate, tip); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
    }
    // The "threads" in the name is the task count handed to the solver, not the benchmark
    // library's own threads. Real time is measured because work done on other threads would be
    // missing from the main thread's CPU time.
    for (const int side : {256, 1024, 2048})
        for (const int cores : {1, 8})
            benchmark::RegisterBenchmark(("BM_Heal_Solve/" + std::to_string(side) + "/threads:" + std::to_string(cores)).c_str(),
                                         [side, cores](benchmark::State& state) { healSolve(state, side, cores); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return true;
}();

}  // namespace
