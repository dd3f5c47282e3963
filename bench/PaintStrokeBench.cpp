// Dab placement along a stroke (walk, dynamics, colour) on the main thread, and the parallel
// output preparation of a batch of dabs.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavRandom.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavParallel.h"

#include <benchmark/benchmark.h>

namespace {

// Measures two stages of brush work separately: generating dabs between two points, and preparing
// the output of dabs that already exist. Both take their brush from one helper, which switches on
// groups of settings according to this enum, and both feed it to a stroke state that the path or
// the dabs then share. The enum's order matters, since the placement benchmark casts its second
// argument straight to it: 0, 1 and 2 must stay Off, On and WithColourJitter.
enum Dynamics { Off, On, WithColourJitter };

std::shared_ptr<TavBrushPresetItem> benchBrush(Dynamics dynamics, float spacing)
{
    auto brush = TavBrushPresetItem::defaultBrush();
    TavProperties& set = *brush->properties();
    set.setFloatForKey(spacing, "spacing");
    set.setFloatForKey(spacing, "auxSpacing");
    // Holds for On and WithColourJitter alike, so the colour jitter further down comes on top of
    // these settings and does not replace them.
    if (dynamics != Off) {
        for (const char* flag : {"jitterEnabled", "dynamicsEnabled", "jitterFlipX", "auxStampEnabled"}) set.setBoolForKey(true, flag);
        for (const char* key : {"jitterAngle", "scatterX", "scatterY", "jitterSize", "jitterFlow", "jitterOpacity", "auxJitterAngle"})
            set.setFloatForKey(0.3f, key);
        set.setIntegerForKey(2, "auxMode");
        set.setIntegerForKey(5, "dynamicsSizeControl");
        set.setIntegerForKey(1, "dynamicsFlowControl");
        set.setIntegerForKey(16, "dynamicsAngleControl");
    }
    if (dynamics == WithColourJitter)
        for (const char* key : {"jitterHue", "jitterSaturation", "jitterLightness", "jitterLabL", "jitterWithColor"}) set.setFloatForKey(0.2f, key);
    return brush;
}

// Arguments: spacing (0 = 1 px, 1 = 25 %), dynamics (0 off, 1 on, 2 with colour jitter).
void BM_Brush_PlaceDabs(benchmark::State& state)
{
    const auto brush = benchBrush(Dynamics(state.range(1)), state.range(0) == 0 ? 0.0f : 0.25f);
    const auto strokeState = std::make_shared<TavPaintStrokeState>();
    strokeState->updateWithBrush(*brush);
    strokeState->updateWithColor(TavColorPresetItem::createWithRedGreenBlue(0.8, 0.3, 0.2));
    strokeState->startNewStroke();
    // Fixed seeds make runs repeatable, and the main and the second brush each draw from their own
    // generator.
    TavRandom main(1234), second(5678);
    const TavPrPoint from = TavPrPointMake(0, 0, 0.2, 0.3, 0.5, 0), to = TavPrPointMake(2000, 0, 1, 0.6, 1.2, 1);
    int64_t dabs = 0;
    for (auto _ : state) {
        // A new path and an empty dab list for every iteration, while the stroke state and the
        // generators carry on through the whole run.
        auto path = TavPaintPath::create();
        path->setBrush(brush);
        path->setStrokeState(strokeState);
        path->setFlow(1);
        TavPaintPath::Dabs placed;
        path->generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(from, to, placed, main, false, false);
        // The second pass covers the same segment for the second brush, with the flag before the
        // last set to true.
        path->generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(from, to, placed, second, true, false);
        // Taken after both passes. The number of dabs depends on spacing and dynamics, so the
        // items are summed from real counts, which lets the rates of the six cases be compared per
        // dab.
        dabs += int64_t(placed.size());
        benchmark::DoNotOptimize(placed.data());
    }
    state.SetItemsProcessed(dabs);
}
BENCHMARK(BM_Brush_PlaceDabs)->ArgsProduct({{0, 1}, {0, 1, 2}})->ArgNames({"spacing", "dynamics"})->UseRealTime();

// Arguments: batch size, worker count.
void BM_Brush_PrepareOutput(benchmark::State& state)
{
    const auto brush = benchBrush(On, 0.25f);
    const auto strokeState = std::make_shared<TavPaintStrokeState>();
    strokeState->updateWithBrush(*brush);
    TavRandom random(99);
    const size_t batch = size_t(state.range(0));
    std::vector<std::shared_ptr<TavPaintStroke>> templates;
    for (size_t i = 0; i < batch; ++i) {
        auto dab = std::make_shared<TavPaintStroke>();
        dab->setStrokeState(strokeState);
        dab->setLocation({double(i), 10});
        // Starts at 1, so no dab has a length of zero.
        dab->setCurrentLength(float(i + 1));
        dab->addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
        templates.push_back(dab);
    }
    // Done once ahead of the loop, so this preparation stays out of the timing. It needs a batch
    // of at least one dab; the smallest argument is 16.
    templates.front()->prepareStorages();
    TavParallel::setWorkerCount(int(state.range(1)));
    std::vector<std::shared_ptr<TavPaintStroke>> dabs;
    for (auto _ : state) {
        state.PauseTiming();
        dabs.clear();
        // Copies the dab itself, not just the pointer, so each iteration prepares dabs that have
        // not been through prepareOutputs. Passing the templates would hand it the same objects
        // again from the second iteration on.
        for (const auto& dab : templates) dabs.push_back(std::make_shared<TavPaintStroke>(*dab));
        state.ResumeTiming();
        TavPaintStroke::prepareOutputs(dabs);
    }
    // The worker count is a static setting that outlasts this function; without the reset, later
    // benchmarks would run with the 1 or 8 set here.
    TavParallel::setWorkerCount(0);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(batch));
}
// Real time, because the CPU time measured by default covers the calling thread and would miss the
// work done by the others.
BENCHMARK(BM_Brush_PrepareOutput)->ArgsProduct({{16, 256, 1024, 4096, 16384}, {1, 8}})->ArgNames({"batch", "threads"})->UseRealTime();

} // namespace
