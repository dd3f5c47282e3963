#include "app/shell/TLMainWindow.h"

#include "app/canvas/TLCanvas2Controller.h"
#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "app/documentmodel/TLDocument.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/documentmodel/TLDocumentHost.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLDocumentMenuViewController.h"
#include "app/shell/TLMainWindowMenu.h"
#include "app/shell/TLRootDockController.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPicturePresetCommands.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The File-menu commands that act on the active document; the others are the controller's.
const QStringList kDocumentActions{QStringLiteral("performClose"),       QStringLiteral("saveDocument"),       QStringLiteral("saveDocumentAs"),
                                   QStringLiteral("printDocument"),      QStringLiteral("addRGBAImagePreset"), QStringLiteral("addBWImagePreset"),
                                   QStringLiteral("addRGBAPatternPreset"), QStringLiteral("addBWPatternPreset"), QStringLiteral("addBrushPreset")};
// A cancelled save panel is the user's choice, not a failure to report.
void reportFailure(const std::optional<TavError>& error)
{
    if (error && !TLDocument::isUserCancelled(error)) TLDocumentHost::shared().presentError(*error);
}
}  // namespace

TLMainWindow::TLMainWindow(std::shared_ptr<TLDocumentController> documents) : m_document(std::move(documents))
{
    setWindowTitle(QStringLiteral("Tavlora"));
    m_touchController = TLCanvasTouchController::create();
    installTools();
    m_strokeHost = TavToolStrokeHost::create();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new TLDocumentMenuViewController(m_document, central);
    m_contentView = new QWidget(central);
    m_contentView->installEventFilter(this);
    m_rootDock = new TLRootDockController(this);
    layout->addWidget(m_strip);
    layout->addWidget(m_contentView, 1);
    setCentralWidget(central);
    installFileMenu();
    m_windowMenu = new TLMainWindowMenu(m_document, this);
    menuBar()->addMenu(m_windowMenu);
    installUndoShortcuts();
    installLayerShortcuts();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification&) { showActiveDocument(); },
        TLDocumentController::TLDocumentDidBecomeActiveNotification);
    // Documents opened before the window had its host.
    for (const auto& document : m_document->documents()) m_windowMenu->addDocumentToWindowMenu(document);
}

bool TLMainWindow::isControllersMainWindow() const
{
    return TLAppController::sharedInstance()->mainWindow() == this;
}

std::shared_ptr<TLCanvas2Controller> TLMainWindow::canvasController() const
{
    const auto document = m_shownDocument.lock();
    return document ? document->controller() : nullptr;
}

void TLMainWindow::showDocument(const std::shared_ptr<TLDocument>& document)
{
    if (document && document == m_document->activeDocument()) showActiveDocument();
}

void TLMainWindow::showActiveDocument()
{
    if (isControllersMainWindow()) TLAppController::sharedInstance()->showDocument(m_document->activeDocument());
}

void TLMainWindow::canvasControllerWasCreated(TLCanvas2Controller& controller)
{
    controller.setStrokeHost(m_strokeHost);
    if (m_brushToolPending) activateBrushToolAfterFirstFrame(controller);
}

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
    updateWindowTitle();
}

void TLMainWindow::updateWindowTitle()
{
    // The platform adds the application's name; "[*]" marks unsaved changes.
    const auto active = m_document->activeDocument();
    setWindowTitle(active ? active->displayName() + QStringLiteral("[*]") : QStringLiteral("Tavlora"));
    setWindowModified(active && active->isDocumentEdited());
}

void TLMainWindow::addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    m_windowMenu->addDocumentToWindowMenu(document);
}

void TLMainWindow::removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    m_windowMenu->removeDocumentFromWindowMenu(document);
    if (const auto controller = document->controller()) {
        // The document is leaving: its canvas goes with it.
        if (QWidget* view = controller->canvasView()) view->deleteLater();
        document->setController(nullptr);
    }
    // The list drops the document only after this: the strip follows in the next turn.
    QMetaObject::invokeMethod(this, [this] { reloadDocumentStrip(); }, Qt::QueuedConnection);
}

