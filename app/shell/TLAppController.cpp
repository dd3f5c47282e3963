/*
 * Ties the main window, its docks and the document controller together for the whole application.
 * Documents reach the window through showDocument, which makes a canvas controller on the first
 * showing, docks it and hands the window's touch controller to the canvas; the select and cycle
 * methods end there. Notifications registered in commonInit become alerts, progress sheets or info
 * bar text. The open documents are written to the settings as lists of paths and read back from
 * there. The window, the root dock and the document controller may each be absent, and the methods
 * check before using them.
 */
#include "app/shell/TLAppController.h"

#include "app/shell/TLMainWindowMenu.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLEventMonitor.h"
#include "ui/presets/TLBrushEditorController.h"
#include "ui/presets/TLColorEditorController.h"
#include "ui/presets/TLGradientEditorController.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentAutosaver.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "app/shell/TLApplication.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "app/shell/TLCanvasSpaceController.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLRootDockController.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/presets/TavPresetContainer.h"
#include "platform/TavClock.h"
#include "platform/TavSettingsStore.h"
#include "ui/dialogs/TLFAQWindowController.h"
#include "ui/dialogs/TLProgressController.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {

// The application's document controller when it is the installed one; none otherwise. The
// controller answers requests in any process that made it, and makes no document controller of
// its own on demand.
std::shared_ptr<TLDocumentController> installedDocuments()
{
    return std::dynamic_pointer_cast<TLDocumentController>(TavDocumentControllerInterface::sharedDocumentController());
}

std::shared_ptr<TLCanvas2Controller> activeCanvasController()
{
    // Null also for an active document that has not been shown yet, because showDocument is what
    // gives a document its controller.
    const auto documents = installedDocuments();
    const auto active = documents ? documents->activeDocument() : nullptr;
    return active ? active->controller() : nullptr;
}

// The input controller of the active document's canvas.
TLCanvasTouchController* activeTouchController()
{
    // The returned pointer owns nothing: it is for use within the current call, not for keeping.
    // It is null when there is no active canvas or when the canvas has a touch controller of
    // another type.
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return canvas ? dynamic_cast<TLCanvasTouchController*>(canvas->canvasTouchController().get()) : nullptr;
}

}  // namespace

const std::shared_ptr<TLAppController>& TLAppController::sharedInstance()
{
    // The instance is published to the two base-class registries only after commonInit has run.
    // Nothing called from commonInit may ask for sharedInstance, since this static would then
    // still be under construction.
    static const std::shared_ptr<TLAppController> controller = [] {
        std::shared_ptr<TLAppController> made(new TLAppController);
        made->commonInit();
        TavImageAppController::setShared(made);
        TLLayersAppController::setShared(made);
        return made;
    }();
    return controller;
}

TLAppController::~TLAppController()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    // Uninstalls only itself: another object may have been installed as the editor since.
    if (TLToolOptionsEditors::installed() == this) TLToolOptionsEditors::install(nullptr);
}

void TLAppController::commonInit()
{
    m_progressSheets.clear();
    m_panelsBarVisible = true;
    TLToolOptionsEditors::install(this);
    TLEventMonitor::sharedInstance().addFlagsEventMonitor();
    TLEventMonitor::sharedInstance().addKeysEventMonitor();
    TLColorEditors::installSharedEditor([this](TLColorEditorDelegate* caller, const std::shared_ptr<TavColorPresetItem>& color) { showColorEditor(caller, color); });
    TLImageEditors::installSharedEditor([this](TLImageEditorDelegate* caller, const std::shared_ptr<TavImagePresetItem>& image) { showPatternEditor(caller, image); });
    TLGradientEditors::installSharedEditor(
        [this](TLGradientEditorDelegate* caller, const std::shared_ptr<TavGradientPresetItem>& gradient) { showGradientEditor(caller, gradient); });
    TLBrushEditors::installSharedEditor([this](TLBrushEditorDelegate* caller, const std::shared_ptr<TavBrushPresetItem>& brush) { showBrushEditor(caller, brush); });
    const auto center = TavNotificationCenter::defaultCenter();
    // The lambda given to the centre captures this and the handler by value, because it outlives
    // this function; the centre is captured by reference only for the registrations below. All
    // observers share one token, so the destructor removes them with a single call.
    const auto observe = [this, &center](const QString& name, void (TLAppController::*handler)(const TavNotification&)) {
        center->addObserverSelectorNameObject(
            TavObjectRef(m_observerToken), [this, handler](const TavNotification& n) { (this->*handler)(n); }, name);
    };
    observe(TavShowAlertRequest, &TLAppController::showInfoAlertWithNotification);
    observe(TavShowProgressRequest, &TLAppController::showProgressAlertWithNotification);
    observe(TavHideProgressRequest, &TLAppController::hideProgressAlertWithNotification);
    observe(TavInfoBarRequest, &TLAppController::infoBarRequestAction);
    // The layer-selection details of every undo are restored by the document controller's undo
    // hooks; the controller only announces the step.
    observe(TavUndoManager::WillUndoChangeNotification, &TLAppController::willUndo);
    observe(TavUndoManager::WillRedoChangeNotification, &TLAppController::willRedo);
    observe(TLDocumentController::TLDocumentWillResignActiveNotification, &TLAppController::documentResignedActive);
    observe(TLDocumentController::TLDocumentDidBecomeActiveNotification, &TLAppController::documentBecameActive);
}

