#pragma once
// The dock controller of one document's canvas: the piece that makes a painted stroke visible. A
// tick paced at the screen's refresh rate has the processing manager evaluate the dirty visible
// tiles of the image's display node, hands the resulting tiles to the display view and has it
// draw them; the frame of a pass is drawn as soon as the pass is done, and a value dragged on a
// control starts its pass at once. A small refresh state (0 nothing, 1 dirty tiles, 2 full) is
// raised by the canvas model's requests, by content and layer changes and by the stroke engine; a
// stroke is shown in the same main-thread turn as its dabs and committed into its layer right
// after it was shown.
// During a pan, zoom or rotation the display turns fast: coarse mipmap levels first, finer
// ones over them.
//
// The refresh state only rises until a display resets it, so a dirty request arriving while a
// full refresh is pending still clears the next frame. A pending commit belongs to the drawable
// whose stroke asked for it: it runs by the end of the tick even when nothing could be shown, and
// earlier when the image is about to let that drawable go (detach, delete, another active layer,
// save, close) or the tool changes; it never lands in another drawable. Main thread only.
//
// Around the display view the dock carries the canvas's chrome: the status bar with the zoom,
// size and info labels, the top and left rulers with their pointer markers, the two overlay
// scrollers and, while a tool's size is dragged in the options bar, the brush-size preview.

#include "engine/canvasview/TLCanvasDockLabels.h"
#include "engine/canvasview/TLCanvasDockView.h"
#include "engine/canvasview/TLDockController.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvasview/TLMousePointerView.h"
#include "engine/canvasview/TLRulerView.h"
#include "engine/canvasview/TLScrollerView.h"
#include "engine/image/TavImage3.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

class TLCanvasTouchController;
class TLCanvasView;
class TavNotification;
class TavNotificationCenter;
class TavProcessingManager;
class TavTimer;
class TavTiledBuffer;
class TavDrawable3;

// What the controller asks of the tools and the stroke engine: the active drawable's commit and
// the active tool's smoothing. The tool framework installs it; without one nothing is committed
// and no smoothing applies.
class TLCanvasStrokeHost {
public:
    virtual ~TLCanvasStrokeHost() = default;
    virtual void activeDrawableDoBlit() = 0;
    virtual int activeToolSmoothingMode() const = 0;
    virtual double activeToolSmoothingValue() const = 0;
};

