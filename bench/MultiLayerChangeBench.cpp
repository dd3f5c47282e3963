// Runs of edits that collapse into one undo step, one pointer event per item: tablets deliver
// 120-240 events a second, so one must stay well under a millisecond.
// - Dragging the opacity slider with 50 layers selected: every event sets the value on one layer,
//   which spreads it to all of them, takes the previous step of the run back under the removing
//   flag and registers the new one.
// - Dragging 20 selected layers with the move tool: every event takes the previous move back
//   under the removing flag and moves the layers from where the drag began.

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_MultiLayerChange_DragTick_50Layers(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({64, 64});
    QList<std::shared_ptr<TavLayer3>> layers;
    for (int i = 0; i < 50; ++i) {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 1, 1), TavColor(0, 0, 0, 0), 5);
        image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
        layer->select();
        layers.append(layer);
    }
    TavProperties& dragged = *layers[25]->properties();
    const QString opacity = QStringLiteral("opacity");
    int tick = 0;
    for (auto _ : state) {
        dragged.setFloatForKey(0.2f + float(tick++ % 64) / 100.0f, opacity);
        // The pointer event's turn of the event loop ends, and with it the step's grouping.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps"] = image->undoManager()->undoStepCount();
}
BENCHMARK(BM_MultiLayerChange_DragTick_50Layers)->Unit(benchmark::kMicrosecond);

void BM_OriginMove_DragTick_20Layers(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({64, 64});
    for (int i = 0; i < 20; ++i) {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(i, i, 8, 8), TavColor(1, 0, 0, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
        layer->select();
        layer->startMoving();
    }
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        image->layers().changeMergersOriginsWithDeltaDuplicate(TavPoint(tick % 32, tick % 16), false);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps"] = image->undoManager()->undoStepCount();
}
BENCHMARK(BM_OriginMove_DragTick_20Layers)->Unit(benchmark::kMicrosecond);

}  // namespace