void TLAppController::scheduleOnce(double delay, std::function<void()> action)
{
    // Timers that have fired are dropped at the next call, not from their own action, so no timer
    // is destroyed while it runs. Those still pending stay owned by the list.
    std::erase_if(m_delayedPerforms, [](const std::unique_ptr<TavTimer>& timer) { return !timer->isValid(); });
    m_delayedPerforms.push_back(TavTimerService::shared().scheduleTimer(delay, false, std::move(action)));
}

// ---- Wake-up, docks and timers ---------------------------------------------------------------

void TLAppController::awakeFromNib()
{
    // The dock's view goes into the window before anything is docked or laid out. Qt hides a
    // widget when its parent is set, which is why the view is shown again below.
    if (m_mainWindow && m_rootDockController) m_rootDockController->view()->setParent(m_mainWindow->contentView());
    if (m_rootDockController) {
        // The dock configuration mostly brings the empty canvas space itself; a second one would
        // replace it, and each is a GL view with a context and framebuffer of its own.
        if (!m_rootDockController->canvasDock()) addCanvasSpaceDock();
        m_rootDockController->view()->show();
    }
    if (m_mainWindow) m_mainWindow->activateWindow();
    // The containers have to exist before the timers below, whose turns save presets.
    TavPresetManager::sharedInstance().createNecessaryContainers();
    scheduleOnce(kDockLayoutDelay, [this] { layoutDocks(); });
    scheduleOnce(kMainMenuCleanupDelay, [this] { updateMainMenu(); });
    // Queued to run on a later turn of the event loop, so that it can also clear a focus the
    // activation above has given to a child widget.
    QMetaObject::invokeMethod(
        qApp,
        [window = m_mainWindow] {
            if (window && window->focusWidget()) window->focusWidget()->clearFocus();
        },
        Qt::QueuedConnection);
    m_timeSpentCountingTimer = TavTimerService::shared().scheduleTimer(kTimeSpentInterval, true, [this] { countTimeSpent(); });
    schedulePresetsAutosave();
}

void TLAppController::schedulePresetsAutosave()
{
    // Read again at every turn: the user may have changed the period meanwhile.
    const double period = TLDocumentAutosaver::autosavingDelay();
    // A period of zero or less ends the chain: each turn is scheduled by the one before, so
    // autosaving starts again only when this method is called anew.
    if (period <= 0) return;
    m_presetsAutosavingTimer = TavTimerService::shared().scheduleTimer(period, false, [this] {
        saveAllPresets();
        // A timer must not be replaced from inside its own call.
        QMetaObject::invokeMethod(qApp, [this] { schedulePresetsAutosave(); }, Qt::QueuedConnection);
    });
}

void TLAppController::addCanvasSpaceDock()
{
    if (m_rootDockController) m_rootDockController->addCanvasDock(TLCanvasSpaceController::create());
}

bool TLAppController::isPresentingModalWindowControllers() const
{
    if (QApplication::activeModalWidget()) return true;
    if (!m_mainWindow) return false;
    // Sheets are looked for among the direct children only, so a window-modal sheet has to be
    // parented to the main window itself to be noticed here. A hidden one does not count.
    for (const QWidget* child : m_mainWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && child->windowModality() == Qt::WindowModal) return true;
    }
    return false;
}

void TLAppController::togglePanelsBar()
{
    // The flag flips even without a root dock, so it records the wanted state and not necessarily
    // what is on screen.
    m_panelsBarVisible = !m_panelsBarVisible;
    if (m_rootDockController) m_rootDockController->showPanelsGroup(m_panelsBarVisible);
}

