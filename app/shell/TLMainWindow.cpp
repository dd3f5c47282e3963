/*
 * Runs the main window: its title strip, menus, dropped files, and the passing of window events to
 * the application controller. When a document becomes active, a notification leads to
 * showActiveDocument(), which asks the application controller to show it; documentWasShown() then
 * records it and switches the active canvas. Start-up work is held back in the constructor and let
 * go after the first canvas frame, or after the window is shown without a canvas. Undo and Redo
 * buttons are refreshed through one short timer. The destructor undoes these ties and detaches the
 * canvases from documents that may outlive the window.
 */
#include "app/shell/TLMainWindow.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLDocumentMenuViewController.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMainWindowMenu.h"
#include "engine/canvas/TavEvent.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TLSettings.h"
#include "app/shell/TLRootDockController.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/storage/TavTextureRecycler.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPicturePresetCommands.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLDeferredPictures.h"
#include "ui/dock/TLWindowLiveResizeMonitor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The MIME types of the files a drop may bring; a file passes when its type is or inherits one.
const QStringList kDroppableMimeTypes{
    QStringLiteral("image/vnd.adobe.photoshop"), QStringLiteral("image/png"),  QStringLiteral("image/jpeg"),
    QStringLiteral("image/tiff"),                QStringLiteral("image/gif"),  QStringLiteral("image/bmp"),
    QStringLiteral("image/vnd.microsoft.icon"),  QStringLiteral("image/x-dcraw"), QStringLiteral("application/pdf"),
    QStringLiteral("image/heic"),                QStringLiteral("image/heif")};
constexpr double kUndoRedoRefreshDelay = 0.1;
// Measures of the title strip: the tabs start 75 from the left edge, past Undo and Redo, and the
// square New Document button keeps 4 from the right edge.
constexpr int kDocumentMenuOffset = 75;
constexpr int kDocumentMenuTopMargin = 4;
constexpr int kCreateDocumentButtonSize = 44;
constexpr int kCreateDocumentButtonMargin = 4;

// A rectangle measured from the bottom-left corner of bounds of the height, y upward, in widget
// coordinates.
QRect flippedRect(const QRect& rect, int boundsHeight) { return {rect.x(), boundsHeight - rect.y() - rect.height(), rect.width(), rect.height()}; }

// A URL that is not a local file gives an empty path, which stays in the list, so the result has
// one entry for each URL.
QStringList localFilesOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) paths.append(url.toLocalFile());
    return paths;
}
}  // namespace

TLMainWindow::TLMainWindow(std::shared_ptr<TLDocumentController> documents) : m_document(std::move(documents))
{
    setWindowTitle(QStringLiteral("Tavlora"));
    // Pictures and texture refills wait from here until letStartUpWorkGo(). The destructor ends
    // both holds too, in case the window goes before that.
    TLDeferredPictures::hold();
    TavTextureRecycler::sharedInstance().holdRefills();
    // The panels column keeps its groups' heights through a live resize.
    new TLWindowLiveResizeMonitor(this);
    m_touchController = TLCanvasTouchController::create();
    installTools();
    m_strokeHost = TavToolStrokeHost::create();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made before the event filter is put on the content view, because eventFilter() reads
    // m_titleBgView for whatever it watches.
    layout->addWidget(setTitlebar(central));
    m_contentView = new QWidget(central);
    m_contentView->installEventFilter(this);
    m_rootDock = new TLRootDockController(this);
    layout->addWidget(m_contentView, 1);
    setCentralWidget(central);
    // Must exist before the loop at the end of the constructor, since windowMenu() goes through
    // it.
    m_macMenu = new TLMacMenu(m_document, *menuBar());
    // The observer captures this, so the destructor has to remove it.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification&) { showActiveDocument(); },
        TLDocumentController::TLDocumentDidBecomeActiveNotification);
    observeUndoRedoChanges();
    // Documents opened before the window had its host.
    for (const auto& document : m_document->documents()) windowMenu()->addDocumentToWindowMenu(document);
}