class TLCanvas2Controller : public TLDockController,
                            public TavImageColorProfileChangeDelegate,
                            public TavImagePendingStrokeDelegate,
                            public TLScrollerViewDelegate,
                            public std::enable_shared_from_this<TLCanvas2Controller> {
public:
    enum Refresh : int { kNoRefresh = 0, kDirtyRefresh = 1, kFullRefresh = 2 };
    static inline const QString TavStrokeDidDraw = QStringLiteral("TavStrokeDidDraw");
    static inline const QString TavActiveToolDidChange = QStringLiteral("TavActiveToolDidChange");
    static inline const QString TavImageParametersDidChange = QStringLiteral("TavImageParametersDidChange");
    static inline const QString TavLayerDidModify = QStringLiteral("TavLayerDidModify");
    static inline const QString TavSelectionDidChange = QStringLiteral("TavSelectionDidChange");
    static constexpr double kTransformEndDelay = 0.2;
    // The brush-size preview keeps this far from the dock's top edge unless it is centred.
    static constexpr double kBrushPreviewTopMargin = 20;

    // The canvas dock of the document whose notification centre is given: the canvas view with
    // the display view inside, the tick started, the notifications observed. A null manager
    // means the shared one; tickSource NO leaves the tick to the synchronous refreshes.
    static std::shared_ptr<TLCanvas2Controller> createWithDocumentCenter(std::shared_ptr<TavNotificationCenter> documentCenter,
                                                                          std::shared_ptr<TavProcessingManager> manager = nullptr,
                                                                          bool tickSource = true);
    ~TLCanvas2Controller() override;

    TLCanvasView* canvasView() const;
    TLGLDisplayView* glDisplayView() const { return m_glDisplayView; }
    // The info label of the status bar: the active tool's hint, or a notice in its place; hidden
    // while it has no text.
    QLabel* infoLabel() const { return m_infoLabel; }
    void setInfoText(const QString& text);
    // The bar shows the active tool's hint again.
    void updateToolDescription();

    // --- Zoom and size labels ----------------------------------------------------------------
    // "101%", with "  -1°" after it when the angle (radians) reads a whole degree other than 0,
    // in -180...180.
    static QString zoomTextForZoomAngle(float zoom, float angle);
    // "4000 x 3000px @ 72 ppi".
    static QString sizeTextForWidthHeightResolution(double width, double height, int resolution);
    // Both labels from the active document.
    void updateZoomAndSizeLabel();
    // The labels of the controls library; null when none is linked in.
    TLCanvasDockLabels* dockLabels() const { return m_labels.get(); }

    // --- Rulers and pointer markers ------------------------------------------------------------
    TLRulerView* topRuler() const { return m_topRuler; }
    TLRulerView* leftRuler() const { return m_leftRuler; }
    TLMousePointerView* topMousePointer() const { return m_topMousePointer; }
    TLMousePointerView* leftMousePointer() const { return m_leftMousePointer; }
    QWidget* unitView() const { return m_unitView; }
    void showRulers() { updateRulersVisible(true); }
    void hideRulers() { updateRulersVisible(false); }
    // Rulers, unit view and pointer markers shown or hidden; the canvas and the scrollers move to
    // the dock's edges while they are hidden. Written to "TLSettingRulersVisibleKey".
    void updateRulersVisible(bool visible);
    bool rulersHidden() const;
    // Both rulers redraw at once.
    void updateRulers();
    // The pointer (global position) on the rulers' markers: shown while the pointer is on the
    // canvas and the rulers are shown, hidden otherwise.
    void updateMousePointers(const QPointF& globalPosition);
    // A pointer move in the window (the application forwards them): the pointer markers follow,
    // and a faded scroller under the pointer shows again while the picture is not all in view.
    void pointerMovedOverCanvas(const QPointF& globalPosition);

    // --- Overlay scrollers ---------------------------------------------------------------------
    TLScrollerView* verticalScroller() const { return m_verticalScroller; }
    TLScrollerView* horizontalScroller() const { return m_horizontalScroller; }
    // The scrollers follow the centre of the visible picture; they fade out while all of it shows.
    void updateScrollValueFromLocation();
    // The user moved a knob: the picture follows.
    void locationFromScrollValue();
    void mouseDidMovedScroller() override { locationFromScrollValue(); }
    void mouseDidEnteredScroller() override;

    // --- Brush-size preview --------------------------------------------------------------------
    // A new, empty preview centred at x (dock view coordinates), replacing one that is shown.
    void showBrushPreviewAtX(double x);
    // The active tool's brush circle, placed; nothing for a tool without a brush.
    void updateBrushPreview();
    // The preview goes; the active tool rebuilds its cursor.
    void hideBrushPreview();
    QLabel* brushPreviewImageView() const { return m_brushPreviewImageView; }
    // Where a preview of the size (points) lies in a dock view of the height, centred at x: 20
    // points below the top, or centred vertically when it is taller than the view less 40.
    static QRect brushPreviewFrameForSizeXInHeight(const QSizeF& size, double x, double height);
    int widthType() const override { return TLDockSizeFill; }
    int heightType() const override { return TLDockSizeFill; }

    bool enabled() const { return m_enabled; }
    // Disabling drops the display view's frame; enabling lets the ticks draw again.
    void setEnabled(bool enabled);
    // The document is going away: no more ticks or timers.
    void cleanup();
    void setStrokeHost(std::weak_ptr<TLCanvasStrokeHost> host) { m_strokeHost = std::move(host); }
    void colorProfileDidChangeInImage(TavImage3&) override {}
    // Commits the stroke waiting for its display, if any, into the drawable that drew it.
    void commitPendingStroke() override { commitStroke(); }
    // Called once, right after the first frame is drawn (at once when one already was): start-up
    // work that the first frame does not need waits for it.
    void setFirstFrameHandler(std::function<void()> handler);

    // --- Refresh requests --------------------------------------------------------------------
    void fullRefresh();
    void asyncDirtyRefresh();
    void syncFullRefresh();
    void syncDirtyRefresh();
    // "TavCanvasRefreshRequest": by its "full" and "synchronously" entries.
    void dirtyRefresh(const TavNotification* notification);

    // --- The tick ----------------------------------------------------------------------------
    void displayLinkCallback();
    // The mipmap level for a zoom: 1 from 0.64 up, 2 from 0.32, 3 from 0.16, else 4.
    static int mipmapLevelForZoom(float zoom);
    int mipmapLevelForCurrentZoom() const;

    // --- Marching ants ------------------------------------------------------------------------
    // Which ant groups a frame draws in black and which in white, for the animation index and
    // the screen's scale factor: int(4 s) black groups from index mod int(8 s), then
    // int(4 s) - int(2 (s - 1)) white ones after them, of int(8 s) groups in all.
    struct MarchingAntsGroups {
        QList<int> black;
        QList<int> white;
        int period = 0;
    };
    static MarchingAntsGroups marchingAntsGroupsForIndexScale(int index, float scale);
    // The selection's outline over the frame being drawn: nothing while a layer is modified, the
    // selection is not shown as ants, or nothing is selected.
    bool marchingAntsShown() const;
    void drawMarchingAnts();
    // One animation step: the ants move on while there is a selection; without one the phase
    // starts over.
    void marchingAntsTimerAction();
    int marchingAntsIndex() const { return m_marchingAntsIndex; }
    bool hideMarchingAnts() const { return m_hideMarchingAnts; }

    // --- State (tests and diagnosis) ---------------------------------------------------------
    int refresh() const { return m_refresh; }
    bool process() const { return m_process; }
    bool blitAfterRefresh() const { return m_blitAfterRefresh; }
    bool transformEndsAfterRefresh() const { return m_transformEndsAfterRefresh; }
    bool fastLoQualityDisplay() const { return m_fastLoQualityDisplay; }
    bool displayLinkPaused() const { return m_displayLinkPaused; }
    bool hasTickSource() const { return m_tickTimer != nullptr; }
    // The number of frames drawn so far.
    int displayCount() const { return m_displayCount; }

    void windowWillStartLiveResize() { m_displayLinkPaused = true; }
    void windowDidEndLiveResize() { m_displayLinkPaused = false; }

private:
    TLCanvas2Controller() = default;
    void loadView();
    QWidget* makeStatusBar();
    void initRulers();
    void initPointers();
    void initScrollers();
    void imageParametersChanged(const TavNotification&);
    // The touch controller of the active canvas; null for another kind.
    static TLCanvasTouchController* touchController();
    void initDisplayLink(bool tickSource);
    void observeNotifications();
    TavProcessingManager& processingManager() const;
    std::shared_ptr<TavImage3> image() const;
    std::shared_ptr<TavTiledBuffer> displayBufferInLevel(int level) const;
    void updateTilesVisibility() const;
    void raiseRefresh(int refresh);

    bool canDisplay(const TavImage3* image) const;
    void normalDisplay();
    void fastDisplay();
    void unswapIfNecessaryForFastDisplay();
    using Storages = std::vector<std::shared_ptr<TavStorage2>>;
    Storages storagesForFastDisplay(int level) const;
    void updateDisplayVariablesWithTiles(const Storages& tiles);
    void finalizeTiles();
    // Processes the dirty visible tiles on the next turns of the event loop and draws their frame
    // once they are done.
    void startPendingPass();
    void commitStroke();

    void canvasTransformChanged(const TavNotification& notification);
    void canvasTransformStartedChanging(const TavNotification& notification);
    void canvasTransformEndedChanging(const TavNotification& notification);
    void canvasTransformEndedChanging();
    void marchingAntsHiddenTimerAction();
    void layerStartedModifying(const TavNotification& notification);
    void layerEndedModifying(const TavNotification& notification);
    void layerModified(const TavNotification& notification);
    void canvasContentChanged(const TavNotification& notification);
    void strokeDidDraw(const TavNotification& notification);
    void activeToolDidChange(const TavNotification& notification);
    void selectionChanged(const TavNotification& notification);
    void dirtyRefreshNotification(const TavNotification& notification) { dirtyRefresh(&notification); }
    // The document's "mirrorView" switch reaches the canvas as a request.
    void mirrorRequested(const TavNotification& notification);
    // The document's zoom commands (and its whole-document undo steps) reach the canvas as requests.
    void scaleToFitRequested(const TavNotification& notification);
    void scaleToFillRequested(const TavNotification& notification);

    std::shared_ptr<TavNotificationCenter> m_documentCenter;
    std::shared_ptr<TavProcessingManager> m_processingManager;
    std::weak_ptr<TLCanvasStrokeHost> m_strokeHost;
    // The drawable of the stroke waiting for its commit (empty for an image without one).
    std::weak_ptr<TavDrawable3> m_pendingCommitDrawable;
    QPointer<TLCanvasView> m_canvasView;
    QPointer<TLGLDisplayView> m_glDisplayView;
    QPointer<QLabel> m_infoLabel;
    QPointer<TLCanvasDockView> m_dockView;
    std::unique_ptr<TLCanvasDockLabels> m_labels;
    QPointer<TLRulerView> m_topRuler;
    QPointer<TLRulerView> m_leftRuler;
    QPointer<TLMousePointerView> m_topMousePointer;
    QPointer<TLMousePointerView> m_leftMousePointer;
    QPointer<QWidget> m_unitView;
    QPointer<TLScrollerView> m_verticalScroller;
    QPointer<TLScrollerView> m_horizontalScroller;
    QPointer<QLabel> m_brushPreviewImageView;
    double m_brushPreviewX = 0;
    std::unique_ptr<TavTimer> m_tickTimer;
    std::unique_ptr<TavTimer> m_marchingAntsHiddenTimer;
    std::unique_ptr<TavTimer> m_marchingAntsTimer;
    int m_marchingAntsIndex = 0;
    bool m_hideMarchingAnts = false;
    bool m_marchingAntsShownInLastFrame = false;
    bool m_displayLinkPaused = false;
    bool m_processing = false;
    int m_refresh = kNoRefresh;
    bool m_process = false;
    bool m_blitAfterRefresh = false;
    bool m_transformEndsAfterRefresh = false;
    bool m_fastLoQualityDisplay = false;
    bool m_enabled = false;
    int m_displayCount = 0;
    std::function<void()> m_firstFrameHandler;
};
