// Preset group files: reading a 5 MB group of 2000 brush-like items (60 numeric parameters each)
// as a stream of objects, the scanner alone, the same read with the storage budget nearly full,
// and writing the group through an atomic save. The whole-file parse is the reference the
// streamed read is held against.

#include "BenchSupport.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavPresetGroupScanner.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorageManager.h"
#include "util/TavDirectoryUtility.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <vector>

namespace {

// Times reading and writing of one generated group file, which all the benchmarks here share. The
// first call of groupFile() builds and saves it, and each benchmark makes that call before its
// timed loop. Scanning, scanning with parsing, and full loading add up the stages of the streamed
// read, while the whole-file parse stands beside them. All report the same bytes and items per
// iteration, so their rates compare directly.
constexpr int kItems = 2000;
constexpr int kParameters = 60;

// A brush-like item: stores identifiers, 60 saved numeric parameters.
class BenchBrush : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

protected:
    BenchBrush() = default;
    void buildProperties() override
    {
        TavPresetItem::buildProperties();
        // The keys parameter0 to parameter59 are the ones BenchGroupFile looks up to set values,
        // so both loops must keep the same count and spelling.
        for (int i = 0; i < kParameters; ++i) {
            auto property = TavProperty::property();
            property->setTitle(QStringLiteral("Parameter %1").arg(i));
            property->setMaximumValue(1000);
            property->setSave(true);
            properties()->addPropertyWithKey(property, QStringLiteral("parameter%1").arg(i));
        }
    }
};

}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(BenchBrush, true)

namespace {

// The group file, written once per run by a group.
struct BenchGroupFile {
    // Declared before path, whose initialiser needs the folder to exist. The folder is removed
    // when the static holder is destroyed at exit.
    QTemporaryDir folder{TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-presets-XXXXXX")};
    QString path = folder.filePath(QStringLiteral("Bench.tavlora_brushes"));
    qint64 size = 0;

    BenchGroupFile()
    {
        auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, BenchBrush::presetItemClass());
        for (int i = 0; i < kItems; ++i) {
            auto brush = TavPresetItem::create<BenchBrush>();
            brush->setNameQuiet(QStringLiteral("Brush %1").arg(i));
            // Values differ between items and parameters; the largest, 1999 * 0.37 + 59 * 1.713,
            // is about 840.7 and stays under the property maximum of 1000.
            for (int p = 0; p < kParameters; ++p)
                brush->properties()->propertyForKey(QStringLiteral("parameter%1").arg(p))->setValueQuiet(float(i * 0.37 + p * 1.713));
            group->addItemQuiet(brush);
        }
        (void)group->saveJSON();
        // Read from disk after the save, because the byte rates rest on the real file length.
        size = TavPresetGroup::fileSizeAtURL(path);
    }
};

const BenchGroupFile& groupFile()
{
    // A function-local static, so the library's repeated calls of a benchmark function reuse the
    // file instead of writing it again.
    static const BenchGroupFile file;
    return file;
}

void setProcessed(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * groupFile().size);
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

void BM_PresetGroup_Scan(benchmark::State& state)
{
    const QString path = groupFile().path;
    for (auto _ : state) {
        // Opening and reading the file are part of each timed iteration here, as in the scan with
        // parsing below.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no group file");
        TavPresetGroupScanner scanner(file);
        int objects = 0;
        // The count is raised before the test, so the callback returns true for every object, the
        // first included.
        scanner.readAll([&](const QByteArray&) { return ++objects > 0; });
        benchmark::DoNotOptimize(objects);
    }
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_Scan)->Unit(benchmark::kMillisecond);

// Cutting and parsing each object, without making items: the streamed counterpart of the whole parse.
void BM_PresetGroup_ScanAndParse(benchmark::State& state)
{
    const QString path = groupFile().path;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no group file");
        TavPresetGroupScanner scanner(file);
        scanner.readAll([](const QByteArray& object) { return QJsonDocument::fromJson(object).isObject(); });
    }
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_ScanAndParse)->Unit(benchmark::kMillisecond);

void BM_PresetGroup_ParseWholeFile(benchmark::State& state)
{
    QFile file(groupFile().path);
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no group file");
    // The bytes are read once before the loop, so this figure holds parsing alone and no file
    // access.
    const QByteArray bytes = file.readAll();
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes).isArray());
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_ParseWholeFile)->Unit(benchmark::kMillisecond);

void BM_PresetGroup_Load(benchmark::State& state)
{
    const QString path = groupFile().path;
    for (auto _ : state) {
        auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(path, BenchBrush::presetItemClass());
        // A load that yields fewer items would look fast, so a wrong count skips the benchmark
        // instead of reporting a rate.
        if (group->count() != kItems) return state.SkipWithError("short read");
    }
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_Load)->Unit(benchmark::kMillisecond);

// The same load while 64 tiles sit in RAM with 48 MB of room left: the first item's request
// swaps out tiles once; the other 1999 requests find room.
void BM_PresetGroup_LoadNearBudget(benchmark::State& state)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    std::vector<std::shared_ptr<TavStorage2>> tiles;
    for (int i = 0; i < 64; ++i)
        if (auto tile = benchFilledStorage(512, 512, uint8_t(i))) tiles.push_back(tile);
    // Kept so that the normal budget can be put back after each load, before the next round brings
    // its tiles back and before other benchmarks run.
    const uint64_t totalMemory = manager.totalMemory();
    const QString path = groupFile().path;
    int64_t swapped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Tiles return to RAM before the budget is computed. The other way round, used memory
        // would leave out the swapped tiles and the room left would no longer be 48,000,000 bytes
        // once they came back.
        for (const auto& tile : tiles) tile->unswapIfNecessary();
        manager.setTotalMemoryForTesting(manager.usedRAMMemory() + 48'000'000);
        state.ResumeTiming();
        auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(path, BenchBrush::presetItemClass());
        state.PauseTiming();
        // Adds 1 for each tile found swapped out after the load, while the tight budget still
        // stands. Neither this count nor the restoring of the budget is timed.
        for (const auto& tile : tiles) swapped += tile->isSwapped();
        manager.setTotalMemoryForTesting(totalMemory);
        // The group goes out of scope after timing resumes, so releasing it is timed, as it is in
        // BM_PresetGroup_Load.
        state.ResumeTiming();
    }
    for (const auto& tile : tiles) tile->cleanup();
    // An average over the iterations: 30 swapped tiles in 3 loads would show as 10.
    state.counters["tilesSwappedPerLoad"] = benchmark::Counter(double(swapped) / double(state.iterations()));
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_LoadNearBudget)->Unit(benchmark::kMillisecond);

void BM_PresetGroup_Save(benchmark::State& state)
{
    // Loaded once outside the loop, so only saving is timed. Each save goes to the shared path and
    // writes the items that were read from it.
    auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(groupFile().path, BenchBrush::presetItemClass());
    for (auto _ : state)
        if (group->saveJSON()) return state.SkipWithError("save failed");
    setProcessed(state);
}
BENCHMARK(BM_PresetGroup_Save)->Unit(benchmark::kMillisecond);

}  // namespace
