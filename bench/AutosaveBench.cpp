// How long an autosave blocks the main thread: autosaves write synchronously, so the stall is the
// whole save of a document of 20 layers of 4000 x 3000 of which one changed since the last save
// (the 19 others are carried over from the previous package).

#include "BenchSupport.h"
#include "app/documentmodel/TLDocument.h"
#include "app/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavUndoManager.h"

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
    for (int i = 0; i < kLayers; ++i) changed = image->addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), QStringLiteral("Add Layer"));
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
    for (auto _ : state) {
        changed->setChangedSinceLastWrite(true);
        document->markForAutosaving();
        const auto start = std::chrono::steady_clock::now();
        document->autosaveWithImplicitCancellabilityCompletionHandler(false, [&failed](const std::optional<TavError>& error) {
            failed = error.has_value();
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (failed) {
            state.SkipWithError("autosave failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_Autosave_MainThreadStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
