// Importing brush and pattern files: the readers decode every tip and pattern (PackBits rows of
// literal packets, the slowest form to decode) and hand it to the storage manager's temporary
// phase, which makes its storage, as a library import does.
#include "engine/brushes/TavPhotoshopPresetFiles.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/formats/QVAdobeBrushesSectionParser.h"
#include "engine/formats/QVPatternParser.h"
#include "tests/engine/formats/AdobePresetFixtures.h"

#include "PaintLikeBytes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace adobePresetFixtures;

// Makes seed bytes more than asked for and starts the plane that far in: for 262144 bytes and seed
// 3, 262147 are made and the first 3 skipped. QByteArray copies the bytes, so the vector may go
// when the function returns.
QByteArray paintLikePlane(qsizetype bytes, unsigned seed)
{
    const auto values = paintLikeBytes(size_t(bytes) + seed);
    return QByteArray(reinterpret_cast<const char*>(values.data()) + seed, bytes);
}

// Runs read once per iteration inside a temporary phase of the storage manager. read gets the
// phase's data block and returns how many items it found, which must equal items. Starting and
// ending the phase are timed along with the reading.
template <typename Read>
void importFile(benchmark::State& state, int64_t items, Read read)
{
    photoshopPresetFiles::install();
    auto& storage = TavStorageManager::sharedInstance();
    for (auto _ : state) {
        storage.startTemp();
        const qsizetype listed = read(storage.tempDataBlock());
        storage.endTemp();
        if (listed != items) state.SkipWithError("not every item was read");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

void BM_ABRReader_200Tips_512(benchmark::State& state)
{
    constexpr int kTips = 200;
    constexpr quint16 kSide = 512;
    QByteArray tips;
    // Tip i is seeded with i. The 200 tips hold 512 x 512 = 262144 bytes each, 50 MiB of pixels
    // before encoding.
    for (int i = 0; i < kTips; ++i)
        tips += tipSectionRecord({QByteArray::number(i), kSide, kSide, 8, paintLikePlane(qsizetype(kSide) * kSide, unsigned(i)), true}, 1);
    // Built before the timed loop, so the cost of encoding stays out of the figure.
    const QByteArray file = brushFileVersion6(1, tips, {}, {});
    importFile(state, kTips, [&](const pixelBlocks::TempDataBlock& block) {
        // A new reader for each iteration, so nothing parsed in an earlier one is reused.
        AbrReader reader(file);
        reader.setTempDataBlock(block);
        return reader.brushes().value(QStringLiteral("samples")).toList().size();
    });
}
BENCHMARK(BM_ABRReader_200Tips_512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PATReader_50Patterns_1024(benchmark::State& state)
{
    constexpr int kPatterns = 50;
    constexpr quint16 kSide = 1024;
    QList<QByteArray> records;
    for (int i = 0; i < kPatterns; ++i) {
        PatternRecord record{3, kSide, kSide, QStringLiteral("Pattern %1").arg(i), QByteArray::number(i)};
        // The seed is i * 3 + channel, so no two planes share one: pattern 2 uses 6, 7 and 8,
        // pattern 3 begins at 9. The 150 planes of 1 MiB make 150 MiB before encoding.
        for (unsigned channel = 0; channel < 3; ++channel)
            record.channelArrays.append(patternChannelArray({8, paintLikePlane(qsizetype(kSide) * kSide, unsigned(i) * 3 + channel), 1}, kSide, kSide));
        records.append(patternRecord(record));
    }
    const QByteArray file = patternFile(records);
    importFile(state, kPatterns, [&](const pixelBlocks::TempDataBlock& block) {
        QVPatternReader reader(file);
        // Set before patterns() is asked for, so that the block is in place when the pixels are
        // decoded.
        reader.setTempDataBlock(block);
        return reader.patterns().size();
    });
}
// Wall-clock time also covers work done on other threads, which the main thread's CPU time would
// miss.
BENCHMARK(BM_PATReader_50Patterns_1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
