// Photoshop export of a large layered document: channel planes and PackBits row lengths of every
// layer, the merged composite, and writing the file.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include "PaintLikeBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Builds a document of 20 opaque layers in memory before the clock starts, then times whole
// exports of it to one path in a temporary folder. All layers draw on a single source buffer, each
// from its own starting row. A null document or an unusable folder skips the run, and a failed
// export ends it.
constexpr int kExportSide = 4096;
constexpr int kExportLayers = 20;

// A document of opaque layers holding paint-like pixels, each layer a little different.
std::shared_ptr<TavImage3> exportDocument()
{
    auto image = TavImage3::createWithSize({kExportSide, kExportSide});
    const TavRect canvas(0, 0, kExportSide, kExportSide);
    const auto bytes = paintLikeBytes(size_t(kExportSide) * kExportSide * 4);
    for (int i = 0; i < kExportLayers; ++i) {
        const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, canvas, TavColor(1, 1, 1, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, i);
        auto pixels = TavStorage2::createWithSizeColorFormat(TavSize(kExportSide, kExportSide), std::nullopt, 5);
        // A storage that cannot be locked gives up the whole document; the benchmark tests for the
        // null and skips.
        if (!pixels->lockInRAMToWrite()) return nullptr;
        for (int y = 0; y < kExportSide; ++y) {
            uint8_t* row = pixels->data8() + size_t(y) * size_t(pixels->bytesPerRow());
            // Layer i starts 97 * i rows down the source and wraps: layer 19 starts at row 1843,
            // so its row 2253 is source row 0 again.
            std::memcpy(row, bytes.data() + size_t((y + i * 97) % kExportSide) * kExportSide * 4, size_t(kExportSide) * 4);
            // Alpha is overwritten after the copy, since the source row brings its own fourth
            // bytes.
            for (int x = 0; x < kExportSide; ++x) row[x * 4 + 3] = 255;
        }
        pixels->unlock();
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->applyRAMStorageWithRect(*pixels, canvas);
        pixels->cleanup();
    }
    return image;
}

void BM_PSDExport_20Layers_4096(benchmark::State& state)
{
    const auto image = exportDocument();
    QTemporaryDir folder;
    if (!image || !folder.isValid()) {
        state.SkipWithError("no memory or no folder for the document");
        return;
    }
    const QString path = folder.filePath(QStringLiteral("export.psd"));
    for (auto _ : state) {
        std::optional<TavError> error;
        if (!image->storedForm().exportToPSDWithURL(path, error)) {
            state.SkipWithError("the export failed");
            break;
        }
        // The export is deleted off the clock, so the next iteration creates the file afresh.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    // Counts layer pixels going in, 20 * 64 MiB = 1280 MiB per export, not the size of the file
    // written.
    state.SetBytesProcessed(int64_t(state.iterations()) * kExportLayers * int64_t(kExportSide) * kExportSide * 4);
}

}  // namespace

BENCHMARK(BM_PSDExport_20Layers_4096)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
