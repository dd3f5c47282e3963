// Brush previews as a brush library panel paints them: the sample stroke of a brush in a
// 100 × 60 preview image, with a small tip and with one the preview shrinks; and the brush
// editor's live preview repainting at a device-pixel ratio of 2, as on every step of a slider drag.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/properties/TavProperties.h"
#include "ui/presets/TLBrushPreviewImageView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BrushPreview_Paint_100x60(benchmark::State& state)
{
    const auto preview = TavImage3::createForBrushPreviewWithSize({100, 60});
    const auto brush = TavBrushPresetItem::defaultBrush();
    // A tip under the preview's cap keeps its rendering from preview to preview; one above it is
    // drawn again at the capped size for each, as every brush of a library panel is once.
    brush->stamp()->properties()->setFloatForKey(float(state.range(0)), QStringLiteral("diameter"));
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    preview->renders().paintBrushPreviewWithBrushAllowHardEdge(brush, false);
    gl.glFinish();
    for (auto _ : state) {
        preview->renders().paintBrushPreviewWithBrushAllowHardEdge(brush, false);
        gl.glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The editor's preview on a window of backing scale 2.
class BenchBrushPreviewView : public TLBrushPreviewImageView {
protected:
    double backingScaleFactor() const override { return 2; }
};

void BM_BrushPreview_Repaint_300x120(benchmark::State& state)
{
    BenchBrushPreviewView view;
    view.resize(300, 120);
    // The first repaint makes the preview document; the ones a drag makes reuse it.
    view.setBrush(TavBrushPresetItem::defaultBrush());
    for (auto _ : state) {
        view.updateBrushPreview();
        benchmark::DoNotOptimize(view.image().constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BM_BrushPreview_Repaint_300x120)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushPreview_Paint_100x60)->Arg(10)->Arg(200)->ArgName("tip")->Unit(benchmark::kMillisecond)->UseRealTime();
