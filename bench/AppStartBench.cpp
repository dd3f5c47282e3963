// Start-up to the first frame: the main interface built in this process the way the application
// builds it, its window shown and a new untitled document made in it (the application makes none
// by itself), timed until the canvas has drawn its first frame (the GL work waited for). Items are start-ups; "cold_ms" is the first
// one in the process, before any program, table or preset group existed, the time per iteration
// the warm figure of the ones after it. A start-up that draws no frame fails the run.

#include "app/canvas/TLCanvas2Controller.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TLGLDisplayView.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainInterface.h"
#include "engine/gpu/TavGPUContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kFirstFrameTimeoutMs = 20000;

int framesOf(const TLMainWindow& window)
{
    const auto controller = window.canvasController();
    return controller ? controller->displayCount() : 0;
}

// Waits until the frame's GL work is done.
void finishFrame(const TLMainWindow& window)
{
    TLGLDisplayView& view = *window.canvasController()->glDisplayView();
    view.makeCurrent();
    view.context()->functions()->glFinish();
    view.doneCurrent();
    TavGPUContext::useContext();
}

void closeInterface(std::unique_ptr<TLMainInterface>& interface, TLDocumentController& documents)
{
    interface.reset();
    for (const auto& document : documents.documents()) documents.removeDocument(document);
    documents.setActiveDocument(nullptr);
    QCoreApplication::processEvents();
}

}  // namespace

static void BM_App_StartToFirstFrame(benchmark::State& state)
{
    // Autosaves and drafts of the new documents stay out of the user's folders.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const auto documents = TLDocumentController::sharedDocumentController();
    double coldMilliseconds = 0;
    bool first = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto interface = TLMainInterface::load();
        interface->showMainWindow();
        documents->newDocument();
        const TLMainWindow& window = interface->mainWindow();
        while (framesOf(window) == 0 && timer.elapsed() < kFirstFrameTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const bool drawn = framesOf(window) > 0;
        if (drawn) finishFrame(window);
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        closeInterface(interface, *documents);
        state.ResumeTiming();
        if (!drawn) {
            state.SkipWithError("the window drew no first frame");
            break;
        }
        if (first) coldMilliseconds = milliseconds;
        first = false;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["cold_ms"] = coldMilliseconds;
}
BENCHMARK(BM_App_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