void TLAppController::layoutDocks()
{
    const QRect content = m_mainWindow ? m_mainWindow->contentView()->rect() : QRect();
    if (!m_rootDockController) return;
    m_rootDockController->view()->setGeometry(content);
    // In a window that is still too small the view takes the new size, but the docks inside it,
    // the canvas frame and the overlay are left as they are until a later call finds enough room.
    if (content.width() < kMinimumDockLayoutWidth || content.height() < kMinimumDockLayoutHeight) return;
    m_rootDockController->layoutDocks();
    // A second layout follows on the next turn, when size changes caused by the first have been
    // delivered. With the dock controller as the context object, Qt drops the call if the
    // controller is destroyed before then.
    QMetaObject::invokeMethod(
        m_rootDockController, [rootDock = QPointer<TLRootDockController>(m_rootDockController)] { rootDock->layoutDocks(); },
        Qt::QueuedConnection);
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->updateCanvasFrame();
    layoutIgnoringWindow();
}

void TLAppController::updateMainMenu()
{
    if (!m_mainWindow) return;
    const QList<QAction*> menus = m_mainWindow->menuBar()->actions();
    // The entries to remove are looked for in the second menu of the bar, so the order of the
    // menus matters here.
    if (menus.size() < 2 || !menus.at(1)->menu()) return;
    QMenu* menu = menus.at(1)->menu();
    // QWidget::actions returns a copy of the list, so removing an item does not disturb the loop.
    // Titles must match exactly, including the single ellipsis character.
    for (QAction* item : menu->actions()) {
        if (item->text() == QStringLiteral("Rename…") || item->text() == QStringLiteral("Duplicate")) menu->removeAction(item);
    }
}

void TLAppController::countTimeSpent()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Time counts only while the main window is the active one; a turn that finds another window
    // in front adds nothing.
    if (!image || !m_mainWindow || !m_mainWindow->isActiveWindow()) return;
    // Adds the same constant that sets the timer's period, so the two have to stay in the same
    // unit. The whole interval is credited for the state found at this moment.
    image->setTimeSpent(image->timeSpent() + kTimeSpentInterval);
}

void TLAppController::saveAllPresets()
{
    auto& presets = TavPresetManager::sharedInstance();
    presets.saveAll();
    if (const auto tools = presets.toolsContainer()) tools->saveTools();
    // The active tool may be missing or not a TavTool; the cast then gives null and only its brush
    // group is skipped.
    const auto tool = presets.toolsContainer() ? std::dynamic_pointer_cast<TavTool>(presets.toolsContainer()->activeTool()) : nullptr;
    if (tool) tool->savePresetBrushGroupIfNecessary();
    if (const auto brushes = presets.brushesContainer()) brushes->saveRecentGroup();
}

// ---- Pointer forwarding ------------------------------------------------------------------------

void TLAppController::mouseMoved(const QPointF& globalPosition)
{
    const auto controller = activeCanvasController();
    TLCanvasTouchController* touch = activeTouchController();
    if (!controller || !touch) return;
    // The horizontal scroller is asked only when the pointer is not over the vertical one.
    const bool overScroller =
        controller->verticalScroller()->mouseEntered(globalPosition) || controller->horizontalScroller()->mouseEntered(globalPosition);
    // Scrollers stay inactive while the whole document is visible, since there is nothing to
    // scroll to, even with the pointer right over them.
    touch->setScrollersActive(overScroller && !touch->navigation().documentFullyVisible());
    controller->pointerMovedOverCanvas(globalPosition);
}

void TLAppController::cursorUpdate()
{
    if (TLCanvasTouchController* touch = activeTouchController()) touch->updateCursor();
}

// ---- Event-ignoring overlay ----------------------------------------------------------------------

void TLAppController::startIgnoringEvents()
{
    if (!m_mainWindow) return;
    // The overlay is made once and reused, so repeated calls without an end in between only show,
    // raise and place it again.
    if (!m_ignoringEventWindow) {
        // A frameless window of its own, not a child widget inside the main window, so it can lie
        // above everything the window contains, GL views included.
        auto* overlay = new QWidget(m_mainWindow, Qt::Tool | Qt::FramelessWindowHint);
        overlay->setAttribute(Qt::WA_TranslucentBackground);
        // Showing the overlay must not take activation away from the window that has it.
        overlay->setAttribute(Qt::WA_ShowWithoutActivating);
        overlay->setAutoFillBackground(true);
        QPalette palette = overlay->palette();
        palette.setColor(QPalette::Window, kIgnoringEventWindowColor);
        overlay->setPalette(palette);
        // A placeholder size; layoutIgnoringWindow gives the real one as soon as the overlay is
        // shown.
        overlay->setGeometry(0, 0, 1, 1);
        m_ignoringEventWindow = overlay;
    }
    m_ignoringEventWindow->show();
    m_ignoringEventWindow->raise();
    layoutIgnoringWindow();
}

