// The application controller's hosting of the filter, feature and adjustment windows and of the
// new-image dialog.

#include "app/shell/TLAppController.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLExportPanel.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "app/animation/TLExportAnimationViewController.h"
#include "app/shell/TLDocumentExporter.h"
#include "app/shell/TLExportViewController.h"
#include "app/shell/TLFeatureController.h"
#include "app/shell/TLNewImageController.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "ui/dialogs/TLExportLayersViewController.h"
#include "ui/dialogs/TLExportVideoController.h"
#include "ui/dialogs/TLFilterController.h"
#include "ui/dialogs/TLPreferencesWindowController.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavRequests.h"

#include <QFileInfo>

namespace {
// The initializer is run for its side effect: it registers the factory during static
// initialization, so the name can be looked up by the time showPreferencesWindow asks for it. The
// constant itself is not read.
[[maybe_unused]] const bool preferencesWindowRegistered = TLWindowControllerRegistry::registerControllerName(
    TLPreferencesWindowController::kControllerName, [](QWidget* parent) { return std::make_unique<TLPreferencesWindowController>(parent); });
}  // namespace

namespace hosting {
namespace {
// Gives null both when there is no tools container and when the active tool is of another type, so
// callers need a single check.
std::shared_ptr<TavTool> activeTool()
{
    const auto container = TavPresetManager::sharedInstance().toolsContainer();
    return container ? std::dynamic_pointer_cast<TavTool>(container->activeTool()) : nullptr;
}

void centreOnScreen(QWidget& window)
{
    // The size is settled first, because a window resized after centering would no longer sit in
    // the middle.
    window.adjustSize();
    TLWindowPlacement::centreOnScreen(window);
}
}  // namespace
}  // namespace hosting

// ---- Windows --------------------------------------------------------------------------------------

QDialog* TLAppController::showAboveMainWindow(std::unique_ptr<QDialog> window)
{
    // Ownership passes from the unique pointer to the Qt parent set below. The caller keeps the
    // returned pointer only to close the window earlier through closeWindow.
    QDialog* shown = window.release();
    // A tool window stays above its parent without blocking it.
    shown->setParent(m_mainWindow, Qt::Tool);
    // Qt hides a widget when its parent changes and applies modality when a window is shown, so
    // both are set before showPanel.
    shown->setWindowModality(Qt::NonModal);
    TLModalRunner::shared().showPanel(*shown);
    return shown;
}

void TLAppController::closeWindow(QPointer<QDialog>& window)
{
    QDialog* closing = window.data();
    // The caller's pointer is emptied before the window is touched, so code that runs while it
    // hides already finds no hosted window. An empty pointer is accepted and changes nothing.
    window.clear();
    if (!closing) return;
    // Hidden rather than closed: closing a session window cancels its session, which has ended.
    closing->hide();
    // Deletion waits for the event loop, so a window can be closed from within one of its own
    // handlers.
    closing->deleteLater();
}

QString TLAppController::openWindowName() const
{
    // When several windows are open the filter window is named first, then the adjustment window,
    // then the feature window. The pointers become null when their window is deleted, so a deleted
    // one is skipped. With none open the result is an empty string.
    for (const QDialog* window : {m_filterController.data(), m_adjustmentController.data(), m_featureController.data()}) {
        if (window) return window->objectName();
    }
    return {};
}

// ---- Filters --------------------------------------------------------------------------------------

void TLAppController::startFilter(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (!image->sessions().canStartFilter(className)) {
        TavShowAlert(QStringLiteral("Filter"), QStringLiteral("Cannot apply filter on this layer"));
        return;
    }
    // Zero means the filter can start at once. Any other value is handed to the progress display
    // as its type, and the start then runs from its callback.
    const int progressType = image->sessions().progressAlertTypeBeforeStartForFilterClass(className);
    if (progressType == 0) {
        startFilterOnImage(image, className);
        return;
    }
    // The callback holds the image by shared pointer, so the filter starts on the image that was
    // active when it was requested, even if another has become active since.
    TavShowProgress(QString(), TavLocalization::tr("Localizable", "Processing..."), progressType, false,
                    [this, image, className] { startFilterOnImage(image, className); });
}

