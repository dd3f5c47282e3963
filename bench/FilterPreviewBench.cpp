// The live preview of a filter window end to end: the main window (built as the application
// builds it) fills the 1920 x 1080 screen and shows a new 4096 x 4096 document with a patterned
// layer; the gaussian blur filter is started from the application controller, which opens its
// window, and each timed step moves the window's radius slider one position, as a drag does, until
// the canvas controller's frame showing the new preview is drawn and its GL work is done (the
// preview of a drag is drawn tile by tile between event-loop turns, which the step runs).
// Items are slider steps; the counters give the median and the 99th percentile in milliseconds, as
// BM_Input_TabletMoveToFrame gives them for pen samples. The drag goes up over 100 positions and
// back down again.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLNewImageController.h"
#include "model/documentmodel/TavNewImage.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/filters/TavFilterable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/dialogs/TLFilterController.h"

#include "BenchLayers.h"
#include "BenchNewDocument.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPreviewSide = 4096;

class PreviewWindow {
public:
    PreviewWindow()
    {
        // Autosaves and drafts of the window's new document stay out of the user's folders.
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        TLSettings::registerDefaults();
        m_interface = TLMainInterface::load();
        m_window = &m_interface->mainWindow();
        m_window->resize(1920, 1080);
        m_interface->showMainWindow();
        TLModalRunner::shared().startRecording([](const QString&) {});
        TLModalRunner::shared().scriptAnswer([](QDialog& sheet) {
            if (auto* form = dynamic_cast<TLNewImageController*>(&sheet)) {
                form->newImage()->properties()->setFloatForKey(kPreviewSide, QStringLiteral("width"));
                form->newImage()->properties()->setFloatForKey(kPreviewSide, QStringLiteral("height"));
                form->applyClicked();
            }
        });
        m_documents->newDocument();
        TLModalRunner::shared().takePresentations();
        TLModalRunner::shared().stopRecording();
        m_image = TavDocumentControllerInterface::currentActiveImage();
        if (m_image) benchPatternedLayer(m_image, kPreviewSide);
        settle();
    }
    ~PreviewWindow()
    {
        if (m_image && m_image->isFiltering()) m_image->sessions().cancelFilter();
        m_interface.reset();
        for (const auto& document : m_documents->documents()) m_documents->removeDocument(document);
        m_documents->setActiveDocument(nullptr);
    }
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // The gaussian blur's window, opened as its menu command opens it; null when none opened.
    TLFilterController* openGaussianBlur()
    {
        TLAppController::sharedInstance()->startFilter(QStringLiteral("TavGaussianBlurFilter"));
        settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TLFilterController*>(widget)) return window;
        const QList<TLFilterController*> owned = m_window->findChildren<TLFilterController*>();
        return owned.isEmpty() ? nullptr : owned.first();
    }
    bool hasImage() const { return m_image != nullptr && m_window->canvasController(); }
    int frames() const { return m_window->canvasController() ? m_window->canvasController()->displayCount() : 0; }
    // Draws the frame the next tick would draw, without waiting for the tick's timer, and waits
    // until its GL work is done.
    void finishFrame()
    {
        if (!m_window->canvasController()) return;
        m_window->canvasController()->displayLinkCallback();
        benchFinishDisplayGL(*m_window->canvasController()->glDisplayView());
    }

    // Draws frames as the ticks would, the preview's pass running between them, until a frame
    // after the given count has shown the preview last asked for (ten seconds at most).
    void finishPreviewAfterFrames(int before)
    {
        QElapsedTimer waiting;
        waiting.start();
        finishFrame();
        while (frames() == before && waiting.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            finishFrame();
        }
    }

private:
    // Until a frame shows the document, and a little more for what was left for later turns.
    void settle()
    {
        QElapsedTimer waiting;
        waiting.start();
        const int before = frames();
        while (frames() == before && waiting.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (waiting.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        finishFrame();
    }

    QTemporaryDir m_dataHome;
    std::shared_ptr<TLDocumentController> m_documents = TLDocumentController::sharedDocumentController();
    std::unique_ptr<TLMainInterface> m_interface;
    TLMainWindow* m_window = nullptr;
    std::shared_ptr<TavImage3> m_image;
};

}  // namespace

static void BM_FilterPreview_DragRadius_1920x1080(benchmark::State& state)
{
    PreviewWindow window;
    TLFilterController* filterWindow = window.hasImage() ? window.openGaussianBlur() : nullptr;
    auto* radiusBox = filterWindow ? dynamic_cast<TLSliderTextFieldWideBox*>(filterWindow->controlForKey(QStringLiteral("radius"))) : nullptr;
    if (!radiusBox) {
        state.SkipWithError("the gaussian blur's window did not open with a radius row");
        return;
    }
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto filter = image ? image->sessions().activeFilterable() : nullptr;
    const auto radius = filter ? filter->properties()->propertyForKey(QStringLiteral("radius")) : nullptr;
    if (!radius) {
        state.SkipWithError("the gaussian blur's filter has no radius");
        return;
    }
    // A drag of a tenth of the slider's travel up from the default radius, one step in a thousand
    // of the travel at a time: the radii follow the slider's curve, as a hand on the slider meets them.
    constexpr int kSliderSteps = 1000;
    constexpr int kDragLength = 100;
    const double low = radius->minimumValue(), high = radius->maximumValue();
    const auto radiusAt = [&](int position) { return radius->getCurvatureValueForValue(low + (high - low) * position / kSliderSteps); };
    int start = 0;
    while (start < kSliderSteps - kDragLength && radiusAt(start) < radius->defaultValue()) ++start;
    // What the row's slider does on each move of a drag: the gesture goes on, the value is set.
    const auto setRadius = [&](int position) {
        TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
        filter->properties()->setFloatForKey(float(radiusAt(position)), QStringLiteral("radius"));
    };
    const int framesAtStart = window.frames();
    setRadius(start);
    window.finishPreviewAfterFrames(framesAtStart);
    std::vector<double> milliseconds;
    int step = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Up the drag's positions and back down.
        const int phase = step++ % (2 * kDragLength);
        const int position = start + (phase < kDragLength ? phase + 1 : 2 * kDragLength - phase - 1);
        const int framesBefore = window.frames();
        timer.start();
        setRadius(position);
        window.finishPreviewAfterFrames(framesBefore);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (window.frames() != framesBefore) milliseconds.push_back(elapsed);
    }
    TavProcessingManager::sharedInstance().controlGestureEnded();
    if (milliseconds.empty()) {
        state.SkipWithError("no radius step drew a frame");
        return;
    }
    state.SetItemsProcessed(int64_t(milliseconds.size()));
    state.counters["median_ms"] = benchPercentile(milliseconds, 0.5);
    state.counters["p99_ms"] = benchPercentile(milliseconds, 0.99);
}
BENCHMARK(BM_FilterPreview_DragRadius_1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
