// The animation window over the main window's document, as the application shows them: one
// onion-skin reset over 50 top-level frames of 1024 x 768 (every frame's animation opacity set,
// its parameters pushed and the canvas redrawn in full, synchronously), and one playback tick on
// three 1920 x 1080 frames (the shown frame's opacity down, the next one's up and active, the
// strip following, and the dirty tiles redrawn at once). A tick must fit 1/fps: 66 ms at 15 frames
// per second, 16.7 ms at 60.

#include "app/animation/TLAnimationWindowController.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLNewImageController.h"
#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TavNewImage.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLButton.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The main window with a new document of the size whose root holds the frames, one flat grey
// each, and the animation window over it.
class AnimationBenchWindow {
public:
    AnimationBenchWindow(int width, int height, int frames)
    {
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        TLSettings::registerDefaults();
        TLSettings::setBoolForKey(true, TLSettingsOnionSkinEnabled);
        TLSettings::setIntegerForKey(3, TLSettingsAnimationNumberOfOnionSkinFrames);
        m_interface = TLMainInterface::load();
        m_window = &m_interface->mainWindow();
        m_window->resize(1920, 1080);
        m_interface->showMainWindow();
        TLModalRunner::shared().startRecording([](const QString&) {});
        TLModalRunner::shared().scriptAnswer([width, height](QDialog& sheet) {
            if (auto* form = dynamic_cast<TLNewImageController*>(&sheet)) {
                form->newImage()->properties()->setFloatForKey(float(width), QStringLiteral("width"));
                form->newImage()->properties()->setFloatForKey(float(height), QStringLiteral("height"));
                form->applyClicked();
            }
        });
        m_documents->newDocument();
        TLModalRunner::shared().takePresentations();
        TLModalRunner::shared().stopRecording();
        image = m_documents->activeImage();
        if (!image) return;
        const auto root = image->rootLayers();
        for (const auto& merger : QList(root->mergersArray())) root->detachMerger(merger);
        for (int i = 0; i < frames; ++i) {
            const double grey = double(i % 10) / 10;
            root->attachMergerAtIndex(TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(
                                          image, {0, 0, double(width), double(height)}, TavColor(grey, grey, grey, 1), 5),
                                      root->numberOfMergers());
        }
        image->invalidateGraph();
        image->layers().activateMerger(root->mergersArray().first());
        settle();
        animation = std::make_unique<TLAnimationWindowController>(m_window);
        animation->show();
        settle();
    }
    ~AnimationBenchWindow()
    {
        animation.reset();
        settle();
        m_interface.reset();
        for (const auto& document : m_documents->documents()) m_documents->removeDocument(document);
        m_documents->setActiveDocument(nullptr);
    }
    AnimationBenchWindow(const AnimationBenchWindow&) = delete;
    AnimationBenchWindow& operator=(const AnimationBenchWindow&) = delete;

    bool ready() const { return animation && m_window->canvasController() && !animation->rootMergers().isEmpty(); }
    void finishGL() { benchFinishDisplayGL(*m_window->canvasController()->glDisplayView()); }
    void settle()
    {
        QElapsedTimer waiting;
        waiting.start();
        while ((TavProcessingManager::sharedInstance().isProcessing() || waiting.elapsed() < 300) && waiting.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::shared_ptr<TavImage3> image;
    std::unique_ptr<TLAnimationWindowController> animation;

private:
    QTemporaryDir m_dataHome;
    std::shared_ptr<TLDocumentController> m_documents = TLDocumentController::sharedDocumentController();
    std::unique_ptr<TLMainInterface> m_interface;
    TLMainWindow* m_window = nullptr;
};

}  // namespace

static void BM_AnimationWindow_OnionReset_50Frames(benchmark::State& state)
{
    AnimationBenchWindow window(1024, 768, 50);
    if (!window.ready()) {
        state.SkipWithError("the animation window shows no frames");
        return;
    }
    // From the middle, so that onion frames lie on both sides.
    window.image->layers().activateMerger(window.animation->rootMergers()[25]);
    window.settle();
    for (auto _ : state) {
        window.animation->resetOnionSkinFrames();
        window.finishGL();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimationWindow_OnionReset_50Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AnimationPlayback_Tick_1080p(benchmark::State& state)
{
    AnimationBenchWindow window(1920, 1080, 3);
    if (!window.ready()) {
        state.SkipWithError("the animation window shows no frames");
        return;
    }
    // Ticks are driven by hand on a virtual clock: each advance runs exactly one.
    const auto clock = TavVirtualTimerService::create();
    TavTimerService::install(clock);
    const double interval = 1.0 / window.animation->framesPerSecond();
    window.animation->playPauseButton()->click();
    clock->advance(interval / 2);
    for (auto _ : state) {
        clock->advance(interval);
        window.finishGL();
    }
    window.animation->stopAnimation();
    TavTimerService::install(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimationPlayback_Tick_1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
