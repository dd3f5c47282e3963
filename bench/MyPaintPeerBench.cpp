// The peer of BM_Stroke_DrawDabs: libmypaint drawing the same dabs (same size, position, flow and
// colour, hardness 0.9) into a 512 x 512 fixed tiled surface on the CPU, a batch of 32 dabs per
// iteration between begin and end atomic, which is when libmypaint composites the queued dabs; and
// of BM_PaintStroke_DrawDabsAlongStroke, the same dabs along its stroke. Items are dabs, so the
// rates compare directly with the drawn dabs of the benchmarks they are the peers of.

#include "StrokeDabPath.h"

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

// With alongStroke the dabs follow BM_PaintStroke_DrawDabsAlongStroke's stroke instead.
void libMyPaintDabs(benchmark::State& state, int side, bool alongStroke)
{
#if TAV_HAVE_LIBMYPAINT
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kTile, kTile);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const int span = kTile - side + 1;
    const float radius = float(side) / 2;
    long drawn = 0;
    const auto batch = [&] {
        mypaint_surface_begin_atomic(surface);
        for (int i = 0; i < kDabsPerBatch; ++i) {
            float x = float((i * 97) % span) + radius, y = float((i * 193) % span) + radius;
            if (alongStroke) {
                const benchstroke::Centre centre = benchstroke::dabCentre(drawn + i, side);
                x = float(centre.x);
                y = float(centre.y);
            }
            mypaint_surface_draw_dab(surface, x, y, radius, 0.8f, 0.3f, 0.1f, 0.3f, 0.9f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        mypaint_surface_end_atomic(surface, nullptr);
        drawn += kDabsPerBatch;
    };
    batch();
    for (auto _ : state) batch();
    const double dabs = double(state.iterations()) * kDabsPerBatch;
    state.SetItemsProcessed(int64_t(dabs));
    state.counters["Mpx"] = benchmark::Counter(dabs * side * side / 1e6, benchmark::Counter::kIsRate);
    mypaint_surface_unref(surface);
#else
    (void)side;
    (void)alongStroke;
    state.SkipWithError("libmypaint was not found when the benchmarks were built (Debian: libmypaint-dev)");
#endif
}

const bool registered = [] {
    for (const int side : {8, 32, 128, 512})
        for (const bool alongStroke : {false, true}) {
            const std::string name = (alongStroke ? "BM_Peer_LibMyPaint_DabsAlongStroke/" : "BM_Peer_LibMyPaint_Dabs/") + std::to_string(side);
            benchmark::RegisterBenchmark(name.c_str(), [side, alongStroke](benchmark::State& state) { libMyPaintDabs(state, side, alongStroke); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    return true;
}();

}  // namespace
