/*
 * Decides when and how the canvas is redrawn. Requests raise a pending refresh level; the tick
 * first has dirty tiles processed and on a later turn draws them, while the synchronous variants
 * process at once and call the tick themselves. While the canvas moves, a fast path layers coarse
 * and fine tiles; the end of the move asks for one full frame before the processing manager is
 * told that it is over. A finished stroke is held until the tick or a tool change commits it.
 * Everything here shares the pending level, the processing flag and the re-entry guard
 * m_processing.
 */
#include "app/canvas/TLCanvas2Controller.h"

#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavPerspectiveTransform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

constexpr int kCoarsestLevel = 4;
constexpr int kInfoLabelMargin = 4;
constexpr double kDefaultRefreshRate = 60;
constexpr double kMarchingAntsInterval = 0.1;

// A missing screen, or one reporting a rate of 1 or less, counts as 60 Hz, giving about 16.7 ms;
// this also keeps a zero rate out of the division.
double tickInterval()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : kDefaultRefreshRate;
    return 1.0 / rate;
}

// A null notification or an absent key reads as false, so senders need to name just the flags they
// set.
bool dictionaryFlag(const TavNotification* notification, const char* key)
{
    return notification && notification->objectDictionary().value(QLatin1String(key)).toBool();
}

}  // namespace

// Set-up happens here and not in the constructor because the timers and observers need
// weak_from_this and shared_from_this, which work once a shared pointer owns the controller. The
// view is built before the tick starts, so the first tick finds it.
std::shared_ptr<TLCanvas2Controller> TLCanvas2Controller::createWithDocumentCenter(std::shared_ptr<TavNotificationCenter> documentCenter,
                                                                                   std::shared_ptr<TavProcessingManager> manager,
                                                                                   bool tickSource)
{
    std::shared_ptr<TLCanvas2Controller> controller(new TLCanvas2Controller);
    controller->m_documentCenter = std::move(documentCenter);
    controller->m_processingManager = std::move(manager);
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) {
        image->setColorProfileDelegate(controller);
        image->setPendingStrokeDelegate(controller);
    }
    controller->loadView();
    controller->initDisplayLink(tickSource);
    return controller;
}

TLCanvas2Controller::~TLCanvas2Controller() { cleanup(); }

void TLCanvas2Controller::loadView()
{
    // The dock: the canvas view taking all input, the display view filling it.
    auto* canvasView = new TLCanvasView;
    auto* displayView = new TLGLDisplayView(canvasView);
    auto* layout = new QGridLayout(canvasView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(displayView, 0, 0);
    // The info bar lies over the picture's lower edge; the picture keeps the whole view.
    auto* infoLabel = new QLabel(canvasView);
    // Lets clicks and strokes that fall on the label reach the canvas view beneath it.
    infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoLabel->setMargin(kInfoLabelMargin);
    infoLabel->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 128);"));
    infoLabel->hide();
    layout->addWidget(infoLabel, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_infoLabel = infoLabel;
    canvasView->setDisplayView(displayView);
    canvasView->setFocusPolicy(Qt::StrongFocus);
    m_canvasView = canvasView;
    m_glDisplayView = displayView;
    setView(canvasView);
}

// An empty text hides the label, so no dark strip stays behind. Before loadView has run the call
// does nothing.
void TLCanvas2Controller::setInfoText(const QString& text)
{
    if (!m_infoLabel) return;
    m_infoLabel->setText(text);
    m_infoLabel->setVisible(!text.isEmpty());
}

void TLCanvas2Controller::updateToolDescription()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? tools->activeTool() : nullptr;
    // Without an active tool the text is empty, which hides the info bar.
    setInfoText(tool ? tool->name() : QString());
}

