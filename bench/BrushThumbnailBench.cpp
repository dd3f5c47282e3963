// Big brush thumbnails as the brushes panel asks for them, 250 × 50 points: on a cache miss the
// whole sample stroke is painted (graph, dabs, export), composed and written as a PNG file; on a
// hit the PNG file is read back.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"

#include <benchmark/benchmark.h>

namespace {

constexpr TavSize kPanelThumbnailSize{250, 50};

std::shared_ptr<TavBrushPresetItem> thumbnailBenchBrush()
{
    auto brush = TavBrushPresetItem::defaultBrush();
    brush->setNameQuiet(QStringLiteral("Bench Brush"));
    brush->setStoredIdentifier(QStringLiteral("0B7E4D2A-5C1F-4E8B-9A3D-6F2C1B0E9D47"));
    return brush;
}

void BM_Brush_BigThumbnail(benchmark::State& state, bool hit)
{
    const auto brush = thumbnailBenchBrush();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    // The first composition builds the preview picture and the programs of the stroke.
    brush->invalidateBigThumbnail();
    benchmark::DoNotOptimize(brush->bigThumbnailWithSize(kPanelThumbnailSize));
    for (auto _ : state) {
        if (!hit) brush->invalidateBigThumbnail();
        benchmark::DoNotOptimize(brush->bigThumbnailWithSize(kPanelThumbnailSize));
        gl.glFinish();
    }
    brush->invalidateBigThumbnail();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Brush_BigThumbnail, miss, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Brush_BigThumbnail, hit, true)->Unit(benchmark::kMillisecond)->UseRealTime();
