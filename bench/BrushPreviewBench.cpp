// Brush previews as a brush library panel paints them: the sample stroke of a brush in a
// 100 × 60 preview image.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BrushPreview_Paint_100x60(benchmark::State& state)
{
    const auto preview = TavImage3::createForBrushPreviewWithSize({100, 60});
    const auto brush = TavBrushPresetItem::defaultBrush();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    preview->paintBrushPreviewWithBrushAllowHardEdge(brush, false);
    gl.glFinish();
    for (auto _ : state) {
        preview->paintBrushPreviewWithBrushAllowHardEdge(brush, false);
        gl.glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BM_BrushPreview_Paint_100x60)->Unit(benchmark::kMillisecond)->UseRealTime();
