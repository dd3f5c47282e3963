// Writing a layered Photoshop file from engine storages: the row tables of every channel, the
// channels pulled and packed one at a time, and the packed composite, into a file in the page
// cache.

#include "engine/storage/QVPhotoshopDocumentBuilder.h"
#include "engine/storage/QVStorageLayerGenerator.h"
#include "engine/storage/TavStorage2.h"
#include "engine/formats/QVPhotoshopDocumentWriter.h"

#include "PaintLikeBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Times whole writes of an eight-layer document whose pixels come from storages filled beforehand.
// The storages are wrapped in generators, one per layer builder, and a ninth one serves as the
// composite. Each iteration turns the same builder into a new document, hands it to a new writer
// and writes to the same path. Filling the storages and deleting the file stay outside the
// measured time.
constexpr int kWriterSide = 4096;
constexpr int kWriterLayers = 8;

// An RGBA storage of paint-like pixels, each one shifted by `shift` rows so that layers differ.
std::shared_ptr<TavStorage2> paintLikeStorage(const std::vector<uint8_t>& bytes, int shift)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(kWriterSide, kWriterSide), std::nullopt, 5);
    // A failed lock gives null, which the caller looks for before it builds anything.
    if (!storage->lockInRAMToWrite()) return nullptr;
    const size_t rowBytes = size_t(kWriterSide) * 4;
    for (int y = 0; y < kWriterSide; ++y) {
        // Copied row by row because the storage's row stride may be larger than the 16384 bytes of
        // pixels. The source row wraps around: with shift 97, row 0 takes source row 97 and row
        // 4095 takes row 96.
        std::memcpy(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()), bytes.data() + size_t((y + shift) % kWriterSide) * rowBytes,
                    rowBytes);
    }
    storage->unlock();
    return storage;
}

void BM_PSDWriter_Write_8Layers_4096(benchmark::State& state)
{
    const auto bytes = paintLikeBytes(size_t(kWriterSide) * kWriterSide * 4);
    QList<std::shared_ptr<TavStorage2>> storages;
    // The bound is inclusive: indexes 0 to 7 are the layers and index 8 is the composite.
    for (int i = 0; i <= kWriterLayers; ++i) storages.append(paintLikeStorage(bytes, i * 97));
    QTemporaryDir folder;
    if (storages.contains(nullptr) || !folder.isValid()) {
        state.SkipWithError("no memory or no folder for the document");
        return;
    }
    QVPhotoshopDocumentBuilder builder;
    builder.width = builder.height = kWriterSide;
    builder.numberOfChannelsInImage = 4;
    builder.depth = 8;
    builder.colorMode = QVPhotoshopDocument::kRGBColorMode;
    builder.resolution = 72;
    for (int i = 0; i < kWriterLayers; ++i) {
        // Maps the file's blend key to the engine value 1, the same value given to blendingMode
        // below.
        auto layer = QVLayerBuilder::createWithBlendingModeMap({{QStringLiteral("norm"), 1}});
        layer->name = QStringLiteral("Layer %1").arg(i + 1);
        layer->isVisible = true;
        layer->opacity = 255;
        layer->blendingMode = 1;
        layer->containsAlpha = true;
        // Three colour channels plus the alpha make the four channels of each storage.
        layer->numberOfColorChannels = 3;
        layer->right = layer->bottom = kWriterSide;
        layer->layerGenerator = QVStorageLayerGenerator::createWithStorage(storages[i]);
        builder.layerBuilders.append(layer);
    }
    const QString path = folder.filePath(QStringLiteral("bench.psd"));
    for (auto _ : state) {
        QVPhotoshopDocumentWriter writer(builder.createDocument());
        writer.setLayerGenerator(QVStorageLayerGenerator::createWithStorage(storages.last()));
        // A nonzero result means failure. The break is needed because SkipWithError does not leave
        // the loop itself, and the cleanup below still runs.
        if (writer.writeDocumentToFileAtPath(path)) {
            state.SkipWithError("the write failed");
            break;
        }
        // Every write thus starts without an old file at the path, and the removal is not timed.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    for (const auto& storage : storages) storage->cleanup();
    // Counts the layers' unpacked pixels only, 8 * 64 MiB = 512 MiB per write; the composite is
    // written too but left out of the rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWriterLayers * int64_t(kWriterSide) * kWriterSide * 4);
}

}  // namespace

BENCHMARK(BM_PSDWriter_Write_8Layers_4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
