// The brush cursor of the tip-outline shape, rebuilt as after a zoom change or a turn of the view
// by 5° or more: the outline pass on the GPU, its read-back, the scale to the tip's size on
// screen and the composition with the centre mark. The argument is the cursor's side in points,
// the largest tip shown as an outline rather than as rings.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintTool.h"
#include "platform/TLSettings.h"

#include <benchmark/benchmark.h>

// The paint tool with the outline cursor whatever the setting says.
class OutlineCursorPaintTool : public TavPaintTool {
    TAV_PRESET_ITEM_CLASS()

public:
    std::optional<int> requiredCursorType() const override { return toolcursor::kTipOutline; }

protected:
    OutlineCursorPaintTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(OutlineCursorPaintTool, false)

namespace {

void BM_Cursor_BrushOutline(benchmark::State& state)
{
    TLSettings::registerDefaults();
    const auto tool = TavPresetItem::create<OutlineCursorPaintTool>();
    const auto brush = TavBrushPresetItem::defaultBrush();
    tool->setBrush(brush);
    const auto& tip = brush->stamp();
    // The tip's rendering carries a border: the largest diameter whose cursor stays an outline.
    for (float diameter = float(state.range(0)); diameter > 1; --diameter) {
        tip->properties()->setFloatForKey(diameter, tip->sizePropertyName());
        if (!tool->isCursorSizeLimited()) break;
    }
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    tool->resetCursor();
    gl.glFinish();
    for (auto _ : state) {
        tool->resetCursor();
        gl.glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["side"] = tool->cursorScreenSize().width;
}

}  // namespace

BENCHMARK(BM_Cursor_BrushOutline)->Arg(250)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
