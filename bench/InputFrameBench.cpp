// Input-to-paint latency end to end: a pen sample sent to the canvas view of the main window (built
// as the application builds it, with a new document made through the new-image sheet) goes
// through the canvas input, the brush tool and its paint drawable (real dabs), and the canvas
// controller's synchronous refresh draws the frame; the GL work is waited for. Items are pen
// samples; the counters give the median and the 99th percentile in milliseconds from sendEvent
// to the end of the frame's drawing. The window fills the 1920 x 1080 screen. One stroke warms
// up first, and each stroke's first sample, which the tool only holds as the stroke's start, is
// sent untimed, so that even a run of one iteration times a drawn frame. A sample that draws no frame has no latency to
// report: it is left out, and the run fails when no sample draws one, whatever earlier
// benchmarks left behind.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindow.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TLSettings.h"

#include "BenchNewDocument.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

class PaintingWindow {
public:
    PaintingWindow()
        : m_pen(QStringLiteral("bench pen"), 8, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3)
    {
        // Autosaves and drafts of the window's new document stay out of the user's folders.
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        TLSettings::registerDefaults();
        m_interface = TLMainInterface::load();
        m_window = &m_interface->mainWindow();
        m_window->resize(1920, 1080);
        m_interface->showMainWindow();
        // The window starts without a document; the painter makes one.
        TLModalRunner::shared().startRecording([](const QString&) {});
        benchNewDocumentThroughSheet(*m_documents);
        TLModalRunner::shared().takePresentations();
        TLModalRunner::shared().stopRecording();
        // Until the window's first refresh has drawn the new document, and a little more for
        // what the start-up left for later turns.
        QElapsedTimer waiting;
        waiting.start();
        while (frames() == 0 && waiting.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (waiting.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ~PaintingWindow()
    {
        m_interface.reset();
        for (const auto& document : m_documents->documents()) m_documents->removeDocument(document);
        m_documents->setActiveDocument(nullptr);
    }
    PaintingWindow(const PaintingWindow&) = delete;
    PaintingWindow& operator=(const PaintingWindow&) = delete;

    void send(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, &m_pen, at, at, 0.7, 0, 0, 0, 0, 0, Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                           buttons);
        QCoreApplication::sendEvent(m_window->canvasController()->canvasView(), &event);
    }
    int frames() const { return m_window->canvasController() ? m_window->canvasController()->displayCount() : 0; }
    // The middle of the canvas view, where the new document is.
    QPointF canvasCentre() const { return QRectF(m_window->canvasController()->canvasView()->rect()).center(); }
    // Draws the frame the next tick would draw, without waiting for the tick's timer, and waits
    // until its GL work is done.
    void finishFrame()
    {
        m_window->canvasController()->displayLinkCallback();
        benchFinishDisplayGL(*m_window->canvasController()->glDisplayView());
    }

private:
    QTemporaryDir m_dataHome;
    std::shared_ptr<TLDocumentController> m_documents = TLDocumentController::sharedDocumentController();
    std::unique_ptr<TLMainInterface> m_interface;
    TLMainWindow* m_window = nullptr;
    QPointingDevice m_pen;
};

}  // namespace

static void BM_Input_TabletMoveToFrame(benchmark::State& state)
{
    PaintingWindow window;
    if (window.frames() == 0) {
        state.SkipWithError("the window drew no first frame");
        return;
    }
    std::vector<double> milliseconds;
    int samples = 0;
    // Strokes 600 points long, stacked 15 points apart over 300 points, about the view's middle.
    const QPointF centre = window.canvasCentre();
    const double left = centre.x() - 300;
    const double right = centre.x() + 300;
    const double top = centre.y() - 150;
    const double bottom = centre.y() + 150;
    double x = left;
    double y = top;
    // Steps of 3 points, as a pen at 200 Hz moving 600 points per second reports them.
    constexpr double kStep = 3;
    const auto startStroke = [&window, &x, &y] {
        window.send(QEvent::TabletPress, {x, y});
        x += kStep;
        window.send(QEvent::TabletMove, {x, y});
        window.finishFrame();
    };
    // One whole stroke first: what the first stroke of a process compiles and allocates is
    // measured by the first-use benchmarks, not here.
    startStroke();
    for (int i = 0; i < 10; ++i) {
        x += kStep;
        window.send(QEvent::TabletMove, {x, y});
        window.finishFrame();
    }
    window.send(QEvent::TabletRelease, {x, y});
    QCoreApplication::processEvents();
    x = left;
    y += 15;
    startStroke();
    QElapsedTimer timer;
    for (auto _ : state) {
        x += kStep;
        // A new stroke every 200 samples, so the drawable does not grow without end.
        if (x > right) {
            state.PauseTiming();
            window.send(QEvent::TabletRelease, {x, y});
            QCoreApplication::processEvents();
            x = left;
            y = y >= bottom ? top : y + 15;
            startStroke();
            state.ResumeTiming();
            continue;
        }
        const int framesBefore = window.frames();
        timer.start();
        window.send(QEvent::TabletMove, {x, y});
        window.finishFrame();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        ++samples;
        // A sample the tool holds back (one inside the dab spacing) draws nothing: only drawn
        // frames have a pen-to-pixels latency.
        if (window.frames() != framesBefore) milliseconds.push_back(elapsed);
    }
    window.send(QEvent::TabletRelease, {x, y});
    if (milliseconds.empty()) {
        state.SkipWithError("no pen sample drew a frame");
        return;
    }
    state.SetItemsProcessed(int64_t(milliseconds.size()));
    state.counters["drawn_share"] = double(milliseconds.size()) / double(samples);
    state.counters["median_ms"] = benchPercentile(milliseconds, 0.5);
    state.counters["p99_ms"] = benchPercentile(milliseconds, 0.99);
}
BENCHMARK(BM_Input_TabletMoveToFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
