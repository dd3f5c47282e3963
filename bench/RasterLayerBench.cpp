// Raster layers: committing tiles with tile undo (1, 16 and 64 tiles; bytes are the undo copies
// made), an undo/redo cycle of such a commit, whole-buffer undo of large layers, the memory a
// session of 100 strokes keeps under 100 undo levels against the storage manager's budget; and
// layer files: encoding and decoding a 4096 x 4096 RGBA layer, and a save of 50 layers of which
// one changed (the others carried over from the previous package).

#include "BenchSupport.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// One 512 x 512 tile at four bytes a pixel is 1,048,576 bytes, so throughput figures built on this
// constant count exactly 1 MiB for each tile.
constexpr uint64_t kTileBytes = 512 * 512 * 4;

// Fills only level 1 of the layer's mipmap buffer, then reports the edit through changed(). The
// caller keeps the layer and calls cleanup() on it once its loop is over.
std::shared_ptr<TavLayer3> paintedLayer(const std::shared_ptr<TavImage3>& image, const TavRect& rect)
{
    auto layer = TavMerger::createWithImage<TavLayer3>(image);
    layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(0.2, 0.4, 0.6, 1), rect);
    layer->changed();
    return layer;
}

// Tile-sized storages over the first `count` tiles of an 8-tile-wide grid, as a stroke's commit
// hands them over.
QList<std::shared_ptr<TavStorage2>> strokeTiles(int count)
{
    QList<std::shared_ptr<TavStorage2>> tiles;
    for (int i = 0; i < count; ++i) {
        // The last argument runs from 40 to 103 for 64 tiles, so it differs from tile to tile and
        // stays within a byte.
        auto tile = benchFilledStorage(512, 512, uint8_t(40 + i));
        // Locations count in tiles, not pixels: tile 9 goes to (1, 1). Sixty-four tiles fill 8 x 8
        // places, which is the whole 4096 x 4096 canvas.
        tile->setLocation(TavPoint(i % 8, i / 8));
        tiles.append(tile);
    }
    return tiles;
}

// Passes on identifiers instead of the storages themselves, so callers hold the storage list until
// their last commit and clean it up only after that.
TavLoadContentMerger::TileSet identifiersOf(const QList<std::shared_ptr<TavStorage2>>& storages)
{
    TavLoadContentMerger::TileSet set;
    for (const auto& storage : storages) set.append(TavIdentifier::createWithIdentifierUndo(storage->identifier(), false));
    return set;
}

// Puts the whole blit into one undo group, however many tiles it has, so that a single undo() or
// redo() covers the commit. The undo/redo benchmark relies on this.
void commit(TavUndoManager& undoManager, TavLayer3& layer, const TavLoadContentMerger::TileSet& tiles)
{
    undoManager.beginUndoGrouping();
    layer.setBlitReason(QStringLiteral("Stroke"));
    layer.blitStoragesRefresh(tiles, false);
    undoManager.endUndoGrouping();
}

// Call this after the last commit that uses the tiles; the benchmarks do so once their timed work
// is done.
void cleanUp(const QList<std::shared_ptr<TavStorage2>>& storages)
{
    for (const auto& storage : storages) storage->cleanup();
}

// Commits the same tiles in every iteration, so the tiles and their identifiers are built once,
// before the timing starts.
void BM_RasterLayer_BlitStorages(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = paintedLayer(image, TavRect(0, 0, 4096, 4096));
    const auto stroke = strokeTiles(int(state.range(0)));
    const auto tiles = identifiersOf(stroke);
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    for (auto _ : state) {
        commit(*image->undoManager(), *layer, tiles);
        // GL calls may return before the work is done. Waiting here puts the copies themselves
        // into the measured time, not just their submission.
        gl.glFinish();
        state.PauseTiming();
        // Drops the undo copies of this commit outside the timing, so they don't pile up from one
        // iteration to the next.
        image->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * int64_t(kTileBytes));
    cleanUp(stroke);
    layer->cleanup();
}
BENCHMARK(BM_RasterLayer_BlitStorages)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The one commit is made before the loop. Each iteration undoes and redoes it, so it ends in the
// state it began with and the next one finds the same step to undo.
void BM_RasterLayer_BlitUndoRedo(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = paintedLayer(image, TavRect(0, 0, 4096, 4096));
    const auto stroke = strokeTiles(int(state.range(0)));
    commit(*image->undoManager(), *layer, identifiersOf(stroke));
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    for (auto _ : state) {
        image->undoManager()->undo();
        image->undoManager()->redo();
        gl.glFinish();
    }
    // The factor 2 counts the undo and the redo: 16 tiles give 32 MiB an iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * state.range(0) * int64_t(kTileBytes));
    cleanUp(stroke);
    layer->cleanup();
}
BENCHMARK(BM_RasterLayer_BlitUndoRedo)->Arg(16)->Unit(benchmark::kMillisecond);