void TLCanvas2Controller::initDisplayLink(bool tickSource)
{
    // The controller owns its timers, so a strong capture in their callbacks would keep it alive
    // for good. With tickSource false no tick timer exists, and frames come from the synchronous
    // refreshes or from direct calls of displayLinkCallback.
    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    // A timer fires at most once per event-loop turn, so periods missed while the main thread
    // was busy merge into one tick.
    if (tickSource)
        m_tickTimer = TavTimerService::shared().scheduleTimer(tickInterval(), true, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->displayLinkCallback();
        });
    // The screen's scale factor, taken once: the ants walk one point per step.
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // At a scale factor of 2 the interval is 0.1 / 2 = 0.05 s, so the ants take twice the steps,
    // each half as long in points, and keep their speed.
    const double scale = canvas ? canvas->scaleFactor() : 1.0;
    m_marchingAntsTimer = TavTimerService::shared().scheduleTimer(kMarchingAntsInterval / scale, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->marchingAntsTimerAction();
    });
    observeNotifications();
}

void TLCanvas2Controller::observeNotifications()
{
    // Transform, tool and selection changes come through the application's centre, the rest
    // through the document's. Without a document centre the controller still follows the first
    // three.
    const auto self = shared_from_this();
    const auto application = TavNotificationCenter::defaultCenter();
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformChanged, TavCanvas::TavCanvasTransformDidChange);
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::activeToolDidChange, TavActiveToolDidChange);
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::selectionChanged, TavSelectionDidChange);
    if (!m_documentCenter) return;
    auto& document = *m_documentCenter;
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformStartedChanging,
                                           TavCanvas::TavCanvasTransformDidStartChanging);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformEndedChanging,
                                           TavCanvas::TavCanvasTransformDidEndChanging);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerStartedModifying, TavCanvas::TavLayerDidStartModifying);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerEndedModifying, TavCanvas::TavLayerDidEndModifying);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerModified, TavLayerDidModify);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasContentChanged, TavCanvasRequests::TavCanvasContentDidChange);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::strokeDidDraw, TavStrokeDidDraw);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::dirtyRefreshNotification, TavCanvasRequests::TavCanvasRefreshRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::mirrorRequested, TavCanvasRequests::TavCanvasMirrorRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::scaleToFitRequested, TavCanvasRequests::TavCanvasScaleToFitRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::scaleToFillRequested, TavCanvasRequests::TavCanvasScaleToFillRequest);
}

void TLCanvas2Controller::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // A disabled controller gives up its tile list; its tick goes on, but does no more than commit
    // a waiting stroke.
    if (!enabled) finalizeTiles();
}

// May run before destruction and again from the destructor: the flags are cleared and the timers
// reset, so a second pass does not end a canvas move twice.
void TLCanvas2Controller::cleanup()
{
    // A canvas move of this canvas ends with it: left running, it would refuse every later
    // gesture in the process (the processing manager is shared).
    if (m_fastLoQualityDisplay || m_transformEndsAfterRefresh) processingManager().canvasMovingEnded();
    m_fastLoQualityDisplay = false;
    m_transformEndsAfterRefresh = false;
    finalizeTiles();
    m_tickTimer.reset();
    m_marchingAntsHiddenTimer.reset();
    m_marchingAntsTimer.reset();
    // A controller being destroyed is dropped by the centres on their own.
    if (const auto self = weak_from_this().lock()) {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(self));
        if (m_documentCenter) m_documentCenter->removeObserver(TavObjectRef(self));
    }
}

// A manager passed at creation takes precedence over the process-wide one.
TavProcessingManager& TLCanvas2Controller::processingManager() const
{
    return m_processingManager ? *m_processingManager : TavProcessingManager::sharedInstance();
}

std::shared_ptr<TavImage3> TLCanvas2Controller::image() const { return TavDocumentControllerInterface::currentActiveImage(); }

// Null when there is no active image, no display node or no buffer for the level; callers treat
// that as no tiles.
std::shared_ptr<TavTiledBuffer> TLCanvas2Controller::displayBufferInLevel(int level) const
{
    const auto current = image();
    const auto node = current ? current->displayNode() : nullptr;
    return node ? node->tiledBufferInLevel(level) : nullptr;
}

void TLCanvas2Controller::updateTilesVisibility() const
{
    const auto current = image();
    const auto node = current ? current->displayNode() : nullptr;
    if (node && node->mipmapBuffer()) node->mipmapBuffer()->updateTilesVisibility();
}