void TLAppController::startFilterOnImage(const std::shared_ptr<TavImage3>& image, const QString& className)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(className, true);
    // The start call reports nothing itself, so the image's state afterwards tells whether a
    // session is really running. Only then is a window looked for.
    if (!image->isFiltering()) return;
    const auto filterTool = std::dynamic_pointer_cast<TavFilterTool>(hosting::activeTool());
    // A repeated last filter applies with its remembered values, without a window.
    if (!filterTool || filterTool->applyingLast()) return;
    // A filter window left from an earlier run goes first, so at most one is hosted.
    closeWindow(m_filterController);
    const QString controllerName = filterTool->controllerName();
    auto window = TLFilterController::createWithNameTool(controllerName, filterTool, m_mainWindow);
    if (!window) return;
    m_filterController = showAboveMainWindow(std::move(window));
}

void TLAppController::endFilter()
{
    // Takes down whatever the start put up. Filters that ran without a window are covered too,
    // since closeWindow ignores an empty pointer.
    TavHideProgress();
    closeWindow(m_filterController);
}

// ---- Features -------------------------------------------------------------------------------------

void TLAppController::startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal)
{
    // The two flags are independent: asSheet makes the window modal to its parent instead of
    // centering it on the screen, while modal makes this call wait until the window is done. A
    // modal run ends its session and closes its window here; for a non-modal one this call returns
    // at once and endFeature closes the window later.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    image->sessions().startFeatureWithClass(className);
    if (!image->isFeaturing()) {
        image->sessions().endFeature();
        return;
    }
    const auto& featurable = image->sessions().featurable();
    auto made = TLWindowControllerRegistry::createWithName(featurable ? featurable->controllerName() : QString(), m_mainWindow);
    auto* window = dynamic_cast<TLFeatureController*>(made.get());
    // Without a window the run ends at once: only the window ends a session (a tool change
    // merely cancels it), so one left running would keep the document busy for good.
    if (!window) {
        if (image->isFeaturing()) image->sessions().endFeature();
        return;
    }
    // The unique pointer lets go only after the cast has succeeded; a window of another type is
    // destroyed with it on the early return above. From here the Qt parent owns the window until
    // closeWindow deletes it.
    made.release();
    closeWindow(m_featureController);
    m_featureController = window;
    // The feature, the modal flag and the modality are all set before the window is shown or run.
    window->setFeaturable(featurable);
    window->setRunsModally(modal);
    if (asSheet) window->setWindowModality(Qt::WindowModal);
    if (!modal) {
        if (asSheet) TLModalRunner::shared().openSheet(*window);
        else TLModalRunner::shared().showPanel(*window);
    }
    // A modal window has to be centered before runModal, which does not return until the window is
    // finished. A non-modal one has already been shown at this point.
    if (!asSheet) hosting::centreOnScreen(*window);
    if (!modal) return;
    TLModalRunner::shared().runModal(*window);
    // The window may have ended the session during its run, so the state is checked again rather
    // than ending it twice.
    if (image->isFeaturing()) image->sessions().endFeature();
    // A feature started from the window's own run has replaced it already.
    if (m_featureController == window) closeWindow(m_featureController);
}

void TLAppController::endFeature()
{
    // A window that runs modally is left alone: startFeatureAsSheetModal is still waiting inside
    // its run and closes it once that returns.
    const auto* window = dynamic_cast<const TLFeatureController*>(m_featureController.data());
    if (window && !window->runsModally()) closeWindow(m_featureController);
}

// ---- Adjustments ----------------------------------------------------------------------------------

void TLAppController::openAdjustmentWindowWhile(bool sessionRuns)
{
    // Callers read the session state after trying to start, so a refused start arrives as false
    // and opens nothing.
    if (!sessionRuns) return;
    const auto tool = hosting::activeTool();
    auto made = TLWindowControllerRegistry::createWithName(tool ? tool->controllerName() : QString(), m_mainWindow);
    if (!made) return;
    // The old window is closed only once its replacement exists. If the tool has no window
    // registered under its name, the one already open stays.
    closeWindow(m_adjustmentController);
    m_adjustmentController = showAboveMainWindow(std::move(made));
}