QAction* TLMainWindow::addFileMenuItem(const QString& title, const QString& action, const QKeySequence& shortcut,
                                       std::function<void()> perform)
{
    QAction* item = m_fileMenu->addAction(title);
    item->setData(action);
    item->setShortcut(shortcut);
    // Shortcuts are validated as the menu is: a command that may not run now does nothing.
    connect(item, &QAction::triggered, this, [this, action, perform] {
        if (validateMenuItem(action)) perform();
    });
    return item;
}

void TLMainWindow::installFileMenu()
{
    m_fileMenu = menuBar()->addMenu(TavLocalization::tr("Menu", "File"));
    const auto activeDocument = [this] { return m_document->activeDocument(); };
    addFileMenuItem(TavLocalization::tr("Menu", "New"), QStringLiteral("newDocument"), QKeySequence::New, [this] { m_document->newDocument(); });
    addFileMenuItem(TavLocalization::tr("Menu", "New from Clipboard"), TLDocumentController::kNewDocumentFromClipboardAction, {},
                    [this] { m_document->newDocumentFromClipboard(); });
    addFileMenuItem(TavLocalization::tr("Menu", "New in Current Size"), TLDocumentController::kNewDocumentInCurrentSizeAction, {},
                    [this] { m_document->newDocumentInCurrentSize(); });
    addFileMenuItem(TavLocalization::tr("Menu", "Open..."), QStringLiteral("openDocument"), QKeySequence::Open,
                    [this] { m_document->beginOpenPanel(); });
    m_fileMenu->addSeparator();
    addFileMenuItem(TavLocalization::tr("Menu", "Close"), QStringLiteral("performClose"), QKeySequence::Close,
                    [activeDocument] { activeDocument()->canCloseDocumentWithCompletionHandler(nullptr); });
    addFileMenuItem(TavLocalization::tr("Menu", "Save"), QStringLiteral("saveDocument"), QKeySequence::Save,
                    [activeDocument] { activeDocument()->saveDocumentWithCompletion(reportFailure); });
    // Spelled out: not every key theme binds Save As.
    addFileMenuItem(TavLocalization::tr("Menu", "Save As..."), QStringLiteral("saveDocumentAs"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    [activeDocument] { activeDocument()->saveDocumentAsWithCompletion(reportFailure); });
    m_fileMenu->addSeparator();
    addFileMenuItem(TavLocalization::tr("Menu", "Print..."), QStringLiteral("printDocument"), QKeySequence::Print,
                    [activeDocument] { activeDocument()->printDocument(); });
    m_fileMenu->addSeparator();
    // The picture of the active document becomes a preset named after the document.
    using PresetCommand = std::optional<TavError> (*)(TavImage3&, const QString&);
    const auto presetFromPicture = [activeDocument](PresetCommand command) {
        return [activeDocument, command] {
            const auto document = activeDocument();
            if (document->image()) reportFailure(command(*document->image(), document->displayName()));
        };
    };
    addFileMenuItem(TavLocalization::tr("Menu", "Add as Image Preset"), QStringLiteral("addRGBAImagePreset"), {},
                    presetFromPicture(picture_presets::addRGBAImagePreset));
    addFileMenuItem(TavLocalization::tr("Menu", "Add as Monochrome Image Preset"), QStringLiteral("addBWImagePreset"), {},
                    presetFromPicture(picture_presets::addBWImagePreset));
    addFileMenuItem(TavLocalization::tr("Menu", "Add as Pattern"), QStringLiteral("addRGBAPatternPreset"), {},
                    presetFromPicture(picture_presets::addRGBAPatternPreset));
    addFileMenuItem(TavLocalization::tr("Menu", "Add as Monochrome Pattern"), QStringLiteral("addBWPatternPreset"), {},
                    presetFromPicture(picture_presets::addBWPatternPreset));
    addFileMenuItem(TavLocalization::tr("Menu", "Add as Brush"), QStringLiteral("addBrushPreset"), {},
                    presetFromPicture(picture_presets::addBrushPreset));
    m_fileMenu->addSeparator();
    addFileMenuItem(TavLocalization::tr("Menu", "Quit Tavlora"), QStringLiteral("terminate"), QKeySequence::Quit, [] {
        if (auto* application = dynamic_cast<TLApplication*>(qApp)) application->terminate();
    });
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { validateFileMenu(); });
    // Closed, the items stay enabled so that their shortcuts reach the validation when used.
    connect(m_fileMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction* item : m_fileMenu->actions()) item->setEnabled(true);
    });
}

