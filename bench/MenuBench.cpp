// Menu validation: every command item of the main menu bar validated once, as on every menu
// opening, with a document open and its image active. Items are item validations.

#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr qint64 kDocumentTimeoutMs = 20000;
}  // namespace

static void BM_Menu_ValidateAll(benchmark::State& state)
{
    // Autosaves and drafts of the new document stay out of the user's folders.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const auto documents = TLDocumentController::sharedDocumentController();
    auto interface = TLMainInterface::load();
    // The document the New Image window would make, without the window.
    documents->openUntitledDocumentAndDisplayError({}, true);
    QElapsedTimer timer;
    timer.start();
    while (!documents->activeImage() && timer.elapsed() < kDocumentTimeoutMs) QCoreApplication::processEvents();
    if (!documents->activeImage()) {
        state.SkipWithError("no document was made");
        return;
    }
    TLMacMenu& menu = *interface->mainWindow().macMenu();
    const QList<QAction*> items = menu.commandItems();
    for (auto _ : state) {
        int enabled = 0;
        for (QAction* item : items) enabled += menu.validateMenuItem(*item);
        benchmark::DoNotOptimize(enabled);
    }
    state.SetItemsProcessed(state.iterations() * items.size());
    state.counters["items"] = double(items.size());
    interface.reset();
    for (const auto& document : documents->documents()) documents->removeDocument(document);
    documents->setActiveDocument(nullptr);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_Menu_ValidateAll)->Unit(benchmark::kMicrosecond);