// Called once the window has been connected. Drops are accepted only from here on, when there is
// something to pass the files to.
void TLMainWindow::awakeFromNib()
{
    setAcceptDrops(true);
    updateUndoRedo();
}

TLMainWindowMenu* TLMainWindow::windowMenu() const { return m_macMenu->windowMenu(); }
QMenu* TLMainWindow::fileMenu() const { return m_macMenu->fileMenu(); }
bool TLMainWindow::validateMenuItem(QAction& item) const { return m_macMenu->validateMenuItem(item); }

// ---- Title strip ----------------------------------------------------------------------------------

QWidget* TLMainWindow::setTitlebar(QWidget* parent)
{
    // Builds the backgrounds first, so the controls added after them lie on top. The event filter
    // goes on last, because a resize runs layoutTitleView(), which needs the backgrounds, the tabs
    // and the New Document button.
    auto* titleView = new QWidget(parent);
    titleView->setFixedHeight(toolbarHeight());
    m_titleBgView = new TLTitlebarBackgroundView(titleView);
    m_titleBgViewFullScreen = new TLTitlebarBackgroundViewFullScreen(titleView);
    // Hidden until windowWillEnterFullScreen() shows it over the ordinary background.
    m_titleBgViewFullScreen->hide();
    addUndoRedoButtons(*titleView);
    addDocumentMenuCollectionView(*titleView);
    addCreateDocumentButton(*titleView);
    // The backgrounds fill the strip and the New Document button keeps to its right edge.
    titleView->installEventFilter(this);
    return titleView;
}

void TLMainWindow::addUndoRedoButtons(QWidget& titleView)
{
    const auto makeButton = [&titleView](const QRect& frame, const char* image, const char* toolTip, void (TLMainWindow::*action)(), TLMainWindow* window) {
        auto* button = new QToolButton(&titleView);
        // The frames are given from the bottom-left corner, so they are turned over for Qt, which
        // measures from the top.
        button->setGeometry(flippedRect(frame, toolbarHeight()));
        button->setIcon(titlebar_icons::iconNamed(QString::fromLatin1(image)));
        button->setIconSize(frame.size());
        button->setAutoRaise(true);
        button->setToolTip(TavLocalization::tr("Menu", toolTip));
        // A click leaves the keyboard focus where it was, so the canvas keeps its keys.
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QToolButton::clicked, window, [window, action] { (window->*action)(); });
        return button;
    };
    m_undoButton = makeButton(kUndoButtonFrame, "UndoIcon", "Undo", &TLMainWindow::undoAction, this);
    m_redoButton = makeButton(kRedoButtonFrame, "RedoIcon", "Redo", &TLMainWindow::redoAction, this);
}

void TLMainWindow::addDocumentMenuCollectionView(QWidget& titleView)
{
    m_strip = new TLDocumentMenuViewController(m_document, &titleView);
    // Keys stay with the canvas; the strip is worked with the pointer.
    m_strip->setFocusPolicy(Qt::NoFocus);
}

// Places everything in the strip from its bounds. In a strip 1000 wide the New Document button
// starts at 1000 - 44 - 4 = 952, and the tabs get 952 - 75 - 4 = 873. In a very narrow window the
// width of the tabs stops at 0 instead of turning negative.
void TLMainWindow::layoutTitleView(const QRect& bounds)
{
    m_titleBgView->setGeometry(bounds);
    m_titleBgViewFullScreen->setGeometry(bounds);
    const QRect button = calculateCreateDocumentButtonFrameBasedOn(bounds);
    m_createDocumentButton->setGeometry(flippedRect(button, bounds.height()));
    // The document strip takes the width between the Undo and Redo buttons and the New Document button.
    const QRect strip(0, 0, std::max(0, button.x() - kDocumentMenuOffset - kCreateDocumentButtonMargin), m_strip->sizeHint().height());
    m_strip->setGeometry(flippedRect(calculateDocumentMenuFrameBasedOn(strip, bounds), bounds.height()));
}