void TLAppController::endIgnoringEvents()
{
    // Deleting clears the guarded pointer, so the next start builds a new overlay. Without an
    // overlay this deletes null, which does nothing.
    delete m_ignoringEventWindow.data();
}

void TLAppController::layoutIgnoringWindow()
{
    // Both are top-level windows, so the main window's geometry in screen coordinates fits the
    // overlay directly. It leaves out the window frame, so the title bar stays uncovered.
    if (m_ignoringEventWindow && m_mainWindow) m_ignoringEventWindow->setGeometry(m_mainWindow->geometry());
}

// ---- Main-window delegate --------------------------------------------------------------------

void TLAppController::windowDidBecomeMain() { m_mainWindowIsMain = true; }

void TLAppController::windowDidResignMain() { m_mainWindowIsMain = false; }

void TLAppController::windowDidBecomeKey()
{
    if (m_mainWindow) m_mainWindow->setMouseTracking(true);
    if (m_rootDockController) m_rootDockController->commitChildRequestedSizes();
}

void TLAppController::windowDidResignKey()
{
    // The dock layout is saved each time the window loses the keyboard, so it does not depend on
    // an orderly quit.
    if (m_rootDockController) m_rootDockController->saveDockConfiguration();
}

void TLAppController::windowWillEnterFullScreen()
{
    if (m_mainWindow) m_mainWindow->windowWillEnterFullScreen();
}

void TLAppController::windowWillExitFullScreen()
{
    if (m_mainWindow) m_mainWindow->windowWillExitFullScreen();
}

void TLAppController::windowDidExitFullScreen()
{
    // The canvas frame has a new size after full screen, so the document is centred in it again.
    if (TLCanvasTouchController* touch = activeTouchController()) touch->navigation().centerInFrame();
}

namespace {
void encodeRestorableDocuments(TavSettingsStore& state, const QList<std::shared_ptr<TLDocument>>& documents,
                               const std::shared_ptr<TLDocument>& active)
{
    // The key is removed when the active document has no file, so that an older value cannot name
    // a document that was not active. Paths are made absolute because reading them back rejects
    // relative ones.
    const QString activePath = active ? active->fileURL() : QString();
    if (activePath.isEmpty()) state.removeObjectForKey(TLAppController::TLMainWindowRestorationActiveDocumentURLKey);
    else state.setObjectForKey(QFileInfo(activePath).absoluteFilePath(), TLAppController::TLMainWindowRestorationActiveDocumentURLKey);
    QStringList paths;
    QStringList autosaves;
    // A document with a file goes by that file, even if it also has an autosave. Three documents,
    // one with a file, one untitled with an autosave and one untitled without, give one entry in
    // each list, and the third is not recorded.
    for (const auto& document : documents) {
        if (!document->fileURL().isEmpty())
            paths.append(QFileInfo(document->fileURL()).absoluteFilePath());
        else if (!document->autosavedContentsFileURL().isEmpty())
            autosaves.append(QFileInfo(document->autosavedContentsFileURL()).absoluteFilePath());
    }
    state.setObjectForKey(paths, TLAppController::TLMainWindowRestorationDocumentURLsKey);
    state.setObjectForKey(autosaves, TLAppController::TLMainWindowRestorationUntitledAutosaveURLsKey);
}
}  // namespace

void TLAppController::windowWillEncodeRestorableState(TavSettingsStore& state) const
{
    // Without an installed document controller the stored state stays as it was, instead of being
    // overwritten with empty lists.
    if (const auto documents = installedDocuments()) encodeRestorableDocuments(state, documents->documents(), documents->activeDocument());
}

void TLAppController::storeRestorableState() const
{
    const auto state = TavSettingsStore::standard();
    windowWillEncodeRestorableState(*state);
    state->synchronize();
}

void TLAppController::closeAllDocumentsKeepingRestorableState(TLDocumentController& controller, bool quitting,
                                                              std::function<void(bool didCloseAll)> didCloseAll)
{
    // The documents and the active one are captured before closing begins, because the controller
    // no longer holds them once all are closed. The captured pointers also keep the documents
    // alive until the state is written. If the user stops the closing, the stored state is left
    // alone; the caller's callback runs in both cases and after the write.
    controller.closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(
        [documents = controller.documents(), active = controller.activeDocument(), didCloseAll = std::move(didCloseAll)](bool closedAll) {
            if (closedAll) storeRestorableStateOfDocuments(documents, active);
            didCloseAll(closedAll);
        },
        quitting);
}