// Runs the handler at once if a frame has already been shown. Otherwise it waits for the first
// one, and a second handler set before then replaces it.
void TLCanvas2Controller::setFirstFrameHandler(std::function<void()> handler)
{
    if (m_displayCount > 0 && handler) handler();
    else m_firstFrameHandler = std::move(handler);
}

// --- Refresh requests ---------------------------------------------------------------------------

void TLCanvas2Controller::raiseRefresh(int refresh) { m_refresh = std::max(m_refresh, refresh); }

void TLCanvas2Controller::fullRefresh()
{
    // raiseRefresh moves the pending level up and not down, so of several requests between two
    // frames the highest wins.
    raiseRefresh(kFullRefresh);
    // Makes the next tick start the processing and return; the drawing follows on a later tick,
    // with the tiles up to date.
    m_process = true;
}

void TLCanvas2Controller::asyncDirtyRefresh()
{
    raiseRefresh(kDirtyRefresh);
    m_process = true;
}

void TLCanvas2Controller::syncFullRefresh()
{
    raiseRefresh(kFullRefresh);
    // With processing already under way nothing is drawn now. The raised level stays, and a later
    // tick shows it.
    if (processingManager().isProcessing()) return;
    processingManager().syncProcessDirtyVisible();
    // The tiles have just been processed. Left set, the flag would send the call below into the
    // processing branch, and no frame would be drawn.
    m_process = false;
    displayLinkCallback();
}

// Processes and draws before returning, and unlike syncFullRefresh does not hold back when the
// manager is already processing.
void TLCanvas2Controller::syncDirtyRefresh()
{
    raiseRefresh(kDirtyRefresh);
    processingManager().syncProcessDirtyVisible();
    m_process = false;
    displayLinkCallback();
}

// Maps the two flags to the four kinds of refresh; with neither set it is an asynchronous dirty
// one.
void TLCanvas2Controller::dirtyRefresh(const TavNotification* notification)
{
    const bool full = dictionaryFlag(notification, "full");
    const bool synchronously = dictionaryFlag(notification, "synchronously");
    if (full && synchronously) syncFullRefresh();
    else if (full) fullRefresh();
    else if (synchronously) syncDirtyRefresh();
    else asyncDirtyRefresh();
}

// --- The tick -----------------------------------------------------------------------------------

bool TLCanvas2Controller::canDisplay(const TavImage3* image) const
{
    // m_processing is set while a frame is being drawn, so a nested tick is refused. The pending
    // level survives a refusal, and the frame is drawn once the obstacle has gone, for instance
    // after a live resize.
    const bool resizing = m_canvasView && m_canvasView->isInLiveResize();
    return !m_processing && m_refresh != kNoRefresh && image && !m_displayLinkPaused && !resizing && m_glDisplayView
           && m_glDisplayView->isReady() && processingManager().canDisplay();
}

// One turn does one of three things: commit a stroke while disabled, start processing, or draw a
// frame. It is called by the timer and directly by the synchronous refreshes, so it can be entered
// again from within its own drawing.
void TLCanvas2Controller::displayLinkCallback()
{
    if (!m_enabled) {
        commitStroke();
        return;
    }
    // During a canvas move the flag is left standing and drawing goes ahead with the tiles at
    // hand; the processing it asks for starts when the move has ended.
    if (m_process && !m_fastLoQualityDisplay) {
        m_process = false;
        processingManager().asyncProcessDirtyVisible();
        if (!m_processing) commitStroke();
        return;
    }
    const auto current = image();
    if (!canDisplay(current.get())) {
        // Re-entered from inside a drawing pass: the outer tick commits.
        if (!m_processing) commitStroke();
        return;
    }
    // The manager is told of the display before the first tile is touched and released after the
    // stroke's commit, so the commit still falls inside the bracket.
    TavProcessingManager& manager = processingManager();
    manager.displayingStarted();
    m_processing = true;
    m_glDisplayView->setWindowResizing(false);
    if (m_fastLoQualityDisplay) fastDisplay();
    else normalDisplay();
    m_processing = false;
    // Cleared after drawing, because both display paths read the level to choose their tiles and
    // whether to clear the view.
    m_refresh = kNoRefresh;
    ++m_displayCount;
    // The member is emptied before the call, so the handler runs once even if it causes another
    // tick.
    if (m_firstFrameHandler) std::exchange(m_firstFrameHandler, {})();
    commitStroke();
    manager.displayingEnded();
    // A move that has ended is reported to the manager after its full-quality frame, not before.
    if (m_transformEndsAfterRefresh) {
        m_transformEndsAfterRefresh = false;
        manager.canvasMovingEnded();
    }
}