void TLAppController::addAdjustmentLayer(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    if (!image || !adjustmentClass) return;
    const auto made = adjustmentClass(image, nullptr);
    // The cast is needed only to read the adjustment's name; the layer is added with the object as
    // the factory returned it. A null from the factory ends here as well.
    const auto adjustment = std::dynamic_pointer_cast<TavEditableAdjustment>(made);
    if (!adjustment) return;
    const auto& undoManager = image->undoManager();
    // Grouping by event is off just for the add and comes back on whether or not the add succeeds,
    // before any editing starts. It is set to on afterwards, not to its earlier value.
    if (undoManager) undoManager->setGroupsByEvent(false);
    const auto added = image->layers().addAdjustmentWithName(made, adjustment->adjustmentName());
    if (undoManager) undoManager->setGroupsByEvent(true);
    // A refused add leaves another layer active, whose edit must not pass for part of an add.
    if (added && image->sessions().isActiveAdjustmentLayerEditable()) startEditingAdjustmentLayer(true);
}

void TLAppController::editAdjustmentLayer()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // A layer that cannot be edited is passed over silently here. The alert in
    // startEditingAdjustmentLayer is for an editable layer whose session cannot start now.
    if (image && image->sessions().isActiveAdjustmentLayerEditable()) startEditingAdjustmentLayer(false);
}

// The flag tells the session whether the layer was created by this same action: true from
// addAdjustmentLayer, false when an existing layer is opened.
void TLAppController::startEditingAdjustmentLayer(bool justAdded)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (!image->sessions().canEditAdjustmentLayer()) {
        TavShowAlert(QStringLiteral("Adjustment Layer"), QStringLiteral("Cannot start editing adjustment layer"));
        return;
    }
    image->sessions().startEditingActiveAdjustmentLayer(justAdded);
    openAdjustmentWindowWhile(image->isLayerAdjusting());
}

void TLAppController::startQuickAdjustment(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    // Asked before the session starts, so a refusal shows the alert and leaves the image
    // untouched.
    if (!image->sessions().canQuickAdjust()) {
        TavShowAlert(QStringLiteral("Adjust Layer"), QStringLiteral("Cannot adjust this layer layer"));
        return;
    }
    image->sessions().startQuickAdjustmentWithClass(className);
    openAdjustmentWindowWhile(image->isQuickAdjusting());
}

// ---- Preferences ----------------------------------------------------------------------------------

void TLAppController::showPreferencesWindow()
{
    const std::unique_ptr<QDialog> window = TLWindowControllerRegistry::createWithName(TLPreferencesWindowController::kControllerName, m_mainWindow);
    if (!window) return;
    // Shown before it is centered, because Qt settles a window's size when it is first shown. The
    // unique pointer keeps ownership, so the window is destroyed when the modal run returns.
    window->show();
    TLWindowPlacement::centreOnScreen(*window);
    TLModalRunner::shared().runModal(*window);
}

// ---- New image ------------------------------------------------------------------------------------

bool TLAppController::showNewImageController()
{
    // The result says only that the dialog could be made and was run, not whether the user created
    // an image.
    const std::unique_ptr<QDialog> window = TLWindowControllerRegistry::createWithName(TLNewImageController::kControllerName, m_mainWindow);
    if (!window) return false;
    if (auto* sheet = dynamic_cast<TLFeatureController*>(window.get())) sheet->setRunsModally(true);
    window->setWindowModality(Qt::WindowModal);
    TLModalRunner::shared().runModal(*window);
    return true;
}

void TLAppController::showExportVideoPanel()
{
    // The controller lives on the stack, which works because runExportPanel returns only when the
    // modal run is over. The other export panels below depend on the same thing.
    TLExportVideoController controller;
    runExportPanel(*controller.dialog());
}

