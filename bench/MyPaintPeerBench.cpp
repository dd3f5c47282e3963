// The peer of BM_Stroke_DrawDabs: libmypaint drawing the same dabs (same size, position, flow and
// colour, hardness 0.9) into a 512 x 512 fixed tiled surface on the CPU, a batch of 32 dabs per
// iteration between begin and end atomic, which is when libmypaint composites the queued dabs.
// Items are dabs, so the rates compare directly with the drawn dabs of BM_Stroke_DrawDabs.

#include <benchmark/benchmark.h>

#include <string>

#if TAV_HAVE_LIBMYPAINT
extern "C" {
#include <mypaint-fixed-tiled-surface.h>
}
#endif

namespace {

constexpr int kTile = 512;
constexpr int kDabsPerBatch = 32;

void libMyPaintDabs(benchmark::State& state, int side)
{
#if TAV_HAVE_LIBMYPAINT
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kTile, kTile);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const int span = kTile - side + 1;
    const float radius = float(side) / 2;
    const auto batch = [&] {
        mypaint_surface_begin_atomic(surface);
        for (int i = 0; i < kDabsPerBatch; ++i)
            mypaint_surface_draw_dab(surface, float((i * 97) % span) + radius, float((i * 193) % span) + radius,
                                     radius, 0.8f, 0.3f, 0.1f, 0.3f, 0.9f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        mypaint_surface_end_atomic(surface, nullptr);
    };
    batch();
    for (auto _ : state) batch();
    const double dabs = double(state.iterations()) * kDabsPerBatch;
    state.SetItemsProcessed(int64_t(dabs));
    state.counters["Mpx"] = benchmark::Counter(dabs * side * side / 1e6, benchmark::Counter::kIsRate);
    mypaint_surface_unref(surface);
#else
    (void)side;
    state.SkipWithError("libmypaint was not found when the benchmarks were built (Debian: libmypaint-dev)");
#endif
}

const bool registered = [] {
    for (const int side : {8, 32, 128, 512})
        benchmark::RegisterBenchmark(("BM_Peer_LibMyPaint_Dabs/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { libMyPaintDabs(state, side); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    return true;
}();

}  // namespace