void TLMainWindow::addCreateDocumentButton(QWidget& titleView)
{
    m_createDocumentButton = new QToolButton(&titleView);
    m_createDocumentButton->setIcon(titlebar_icons::iconNamed(QStringLiteral("CreateDocumentIcon")));
    m_createDocumentButton->setIconSize(QSize(kCreateDocumentButtonSize, kCreateDocumentButtonSize));
    m_createDocumentButton->setAutoRaise(true);
    m_createDocumentButton->setToolTip(TavLocalization::tr("Menu", "New Document"));
    m_createDocumentButton->setFocusPolicy(Qt::NoFocus);
    connect(m_createDocumentButton, &QToolButton::clicked, this, [this] { createDocument(); });
}

// Based on the central widget, so the menu bar is not counted in.
QRect TLMainWindow::contentFrame() const
{
    return contentFrameForContentSize(centralWidget()->size());
}

// Works with y upward and keeps the tabs 4 below the top edge. For bounds 50 high and tabs 30
// high, y is 50 - 30 - 4 = 16; flippedRect() turns that into 50 - 16 - 30 = 4 from the top.
QRect TLMainWindow::calculateDocumentMenuFrameBasedOn(const QRect& frame, const QRect& bounds)
{
    return {frame.x() + kDocumentMenuOffset, frame.y() + bounds.height() - frame.height() - kDocumentMenuTopMargin, frame.width(), frame.height()};
}

// Also with y upward: the margin is measured from the bottom and the right edge, and the caller
// flips the result.
QRect TLMainWindow::calculateCreateDocumentButtonFrameBasedOn(const QRect& bounds)
{
    return {bounds.width() - kCreateDocumentButtonSize - kCreateDocumentButtonMargin, kCreateDocumentButtonMargin, kCreateDocumentButtonSize,
            kCreateDocumentButtonSize};
}

void TLMainWindow::createDocument()
{
    // Raised before the document is made, so the button does not look pressed while that runs.
    m_createDocumentButton->setDown(false);
    m_document->newDocument();
}

void TLMainWindow::undoAction() { undoOrRedo(false); }
void TLMainWindow::redoAction() { undoOrRedo(true); }

// Chooses the undo manager first, then takes one step if there is one. Outside a tool's unfinished
// edit the step also needs a document that can show its menu; otherwise no manager is chosen and
// the click has no effect.
void TLMainWindow::undoOrRedo(bool redo)
{
    const auto document = m_document->activeDocument();
    if (!document) return;
    std::shared_ptr<TavUndoManager> manager;
    // A tool's own undo manager steps through its unfinished edit at once.
    if (document->isUsingTempUndoManager()) manager = document->undoManager();
    else if (document->canShowMenu()) manager = TLAppController::sharedInstance()->windowWillReturnUndoManager();
    // Covers both a document that cannot show its menu and a controller that returns no manager.
    if (!manager) return;
    if (redo && manager->canRedo()) manager->redo();
    if (!redo && manager->canUndo()) manager->undo();
}

// Gathers the events that can change what may be undone: another active document, a closed one, an
// undo or redo, and a finished undo group. They go through updateUndoRedo(), so several at once
// cost one refresh.
void TLMainWindow::observeUndoRedoChanges()
{
    const auto center = TavNotificationCenter::defaultCenter();
    const auto refresh = [this](const TavNotification&) { updateUndoRedo(); };
    for (const QString& name : {TLDocumentController::TLDocumentDidBecomeActiveNotification, TLDocument::TLDocumentDidCloseNotification,
                                TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification})
        center->addObserverSelectorNameObject(TavObjectRef(this), refresh, name);
    // Kept apart from the others because it looks at the sender: an image loaded into a document
    // in the background does not touch the buttons.
    center->addObserverSelectorNameObject(
        TavObjectRef(this),
        [this](const TavNotification& notification) {
            const auto active = m_document->activeDocument();
            if (active && notification.sender() == TavObjectRef(active)) updateUndoRedo();
        },
        TLDocument::TLDocumentDidLoadTavImageNotification);
}