void TLMainWindow::validateFileMenu()
{
    for (QAction* item : m_fileMenu->actions()) {
        if (!item->isSeparator()) item->setEnabled(validateMenuItem(item->data().toString()));
    }
}

bool TLMainWindow::validateMenuItem(const QString& action) const
{
    if (!m_document->validateMenuItem(action)) return false;
    if (!kDocumentActions.contains(action)) return true;
    const auto active = m_document->activeDocument();
    return active && active->validateMenuItem(action);
}

void TLMainWindow::installLayerShortcuts()
{
    // Spelled out: no standard key binds adding a layer.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this), &QShortcut::activated, this, [this] {
        if (const auto image = m_document->activeImage()) image->addEmptyLayer();
    });
    connect(new QShortcut(QKeySequence::Delete, this), &QShortcut::activated, this, [this] {
        if (const auto image = m_document->activeImage()) image->deleteSelectedLayers();
    });
}

void TLMainWindow::installUndoShortcuts()
{
    const auto undoManager = [this] {
        const auto image = m_document->activeImage();
        return image ? image->undoManager() : nullptr;
    };
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, [undoManager] {
        if (const auto manager = undoManager(); manager && manager->canUndo()) manager->undo();
    });
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, this, [undoManager] {
        if (const auto manager = undoManager(); manager && manager->canRedo()) manager->redo();
    });
}

TLMainWindow::~TLMainWindow()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setActiveTool(nullptr);
    // The canvases go with the window.
    for (const auto& document : m_document->documents()) {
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
        if (tool->needsBrush() && !tool->brushItem()) tool->setBrushItem(TavBrushPresetItem::defaultBrush());
        if (tool->needsColor() && !tool->colorItem()) tool->setColorItem(TavColorPresetItem::createWithColor(TavColor::black()));
    }
    tools->setActiveToolQuiet(nullptr);
}

void TLMainWindow::activateBrushToolAfterFirstFrame(TLCanvas2Controller& controller)
{
    controller.setFirstFrameHandler([window = QPointer<TLMainWindow>(this)] {
        // Queued on the window: a window closed before the turn drops it.
        if (window) QMetaObject::invokeMethod(window, [window] { window->activateBrushTool(); }, Qt::QueuedConnection);
    });
}

void TLMainWindow::activateBrushTool()
{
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
}

void TLMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isControllersMainWindow()) return;
    // X11 knows one active window: it is both the key and the main window.
    const auto& controller = TLAppController::sharedInstance();
    if (isActiveWindow()) {
        controller->windowDidBecomeMain();
        controller->windowDidBecomeKey();
    } else {
        controller->windowDidResignKey();
        controller->windowDidResignMain();
    }
}

bool TLMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentView && event->type() == QEvent::Resize && isControllersMainWindow())
        TLAppController::sharedInstance()->windowDidResize();
    return QMainWindow::eventFilter(watched, event);
}

void TLMainWindow::closeEvent(QCloseEvent* event)
{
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
            TLAppController::closeAllDocumentsKeepingRestorableState(*m_document, false, [controller = m_document](bool didCloseAll) {
                controller->documentControllerDidCloseAllContextInfo(didCloseAll);
            });
        },
        Qt::QueuedConnection);
}
