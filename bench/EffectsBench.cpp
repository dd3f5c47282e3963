// Layer effects: wiring the effects subgraphs of 500 layers with two enabled effects each (a
// colour overlay and a drop shadow), without GPU work; one inner finalize pass in pattern mode
// over a 512 x 512 tile (against the copy pass of one tile); and a 4096 x 4096 layer rendered
// through the display node, plain (0) and with a colour overlay (1).

#include "BenchLayers.h"
#include "BenchSupport.h"

#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavEffect.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

#include <benchmark/benchmark.h>

namespace {

void switchOn(const std::shared_ptr<TavEffect>& effect)
{
    effect->setValueQuietForKey(1, QStringLiteral("enabled"));
}

void BM_EffectsGraph_Connect_500Layers(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 768});
    const auto root = image->rootLayers();
    for (int i = 0; i < 500; ++i) {
        const auto layer = TavMerger::createWithImage<BenchWiringLayer>(image);
        switchOn(layer->effects()->colorOverlayEffect());
        switchOn(layer->effects()->dropShadowEffect());
        root->attachMergerAtIndex(layer, root->numberOfMergers());
    }
    root->reconnectNodes();
    for (auto _ : state) {
        for (const auto& layer : root->mergersArray()) layer->effects()->disconnectNodes();
        for (const auto& layer : root->mergersArray()) layer->effects()->connectNodes();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 500);
}
BENCHMARK(BM_EffectsGraph_Connect_500Layers)->Unit(benchmark::kMillisecond);

void BM_EffectFinalize_PatternTile(benchmark::State& state)
{
    constexpr int kSide = 512;
    auto content = benchFilledStorage(kSide, kSide, 0xA5);
    auto output = benchFilledStorage(kSide, kSide, 0);
    auto pattern = benchFilledStorage(66, 66, 0x80);
    if (!content || !output || !pattern) {
        state.SkipWithError("no memory for the tiles");
        return;
    }
    auto op = TavOperation2::createOperation<TavEffectInnerFinalizeOperation>();
    op->setParameterForName(2, QStringLiteral("reversed"));
    op->setParameterForName(66, QStringLiteral("patternWidth"));
    op->setParameterForName(66, QStringLiteral("patternHeight"));
    op->setParameterForName(1.5, QStringLiteral("patternScale"));
    op->setAuxStorage(pattern);
    op->setAuxFiltering(GL_LINEAR);
    op->setOutputUntrimmedRect(TavRect(512, 1024, kSide, kSide));
    op->setInputStorage1(content);
    op->setOutputStorage(output);
    benchTimeTilePass(state, *op, kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(output->sizeInBytes()));
    for (const auto& storage : {content, output, pattern}) storage->cleanup();
}
BENCHMARK(BM_EffectFinalize_PatternTile)->Unit(benchmark::kMicrosecond);

// Times redraws of the display after an edit of the layer, the whole picture: every node between
// the layer's content and the display redraws, finished on the GPU. One untimed redraw first makes
// what is made on first use (programs, tables, curves). Reports the picture's bytes.
void benchTimeRedrawsAfterAnEdit(benchmark::State& state, TavImage3& image, TavLayer3& layer)
{
    const auto root = image.rootLayers();
    root->reconnectNodes();
    root->updateParametersIfNecessary();
    const auto display = root->display()->mergeNode();
    display->invalidateMipmapConnections();
    auto processor = TavGraphProcessor::create();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const auto redraw = [&] {
        layer.contentNode()->dirtyAll();
        processor->processDirtyTilesInNodeInLevel(display, 1);
        gl.glFinish();
    };
    redraw();
    for (auto _ : state) redraw();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size().width * image.size().height) * 4);
    image.renders().cleanDisplayBuffer();
}

void BM_EffectStack_ColorOverlay_4096(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = benchPatternedLayer(image, 4096);
    if (state.range(0) == 1) switchOn(layer->effects()->colorOverlayEffect());
    benchTimeRedrawsAfterAnEdit(state, *image, *layer);
}
// Real time: the shading runs on the driver's threads, not on the calling one.
BENCHMARK(BM_EffectStack_ColorOverlay_4096)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4096 x 4096 layer with a drop shadow of radius 15 (its default): the shadow's blur, its
// colouring and the blends, beside the gaussian blur of the same radius.
void BM_EffectStack_DropShadow_4096_R15(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = benchPatternedLayer(image, 4096);
    const auto shadow = layer->effects()->dropShadowEffect();
    switchOn(shadow);
    shadow->setValueQuietForKey(15, QStringLiteral("radius"));
    benchTimeRedrawsAfterAnEdit(state, *image, *layer);
}
// Real time: the blur runs on the parallel loop's workers and the shading on the driver's threads.
BENCHMARK(BM_EffectStack_DropShadow_4096_R15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