// Each request cancels the waiting timer and starts the delay again, so a burst leads to one
// refresh after its last request. Requests at 0, 0.05 and 0.08 give a single refresh at 0.18.
void TLMainWindow::updateUndoRedo()
{
    if (m_updateUndoRedoTimer) m_updateUndoRedoTimer->invalidate();
    m_updateUndoRedoTimer = TavTimerService::shared().scheduleTimer(kUndoRedoRefreshDelay, false, [this] { updateUndoRedo2(); });
}

void TLMainWindow::updateUndoRedo2()
{
    // The one-shot timer that called this is spent; the next request replaces it.
    const auto document = m_document->activeDocument();
    // The manager is read when the timer fires, not when the refresh was asked for, so the buttons
    // match the document active by then. Without a document or a manager both are disabled.
    const auto manager = document ? document->undoManager() : nullptr;
    m_undoButton->setEnabled(manager && manager->canUndo());
    m_redoButton->setEnabled(manager && manager->canRedo());
}

// Gives the title accessory the toolbar's height, as its frame and as its least height in full
// screen. windowWillExitFullScreen() must reset the same two values and hide the background again.
void TLMainWindow::windowWillEnterFullScreen()
{
    QRect frame = m_accessoryViewController.viewFrame();
    frame.setHeight(toolbarHeight());
    m_accessoryViewController.setViewFrame(frame);
    m_accessoryViewController.setFullScreenMinHeight(toolbarHeight());
    m_titleBgViewFullScreen->show();
}

void TLMainWindow::windowWillExitFullScreen()
{
    // Only the height is replaced; position and width stay as they were on leaving full screen.
    QRect frame = m_accessoryViewController.viewFrame();
    frame.setHeight(TLTitlebarAccessoryViewController::kWindowHeight);
    m_accessoryViewController.setViewFrame(frame);
    m_accessoryViewController.setFullScreenMinHeight(TLTitlebarAccessoryViewController::kWindowHeight);
    m_titleBgViewFullScreen->hide();
}

void TLMainWindow::tabletProximity(const TavInputEvent& event)
{
    // A proximity event that comes while the tool may not change is dropped, not kept for later.
    if (TavProcessingManager::sharedInstance().canChangeTool()) TavEvent::proximityEventForMouseEvent(event);
}

// ---- Keys -----------------------------------------------------------------------------------------

void TLMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Tab and Escape that no child took end here.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TLMainWindow::focusNextPrevChild(bool)
{
    // Tab keeps the focus on the canvas.
    return false;
}

// ---- Dropped files --------------------------------------------------------------------------------

bool TLMainWindow::canDropFiles(const QStringList& paths)
{
    const QMimeDatabase database;
    // One file of another type refuses the whole drag, while an empty list passes.
    return std::all_of(paths.begin(), paths.end(), [&database](const QString& path) {
        const QMimeType type = database.mimeTypeForFile(path);
        return std::any_of(kDroppableMimeTypes.begin(), kDroppableMimeTypes.end(), [&type](const QString& name) { return type.inherits(name); });
    });
}

void TLMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without files is taken, and its drop does nothing.
    if (!event->mimeData()->hasUrls() || canDropFiles(localFilesOf(*event->mimeData()))) event->acceptProposedAction();
    else event->ignore();
}

void TLMainWindow::dropEvent(QDropEvent* event)
{
    // The types are not tested again, because Qt delivers a drop only after the drag has been
    // accepted in dragEnterEvent().
    event->acceptProposedAction();
    if (event->mimeData()->hasUrls()) dropFiles(localFilesOf(*event->mimeData()));
}

// What a drop does depends on whether a document is open: with none the files are opened as
// documents, otherwise the pictures among them become layers of the active image.
void TLMainWindow::dropFiles(const QStringList& paths)
{
    if (m_document->documents().isEmpty()) {
        // The opener is set from outside after construction; until then the document controller
        // opens the files itself.
        if (m_filesFromOutsideOpener) m_filesFromOutsideOpener(paths);
        else m_document->openDocumentsAndShowTheLastOne(paths);
        return;
    }
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        // Photoshop documents and PDFs are no pictures to add as layers.
        if (!TLFileFormat::isImageFile(url)) continue;
        if (TLFileFormat::isRAWFile(url)) TLRAWFileImporter::sharedInstance().showRAWAlertWithURLJpgAllowedCompletion(path, true, nullptr);
        addPasteboardItemAsLayer(path);
    }
    // Done once after the loop, so several dropped files share one canvas update.
    if (const auto canvas = m_document->activeCanvas()) canvas->updateCanvasContentSynchronously();
}

