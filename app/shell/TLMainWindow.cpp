#include "app/shell/TLMainWindow.h"

#include "app/canvas/TLCanvas2Controller.h"
#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "app/documentmodel/TLDocument.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/documentmodel/TLDocumentHost.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <QShortcut>

TLMainWindow::TLMainWindow(std::shared_ptr<TLDocumentController> documents) : m_document(std::move(documents))
{
    setWindowTitle(QStringLiteral("Tavlora"));
    m_touchController = TLCanvasTouchController::create();
    installTools();
    m_strokeHost = TavToolStrokeHost::create();
    installUndoShortcuts();
    installDocumentShortcuts();
    installLayerShortcuts();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification&) { showActiveDocument(); },
        TLDocumentController::TLDocumentDidBecomeActiveNotification);
    if (!m_document->activeDocument()) m_document->newDocument();
    if (!m_canvasController) showActiveDocument();
}

void TLMainWindow::showActiveDocument()
{
    const auto canvas = m_document->activeCanvas();
    if (!canvas) return;
    if (m_canvasController) {
        m_canvasController->cleanup();
        if (const auto shown = m_shownCanvas.lock(); shown && shown != canvas) shown->setActive(false);
    }
    m_shownCanvas = canvas;
    canvas->setActive(true);
    m_canvasController = TLCanvas2Controller::createWithDocumentCenter(m_document->activeCenter());
    TLCanvasView* view = m_canvasController->canvasView();
    m_touchController->setCanvasView(view);
    canvas->setCanvasTouchController(m_touchController);
    view->setTouchDelegate(m_touchController);
    setCentralWidget(view);
    m_canvasController->setStrokeHost(m_strokeHost);
    m_canvasController->setEnabled(true);
    m_firstRefreshTimer.reset();
    if (isVisible()) scheduleFirstRefresh();
}

void TLMainWindow::installDocumentShortcuts()
{
    // A cancelled save panel is the user's choice, not a failure to report.
    constexpr int kUserCancelled = 3072;
    const auto reportFailure = [](const std::optional<TavError>& error) {
        if (error && error->code != kUserCancelled) TLDocumentHost::shared().presentError(*error);
    };
    connect(new QShortcut(QKeySequence::New, this), &QShortcut::activated, this, [this] { m_document->newDocument(); });
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, [this] { m_document->beginOpenPanel(); });
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this, reportFailure] {
        if (const auto document = m_document->activeDocument()) document->saveDocumentWithCompletion(reportFailure);
    });
    // Spelled out: not every key theme binds Save As.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this), &QShortcut::activated, this, [this, reportFailure] {
        if (const auto document = m_document->activeDocument()) document->saveDocumentAsWithCompletion(reportFailure);
    });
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
    tools->setTools({});
    if (m_canvasController) m_canvasController->cleanup();
}

void TLMainWindow::installTools()
{
    // Until the tools library loads its tools: the brush tool with the default round brush in
    // black, and the view tools, reachable by their temporary keys.
    TavToolCanvasDriver::installShared();
    const auto paint = TavPresetItem::create<TavPaintTool>();
    paint->setNameQuiet(QStringLiteral("Paint"));
    paint->setBrush(TavBrushPresetItem::defaultBrush());
    paint->setColor(TavColorPresetItem::createWithColor(TavColor::black()));
    m_tools = {paint, TavPresetItem::create<TavPanTool>(), TavPresetItem::create<TavZoomTool>(), TavPresetItem::create<TavRotateTool>()};
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setTools(m_tools);
    tools->setActiveTool(paint);
}

void TLMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstRefreshTimer) scheduleFirstRefresh();
}

void TLMainWindow::scheduleFirstRefresh()
{
    m_firstRefreshTimer = TavTimerService::shared().scheduleTimer(kFirstRefreshDelay, false, [this] { firstRefresh(); });
}

void TLMainWindow::firstRefresh()
{
    const auto canvas = m_shownCanvas.lock();
    if (!canvas) return;
    canvas->scaleToFit();
    TavProcessingManager::sharedInstance().processHighestMipmap();
    canvas->fullRefreshSynchronously();
}
