// One step of a drag of a colour stop in the gradient editor, as the editor answers it: the stop
// moved in the gradient (which drops its table and reports the change), the scratch position
// written, the midpoint handles following the stop, the colour bar rebuilt at the slider's
// 300 x 10 points (rebuilding the 2048-entry table first), and the handles laid out. A 120-Hz pen
// needs a step well under 8 ms; the target is under 1 ms, that is BM_Gradient_BuildLUT plus one
// small image. Read against BM_Memcpy_64MiB and BM_Gradient_BuildLUT of the same run.

#include "BenchSupport.h"

#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TLSettings.h"
#include "ui/presets/TLGradientEditorController.h"
#include "ui/presets/TLMultiSliderHandle.h"

#include <QLabel>

namespace {

void BM_GradientEditor_DragStop(benchmark::State& state)
{
    TLSettings::registerDefaults();
    TLSettings::setIntegerForKey(TLGradientEditorController::Editor, TLSettingGradientEditorViewKey);
    const auto gradient = TavGradientPresetItem::createWithColor1AndColor2(TavColorPresetItem::createWithRedGreenBlue(1, 0.5, 0),
                                                                           TavColorPresetItem::createWithRedGreenBlue(0, 0.2, 1));
    gradient->addColorStopAtPositionWithColorItem(0.5f, TavColorPresetItem::createWithRedGreenBlue(0.2, 0.9, 0.3));
    TLGradientEditorController editor;
    editor.setEditedGradient(gradient);
    editor.window();
    TLMultiSlider& slider = *editor.colorMultiSlider();
    // The middle stop, pressed as a drag begins.
    TLMultiSlider::HandlePtr handle;
    for (const auto& candidate : slider.handles())
        if (!candidate->aux() && candidate->value() == 0.5) handle = candidate;
    editor.multiSliderHandleTouchedDown(slider, *handle);
    int step = 0;
    for (auto _ : state) {
        handle->setValue(0.2 + 0.6 * ((step++ % 97) / 97.0));
        editor.multiSliderHandleValueChanged(slider, *handle);
        slider.layoutHandles();
    }
    benchmark::DoNotOptimize(slider.handles().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientEditor_DragStop)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