void TLMainWindow::addPasteboardItemAsLayer(const QString& path)
{
    const auto image = m_document->activeImage();
    if (!image) return;
    // A refused picture starts no transform.
    if (image->layers().addLayerWithImageURL(path) && TLSettings::boolForKey(TLSettingActivateTransformingAfterPhotoImport)) image->layers().editTransform();
}

// Building the main interface again puts a new window in the controller's place. The calls that
// reach the application controller are guarded by this test, so a replaced window no longer
// reports its events.
bool TLMainWindow::isControllersMainWindow() const
{
    return TLAppController::sharedInstance()->mainWindow() == this;
}

// Follows the document last shown, which can differ from the active one between its activation and
// its showing. The document is held weakly, so a closed one gives null.
std::shared_ptr<TLCanvas2Controller> TLMainWindow::canvasController() const
{
    const auto document = m_shownDocument.lock();
    return document ? document->controller() : nullptr;
}

// A request for a document that is not the active one is ignored; it must be made active first.
void TLMainWindow::showDocument(const std::shared_ptr<TLDocument>& document)
{
    if (document && document == m_document->activeDocument()) showActiveDocument();
}

// Does not touch the canvas itself: the application controller does the showing, and a window it
// does not know as its own does nothing.
void TLMainWindow::showActiveDocument()
{
    if (isControllersMainWindow()) TLAppController::sharedInstance()->showDocument(m_document->activeDocument());
}

void TLMainWindow::canvasControllerWasCreated(TLCanvas2Controller& controller)
{
    // One stroke host serves all canvases of the window.
    controller.setStrokeHost(m_strokeHost);
    // The pointer's moves over the canvas and its scrollers reach the application controller.
    for (QWidget* view : {static_cast<QWidget*>(controller.canvasView()), static_cast<QWidget*>(controller.verticalScroller()),
                          static_cast<QWidget*>(controller.horizontalScroller())})
        view->installEventFilter(this);
    // True only during start-up: a canvas made after the tool is active and the pictures are
    // released needs no first-frame handler.
    if (m_brushToolPending || TLDeferredPictures::held()) finishStartUpAfterFirstFrame(controller);
}

// Needs a document that already has its canvas. The earlier canvas is made inactive before the new
// one becomes active, so the two are not active together; showing the same document again skips
// the first step.
void TLMainWindow::documentWasShown(const std::shared_ptr<TLDocument>& document)
{
    if (const auto shown = m_shownDocument.lock(); shown && shown != document && shown->canvas()) shown->canvas()->setActive(false);
    m_shownDocument = document;
    document->canvas()->setActive(true);
    reloadDocumentStrip();
}

void TLMainWindow::reloadDocumentStrip()
{
    m_strip->reloadData();
    // The strip is as tall as its tabs: the first tab needs the room the empty strip did not take.
    if (auto* titleView = m_titleBgView->parentWidget()) layoutTitleView(QRect(QPoint(0, 0), titleView->size()));
    updateWindowTitle();
}

void TLMainWindow::updateWindowTitle()
{
    // The platform adds the application's name; "[*]" marks unsaved changes.
    const auto active = m_document->activeDocument();
    // The title is set before the modified state, because Qt shows that state at the "[*]" mark:
    // "Photo[*]" reads "Photo*" while there are unsaved changes and "Photo" otherwise.
    setWindowTitle(active ? active->displayName() + QStringLiteral("[*]") : QStringLiteral("Tavlora"));
    setWindowModified(active && active->isDocumentEdited());
}

void TLMainWindow::addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    windowMenu()->addDocumentToWindowMenu(document);
}

