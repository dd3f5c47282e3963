// How long an autosave blocks the main thread: from the call until control returns to the event
// loop, for a document of 20 layers of 4000 x 3000 of which one changed since the last save (the
// 19 others are carried over from the previous package). The write that goes on in the
// background is waited for, untimed, before the next iteration.

#include "BenchSupport.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
constexpr int kLayers = 20;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

}  // namespace

static void BM_Autosave_MainThreadStall(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto image = TavImage3::createWithSize(TavSize(kWidth, kHeight));
    image->undoManager()->disableUndoRegistration();
    const QImage picture = benchNoisePicture(kWidth, kHeight, 11);
    TavImage3::MergerPtr changed;
    for (int i = 0; i < kLayers; ++i) changed = image->layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), QStringLiteral("Add Layer"));
    image->undoManager()->enableUndoRegistration();
    const auto document = TLDocument::create();
    document->setImage(image);
    const QString path = folder.filePath(QStringLiteral("Stall.tavlora"));
    bool failed = false;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(path, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                               [&failed](const std::optional<TavError>& error) { failed = error.has_value(); });
    if (failed) {
        state.SkipWithError("first save failed");
        return;
    }
    double writeSeconds = 0;
    for (auto _ : state) {
        changed->setChangedSinceLastWrite(true);
        document->markForAutosaving();
        bool done = false;
        const auto start = std::chrono::steady_clock::now();
        document->autosaveWithImplicitCancellabilityCompletionHandler(false, [&failed, &done](const std::optional<TavError>& error) {
            failed = error.has_value();
            done = true;
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (failed) {
            state.SkipWithError("autosave failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kWidth) * kHeight * 4);
    // Until the package was in place: the whole of what the main thread once waited for.
    state.counters["write_ms"] = benchmark::Counter(writeSeconds * 1000.0 / double(state.iterations()));
}
BENCHMARK(BM_Autosave_MainThreadStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