void TLCanvas2Controller::commitStroke()
{
    // Called on nearly every turn, so it leaves at once when no stroke waits.
    if (!m_blitAfterRefresh) return;
    // Reset before the blit, so that a call arriving during the blit does not commit a second
    // time.
    m_blitAfterRefresh = false;
    // Compared by ownership, which still tells drawables apart when the remembered one has
    // expired; locking it would give null and make it look like having no drawable. Two empty
    // pointers count as the same.
    const std::weak_ptr<TavDrawable3> bound = std::exchange(m_pendingCommitDrawable, {});
    const auto current = image();
    const std::shared_ptr<TavDrawable3> active = current ? current->activeDrawable() : nullptr;
    // The image commits before it lets a drawable go, so the one that drew the stroke is still
    // the active one; a stroke is never committed into another drawable.
    const bool sameDrawable = !bound.owner_before(active) && !active.owner_before(bound);
    if (!sameDrawable) return;
    if (const auto host = m_strokeHost.lock()) host->activeDrawableDoBlit();
}

int TLCanvas2Controller::mipmapLevelForZoom(float zoom)
{
    int level = 1;
    while (zoom < 0.64f && level < kCoarsestLevel) {
        ++level;
        zoom *= 2;
    }
    return level;
}

int TLCanvas2Controller::mipmapLevelForCurrentZoom() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Without a canvas the zoom counts as 1, which gives level 1.
    return mipmapLevelForZoom(canvas ? canvas->canvasZoom() : 1.0f);
}

// Draws the current mipmap level in full quality. The tick has already checked through canDisplay
// that the image and the display view exist.
void TLCanvas2Controller::normalDisplay()
{
    const int refresh = m_refresh;
    const auto current = image();
    const auto buffer = displayBufferInLevel(current->mipmapLevel());
    // The old list is let go before the new tiles are collected and loaded.
    finalizeTiles();
    const Storages tiles = buffer ? buffer->visibleStorages() : Storages();
    updateDisplayVariablesWithTiles(tiles);
    // A dirty refresh draws again only what changed since the last frame: a dab covers a few
    // thousand pixels, the view millions. Ants that come or go take the whole frame.
    const auto node = current->displayNode();
    const bool antsShown = marchingAntsShown();
    // Left empty, it means the whole view; it is filled just for a dirty refresh in which the ants
    // neither appeared nor vanished.
    std::optional<TavRect> damage;
    if (refresh == kDirtyRefresh && node && antsShown == m_marchingAntsShownInLastFrame) damage = node->damagedRect();
    TLGLDisplayView& view = *m_glDisplayView;
    view.prepareToDisplay(damage);
    // A dirty frame is drawn over the previous one, so clearing here would lose the picture
    // outside the damage.
    if (refresh == kFullRefresh) view.clear();
    view.draw();
    // Comes after the tiles, so that the ants lie on top of the picture.
    drawMarchingAnts();
    view.display();
    view.finishDrawing();
    m_marchingAntsShownInLastFrame = antsShown;
    // A tile still waiting for its processing changes again: its damage stays for its frame.
    const bool shownAsProcessed = std::none_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->dirty(); });
    if (node && shownAsProcessed) node->clearDamagedRect();
}

TLCanvas2Controller::Storages TLCanvas2Controller::storagesForFastDisplay(int level) const
{
    const auto buffer = displayBufferInLevel(level);
    if (!buffer) return {};
    // A dirty refresh needs just the visible tiles that changed; a full one takes all visible
    // tiles.
    return m_refresh == kFullRefresh ? buffer->visibleStorages() : buffer->dirtyVisibleStorages();
}

