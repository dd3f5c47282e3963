// One step of a drag on the colour editor's square slider in HSV mode, as the editor answers it:
// two component sets on the edited colour (each telling the editor, which rebuilds nothing
// while dragging but the text and the RGB line), the vertical strip rebuilt over the new
// components, and the markers placed. Once without a document (the colours used as they are)
// and once with a CMYK document active (every strip colour proofed through the profile). A
// 120-Hz pen needs a step well under 8 ms. Read against BM_Memcpy_64MiB.

#include "BenchSupport.h"

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/values/TavColorPresetItem.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TLSettings.h"
#include "ui/presets/TLColorEditorController.h"

namespace {

// A document of the profile, active while it lives.
struct ActiveDocumentWithProfile {
    explicit ActiveDocumentWithProfile(const QString& profile)
    {
        image->geometry().setColorProfile(profile);
        document->setImage(image);
        documents->addDocument(document);
        documents->setActiveDocument(document);
    }
    ~ActiveDocumentWithProfile()
    {
        documents->removeDocument(document);
        documents->setActiveDocument(nullptr);
    }
    std::shared_ptr<TLDocumentController> documents = TLDocumentController::sharedDocumentController();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize(TavSize(8, 8));
    std::shared_ptr<TLDocument> document = TLDocument::create();
};

void benchDragStep(benchmark::State& state)
{
    TLSettings::registerDefaults();
    TLColorEditorController editor;
    editor.setEditedColor(TavColorPresetItem::createWithHueSaturationValue(0.6, 0.5, 0.5));
    editor.window();
    editor.changeSlidersModeTo(TLColorEditorController::Hue);
    TLAreaSlider& square = *editor.squareSlider();
    editor.sliderDraggingStarted(square);
    int step = 0;
    for (auto _ : state) {
        const double t = (step++ % 97) / 97.0;
        square.setValue({t, 1 - t});
        editor.sliderValueChanged(square);
    }
    editor.sliderDraggingEnded(square);
    state.SetItemsProcessed(state.iterations());
}

void BM_ColorEditor_DragStep_HSV(benchmark::State& state) { benchDragStep(state); }
BENCHMARK(BM_ColorEditor_DragStep_HSV)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ColorEditor_DragStep_HSV_CMYKDocument(benchmark::State& state)
{
    const ActiveDocumentWithProfile cmyk(QStringLiteral("Generic CMYK"));
    benchDragStep(state);
}
BENCHMARK(BM_ColorEditor_DragStep_HSV_CMYKDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
