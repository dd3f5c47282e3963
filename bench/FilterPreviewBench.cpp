// The live preview of a filter or adjustment window end to end, as a painter feels it: the main
// window (built as the application builds it) fills the 1920 x 1080 screen and shows a new
// 4096 x 4096 document with a patterned layer over its background; the filter or quick adjustment
// is started from the application controller, which opens its window, and each timed step moves
// one of the window's sliders one position, as a drag does, until the frame showing the new
// preview is on the screen: drawn by the canvas controller on its own ticks and composed into the
// window and swapped, the event loop running as the application's does.
// Items are slider steps; the counters give the median and the 99th percentile in milliseconds, as
// BM_Input_TabletMoveToFrame gives them for pen samples. The drag goes up over 100 positions and
// back down again: the gaussian blur's radius, the twirl's angle and the levels' gamma.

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
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "ui/dialogs/TLFilterController.h"

#include "BenchLayers.h"
#include "BenchNewDocument.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPreviewSide = 4096;

// Which kind of session the window belongs to.
enum class PreviewSession { Filter, QuickAdjustment };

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
        if (m_image && m_image->isQuickAdjusting()) m_image->sessions().cancelQuickAdjustment();
        m_interface.reset();
        for (const auto& document : m_documents->documents()) m_documents->removeDocument(document);
        m_documents->setActiveDocument(nullptr);
    }
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // The window of the filter or quick adjustment of the class, opened as its menu command opens
    // it; null when none opened.
    TLFilterController* openWindow(PreviewSession session, const QString& className)
    {
        if (session == PreviewSession::Filter) TLAppController::sharedInstance()->startFilter(className);
        else TLAppController::sharedInstance()->startQuickAdjustment(className);
        settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TLFilterController*>(widget)) return window;
        const QList<TLFilterController*> owned = m_window->findChildren<TLFilterController*>();
        return owned.isEmpty() ? nullptr : owned.first();
    }
    // The parameters the window edits: the running filter's or the quick adjustment's.
    std::shared_ptr<TavProperties> sessionProperties(PreviewSession session) const
    {
        if (!m_image) return nullptr;
        if (session == PreviewSession::Filter) {
            const auto filter = m_image->sessions().activeFilterable();
            return filter ? filter->properties() : nullptr;
        }
        const auto adjustment = m_image->sessions().activeQuickAdjustment();
        return adjustment ? adjustment->properties() : nullptr;
    }
    bool hasImage() const { return m_image != nullptr && m_window->canvasController(); }
    int frames() const { return m_window->canvasController() ? m_window->canvasController()->displayCount() : 0; }

    // Runs the event loop until a frame drawn after the given count is on the screen (ten seconds
    // at most): the canvas's ticks process the preview and draw it, and the window composes it.
    void waitForFrameOnScreenAfter(int before)
    {
        const auto controller = m_window->canvasController();
        if (!controller || !controller->glDisplayView()) return;
        bool shown = false;
        const QMetaObject::Connection swapped = QObject::connect(controller->glDisplayView(), &QOpenGLWidget::frameSwapped, [&] {
            if (frames() != before) shown = true;
        });
        QElapsedTimer waiting;
        waiting.start();
        while (!shown && waiting.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QObject::disconnect(swapped);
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
    }

    QTemporaryDir m_dataHome;
    std::shared_ptr<TLDocumentController> m_documents = TLDocumentController::sharedDocumentController();
    std::unique_ptr<TLMainInterface> m_interface;
    TLMainWindow* m_window = nullptr;
    std::shared_ptr<TavImage3> m_image;
};

}  // namespace

namespace {

// One drag of the slider of the key in the window of the class, from the position of its default
// value up a tenth of the slider's travel and back, one step in a thousand of the travel at a
// time: the values follow the slider's curve, as a hand on the slider meets them.
void dragPreview(benchmark::State& state, PreviewSession session, const QString& className, const QString& key)
{
    PreviewWindow window;
    TLFilterController* sessionWindow = window.hasImage() ? window.openWindow(session, className) : nullptr;
    if (!sessionWindow || !sessionWindow->controlForKey(key)) {
        state.SkipWithError(("the window of " + className + " did not open with a row for " + key).toStdString().c_str());
        return;
    }
    const auto properties = window.sessionProperties(session);
    const auto property = properties ? properties->propertyForKey(key) : nullptr;
    if (!property) {
        state.SkipWithError(("the session of " + className + " has no " + key).toStdString().c_str());
        return;
    }
    constexpr int kSliderSteps = 1000;
    constexpr int kDragLength = 100;
    const double low = property->minimumValue(), high = property->maximumValue();
    const auto valueAt = [&](int position) { return property->getCurvatureValueForValue(low + (high - low) * position / kSliderSteps); };
    int start = 0;
    while (start < kSliderSteps - kDragLength && valueAt(start) < property->defaultValue()) ++start;
    // What the row's slider does on each move of a drag: the gesture goes on, the value is set.
    const auto setValue = [&](int position) {
        TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
        properties->setFloatForKey(float(valueAt(position)), key);
    };
    const int framesAtStart = window.frames();
    setValue(start);
    window.waitForFrameOnScreenAfter(framesAtStart);
    // Up the drag's positions and back down; a move that leaves the value as it was (within the
    // property's step) draws nothing, so a step goes on to the next position that changes it.
    int phase = 0;
    const auto nextPosition = [&] {
        const int at = phase++ % (2 * kDragLength);
        return start + (at < kDragLength ? at + 1 : 2 * kDragLength - at - 1);
    };
    std::vector<double> milliseconds;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int framesBefore = window.frames();
        const float valueBefore = property->value();
        timer.start();
        for (int moves = 0; moves < 2 * kDragLength && property->value() == valueBefore; ++moves) setValue(nextPosition());
        window.waitForFrameOnScreenAfter(framesBefore);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (window.frames() != framesBefore) milliseconds.push_back(elapsed);
    }
    TavProcessingManager::sharedInstance().controlGestureEnded();
    if (milliseconds.empty()) {
        state.SkipWithError("no slider step drew a frame");
        return;
    }
    state.SetItemsProcessed(int64_t(milliseconds.size()));
    state.counters["median_ms"] = benchPercentile(milliseconds, 0.5);
    state.counters["p99_ms"] = benchPercentile(milliseconds, 0.99);
}

const bool registered = [] {
    const struct {
        const char* name;
        PreviewSession session;
        const char* className;
        const char* key;
    } drags[] = {
        {"BM_FilterPreview_DragRadius_1920x1080", PreviewSession::Filter, "TavGaussianBlurFilter", "radius"},
        {"BM_FilterPreview_DragTwirlAngle_1920x1080", PreviewSession::Filter, "TavTwirlFilter", "angle"},
        {"BM_AdjustmentPreview_DragLevelsGamma_1920x1080", PreviewSession::QuickAdjustment, "TavLevelsAdjustment", "gamma"},
    };
    for (const auto& drag : drags) {
        const PreviewSession session = drag.session;
        const QString className = QString::fromLatin1(drag.className), key = QString::fromLatin1(drag.key);
        benchmark::RegisterBenchmark(drag.name, [session, className, key](benchmark::State& state) { dragPreview(state, session, className, key); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3);
    }
    return true;
}();

}  // namespace