// Draws several mipmap levels over each other, so that gaps in the fine level show coarse pixels
// instead of nothing. At level 2 the list holds the tiles of level 4, then 3, then 2. The marching
// ants are left out of these frames.
void TLCanvas2Controller::fastDisplay()
{
    const auto current = image();
    const int level = current->mipmapLevel();
    unswapIfNecessaryForFastDisplay();
    finalizeTiles();
    TLGLDisplayView::Tiles tiles;
    // Coarsest first: finer tiles that are ready are drawn over the coarse picture.
    for (int l = kCoarsestLevel; l >= level; --l) {
        // updateDisplayVariablesWithTiles reads the image's level to tell whether it may skip
        // tiles, so the level has to follow the loop.
        current->setMipmapLevel(l);
        updateDisplayVariablesWithTiles(storagesForFastDisplay(l));
        // Collected level by level, because the next turn replaces the view's list.
        tiles += m_glDisplayView->drawTiles();
    }
    TLGLDisplayView& view = *m_glDisplayView;
    // The whole list before the frame starts, so that the corner pixels of every level's
    // neighbours are read with the engine work of the frame.
    view.setDrawTiles(tiles);
    view.prepareToDisplay();
    if (m_refresh == kFullRefresh) view.clear();
    view.draw();
    view.display();
    view.finishDrawing();
    // Puts back the level the loop changed; visibility is then updated for the level really in
    // use.
    current->setMipmapLevel(level);
    updateTilesVisibility();
}

// Loads the coarse tiles before the frame, so that it has a base layer even where finer tiles are
// swapped out.
void TLCanvas2Controller::unswapIfNecessaryForFastDisplay()
{
    const auto current = image();
    const int level = current->mipmapLevel();
    TavGPUContext::useContext();
    // Has to come first, since the tiles to load are chosen by their visibility.
    updateTilesVisibility();
    // Only the coarsest level is forced onto the GPU; finer tiles show when they are there.
    for (const auto& tile : storagesForFastDisplay(std::max(level, kCoarsestLevel))) tile->loadToVRAMForReadingAndWriting();
}

// Turns storages into the view's draw list, with their corner points under the current canvas
// transform. It replaces the list, so callers that need several levels gather them themselves.
void TLCanvas2Controller::updateDisplayVariablesWithTiles(const Storages& tiles)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Without a canvas the all-zero matrix sends every point to the origin, so the tiles have no
    // area.
    const QTransform transform = canvas ? canvas->mirroredCanvasTransform() : QTransform(0, 0, 0, 0, 0, 0);
    const TavPerspectiveTransform perspective = TavPerspectiveTransformFromAffineTransform(transform);
    const auto current = image();
    const bool coarsest = current && current->mipmapLevel() >= kCoarsestLevel;
    TavGPUContext::useContext();
    TLGLDisplayView::Tiles descriptions;
    for (const auto& tile : tiles) {
        // In a fast frame a finer tile that is swapped out or dirty is passed over, and the
        // coarser picture shows in its place. At the coarsest level there is nothing beneath, so
        // even a dirty tile is taken.
        if (m_fastLoQualityDisplay && (tile->isSwapped() || tile->dirty()) && !coarsest) continue;
        tile->loadToVRAMForReadingAndWriting();
        tile->updatePointsTransformedIfNecessary(perspective);
        // The tile has to stay loaded from here until the frame is drawn.
        tile->preventFromSwapping();
        descriptions.append({tile->level(), tile, tile->pointsTransformed(), tile->textureCoords()});
    }
    m_glDisplayView->setCanvasTransform(transform);
    m_glDisplayView->setDrawTiles(descriptions);
}

// Empties the view's list, so that the view no longer refers to the tiles. The check covers a
// clean-up before the view was built.
void TLCanvas2Controller::finalizeTiles()
{
    if (m_glDisplayView) m_glDisplayView->setDrawTiles({});
}

// --- Notifications ------------------------------------------------------------------------------