void TLMainWindow::removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    windowMenu()->removeDocumentFromWindowMenu(document);
    // The local pointer keeps the controller alive to the end of this block. The view is deleted
    // later from the event loop, since this call may come from an event it is still handling.
    if (const auto controller = document->controller()) {
        // The document is leaving: its canvas goes with it.
        if (QWidget* view = controller->canvasView()) view->deleteLater();
        // From here the document counts as having no canvas, for hasCanvas() as well as for the
        // ruler commands.
        document->setController(nullptr);
    }
    // The list drops the document only after this: the strip follows in the next turn.
    QMetaObject::invokeMethod(this, [this] { reloadDocumentStrip(); }, Qt::QueuedConnection);
}

TLMainWindow::~TLMainWindow()
{
    // First of all, so that notifications sent by the steps below do not reach a window that is
    // being taken apart.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    TLDeferredPictures::cancel();
    TavTextureRecycler::sharedInstance().releaseRefills();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // The tool is let go while the canvases it may be working on still exist.
    tools->setActiveTool(nullptr);
    // The canvases go with the window.
    for (const auto& document : m_document->documents()) {
        // Documents belong to the document controller and can outlive the window, so each is
        // cleaned up and then detached, leaving none with a controller of this window.
        if (const auto controller = document->controller()) {
            controller->cleanup();
            document->setController(nullptr);
        }
    }
}

void TLMainWindow::installTools()
{
    // The tools library loads and completes its tools and activates the remembered tool as soon as
    // it is first asked for, before any canvas exists: the tool is parked until the first frame.
    TavToolCanvasDriver::installShared();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Tools made from the default table start without brush or colour: the default round brush in
    // black.
    for (const auto& tool : tools->tools()) {
        // Only gaps are filled: a tool that came with its own brush or colour keeps it, and a tool
        // that needs neither is left alone.
        if (tool->needsBrush() && !tool->brushItem()) tool->setBrushItem(TavBrushPresetItem::defaultBrush());
        if (tool->needsColor() && !tool->colorItem()) tool->setColorItem(TavColorPresetItem::createWithColor(TavColor::black()));
    }
    // Leaves no tool active, which is what activateBrushTool() looks for later when it decides
    // whether to set the default one.
    tools->setActiveToolQuiet(nullptr);
}

// Delays the rest of the start-up by two steps: the canvas calls the handler at its first frame,
// and the handler only queues the work for the next turn. The frame is therefore not held up by
// the tool or by the waiting pictures.
void TLMainWindow::finishStartUpAfterFirstFrame(TLCanvas2Controller& controller)
{
    controller.setFirstFrameHandler([window = QPointer<TLMainWindow>(this)] {
        // Queued on the window: a window closed before the turn drops it.
        if (!window) return;
        QMetaObject::invokeMethod(
            window,
            [window] {
                // The tool comes before the held work, so it is ready before pictures and refills
                // take up time.
                window->activateBrushTool();
                letStartUpWorkGo();
            },
            Qt::QueuedConnection);
    });
}

// Ends both holds begun in the constructor. It is reached after the first frame or, in a window
// without a canvas, from showEvent().
void TLMainWindow::letStartUpWorkGo()
{
    TLDeferredPictures::release();
    TavTextureRecycler::sharedInstance().releaseRefills();
}

// Answers true at most once, and only while the start-up tool is still pending: a first call then
// gives true and a second false. Once activateBrushTool() has run, the answer is false even for a
// first call.
bool TLMainWindow::takesFirstDocumentsTool()
{
    if (!m_brushToolPending || m_firstDocumentsToolTaken) return false;
    m_firstDocumentsToolTaken = true;
    return true;
}

// Looks at all documents, not just the shown one, since any canvas will bring its own first frame.
bool TLMainWindow::hasCanvas() const
{
    const auto& documents = m_document->documents();
    return std::any_of(documents.begin(), documents.end(), [](const auto& document) { return document->controller() != nullptr; });
}

void TLMainWindow::activateBrushTool()
{
    // Several canvases may each have asked for the tool at their first frame. The first to come
    // clears the flag, so the later ones cannot change the tool again.
    if (!m_brushToolPending) return;
    m_brushToolPending = false;
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // A tool the user chose in the meantime stays.
    if (!tools->activeTool()) tools->setDefaultActiveTool();
}

void TLMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    TLAppController::setControllerAppeared();
    // A canvas lets the pictures go after its first frame; without one they come now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested in the next turn, so a canvas created right after the window was shown still
            // counts and the work waits for its frame.
            if (!hasCanvas()) letStartUpWorkGo();
        },
        Qt::QueuedConnection);
}

void TLMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // From here on everything goes to the application controller, which must hear only from its
    // own window.
    if (!isControllersMainWindow()) return;
    const auto& controller = TLAppController::sharedInstance();
    // The window's delegate hears of full screen first and passes it on to the window.
    if (event->type() == QEvent::WindowStateChange) {
        // The event carries the old state. Comparing it with the present one picks out real
        // changes of full screen, so minimising or maximising a normal window reports nothing.
        const bool wasFullScreen = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen;
        if (isFullScreen() && !wasFullScreen) controller->windowWillEnterFullScreen();
        // Qt reports the change only after it has happened, so both the "will" and the "did" call
        // are made here, one straight after the other.
        if (!isFullScreen() && wasFullScreen) {
            controller->windowWillExitFullScreen();
            controller->windowDidExitFullScreen();
        }
    }
    if (event->type() != QEvent::ActivationChange) return;
    // X11 knows one active window: it is both the key and the main window.
    if (isActiveWindow()) {
        // Main before key when the window becomes active, and the reverse order when it loses that
        // state, so the two are nested.
        controller->windowDidBecomeMain();
        controller->windowDidBecomeKey();
    } else {
        controller->windowDidResignKey();
        controller->windowDidResignMain();
    }
}

// One filter serves the title strip, the content view, and the canvas views with their scrollers,
// so each test checks which object it was called for. Laying out the strip works in any window;
// the calls to the application controller need its own window.
bool TLMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_titleBgView->parent())
        layoutTitleView(QRect(QPoint(0, 0), static_cast<QWidget*>(watched)->size()));
    if (watched == m_contentView && event->type() == QEvent::Resize && isControllersMainWindow())
        TLAppController::sharedInstance()->windowDidResize();
    // Mouse and tablet events share the base class QSinglePointEvent, so one cast reads the
    // position of both. Moves over the title strip are left out.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::TabletMove) && watched != m_titleBgView->parent()
        && isControllersMainWindow())
        TLAppController::sharedInstance()->mouseMoved(static_cast<QSinglePointEvent*>(event)->globalPosition());
    if (event->type() == QEvent::Enter && watched != m_titleBgView->parent() && isControllersMainWindow())
        TLAppController::sharedInstance()->cursorUpdate();
    // Nothing is swallowed here: after the reports the event takes its usual way.
    return QMainWindow::eventFilter(watched, event);
}

// Closing takes two passes while documents are open. With two open, the first pass refuses the
// event and queues the close-all; when the window is closed again the list is empty, and the first
// branch lets it go. If a document stays open, so does the window.
void TLMainWindow::closeEvent(QCloseEvent* event)
{
    // Read now and captured, so the queued work follows the window's role at the time of the
    // close.
    const bool mainWindow = isControllersMainWindow();
    if (m_document->documents().isEmpty()) {
        if (mainWindow) TLAppController::sharedInstance()->windowWillClose();
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    // Outside this event: the window closes again from the end of the close-all. Closing the main
    // window quits, so the documents it closes are the ones the next launch reopens.
    QMetaObject::invokeMethod(
        this,
        [this, mainWindow] {
            if (!mainWindow) {
                m_document->closeAllDocumentsWithCompletionHandler();
                return;
            }
            // The callback holds the document controller itself instead of the window, so it does
            // not depend on the window still being there when the last document has answered.
            TLAppController::closeAllDocumentsKeepingRestorableState(*m_document, false, [controller = m_document](bool didCloseAll) {
                controller->documentControllerDidCloseAllContextInfo(didCloseAll);
            });
        },
        Qt::QueuedConnection);
}