void TLAppController::storeRestorableStateOfDocuments(const QList<std::shared_ptr<TLDocument>>& documents,
                                                      const std::shared_ptr<TLDocument>& active)
{
    const auto state = TavSettingsStore::standard();
    encodeRestorableDocuments(*state, documents, active);
    state->synchronize();
}

namespace {
// A stored value naming an existing file or package by its absolute path; empty otherwise.
QString existingAbsolutePath(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString) return {};
    const QString path = stored.toString();
    return QFileInfo(path).isAbsolute() && QFileInfo::exists(path) ? path : QString();
}
}  // namespace

void TLAppController::windowDidDecodeRestorableState(const TavSettingsStore& state) const
{
    // Passes an empty string when the stored file no longer exists, which clears what an earlier
    // call may have set.
    if (const auto documents = installedDocuments())
        documents->setLastActiveDocumentURL(existingAbsolutePath(state.objectForKey(TLMainWindowRestorationActiveDocumentURLKey)));
}

namespace {
QStringList existingAbsolutePathsUnderKey(const TavSettingsStore& state, const QString& key)
{
    QStringList paths;
    // A missing key counts as an empty list. Entries that are no longer there are left out and the
    // rest keep their order: with the second of three files deleted, the first and third are
    // returned.
    for (const QVariant& stored : state.arrayForKey(key).value_or(QVariantList())) {
        if (const QString path = existingAbsolutePath(stored); !path.isEmpty()) paths.append(path);
    }
    return paths;
}
}  // namespace

QStringList TLAppController::restorableDocumentPaths(const TavSettingsStore& state)
{
    return existingAbsolutePathsUnderKey(state, TLMainWindowRestorationDocumentURLsKey);
}

QStringList TLAppController::restorableUntitledAutosavePaths(const TavSettingsStore& state)
{
    return existingAbsolutePathsUnderKey(state, TLMainWindowRestorationUntitledAutosaveURLsKey);
}

std::shared_ptr<TavUndoManager> TLAppController::windowWillReturnUndoManager() const
{
    const auto documents = installedDocuments();
    const auto active = documents ? documents->activeDocument() : nullptr;
    // Without an active document each call makes a new, separate manager, so nothing registered
    // with one is seen through the next.
    return active && active->undoManager() ? active->undoManager() : TavUndoManager::create();
}

// ---- Showing and switching documents -----------------------------------------------------------

namespace {
// The coarsest mipmap level serves thumbnails and far zooms, not a new canvas's first frame, which
// building it would hold up (its passes' programs are made on first use): it is brought up to date
// once that frame is on screen. A canvas that has drawn before brings it up to date at once.
void processHighestMipmapAfterFirstFrame(const std::shared_ptr<TLCanvas2Controller>& controller)
{
    TLGLDisplayView* view = controller->glDisplayView();
    if (!view || controller->displayCount() > 0) {
        TavProcessingManager::sharedInstance().processHighestMipmap();
        return;
    }
    // The connection is shared with the lambda because it is known only after connect returns,
    // while the lambda needs it to disconnect itself after one useful frame.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [connection, weakController = std::weak_ptr(controller)] {
        // The controller is held weakly, so waiting for a frame does not keep a closed canvas
        // alive. If it is gone, the connection is dropped and no mipmap work is started.
        const auto shown = weakController.lock();
        // Qt composes frames of its own before the canvas draws one.
        if (shown && shown->displayCount() == 0) return;
        QObject::disconnect(*connection);
        if (!shown) return;
        // Queued: the swap may be reported from inside another widget's repaint.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { TavProcessingManager::sharedInstance().processHighestMipmap(); },
            Qt::QueuedConnection);
    });
}
}  // namespace

