// Start-up to the first frame: the main interface built in this process the way the application
// builds it, its window shown and a new untitled document made in it (the application makes none
// by itself) through the new-image sheet, its offered size taken, timed until the canvas's first
// frame is on screen (composed into the window and swapped). Items are start-ups; "cold_ms" is
// the first one in the process, before any program, table or preset group existed, run before
// the timed ones, whose time per iteration is the warm figure. A start-up that draws no frame
// fails the run.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainInterface.h"

#include "BenchNewDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr qint64 kFirstFrameTimeoutMs = 20000;

void closeInterface(std::unique_ptr<TLMainInterface>& interface, TLDocumentController& documents)
{
    interface.reset();
    for (const auto& document : documents.documents()) documents.removeDocument(document);
    documents.setActiveDocument(nullptr);
    QCoreApplication::processEvents();
}

// One start-up, its interface left open; how long it took to its first frame, or nothing when no
// frame came.
struct StartUp {
    std::unique_ptr<TLMainInterface> interface;
    std::optional<double> milliseconds;
};

StartUp startToFirstFrame(TLDocumentController& documents)
{
    QElapsedTimer timer;
    timer.start();
    StartUp started{TLMainInterface::load(), std::nullopt};
    started.interface->showMainWindow();
    benchNewDocumentThroughSheet(documents);
    const auto controller = started.interface->mainWindow().canvasController();
    if (!controller || !controller->glDisplayView()) return started;
    // The canvas's first frame counts once it is on screen: composed into the window and swapped,
    // which waits for its GL work. Work queued behind it in the same turn of the event loop does
    // not count.
    const QMetaObject::Connection swapped =
        QObject::connect(controller->glDisplayView(), &QOpenGLWidget::frameSwapped, [&] {
            if (!started.milliseconds && controller->displayCount() > 0) started.milliseconds = double(timer.nsecsElapsed()) / 1e6;
        });
    while (!started.milliseconds && timer.elapsed() < kFirstFrameTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QObject::disconnect(swapped);
    return started;
}

}  // namespace

static void BM_App_StartToFirstFrame(benchmark::State& state)
{
    // Autosaves and drafts of the new documents go to the scratch folders the benchmarks' main sets
    // up for the whole run: the application remembers its data folder for the process, so one of
    // this benchmark's own, removed when it ends, would be made again by any later benchmark that
    // saves, and left behind.
    const auto documents = TLDocumentController::sharedDocumentController();
    // The sheet answers at once instead of waiting in an event loop of its own for a painter.
    TLModalRunner& modals = TLModalRunner::shared();
    modals.startRecording([&state](const QString& what) { state.SkipWithError(("an unanswered dialog: " + what).toStdString().c_str()); });
    StartUp cold = startToFirstFrame(*documents);
    closeInterface(cold.interface, *documents);
    for (auto _ : state) {
        StartUp warm = startToFirstFrame(*documents);
        closeInterface(warm.interface, *documents);
        if (!cold.milliseconds || !warm.milliseconds) {
            state.SkipWithError("the window drew no first frame");
            break;
        }
        state.SetIterationTime(*warm.milliseconds / 1000);
    }
    modals.takePresentations();
    modals.stopRecording();
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["cold_ms"] = cold.milliseconds.value_or(0);
}
BENCHMARK(BM_App_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