// The two arguments are width and height in pixels. The undo is registered inside its own group
// and removed with the clock paused, so one full copy at most is pending at a time.
void BM_RasterLayer_AddFullUndo(benchmark::State& state)
{
    const TavSize size(double(state.range(0)), double(state.range(1)));
    const auto image = TavImage3::createWithSize(size);
    const auto layer = paintedLayer(image, TavRect(TavPoint(), size));
    const auto undoManager = image->undoManager();
    for (auto _ : state) {
        undoManager->beginUndoGrouping();
        layer->addFullUndo();
        undoManager->endUndoGrouping();
        state.PauseTiming();
        undoManager->removeAllActions();
        state.ResumeTiming();
    }
    // The whole buffer is counted at four bytes a pixel: 64 MiB for 4096 x 4096 and 256 MiB for
    // 16384 x 4096.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size.width * size.height * 4));
    layer->cleanup();
}
BENCHMARK(BM_RasterLayer_AddFullUndo)->Args({4096, 4096})->Args({16384, 4096})->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 strokes of 16 tiles each under 100 undo levels: the undo copies the session keeps, against
// the storage manager's budget (counters in MiB), and the time of the whole session.
void BM_RasterLayer_StrokeSessionMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const auto image = TavImage3::createWithSize({4096, 4096});
        // The limit equals the number of strokes below, so no stroke is dropped for exceeding it.
        // A longer stroke loop needs a higher limit to keep measuring the whole session.
        image->undoManager()->setLevelsOfUndo(100);
        const auto layer = paintedLayer(image, TavRect(0, 0, 4096, 4096));
        const auto stroke = strokeTiles(16);
        const auto tiles = identifiersOf(stroke);
        // Read after the layer and the stroke tiles exist, so their memory stays out of the kept
        // figure.
        const uint64_t before = TavStorageManager::sharedInstance().usedRAMMemory();
        // Each stroke covers 16 tiles of 1 MiB, so 100 strokes come to 1600 MiB of undo copies if
        // all of them stay in RAM unshared.
        for (int i = 0; i < 100; ++i) commit(*image->undoManager(), *layer, tiles);
        const auto& manager = TavStorageManager::sharedInstance();
        // The values are unsigned. Taking the smaller one as the baseline yields 0 instead of a
        // huge wrapped number when usage has fallen below the starting point.
        state.counters["kept_MiB"] = double(manager.usedRAMMemory() - std::min(before, manager.usedRAMMemory())) / (1 << 20);
        state.counters["budget_MiB"] = double(manager.totalMemory()) / (1 << 20);
        // The counters must be read before this line, because it discards the undo steps they
        // measure.
        image->undoManager()->removeAllActions();
        cleanUp(stroke);
        layer->cleanup();
    }
}
BENCHMARK(BM_RasterLayer_StrokeSessionMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RasterLayer_ExportLayerData(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = paintedLayer(image, TavRect(0, 0, 4096, 4096));
    for (auto _ : state) benchmark::DoNotOptimize(layer->exportLayerData());
    // Counts the raw pixels, 64 MiB a layer, and not the size of the encoded data.
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096 * 4096 * 4);
    layer->cleanup();
}
BENCHMARK(BM_RasterLayer_ExportLayerData)->Unit(benchmark::kMillisecond);

void BM_RasterLayer_ReadLayerFile(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 4096});
    const auto layer = paintedLayer(image, TavRect(0, 0, 4096, 4096));
    QTemporaryDir dir;
    // The temporary directory starts out empty, so the subfolder is made before the layer is
    // written.
    QDir().mkpath(dir.filePath("Layers"));
    // A true result means failure here. The empty second path says there is no earlier package to
    // carry the layer over from.
    if (layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(dir.path()), QString())) {
        state.SkipWithError("the layer file could not be written");
        return;
    }
    const QVariantMap entry = layer->dictionaryValue();
    for (auto _ : state) {
        const auto reader = TavImage3::createWithSize({4096, 4096});
        // Set before the layer is created from its entry, since the entry is read against this
        // package directory.
        reader->setDocumentURL(dir.path());
        const auto read = TavMerger::createWithDictionaryImage(entry, reader);
        benchmark::DoNotOptimize(read.get());
        state.PauseTiming();
        // Releases the decoded layer with the clock paused, so the figure covers creating the
        // image and reading, not the release.
        read->cleanup();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096 * 4096 * 4);
    layer->cleanup();
}
BENCHMARK(BM_RasterLayer_ReadLayerFile)->Unit(benchmark::kMillisecond);

// 50 layers of 1024 x 1024 written once; each save writes them all again into a new package,
// with one changed.
void BM_RasterLayer_SaveFiftyLayersOneChanged(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({1024, 1024});
    QList<std::shared_ptr<TavLayer3>> layers;
    // Each layer is inset one pixel more on every side, so no two are alike: layer 49 covers 926 x
    // 926 from (49, 49).
    for (int i = 0; i < 50; ++i) layers.append(paintedLayer(image, TavRect(i, i, 1024 - 2 * i, 1024 - 2 * i)));
    QTemporaryDir dir;
    QString previous = dir.filePath("p0");
    QDir().mkpath(previous + "/Layers");
    for (const auto& layer : layers) {
        layer->dictionaryValue();
        (void)layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(previous), QString());
    }
    int save = 0;
    for (auto _ : state) {
        // Only the first layer is marked as changed; the other 49 are left as the previous save
        // wrote them.
        layers.front()->changed();
        const QString package = dir.filePath(QStringLiteral("p%1").arg(++save));
        QDir().mkpath(package + "/Layers");
        for (const auto& layer : layers) {
            layer->dictionaryValue();
            (void)layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(package), previous);
        }
        state.PauseTiming();
        // The old package is the source for carried-over layers, so it can go only after the whole
        // save. Then the new package takes its place for the next iteration, and the disk holds
        // one package between saves.
        QDir(previous).removeRecursively();
        previous = package;
        state.ResumeTiming();
    }
    // Counts all 50 layers in each save, the carried-over ones included.
    state.SetItemsProcessed(int64_t(state.iterations()) * layers.size());
    for (const auto& layer : layers) layer->cleanup();
}
BENCHMARK(BM_RasterLayer_SaveFiftyLayersOneChanged)->Unit(benchmark::kMillisecond);

}  // namespace
