// The transform preview and its commit: one 512² tile of a layer's transform node scaled by half
// (blur at radius 0, the distort operation, the merge), the warp operation drawing one tile at
// the preview's density (2,500 quads) and the commit's (10,000), and the commit of a 4096² layer
// scaled to a half (pre-blur, 64 tiles, sharpen) and warped. Real time: the drawing runs on the
// driver's threads.

#include "BenchLayers.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/kernels/TavWarpOperation.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "platform/TavUndoManager.h"
#include "util/TavBezier.h"
#include "util/TavValueAdditions.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTransformTile = 512;
constexpr int kTransformLayerSide = 4096;

// A surface over the rect with its inner control points pulled about.
TavBezierSurface bentSurface(const TavRect& rect)
{
    TavBezierSurface surface = TavBezierSurfaceMakeWithRect(rect);
    surface.c1.p1.x += rect.width() * 0.1;
    surface.c2.p2.y -= rect.height() * 0.1;
    surface.c1.p2.y += rect.height() * 0.05;
    return surface;
}

std::shared_ptr<TavPerspectiveTrans> startPreview(const std::shared_ptr<TavLayer3>& layer)
{
    layer->startTransformingWithClass([](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(image, merger);
    });
    return std::static_pointer_cast<TavPerspectiveTrans>(layer->transformable());
}

void finishGL() { TavGPUContext::sharedContext().gl().glFinish(); }

void benchWarpTile(benchmark::State& state, bool highestQuality)
{
    const TavRect content(0, 0, kTransformTile, kTransformTile);
    auto warp = TavOperation2::createOperation<TavWarpOperation>();
    warp->setParameterForName(tavbezier::valueWithTavBezierSurface(bentSurface(content)), QStringLiteral("bezierSurface"));
    warp->setParameterForName(QVariant::fromValue(content), QStringLiteral("fullContentBounds"));
    warp->setParameterForName(qlonglong(2), QStringLiteral("interpolation"));
    warp->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
    // The source as the graph gives it: one full-size storage with a pixel of margin.
    const auto source = TavStorage2::createWithSizeColorFormat(TavSize(kTransformTile + 2, kTransformTile + 2), TavColor(0.2, 0.5, 0.8, 1), 5);
    source->setLevel(1);
    source->setRectInPixels(TavRect(-1, -1, kTransformTile + 2, kTransformTile + 2));
    source->setUntrimmedRectInPixels(source->rectInPixels());
    source->allocVRAM();
    source->markNotPlain();
    const auto output = TavStorage2::createWithSizeColorFormat(TavSize(kTransformTile, kTransformTile), TavColor::clear(), 5);
    output->setLevel(1);
    output->setUntrimmedRectInDocumentSpace(content);
    output->setUntrimmedRectInPixels(content);
    warp->setFullSizeStorages({source});
    warp->setFullSizeStoragesLevel(1);
    warp->setOutputStorage(output);
    warp->process();   // untimed: programs and the grid are built once
    finishGL();
    for (auto _ : state) {
        warp->process();
        finishGL();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * warp->quadsCount());
    warp->setFullSizeStorages({});
    warp->setOutputStorage(nullptr);
    source->cleanup();
    output->cleanup();
}

void benchCommit(benchmark::State& state, bool warping)
{
    const auto image = TavImage3::createWithSize({kTransformLayerSide, kTransformLayerSide});
    const auto layer = benchPatternedLayer(image, kTransformLayerSide);
    const TavRect content(0, 0, kTransformLayerSide, kTransformLayerSide);
    for (auto _ : state) {
        state.PauseTiming();
        const auto preview = startPreview(layer);
        if (warping) {
            preview->setBezierSurface(bentSurface(content));
            preview->setFullContentBounds(content);
        } else {
            preview->setPerspectiveTransform(TavPerspectiveTransform{0.5, 0, 0, 0, 0.5, 0, 0, 0, 1});
        }
        image->updateGraphIfNecessary();
        preview->connectNodes();
        state.ResumeTiming();
        layer->applyTransforming();
        finishGL();
        state.PauseTiming();
        layer->endTransforming();
        image->updateGraphIfNecessary();
        image->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
}

}  // namespace

static void BM_PerspectiveTrans_PreviewTile_Scale(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({2048, 2048});
    const auto layer = benchPatternedLayer(image, 2048);
    const auto preview = startPreview(layer);
    preview->setPerspectiveTransform(TavPerspectiveTransform{0.5, 0, 0, 0, 0.5, 0, 0, 0, 1});
    image->updateGraphIfNecessary();
    preview->connectNodes();
    preview->updateParametersIfNecessary();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    const auto render = [&] {
        preview->mergeNode()->dirtyAll();
        preview->transformNode()->dirtyAll();
        processor->auxUnlockOperationStorage(processor->getCleanStorageWithNodeAtLocationInLevel(preview->mergeNode(), TavPoint(0, 0), 1));
        finishGL();
    };
    render();
    for (auto _ : state) render();
    layer->endTransforming();
}
BENCHMARK(BM_PerspectiveTrans_PreviewTile_Scale)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WarpOperation_Tile_Density50(benchmark::State& state) { benchWarpTile(state, false); }
BENCHMARK(BM_WarpOperation_Tile_Density50)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WarpOperation_Tile_Density100(benchmark::State& state) { benchWarpTile(state, true); }
BENCHMARK(BM_WarpOperation_Tile_Density100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PerspectiveTrans_Commit_4096(benchmark::State& state) { benchCommit(state, false); }
BENCHMARK(BM_PerspectiveTrans_Commit_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_PerspectiveTrans_CommitWarp_4096(benchmark::State& state) { benchCommit(state, true); }
BENCHMARK(BM_PerspectiveTrans_CommitWarp_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
