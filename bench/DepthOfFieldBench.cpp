// The depth of field filter: applied to a 4096 x 4096 layer as the window's Apply runs it, with a
// band of no width so that every pixel gets the full disc of radius 20 (beside
// BM_Peer_Gegl_DepthOfField_4096, a lens blur of the same radius), and one 512 x 512 preview tile
// of its graph at the filter's largest radius, 80, fully blurred. Real time: the work runs on the
// driver's threads or on the parallel loop's workers.

#include "BenchFilterApply.h"

#include "engine/filters/blur/TavDepthOfFieldFilter.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"

#include <benchmark/benchmark.h>

namespace {

// Every focus point of the band on the document's centre: sharp nowhere but along one line.
void fullyBlurredBand(TavProperties& properties, float radius)
{
    properties.setFloatForKey(radius, QStringLiteral("radius"));
    for (const char* name : {"tiltMidTopY", "tiltTopY", "tiltMidBottomY", "tiltBottomY"}) properties.setFloatForKey(0.5f, QLatin1String(name));
}

}  // namespace

static void BM_DepthOfField_Apply_4096_R20(benchmark::State& state)
{
    benchFilterApplyWith<TavDepthOfFieldFilter>(state, 4096, [](TavProperties& properties) { fullyBlurredBand(properties, 20); });
}
BENCHMARK(BM_DepthOfField_Apply_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A tile inside the layer, so that its margins hold pixels.
static void BM_DepthOfField_PreviewTile512_R80(benchmark::State& state)
{
    constexpr int side = 2048;
    const auto image = TavImage3::createWithSize({side, side});
    const auto layer = benchPatternedLayer(image, side);
    const auto filter = TavFilterable::createWithImageMerger<TavDepthOfFieldFilter>(image, layer);
    fullyBlurredBand(*filter->properties(), 80);
    layer->startFilteringWithFilter(filter);
    image->updateGraphIfNecessary();
    filter->updateOperationsParameters();
    const auto node = filter->firstFilterNode();
    const auto processor = TavGraphProcessor::create();
    const auto tile = [&] {
        node->dirtyAll();
        const auto storage = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(1, 1), 1);
        TavGPUContext::sharedContext().gl().glFinish();
        return storage != nullptr;
    };
    if (!tile()) state.SkipWithError("the filter's node gave no tile");
    for (auto _ : state) tile();
    layer->endFiltering();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DepthOfField_PreviewTile512_R80)->Unit(benchmark::kMillisecond)->UseRealTime();
