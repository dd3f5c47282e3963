// The canvas input's share of input-to-paint latency: a pen sample sent to the canvas view,
// filtered, handed to the touch controller and delivered through the tools' driver to a tool's
// move hook. Items are pen samples.

#include "CanvasPenBench.h"

#include <benchmark/benchmark.h>

namespace {

// A tool that counts the samples of its strokes.
class CountingTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    int64_t moves = 0;
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    void moveWithEvent(const std::shared_ptr<TavEvent>&) override { ++moves; }
};
TAV_REGISTER_PRESET_ITEM_CLASS(CountingTool, false)

}  // namespace

static void BM_Input_TabletMoveToTool(benchmark::State& state)
{
    const auto tool = TavPresetItem::create<CountingTool>();
    PenBenchCanvas canvas(tool);

    canvas.send(QEvent::TabletPress, {100, 300});
    double x = 100;
    for (auto _ : state) {
        // A new position every sample: repeated positions are dropped by design.
        x = x >= 700 ? 100 : x + 1;
        canvas.send(QEvent::TabletMove, {x, 300});
    }
    canvas.send(QEvent::TabletRelease, {x, 300});
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["moves"] = double(tool->moves);
}
BENCHMARK(BM_Input_TabletMoveToTool)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
