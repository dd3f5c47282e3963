// The selection commands on a 4096 x 4096 document, end to end (working copy out of the tiles,
// the render or pass, the write-back, the ants marked); the combine of a shape into the mask; and
// the marching ants: a trace of a disc and of noise, and the rebuild of the 24 groups for a new
// drag offset.

#include "SelectionBenchDocument.h"

#include "engine/layers/TavSelectionRenderer.h"
#include "engine/layers/TavSelectionShapeProcessor.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace {

QList<TavPoint> lassoPoints(int count)
{
    QList<TavPoint> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        const double radius = 1500 + 300 * std::sin(7 * angle);
        points.append(TavPoint(2048 + radius * std::cos(angle), 2048 + radius * std::sin(angle)));
    }
    return points;
}

void BM_Selection_SelectRect_4096(benchmark::State& state)
{
    SelectionDocument document;
    document.mask->selectAll();
    runCommand(state, document, [&] { document.mask->selectRectangleBlurCorners(TavRect(100.5, 200, 3000, 2500), 0, 0); });
}
BENCHMARK(BM_Selection_SelectRect_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Selection_SelectLasso2000_4096(benchmark::State& state)
{
    SelectionDocument document;
    document.mask->selectAll();
    const QList<TavPoint> points = lassoPoints(2000);
    runCommand(state, document, [&] { document.mask->selectLassoHardEdgesBlurSmooth(points, false, 0, 0); });
}
BENCHMARK(BM_Selection_SelectLasso2000_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Selection_Invert_4096(benchmark::State& state)
{
    SelectionDocument document;
    document.mask->selectAll();
    runCommand(state, document, [&] { document.mask->invert(); });
}
BENCHMARK(BM_Selection_Invert_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The combine pass alone, over a working storage held for the whole run.
void runCombine(benchmark::State& state, int format, bool luminance, int64_t bytesPerPixel)
{
    SelectionDocument document;
    document.mask->selectAll();
    document.mask->setCombineMode(TavSelectable::kCombineAdd);
    const auto source = TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), TavColor::clear(), format);
    source->allocRAM();
    for (int y = 0; y < kSide; ++y) std::memset(source->data8() + qsizetype(y) * source->bytesPerRow(), y & 0xff, size_t(source->bytesPerRow()));
    document.mask->lockToWrite();
    for (auto _ : state) document.mask->selectionShapeProcessor().postProcessWithStorageHardEdgesMask(*source, false, luminance);
    document.mask->unlock();
    source->cleanup();
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * bytesPerPixel);
}

void BM_SelectionCombine_Add_4096(benchmark::State& state) { runCombine(state, 1, false, 3); }
BENCHMARK(BM_SelectionCombine_Add_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionCombine_Luminance_4096(benchmark::State& state) { runCombine(state, 5, true, 6); }
BENCHMARK(BM_SelectionCombine_Luminance_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// One trace: the row scan, the boundary, the transform and the rasterisation.
template <class F>
void runTrace(benchmark::State& state, F valueAt)
{
    SelectionDocument document;
    document.paint(valueAt);
    document.mask->lockToRead();
    TavSelectionRenderer& renderer = document.mask->selectionRenderer();
    for (auto _ : state) renderer.renderMarchingAntsWithDelta(TavPoint(0, 0));
    document.mask->unlock();
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_MarchingAnts_Trace_Disc4096(benchmark::State& state)
{
    runTrace(state, [](int x, int y) {
        const double dx = x - 2048.0;
        const double dy = y - 2048.0;
        return uint8_t(dx * dx + dy * dy < 1800.0 * 1800.0 ? 255 : 0);
    });
}
BENCHMARK(BM_MarchingAnts_Trace_Disc4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarchingAnts_Trace_Noise4096(benchmark::State& state)
{
    QRandomGenerator random(7);
    runTrace(state, [&random](int, int) { return uint8_t(random.bounded(256)); });
}
BENCHMARK(BM_MarchingAnts_Trace_Noise4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// All 24 groups rebuilt for a new drag offset, as each frame of a drag asks them.
void BM_MarchingAnts_RebuildGroups_Drag(benchmark::State& state)
{
    SelectionDocument document;
    document.paint([](int x, int y) { return uint8_t((x / 64 + y / 64) % 2 ? 255 : 0); });
    document.mask->renderIfNeed();
    double offset = 0;
    for (auto _ : state) {
        offset += 1;
        document.mask->setMarchingAntsDeltaInScreenSpace(TavPoint(offset, offset / 2));
        for (int group = 0; group < TavSelectionRenderer::kMaxGroups; ++group)
            benchmark::DoNotOptimize(document.mask->getMarchingAntsForGroup(group).count);
    }
}
BENCHMARK(BM_MarchingAnts_RebuildGroups_Drag)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
