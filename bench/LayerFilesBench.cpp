// Writing a document's layer files after a small edit: of 50 layers of 512 x 512 one changed,
// so a save encodes one BMP into an LZ4 frame and copies 49 files from the previous package.

#include "BenchSupport.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavUndoManager.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kLayers = 50;
constexpr int kSide = 512;

// Adds up file sizes through all subfolders; an empty or missing folder gives 0.
qint64 folderBytes(const QString& path)
{
    qint64 bytes = 0;
    for (QDirIterator files(path, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) bytes += files.nextFileInfo().size();
    return bytes;
}
}  // namespace

// Each save reads from the package the one before it wrote: the untimed first save makes
// 0.tavlora, the first timed one writes 1.tavlora from it, the next 2.tavlora from that.
static void BM_LayerFiles_Save_50Layers_1Changed(benchmark::State& state)
{
    QTemporaryDir folder(TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-XXXXXX"));
    const auto image = TavImage3::createWithSize(TavSize(kSide, kSide));
    // Keeps the 50 layer additions below from being recorded as undo steps.
    image->undoManager()->disableUndoRegistration();
    const QImage picture = benchNoisePicture(kSide, kSide, 5);
    TavImage3::MergerPtr changed;
    // Each pass overwrites the pointer, so it ends on the last layer added, the one the loop marks
    // as changed.
    for (int i = 0; i < kLayers; ++i) changed = image->layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), QStringLiteral("Add Layer"));
    QString previous = folder.filePath(QStringLiteral("0.tavlora"));
    if (image->storedForm().writeToURLError(previous)) {
        state.SkipWithError("the first save failed");
        return;
    }
    image->storedForm().layerFilesCommitted();
    const qint64 packageBytes = folderBytes(previous);
    int saves = 0;
    for (auto _ : state) {
        const QString next = folder.filePath(QStringLiteral("%1.tavlora").arg(++saves));
        // Marked anew before every save, so that each iteration has the same single changed layer
        // to write.
        changed->setChangedSinceLastWrite(true);
        if (image->storedForm().writeToURLOriginalContentsURLError(next, previous)) {
            state.SkipWithError("a save failed");
            return;
        }
        image->storedForm().layerFilesCommitted();
        // The old package may go only after the new one is complete, as unchanged layers are
        // copied from it. Deleting it is not timed, and no more than two packages are on disk at
        // once.
        state.PauseTiming();
        QDir(previous).removeRecursively();
        previous = next;
        state.ResumeTiming();
    }
    // Bytes and items count the whole package, so the rates cover copied layers as well as the
    // encoded one.
    state.SetBytesProcessed(int64_t(state.iterations()) * packageBytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayers);
}
BENCHMARK(BM_LayerFiles_Save_50Layers_1Changed)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
