#include "app/shell/TLMainWindow.h"

#include "app/canvas/TLCanvas2Controller.h"
#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "app/shell/TLNewDocumentStandIn.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TavClock.h"
#include "platform/TavUndoManager.h"

#include <QShortcut>

TLMainWindow::TLMainWindow(std::shared_ptr<TLNewDocumentStandIn> document) : m_document(std::move(document))
{
    setWindowTitle(QStringLiteral("Tavlora"));
    m_canvasController = TLCanvas2Controller::createWithDocumentCenter(m_document->activeCenter());
    TLCanvasView* view = m_canvasController->canvasView();
    m_touchController = TLCanvasTouchController::create();
    m_touchController->setCanvasView(view);
    m_document->activeCanvas()->setCanvasTouchController(m_touchController);
    view->setTouchDelegate(m_touchController);
    setCentralWidget(view);
    installViewTools();
    m_strokeHost = TavToolStrokeHost::create();
    m_canvasController->setStrokeHost(m_strokeHost);
    installUndoShortcuts();
    m_canvasController->setEnabled(true);
}

void TLMainWindow::installUndoShortcuts()
{
    const auto undoManager = [this] { return m_document->activeImage()->undoManager(); };
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, [undoManager] {
        if (const auto manager = undoManager(); manager && manager->canUndo()) manager->undo();
    });
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, this, [undoManager] {
        if (const auto manager = undoManager(); manager && manager->canRedo()) manager->redo();
    });
}

TLMainWindow::~TLMainWindow()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setActiveTool(nullptr);
    tools->setTools({});
    m_canvasController->cleanup();
}

void TLMainWindow::installViewTools()
{
    // The freehand tools come with their own package; until then the view tools navigate.
    TavToolCanvasDriver::installShared();
    const auto pan = TavPresetItem::create<TavPanTool>();
    m_viewTools = {pan, TavPresetItem::create<TavZoomTool>(), TavPresetItem::create<TavRotateTool>()};
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setTools(m_viewTools);
    tools->setActiveTool(pan);
}

void TLMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstRefreshTimer) return;
    m_firstRefreshTimer = TavTimerService::shared().scheduleTimer(kFirstRefreshDelay, false, [this] { firstRefresh(); });
}

void TLMainWindow::firstRefresh()
{
    m_document->activeCanvas()->scaleToFit();
    TavProcessingManager::sharedInstance().processHighestMipmap();
    m_document->activeCanvas()->fullRefreshSynchronously();
}
