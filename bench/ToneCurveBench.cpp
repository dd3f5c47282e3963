// The tone curve of wet edges rebuilt after a point change: 256 samples of five cubic segments
// and the 8-bit table (items are samples). The one-row storage is written once per change on
// top of this when a pass asks for it.

#include "engine/dabs/TavCurve.h"

#include <benchmark/benchmark.h>

static void BM_Curve_ToneCurveLUT(benchmark::State& state)
{
    auto curve = TavCurve::create();
    for (const TavPoint& p : {TavPoint(0.2, 0.1), TavPoint(0.4, 0.6), TavPoint(0.6, 0.5), TavPoint(0.8, 0.95)})
        curve->addPoint(p);
    double y = 0.5;
    for (auto _ : state) {
        y = y > 0.55 ? 0.45 : y + 0.001;
        curve->setPointAtIndex(TavPoint(0.6, y), 3);
        benchmark::DoNotOptimize(curve->lut());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * curve->lutSize());
}
BENCHMARK(BM_Curve_ToneCurveLUT);