void TLCanvas2Controller::canvasTransformChanged(const TavNotification&)
{
    const auto current = image();
    if (!current || !m_enabled) return;
    // The level follows the new zoom before visibility and refresh, as both work on the level that
    // is set.
    current->setMipmapLevel(mipmapLevelForCurrentZoom());
    // Tiles that came into view are processed with this refresh, not only after the change.
    updateTilesVisibility();
    syncFullRefresh();
    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    // Each further change replaces the timer and so postpones the end. A gesture that sends no end
    // notice is taken as finished once kTransformEndDelay passes without a change.
    m_marchingAntsHiddenTimer = TavTimerService::shared().scheduleTimer(kTransformEndDelay, false, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->marchingAntsHiddenTimerAction();
    });
}

void TLCanvas2Controller::canvasTransformStartedChanging(const TavNotification&)
{
    if (!m_enabled) return;
    m_fastLoQualityDisplay = true;
    // A new move may begin while the last one still waits for its closing frame. Dropping that
    // wait keeps the first frame of the new move from ending it.
    m_transformEndsAfterRefresh = false;
    processingManager().canvasMovingStarted();
}

void TLCanvas2Controller::canvasTransformEndedChanging(const TavNotification&)
{
    // The end has been announced, so the timer must not announce it again.
    m_marchingAntsHiddenTimer.reset();
    canvasTransformEndedChanging();
}

void TLCanvas2Controller::marchingAntsHiddenTimerAction()
{
    // The one-shot timer has run out; it is replaced by the next change.
    canvasTransformEndedChanging();
}

// Reached from the end notice and from the timer. Fast display goes off first, since the tick
// ignores the processing flag that fullRefresh sets while it is on.
void TLCanvas2Controller::canvasTransformEndedChanging()
{
    if (!m_enabled) return;
    m_fastLoQualityDisplay = false;
    updateTilesVisibility();
    fullRefresh();
    // A change without a start notice also ends here through the timer. Opening the move now gives
    // the later canvasMovingEnded its counterpart.
    if (!processingManager().isCanvasMoving()) processingManager().canvasMovingStarted();
    m_transformEndsAfterRefresh = true;
}

void TLCanvas2Controller::layerStartedModifying(const TavNotification&)
{
    // Takes the ants away while the layer changes; layerEndedModifying brings them back with a
    // full frame.
    if (m_enabled) m_hideMarchingAnts = true;
}

void TLCanvas2Controller::layerEndedModifying(const TavNotification&)
{
    if (!m_enabled) return;
    m_hideMarchingAnts = false;
    fullRefresh();
}

void TLCanvas2Controller::layerModified(const TavNotification&)
{
    if (m_enabled) syncDirtyRefresh();
}

void TLCanvas2Controller::canvasContentChanged(const TavNotification& notification)
{
    // Runs before either refresh. This handler does not test m_enabled: while disabled, the raised
    // level stays pending and is drawn by a tick after enabling.
    processingManager().processHighestMipmap();
    if (dictionaryFlag(&notification, "synchronously")) syncDirtyRefresh();
    else fullRefresh();
}

void TLCanvas2Controller::mirrorRequested(const TavNotification& notification)
{
    // Sets the mirror state to the flag and does not toggle it; a request without the flag turns
    // mirroring off.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->setMirror(dictionaryFlag(&notification, "mirror"));
}

void TLCanvas2Controller::scaleToFitRequested(const TavNotification&)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->scaleToFit();
}

void TLCanvas2Controller::scaleToFillRequested(const TavNotification&)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->scaleToFill();
}

