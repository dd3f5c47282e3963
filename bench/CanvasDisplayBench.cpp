// The canvas refresh: frames of the display view over a shown 1920 x 1080 canvas dock (normal
// display with and without interpolation, fast display during a pan), the neighbours' corner
// pixels read back after their tiles changed, and the tile neighbour map of a frame. Frame
// benchmarks wait for the GL work (glFinish), so a figure is the real time of a frame.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasNavigation.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class DisplayBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
    TavRect activeDocumentVisibleRect() const override
    {
        return canvas->canvasRectInDocumentSpace().intersection(TavRect(TavPoint::zero(), image->size()));
    }
};

// A shown 1920 x 1080 canvas dock over a white 2400 x 1400 picture, processed and shown once, on
// the virtual clock.
class ShownCanvas {
public:
    explicit ShownCanvas(float zoom)
    {
        TLSettings::registerDefaults();
        TavTimerService::install(m_clock);
        m_document->image = TavImage3::createWithSize({2400, 1400});
        m_document->image->properties()->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000,
                                                                  72, 1);
        controller = TLCanvas2Controller::createWithDocumentCenter(m_document->center);
        m_touch = TLCanvasTouchController::create();
        m_touch->setCanvasView(controller->canvasView());
        m_document->canvas->setCanvasTouchController(m_touch);
        controller->canvasView()->setTouchDelegate(m_touch);
        controller->view()->resize(1920, 1080);
        controller->view()->show();
        QElapsedTimer waiting;
        waiting.start();
        while (!isExposed() && waiting.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_clock->advance(0.25);
        QCoreApplication::processEvents();
        controller->setEnabled(true);
        const auto& root = m_document->image->rootLayers();
        root->attachMergerAtIndex(TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(m_document->image, {0, 0, 2400, 1400},
                                                                                                  {1, 1, 1, 1}, 5),
                                  0);
        m_document->image->invalidateGraph();
        TLCanvasNavigation& navigation = m_touch->navigation();
        navigation.setPivotPointToCanvasCenter();
        navigation.magnifyTo(zoom);
        TavProcessingManager::sharedInstance().processHighestMipmap();
        controller->syncFullRefresh();
        m_clock->advance(0.25);
    }
    ~ShownCanvas()
    {
        controller->cleanup();
        controller.reset();
        TavTimerService::install(nullptr);
    }
    bool ready() const { return isExposed() && controller->glDisplayView()->isReady(); }
    // Waits until the frame's GL work is done.
    void finishFrame()
    {
        benchFinishDisplayGL(*controller->glDisplayView());
    }
    const std::shared_ptr<DisplayBenchDocument>& document() const { return m_document; }

    std::shared_ptr<TLCanvas2Controller> controller;

private:
    bool isExposed() const
    {
        const QWindow* window = controller->view()->windowHandle();
        return window && window->isExposed();
    }

    std::shared_ptr<TavVirtualTimerService> m_clock = TavVirtualTimerService::create();
    std::shared_ptr<DisplayBenchDocument> m_document = std::make_shared<DisplayBenchDocument>();
    BenchSharedDocumentController m_sharedDocument{m_document};
    std::shared_ptr<TLCanvasTouchController> m_touch;
};

}  // namespace

// Arg 0: 100 % unrotated, sampled plainly; arg 1: 90 %, every fragment interpolated across tile
// borders (up to nine texture reads). The picture covers the view in both. Items are frames; a
// refresh that draws none fails the run.
static void BM_Canvas_NormalDisplay_1920x1080(benchmark::State& state)
{
    const bool interpolation = state.range(0) != 0;
    ShownCanvas shown(interpolation ? 0.9f : 1.0f);
    if (!shown.ready()) {
        state.SkipWithError("the canvas was not shown");
        return;
    }
    for (auto _ : state) {
        const int framesBefore = shown.controller->displayCount();
        shown.controller->syncFullRefresh();
        shown.finishFrame();
        if (shown.controller->displayCount() == framesBefore) {
            state.SkipWithError("the refresh drew no frame");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["interpolation"] = TLGLDisplayView::isInterpolationDisabledForZoomAngle(shown.document()->canvas->canvasZoom(),
                                                                                           shown.document()->canvas->canvasAngle())
                                          ? 0
                                          : 1;
    state.counters["zoom"] = shown.document()->canvas->canvasZoom();
}
BENCHMARK(BM_Canvas_NormalDisplay_1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pan one pixel at a time at 50 %: every frame shows levels 4 to 1, coarsest first. Items are
// frames.
static void BM_Canvas_FastDisplay_Pan(benchmark::State& state)
{
    ShownCanvas shown(0.5f);
    if (!shown.ready()) {
        state.SkipWithError("the canvas was not shown");
        return;
    }
    TavCanvas& canvas = *shown.document()->canvas;
    shown.document()->center->postNotificationName(TavCanvas::TavCanvasTransformDidStartChanging);
    const bool fast = shown.controller->fastLoQualityDisplay();
    double step = 1;
    for (auto _ : state) {
        canvas.setCanvasTransformDOC(canvas.canvasTransformDOC() * QTransform::fromTranslate(step, 0));
        canvas.setCanvasTransform(canvas.canvasTransform() * QTransform::fromTranslate(step, 0));
        step = -step;
        shown.finishFrame();
    }
    shown.document()->center->postNotificationName(TavCanvas::TavCanvasTransformDidEndChanging);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["fast"] = fast ? 1 : 0;
    state.counters["zoom"] = canvas.canvasZoom();
}
BENCHMARK(BM_Canvas_FastDisplay_Pan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four corner pixels of every visible tile read back after the tiles changed. Items are
// read-backs.
static void BM_Canvas_CornerPixels(benchmark::State& state)
{
    ShownCanvas shown(1.0f);
    const auto node = shown.document()->image->displayNode();
    const auto buffer = node ? node->tiledBufferInLevel(1) : nullptr;
    if (!shown.ready() || !buffer) {
        state.SkipWithError("the canvas was not shown");
        return;
    }
    const auto tiles = buffer->visibleStorages();
    TavGPUContext::useContext();
    for (auto _ : state) {
        for (const auto& tile : tiles) {
            tile->invalidateCornerPixels();
            for (int corner = 1; corner <= 4; ++corner) benchmark::DoNotOptimize(tile->pixelAtCorner(corner));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tiles.size()) * 4);
    state.counters["tiles"] = double(tiles.size());
}
BENCHMARK(BM_Canvas_CornerPixels)->Unit(benchmark::kMicrosecond);

// The neighbour map of a frame of N tiles in a square grid. Items are tiles.
static void BM_Canvas_TileNeighbourMap(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int columns = int(std::lround(std::sqrt(double(count))));
    TLGLDisplayView::Tiles tiles;
    for (int i = 0; i < count; ++i) {
        auto storage = TavStorage2::createWithSizeColorFormat({8, 8}, std::nullopt, 5);
        storage->setLevel(1);
        storage->setLocation(TavPoint(i % columns, i / columns));
        tiles.append({1, storage, {}, {}});
    }
    for (auto _ : state) benchmark::DoNotOptimize(TLGLDisplayView::surroundingTilesMapForTiles(tiles));
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_Canvas_TileNeighbourMap)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
