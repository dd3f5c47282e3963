// On-canvas helpers: every outline is a transparent widget as large as the canvas over the OpenGL
// display view, so each one adds a full-size layer to the window's composition. A frame here is
// every outline asked to redraw and the window repainted and composed at once.

#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvas/TavCGViewHelper.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

class HelpersBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({2400, 1400});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// A rectangle outline as the selection and crop tools draw it: a dark soft stroke under a light
// thin one.
class BenchOutlineHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<BenchOutlineHelper> create(const QRectF& rect)
    {
        auto helper = initialized(std::shared_ptr<BenchOutlineHelper>(new BenchOutlineHelper()));
        helper->m_rect = rect;
        return helper;
    }
    void drawHelperWithRect(const TavRect&, QPainter& painter) override
    {
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3f), 2));
        painter.drawRect(m_rect);
        painter.setPen(QPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f), 1));
        painter.drawRect(m_rect);
    }

private:
    BenchOutlineHelper() = default;
    QRectF m_rect;
};

}  // namespace

// Arg: the number of outlines over a shown 1920 x 1080 display view. Items are frames.
static void BM_Helpers_Composite(benchmark::State& state)
{
    const auto clock = TavVirtualTimerService::create();
    TavTimerService::install(clock);
    const auto document = std::make_shared<HelpersBenchDocument>();
    BenchSharedDocumentController shared(document);
    {
        QWidget window;
        window.resize(1920, 1080);
        auto* view = new TLGLDisplayView(&window);
        view->setGeometry(window.rect());
        document->canvas->setCanvasView(view);
        window.show();
        QElapsedTimer waiting;
        waiting.start();
        while ((!window.windowHandle() || !window.windowHandle()->isExposed()) && waiting.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        clock->advance(0.25);
        QCoreApplication::processEvents();
        std::vector<std::shared_ptr<BenchOutlineHelper>> outlines;
        for (int i = 0; i < state.range(0); ++i) {
            auto outline = BenchOutlineHelper::create(QRectF(40 + 7 * i, 30 + 5 * i, 1200, 700));
            outline->setCanvas(document->canvas);
            outline->show();
            outlines.push_back(std::move(outline));
        }
        // The first composition sets up the window's own GL resources: not a frame to count.
        window.repaint();
        QCoreApplication::processEvents();
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) state.SkipWithError("the canvas was not shown");
        for (auto _ : state) {
            for (const auto& outline : outlines) outline->redraw();
            window.repaint();
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
        outlines.clear();
        document->canvas->setCanvasView(nullptr);
    }
    TavTimerService::install(nullptr);
}
BENCHMARK(BM_Helpers_Composite)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