void TLCanvas2Controller::strokeDidDraw(const TavNotification& notification)
{
    // A batch of dabs after the stroke's end does not cancel the commit that is still pending.
    if (dictionaryFlag(&notification, "blit") && !m_blitAfterRefresh) {
        m_blitAfterRefresh = true;
        const auto current = image();
        // Remembers which drawable took the stroke, so that commitStroke can leave the stroke
        // alone if another one has become active by then.
        m_pendingCommitDrawable = current ? current->activeDrawable() : nullptr;
    }
    // Clearing the lowest bit maps modes 2 and 3 to 2, while 1 becomes 0 and 4 stays 4, so one
    // comparison covers both. A smoothing value of 0 counts as no smoothing, and the dirty refresh
    // is enough.
    const auto host = m_strokeHost.lock();
    // Spring and rope smoothing (modes 2 and 3) redraw the whole stroke.
    const bool smoothing = host && (host->activeToolSmoothingMode() & ~1) == 2 && host->activeToolSmoothingValue() > 0;
    if (smoothing) syncFullRefresh();
    else syncDirtyRefresh();
}

void TLCanvas2Controller::activeToolDidChange(const TavNotification&)
{
    // A stroke still waiting for its display is committed before another tool takes over.
    commitStroke();
}

// Takes a full frame, because the old outline has to vanish and the new one may lie anywhere.
void TLCanvas2Controller::selectionChanged(const TavNotification&) { fullRefresh(); }

// --- Marching ants ------------------------------------------------------------------------------

TLCanvas2Controller::MarchingAntsGroups TLCanvas2Controller::marchingAntsGroupsForIndexScale(int index, float scale)
{
    // Splits the outline's point groups into a black and a white dash that advance with the index.
    // At scale 1 the period is 8: index 0 gives black 0 to 3 and white 4 to 7, index 6 gives black
    // 6, 7, 0, 1 and white 2 to 5. At scale 2 the period is 16, black has 8 groups and white 6, so
    // two stay undrawn.
    MarchingAntsGroups groups;
    const int n = int(4 * scale);
    groups.period = int(8 * scale);
    const int k = int(2 * (scale - 1));
    // A scale below 0.125 rounds the period down to 0, and the remainders below would divide by
    // zero.
    if (groups.period <= 0) return groups;
    for (int i = 0; i < n; ++i) groups.black.append((index + i) % groups.period);
    for (int i = 0; i < n - k; ++i) groups.white.append((index + n + i) % groups.period);
    return groups;
}

bool TLCanvas2Controller::marchingAntsShown() const
{
    // Asked by drawMarchingAnts and also by normalDisplay, which compares the answer with the last
    // frame's to decide whether partial drawing is enough.
    const auto current = image();
    const auto select = current ? current->select() : nullptr;
    const auto selectable = current ? current->selectable() : nullptr;
    return !m_hideMarchingAnts && select && selectable && selectable->viewMode() == TavSelectable::kViewMarchingAnts && select->hasSelection();
}

void TLCanvas2Controller::drawMarchingAnts()
{
    if (!marchingAntsShown()) return;
    // The image and its selectable need no check here, as marchingAntsShown has just found both.
    const auto selectable = image()->selectable();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // The index goes on counting while a selection lasts; the remainder by the period turns it
    // into a position in the pattern.
    const MarchingAntsGroups groups = marchingAntsGroupsForIndexScale(m_marchingAntsIndex, canvas ? float(canvas->scaleFactor()) : 1.0f);
    // A group rebuilt since the last frame is converted for the display once, in place.
    const auto groupForDisplay = [&](int index) {
        TavPointGroup group = selectable->getMarchingAntsForGroup(index);
        if (group.needsConverting && canvas) canvas->prepareAntsForOpenGLDisplay(group);
        return group;
    };
    for (int group : groups.black) m_glDisplayView->drawMarchingAntsWithColor(groupForDisplay(group), TavColor::black());
    for (int group : groups.white) m_glDisplayView->drawMarchingAntsWithColor(groupForDisplay(group), TavColor::white());
}

void TLCanvas2Controller::marchingAntsTimerAction()
{
    const auto current = image();
    const auto select = current ? current->select() : nullptr;
    // With a selection each step moves the dashes by one group and asks for a full frame, since a
    // dirty one would leave unchanged areas with the old dashes. Without a selection nothing is
    // requested, and the pattern starts again from 0.
    if (select && select->hasSelection()) {
        ++m_marchingAntsIndex;
        fullRefresh();
    } else {
        m_marchingAntsIndex = 0;
    }
}