void TLAppController::showDocument(const std::shared_ptr<TLDocument>& document)
{
    if (!document || !document->canvas()) return;
    const auto& canvas = document->canvas();
    // Set at each showing, not just the first, since the window may have moved to a screen with
    // another pixel ratio.
    if (m_mainWindow) canvas->setScaleFactor(m_mainWindow->devicePixelRatioF());
    // The delayed steps below hold the document weakly: one closed before the delay is over is
    // neither kept alive nor drawn.
    const std::weak_ptr<TLDocument> weakDocument = document;
    // Only a first showing gets here. Later ones reuse the controller, so the zoom and position
    // the user left are not fitted again.
    if (!document->controller()) {
        const auto made = TLCanvas2Controller::createWithDocumentCenter(document->notificationCenter());
        document->setController(made);
        if (m_mainWindow) m_mainWindow->canvasControllerWasCreated(*made);
        // A new canvas starts fitted, once the dock layout has settled.
        scheduleOnce(kCanvasSettleDelay, [weakDocument] {
            if (const auto shown = weakDocument.lock(); shown && shown->canvas()) shown->canvas()->scaleToFit();
        });
    }
    const auto controller = document->controller();
    controller->setEnabled(true);
    // Comes before docking, so that the first frame of a new canvas cannot pass before the signal
    // is connected.
    processHighestMipmapAfterFirstFrame(controller);
    if (m_rootDockController) m_rootDockController->addCanvasDock(controller);
    layoutDocks();
    if (m_mainWindow) {
        // The window has a single touch controller that moves from canvas to canvas. View,
        // delegate and canvas are all pointed at each other here; with one link left out, input
        // would still go to the canvas shown before.
        const auto& touch = m_mainWindow->canvasTouchController();
        touch->setCanvasView(controller->canvasView());
        controller->canvasView()->setTouchDelegate(touch);
        canvas->setCanvasTouchController(touch);
        m_mainWindow->documentWasShown(document);
    }
    // Repeated after the layout above, because only now does the canvas have its touch controller.
    canvas->updateCanvasFrame();
    if (document->image()) document->image()->updateLayersTreeView();
    scheduleOnce(kCanvasSettleDelay, [weakDocument] {
        if (const auto shown = weakDocument.lock(); shown && shown->canvas()) shown->canvas()->fullRefreshSynchronously();
    });
}

void TLAppController::selectAndShowDocumentAtIndex(int index)
{
    const auto documents = installedDocuments();
    if (const auto document = documents ? documents->selectDocumentAtIndex(index) : nullptr) showDocument(document);
}

void TLAppController::selectAndShowDocument(const std::shared_ptr<TLDocument>& document)
{
    const auto documents = installedDocuments();
    if (!document || !documents) return;
    // What the controller returns is shown, not the argument, so a selection it declines with null
    // leaves the window unchanged.
    if (const auto selected = documents->selectDocument(document)) showDocument(selected);
}

void TLAppController::selectAndShowDocumentAtURL(const QString& url)
{
    if (const auto documents = installedDocuments()) selectAndShowDocument(documents->failsafeDocumentForURL(url));
}

void TLAppController::selectAndShowDocumentAtPath(const QString& path)
{
    // Only a null string is stopped here; an empty one that is not null is passed on to the
    // document controller.
    if (!path.isNull()) selectAndShowDocumentAtURL(path);
}

void TLAppController::refreshActiveDocumentCanvasIfNecessary()
{
    const auto documents = installedDocuments();
    // Takes the whole path of showDocument, so the canvas is docked and connected again and not
    // merely redrawn.
    if (const auto active = documents ? documents->activeDocument() : nullptr) showDocument(active);
}

void TLAppController::cycleDocumentsReversed(bool reversed)
{
    const auto documents = installedDocuments();
    if (!documents) return;
    // The switch waits for the autosave and goes ahead even if that failed, as the error is
    // ignored. The neighbour is worked out only then, so it fits the documents open at that time.
    documents->autosaveActiveDocumentIfNecessary([this, reversed, weak = std::weak_ptr<TLDocumentController>(documents)](const std::optional<TavError>&) {
        if (const auto controller = weak.lock()) selectAndShowDocument(reversed ? controller->previousDocument() : controller->nextDocument());
    });
}

void TLAppController::selectDocumentFromWindowMenu(const QAction& item)
{
    // The window comes to the front even when the chosen item is the document already active, for
    // which the rest is skipped.
    if (m_mainWindow) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
    const auto documents = installedDocuments();
    TLMainWindowMenu* menu = m_mainWindow ? m_mainWindow->windowMenu() : nullptr;
    if (!documents || !menu || menu->isMenuItemRepresentingActiveDocument(item)) return;
    const auto document = menu->findDocumentRepresentedByMenuItem(item);
    if (!document) return;
    // The document is held weakly, so one that is closed during the autosave is not opened again
    // by the pending choice.
    documents->autosaveActiveDocumentIfNecessary([this, weak = std::weak_ptr<TLDocument>(document)](const std::optional<TavError>&) {
        if (const auto chosen = weak.lock()) selectAndShowDocument(chosen);
    });
}

