// The freehand tool's share of input-to-paint latency: a pen sample sent to the canvas view goes
// through the canvas input and the tool's window of samples to one paint path whose dabs are
// generated with a round brush and handed to a drawable that only counts them. Items are pen
// samples. Before the timed samples two strokes of the same samples are timed whole:
// "first_stroke_us" (the cold figure when this is the process's first stroke) and
// "second_stroke_us" (warm).
//
// The shape modes: recognising a recorded stroke as a shape when the pen rests, repainting a
// shape's live preview (which falls back to the outline once one takes 0.25 s), and growing a
// polyline outline point by point as a lasso does, whose dirty-area pass compares every segment
// at every added point.

#include "CanvasPenBench.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

class CountingStrokeDrawing : public TavStrokeDrawing {
public:
    int64_t dabs = 0;
    void drawStrokeArraySecondBrushDisplayPredicted(TavPaintPath::Dabs array, bool, bool, bool) override
    {
        dabs += int64_t(array.size());
    }
    void blit() override {}
    void doBlit() override {}
    void setFirstStroke(bool) override {}
    void setBlitReason(const QString&) override {}
    void clearDrawableAndRefresh() override {}
    void prepareDrawableForAutoshapeUpdate() override {}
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

namespace {

// A press, 50 moves 3 points apart and the release, in microseconds.
double timedStrokeMicroseconds(PenBenchCanvas& canvas, double y)
{
    const auto start = std::chrono::steady_clock::now();
    canvas.send(QEvent::TabletPress, {100, y});
    for (int i = 1; i <= 50; ++i) canvas.send(QEvent::TabletMove, {100 + 3.0 * i, y});
    canvas.send(QEvent::TabletRelease, {250, y});
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static void BM_Freehand_MoveEvent(benchmark::State& state)
{
    const auto tool = TavPresetItem::create<BenchFreehandTool>();
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, QStringLiteral("drawingMode"));
    PenBenchCanvas canvas(tool);
    const double first = timedStrokeMicroseconds(canvas, 200);
    const double second = timedStrokeMicroseconds(canvas, 250);
    tool->drawing->dabs = 0;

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
    state.counters["first_stroke_us"] = first;
    state.counters["second_stroke_us"] = second;
}
BENCHMARK(BM_Freehand_MoveEvent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

namespace {

// A tool in the mode given that recorded a hand-drawn loop of the given number of samples.
std::shared_ptr<BenchFreehandTool> toolWithRecordedLoop(int mode, int samples)
{
    auto tool = TavPresetItem::create<BenchFreehandTool>();
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->properties()->setIntegerForKey(mode, QStringLiteral("drawingMode"));
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * std::numbers::pi * 0.97 * i / samples;
        auto event = TavEvent::create();
        event->setSnappedLocation({400 + 200 * std::cos(a) + 2 * std::sin(i * 1.7), 300 + 120 * std::sin(a) + 2 * std::cos(i * 0.9)});
        event->setPressure(0.5 + 0.4 * std::sin(i * 0.05));
        tool->updateRecentDistancesWithEvent(event);
    }
    return tool;
}

}  // namespace

static void BM_Autoshape_Recognize(benchmark::State& state)
{
    const auto tool = toolWithRecordedLoop(TavFreehandTool::kFreehand, int(state.range(0)));
    for (auto _ : state) {
        tool->recognizeShape();
        benchmark::DoNotOptimize(tool->currentShape());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["shape"] = tool->currentShape();
}
BENCHMARK(BM_Autoshape_Recognize)->Arg(2000)->Unit(benchmark::kMillisecond);

// One live preview of a recognised shape: the recorded stroke's samples laid along the shape,
// painted segment by segment with the default brush into a drawable that only counts dabs.
static void BM_Autoshape_LivePreview(benchmark::State& state)
{
    const auto tool = toolWithRecordedLoop(TavFreehandTool::kLine, 400);
    tool->recognizeShape();
    for (auto _ : state) {
        tool->shapeUpdate();
        benchmark::DoNotOptimize(tool->drawing->dabs);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["within_budget"] = tool->lastShapeProcessingTime() < TavFreehandTool::kShapePreviewBudget;
}
BENCHMARK(BM_Autoshape_LivePreview)->Unit(benchmark::kMillisecond);

// One point added to a polyline of about n points; the helper is rebuilt (untimed) every 100 points.
static void BM_LineHelper_AddPoint(benchmark::State& state)
{
    const int n = int(state.range(0));
    QList<TavPoint> start;
    for (int i = 0; i < n; ++i) start.append({std::cos(i * 0.01) * 300 + i * 0.05, std::sin(i * 0.013) * 200});
    std::shared_ptr<TavLineHelper> helper;
    int added = 100;
    for (auto _ : state) {
        if (added == 100) {
            state.PauseTiming();
            helper = TavLineHelper::create();
            helper->setSmoothing(5);
            helper->setPointsFromArray(start);
            helper->outlinePath();
            added = 0;
            state.ResumeTiming();
        }
        helper->addPoint({400.0 + added, 300.0 - added});
        ++added;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineHelper_AddPoint)->Arg(5000)->Unit(benchmark::kMicrosecond);
