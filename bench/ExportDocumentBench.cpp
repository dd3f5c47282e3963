// The export dialog's deferred render of a 4096 x 4096 picture in each bitmap format: the merged
// render, the encoder, the EXIF data and the atomic write of the file.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "ui/dialogs/TLExportImageWriter.h"

#include "PaintLikeBytes.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// At four bytes a pixel, one full copy of the picture takes 4096 * 4096 * 4 = 67,108,864 bytes.
constexpr int kSide = 4096;

// One opaque layer of paint-like pixels.
std::shared_ptr<TavImage3> paintedDocument()
{
    auto image = TavImage3::createWithSize({kSide, kSide});
    const TavRect canvas(0, 0, kSide, kSide);
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, canvas, TavColor(1, 1, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    auto pixels = TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), std::nullopt, 5);
    // Null tells prepareFormat that the pixels could not be locked, and it then skips the
    // benchmark instead of timing an empty picture.
    if (!pixels->lockInRAMToWrite()) return nullptr;
    const auto bytes = paintLikeBytes(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        // The source rows are packed at 4096 * 4 = 16,384 bytes, while the storage sets its own
        // row length, so each row is placed by bytesPerRow and copied separately.
        uint8_t* row = pixels->data8() + size_t(y) * size_t(pixels->bytesPerRow());
        std::memcpy(row, bytes.data() + size_t(y) * kSide * 4, size_t(kSide) * 4);
        // The fourth byte of each pixel is its alpha; 255 makes the layer opaque whatever
        // paintLikeBytes put there.
        for (int x = 0; x < kSide; ++x) row[x * 4 + 3] = 255;
    }
    // The write lock ends before the tiled buffer takes the pixels, and the storage is cleaned up
    // only after that.
    pixels->unlock();
    layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->applyRAMStorageWithRect(*pixels, canvas);
    pixels->cleanup();
    return image;
}

void prepareFormat(benchmark::State& state, int type, bool tiffCompressed)
{
    // The document and the folder are made once, outside the timed loop; the folder and the
    // exported file go when the function returns.
    const auto image = paintedDocument();
    QTemporaryDir folder;
    if (!image || !folder.isValid()) {
        state.SkipWithError("no memory or no folder for the document");
        return;
    }
    TLExportImageWriter::Options options;
    options.tiffCompressed = tiffCompressed;
    options.title = QStringLiteral("Pic");
    // The path stays the same for the whole run, so from the second iteration on the export meets
    // the file left by the one before.
    const QString path = folder.filePath(QStringLiteral("Pic.") + export_format::extensionForType(type));
    for (auto _ : state) {
        // A returned error means failure: its message becomes the skip reason and no item count is
        // set.
        if (const auto error = TLExportImageWriter::writeImageOfTypeToPath(*image, type, options, path)) {
            state.SkipWithError(error->message.toStdString().c_str());
            return;
        }
    }
    // Items are pixels: 4096 * 4096 = 16,777,216 for each export.
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_ExportDocument_Prepare_PNG_4096(benchmark::State& state) { prepareFormat(state, export_format::kPNG, false); }
void BM_ExportDocument_Prepare_JPEG_4096(benchmark::State& state) { prepareFormat(state, export_format::kJPEG, false); }
void BM_ExportDocument_Prepare_TIFF_LZW_4096(benchmark::State& state) { prepareFormat(state, export_format::kTIFF, true); }
void BM_ExportDocument_Prepare_HEIF_4096(benchmark::State& state) { prepareFormat(state, export_format::kHEIF, false); }

}  // namespace

// The count is fixed at three exports, so the library does not search for one; real time also
// counts work done on other threads.
BENCHMARK(BM_ExportDocument_Prepare_PNG_4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportDocument_Prepare_JPEG_4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportDocument_Prepare_TIFF_LZW_4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportDocument_Prepare_HEIF_4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