bool TLAppController::canCycleDocuments() const
{
    const auto documents = installedDocuments();
    const auto active = documents ? documents->activeDocument() : nullptr;
    // Needs a second document to go to and an active one that is idle, so a switch does not cut
    // into work in progress.
    return active && documents->documents().size() > 1 && active->isIdle();
}

void TLAppController::documentResignedActive(const TavNotification& notification)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // The tool is deactivated before its canvas is taken out of the window, so it does not go on
    // working on a view that is being replaced.
    if (tools) tools->deactivateAnyTool();
    if (notification.object<TLDocument>()) {
        // The old canvas leaves the window at once.
        addCanvasSpaceDock();
        layoutDocks();
    }
    if (const auto brushes = TavPresetManager::sharedInstance().brushesContainer()) brushes->saveRecentGroup();
}

void TLAppController::documentBecameActive(const TavNotification&)
{
    // The start-up's first document has the window make the tool active after the canvas's first
    // frame: readying the brush is GPU work the frame does not need.
    if (m_mainWindow && m_mainWindow->takesFirstDocumentsTool()) return;
    if (const auto tools = TavPresetManager::sharedInstance().toolsContainer()) tools->setDefaultActiveTool();
}

// ---- Progress sheets, alerts and the info bar ------------------------------------------------

void TLAppController::showProgressAlertWithTitleDescProgressCancel(const QString& title, const QString& description, qint64 progressType,
                                                                   std::function<void()> cancel)
{
    // This progress type is shown as a plain alert: no sheet is added to the stack, and the cancel
    // action is not used.
    if (progressType == kInformationAlertProgress) {
        showInfoAlertWithTitleDesc(title, description);
        return;
    }
    auto* sheet = new TLProgressController(m_mainWindow);
    sheet->setProgressTitle(title);
    sheet->setProgressDescription(description);
    if (progressType == kIndeterminateProgress) sheet->useIndeterminateIndicator();
    if (cancel) {
        // After the caller's action the topmost sheet is hidden, so the action must not hide the
        // sheet itself: the second call would take away the one below.
        sheet->setCancelBlock([cancel = std::move(cancel), weak = std::weak_ptr<TLAppController>(sharedInstance())] {
            cancel();
            if (const auto self = weak.lock()) self->hideProgressAlert();
        });
    }
    sheet->startAnimating();
    // Sheets form a stack, with the newest last; hideProgressAlert takes them off from that end. A
    // sheet is recorded even without a main window, though it is then not opened, so that shows
    // and hides stay paired.
    m_progressSheets.append(sheet);
    if (m_mainWindow) TLModalRunner::shared().openSheet(*sheet);
}

void TLAppController::hideProgressAlert()
{
    if (m_progressSheets.isEmpty()) return;
    // The entry leaves the stack even when its sheet has already been destroyed, so one hide
    // always uses up one show.
    const QPointer<TLProgressController> top = m_progressSheets.takeLast();
    if (!top) return;
    // Read before hiding, because a hidden window is no longer the active one. If the user was
    // working elsewhere, the keyboard is left there.
    const bool wasActive = top->isActiveWindow();
    top->hide();
    // The window under the sheet takes the keyboard back (a window manager would, not every X server).
    if (wasActive) {
        QWidget* under = m_progressSheets.isEmpty() ? static_cast<QWidget*>(m_mainWindow) : m_progressSheets.last().data();
        if (under) under->activateWindow();
    }
    // Hidden at once; destroyed once the turn that may still run in its Cancel button is over.
    top->deleteLater();
}

void TLAppController::showFAQ()
{
    auto* help = new TLFAQWindowController(m_mainWindow);
    TLWindowPlacement::centreOnScreen(*help);
    TLModalRunner::shared().showPanel(*help);
}

void TLAppController::showAboutPanel()
{
    QMessageBox about(QMessageBox::NoIcon, TavLocalization::tr("Menu", "About Tavlora"),
                      QStringLiteral("<b>Tavlora</b> %1").arg(QApplication::applicationVersion()), QMessageBox::NoButton,
                      m_mainWindow);
    about.setIconPixmap(TLApplication::applicationIcon().pixmap(kAboutIconSize));
    about.setInformativeText(TavLocalization::tr("Alerts", TLApplication::kSummary));
    about.addButton(TavLocalization::tr("Alerts", "OK"), QMessageBox::AcceptRole);
    TLModalRunner::shared().runModal(about);
}

void TLAppController::showInfoAlertWithTitleDesc(const QString& title, const QString& description)
{
    TLModalRunner::shared().runInformationAlert(m_mainWindow, title, description);
}

