// The freehand tool's share of input-to-paint latency: a pen sample sent to the canvas view goes
// through the canvas input and the tool's window of samples to one paint path whose dabs are
// generated with a round brush and handed to a drawable that only counts them. Items are pen
// samples.

#include "CanvasPenBench.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"

#include <benchmark/benchmark.h>

namespace {

class CountingStrokeDrawing : public TavStrokeDrawing {
public:
    int64_t dabs = 0;
    void drawStrokeArraySecondBrushDisplayPredicted(const TavPaintPath::Dabs& array, bool, bool, bool) override
    {
        dabs += int64_t(array.size());
    }
    void blit() override {}
    void doBlit() override {}
    void setFirstStroke(bool) override {}
    void setBlitReason(const QString&) override {}
    void clearDrawableAndRefresh() override {}
};

class BenchFreehandTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    std::shared_ptr<CountingStrokeDrawing> drawing = std::make_shared<CountingStrokeDrawing>();
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 2; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }

protected:
    BenchFreehandTool() = default;
    std::shared_ptr<TavStrokeDrawing> activeStrokeDrawing() const override { return drawing; }
};
TAV_REGISTER_PRESET_ITEM_CLASS(BenchFreehandTool, false)

}  // namespace

static void BM_Freehand_MoveEvent(benchmark::State& state)
{
    const auto tool = TavPresetItem::create<BenchFreehandTool>();
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, QStringLiteral("drawingMode"));
    PenBenchCanvas canvas(tool);

    canvas.send(QEvent::TabletPress, {100, 300});
    double x = 100;
    for (auto _ : state) {
        // Steps of 3 points, as a pen at 200 Hz moving 600 points per second reports them.
        x = x >= 700 ? 100 : x + 3;
        canvas.send(QEvent::TabletMove, {x, 300});
    }
    canvas.send(QEvent::TabletRelease, {x, 300});
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["dabs/sample"] = double(tool->drawing->dabs) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Freehand_MoveEvent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