// The window's own flags are passed along with the new parent, because setParent without them
// resets the flags and would embed the dialog in the main window.
void TLAppController::runExportPanel(QDialog& window)
{
    // A sheet of the main window; the export controller still owns the window.
    window.setParent(m_mainWindow, window.windowFlags());
    window.setWindowModality(Qt::WindowModal);
    TLModalRunner::shared().runModal(window);
}

void TLAppController::exportActiveDocumentAsPNG()
{
    // Without an active document nothing happens and no message appears; the JPEG and clipboard
    // exports behave the same way.
    if (const auto document = TLDocumentController::sharedDocumentController()->activeDocument())
        TLDocumentExporter::sharedDocumentExporter().exportDocumentAsPNG(*document);
}

void TLAppController::exportActiveDocumentAsJPEG()
{
    if (const auto document = TLDocumentController::sharedDocumentController()->activeDocument())
        TLDocumentExporter::sharedDocumentExporter().exportDocumentAsJPEG(*document);
}

void TLAppController::exportActiveDocumentToClipboard()
{
    if (const auto document = TLDocumentController::sharedDocumentController()->activeDocument())
        TLDocumentExporter::sharedDocumentExporter().exportDocumentToClipboard(*document);
}

void TLAppController::exportVideo(const QString& movieURL)
{
    if (movieURL.isEmpty()) return;
    // Only the last dot separates the suffix: for a movie named clip.final.mp4 the panel is
    // offered the name clip.final and the suffix mp4.
    const QFileInfo movie(movieURL);
    const auto document = TLDocumentController::sharedDocumentController()->activeDocument();
    const QString destination = export_panel::runForDocument(m_mainWindow, document.get(), movie.completeBaseName(), movie.suffix());
    // An empty destination means that no target was chosen, so it ends quietly and is not reported
    // as a failure.
    if (destination.isEmpty()) return;
    TavError error;
    // The user is told when the movie did not arrive: a silent failure would look like a save.
    if (!overwrite::copyAndOverwriteItemAtURLToURLError(movieURL, destination, &error))
        TLModalRunner::shared().runInformationAlert(m_mainWindow, TavLocalization::tr("Alerts", "The video could not be exported to “%1”.").arg(destination),
                                                    error.message);
}

void TLAppController::showExportDocumentPanel(const QString& documentURL)
{
    TLExportViewController controller;
    controller.setDocumentURL(documentURL);
    controller.setDelegate(sharedInstance());
    runExportPanel(*controller.dialog());
}

void TLAppController::showExportLayersPanelForDocumentAtURL(const QString& documentURL)
{
    TLExportLayersViewController controller;
    controller.setDocumentURL(documentURL);
    runExportPanel(*controller.dialog());
}

void TLAppController::showExportAnimationPanelForDocumentAtURL(const QString& documentURL)
{
    TLExportAnimationViewController controller;
    controller.setDocumentURL(documentURL);
    runExportPanel(*controller.dialog());
}

// ---- Animation window -----------------------------------------------------------------------------

void TLAppController::startAnimationController()
{
    // The command is a toggle: with the animation window open, it closes it and stops there.
    if (m_animationWindowController) {
        // The window deletes itself once closed, because of WA_DeleteOnClose below, so the stored
        // pointer is dropped straight away.
        m_animationWindowController->close();
        setAnimationWindowController(nullptr);
        return;
    }
    auto* controller = new TLAnimationWindowController(m_mainWindow);
    controller->setAttribute(Qt::WA_DeleteOnClose);
    controller->setDelegate(this);
    setAnimationWindowController(controller);
    if (m_mainWindow) {
        // Below the main window's canvas, inside it, so that both stay in view.
        const QRect main = m_mainWindow->geometry();
        // Centered horizontally, with its top placed one window height plus 60 above the main
        // window's bottom edge. For a main window at left 100, width 1200 and bottom 899, a
        // controller of 400 by 200 goes to x = 100 + 800 / 2 = 500 and y = 899 - 200 - 60 = 639.
        controller->move(main.left() + (main.width() - controller->width()) / 2, main.bottom() - controller->height() - 60);
    }
    controller->show();
}