void TLAppController::testProgress()
{
    // Posts the fraction first and advances it afterwards. The call that brings it to 1.0 or more
    // stops the timer and hides the topmost sheet.
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TLProgressUpdate, QVariant(m_testProgressFraction)));
    m_testProgressFraction += kTestProgressStep;
    if (m_testProgressFraction < 1.0) {
        // One repeating timer: a one-shot one could not be replaced while it fires.
        if (!m_testProgressTimer || !m_testProgressTimer->isValid())
            m_testProgressTimer = TavTimerService::shared().scheduleTimer(kTestProgressInterval, true, [this] { testProgress(); });
        return;
    }
    if (m_testProgressTimer) m_testProgressTimer->invalidate();
    hideProgressAlert();
}

void TLAppController::showInfoAlertWithNotification(const TavNotification& notification)
{
    const QVariantMap request = notification.objectDictionary();
    showInfoAlertWithTitleDesc(request.value(QStringLiteral("title")).toString(), request.value(QStringLiteral("description")).toString());
}

void TLAppController::showProgressAlertWithNotification(const TavNotification& notification)
{
    const QVariantMap request = notification.objectDictionary();
    // The request's title is shown as the sheet's description, under an empty title, and there is
    // no cancel action. The completion runs after the sheet has been put up, so work it starts has
    // its progress display in place.
    showProgressAlertWithTitleDescProgressCancel(QStringLiteral(""), request.value(QStringLiteral("title")).toString(),
                                                 request.value(QStringLiteral("progressType")).toLongLong(), nullptr);
    const auto completion = request.value(QStringLiteral("completion")).value<TavProgressCompletion>();
    if (completion) completion();
}

void TLAppController::infoBarRequestAction(const TavNotification& notification)
{
    // A request without a dictionary is the signal to hide the bar.
    if (!notification.objectIsDictionary()) {
        hideInfoBar();
        return;
    }
    const QVariantMap request = notification.objectDictionary();
    QString text = request.value(QStringLiteral("text")).toString();
    // The text is brought onto one line: "Saved\nCopy" becomes "Saved   Copy".
    text.replace(QLatin1Char('\n'), QStringLiteral("   "));
    showInfoBarWithTextAutohide(text, request.value(QStringLiteral("autohide")).toBool());
}

void TLAppController::showInfoBarWithTextAutohide(const QString& text, bool autohide)
{
    // An earlier message's timer is dropped first; otherwise it would hide the new text too soon.
    // A message without autohide stays until it is replaced or hidden.
    m_infoBarTimer.reset();
    const auto controller = activeCanvasController();
    if (!controller) return;
    controller->setInfoText(text);
    if (autohide) m_infoBarTimer = TavTimerService::shared().scheduleTimer(kInfoBarHideDelay, false, [this] {
        // The timer may not be destroyed while it fires: it goes on the next turn.
        QMetaObject::invokeMethod(qApp, [this] { hideInfoBar(); }, Qt::QueuedConnection);
    });
}

void TLAppController::hideInfoBar()
{
    m_infoBarTimer.reset();
    if (const auto controller = activeCanvasController()) {
        // The message is cleared before the tool's description is brought up to date, so the bar
        // goes back to describing the tool.
        controller->setInfoText(QString());
        controller->updateToolDescription();
    }
}

void TLAppController::willUndo(const TavNotification& notification) { announceUndoOrRedo(notification, false); }

void TLAppController::willRedo(const TavNotification& notification) { announceUndoOrRedo(notification, true); }

void TLAppController::announceUndoOrRedo(const TavNotification& notification, bool redo)
{
    const auto manager = notification.object<TavUndoManager>();
    // Steps that are being removed from the manager also post this notification, but they are not
    // an undo by the user and are not announced.
    if (!manager || details::isRemovingUndo(*manager)) return;
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const bool ofActiveTool = tool && tool->tempUndoManager() == manager;
    // Many undo managers may post here. Only the active tool's temporary one and the active
    // image's own are announced; steps in other documents stay silent.
    if (!ofActiveTool && !(image && image->undoManager() == manager)) return;
    // The title is read while the step is still ahead, since the notification comes before the
    // change. A step titled "Crop" gives "Undo Crop" where the format is not translated.
    const QString title = redo ? details::redoTitle(*manager) : details::undoTitle(*manager);
    const QString format = redo ? TavLocalization::tr("Menu", "Redo %1") : TavLocalization::tr("Menu", "Undo %1");
    showInfoBarWithTextAutohide(format.arg(title), true);
}
