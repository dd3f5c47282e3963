#pragma once
// The document's editing sessions: features, transforms and elastify, typing, filters,
// adjustment-layer and quick-adjustment edits, moving a selected part and the layer-effects
// editor, with the commands that commit them. Its rules:
// - At most one interactive edit runs at a time. Each is hosted by a tool, and activating another
//   tool closes the running one in its own way (filters and features are cancelled, text is
//   committed, transforms end without applying).
// - While one of the seven counted sessions runs (the core's isFiltering ... isTyping) the
//   document is busy: autosave waits, menus and tool shortcuts refuse.
// - A previewing session turns undo registration and grouping off while it previews and turns
//   them back on exactly once however it ends; applying records one step, cancelling none.
// - Layer bounds stay still while a session previews (lockSize / unlockSize).
// - The session flags and the running layer transform are all clear when the document is
//   created; none is saved.
// It reaches the tree, the undo manager and the selection through the core; its own state is the
// flags, the running transform and what a session keeps to put back.

#include "engine/layers/TavMerger.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TavDrawable3;
class TavEffects;
class TavImage3;
class TavImageFeature;

class TavImageSessions {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;

    explicit TavImageSessions(TavImage3& image) : m_image(image) {}
    TavImageSessions(const TavImageSessions&) = delete;
    TavImageSessions& operator=(const TavImageSessions&) = delete;

    // ---- Features, transforms and elastify previews (TavImageSessions.cpp) ---------------------
    // The document feature running on the canvas, or null.
    const std::shared_ptr<TavImageFeature>& featurable() const { return m_featurable; }
    void setFeaturable(const std::shared_ptr<TavImageFeature>& feature) { m_featurable = feature; }
    // One of the seven counted sessions runs.
    bool isEditingInProgress() const;
    // A feature of the class (named "Featurable") runs until endFeature; unless it keeps the tool
    // the feature tool holds the canvas meanwhile. A class no floor registered opens nothing, so
    // isFeaturing tells the caller.
    void startFeatureWithClass(const QString& className);
    void startNilFeature();
    // The flag goes first, so that the feature tool's deactivation does not cancel the feature.
    void endFeature();
    // Each selected raster layer, then the selection mask, fits its pixels to content and canvas.
    void updateSelectedLayerSizesIfNecessary();
    // Layer bounds stay still while a session previews: every raster layer, then the mask.
    void lockSize();
    void unlockSize();
    // Transform and elastify previews on the selected (fully) transformable layers; the end
    // takes the previews off and discards what was not applied.
    void startTransforming();
    void endTransforming();
    void startElastifying();
    void endElastifying();
    // The tool drives the previews of the raster layers under transformation: a matrix (warping
    // NO) or a warp surface over the content bounds (warping YES); the canvas redraws.
    void setTransformablePerspectiveTransform(const TavPerspectiveTransform& transform);
    void setTransformableBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds);
    // Only while the free transform tool is active and not showing the original: the layers,
    // then the selection mask, are rendered through the current transform as one step under the
    // progress sheet, then the completion runs. The display refresh restarts however it ends.
    void applyTransformingWithUndoTitleCompletion(const QString& title, std::function<void()> completion);
    // The elastify previews are rendered again in the rect; the canvas redraws at once.
    void updateElastifyingWithDirtyRect(const TavRect& rect);
    // The image rectangle united with the content of the layers being elastified.
    TavRect elastifyContentBounds() const;
    // The grid of the elastify vector field, about one vector per 4 x 4 pixels of the content
    // bounds and between 2 and 1000 vectors per side, in vector units.
    TavRect elastifyVectorsRect() const;
    TavRect contentBoundsOfSelectedFullyTransformableLayersInclLayersFromSelectedGroup() const;

    // ---- Typing into the active text layer (TavImageSessionsTyping.cpp) ----------------------
    void startTyping();
    void startTypingAtLocation(TavPoint location);
    void startTypingStartingOrEnding() { m_flags.typingEnding = true; }
    void endTypingStartingOrEnding() { m_flags.typingEnding = false; }
    // YES while a typing session is being started or ended.
    bool isTypingEnding() const { return m_flags.typingEnding; }
    // The typed text and the layer's new name as one undo step under the title.
    void applyTypingWithUndoTitle(const QString& title);
    // Line feeds become spaces; at most 20 UTF-16 units, never ending inside a surrogate pair.
    static QString layerNameFromString(const QString& text);
    static constexpr int kMaxLayerNameFromStringLength = 20;
    // Posts "TavTextToolEndEditingRequest" (no object) on the default centre.
    void endTyping();
    static inline const QString TavTextToolEndEditingRequest = QStringLiteral("TavTextToolEndEditingRequest");
    // A text layer of the installed kind holding the styled text (its JSON form, which the text
    // layers read), named after the text, above the selected layers as the step "Add Text Layer";
    // null when refused or when no text layer kind is installed.
    MergerPtr addTextLayerWithStringOrigin(const QVariantMap& textJSON, TavPoint origin);
    static inline const QString kAddTextLayerStepName = QStringLiteral("Add Text Layer");
    // Adds the layer before typing starts, since adding is refused while typing.
    MergerPtr addTextLayerAndStartTypingWithStringOrigin(const QVariantMap& textJSON, TavPoint origin);

    // ---- Filter sessions on the active raster layer (TavImageSessionsFiltering.cpp) ----------
    // The class name is not consulted.
    bool canStartFilter(const QString& className) const;
    // 0 when the filter has a window, else the progress it shows while applying.
    int progressAlertTypeBeforeStartForFilterClass(const QString& className);
    // Opens a session with a live preview; a filter without a window is applied and the session
    // closed before the call returns when apply is YES.
    void startFilterWithClassApplyFilterWithoutPreview(const QString& className, bool apply);
    void applyNoPreviewFilter();
    void applyFilter();
    void applyFilterWithCompletionHandler(std::function<void()> handler);
    void applyFilterWithMerger(const MergerPtr& layer);
    void applyFilterWithMergerWithCompletionHandler(const MergerPtr& layer, std::function<void()> handler);
    // The Apply button: remember the settings, record the last filter, apply, end.
    void applyThenEndFilter();
    // Ends with the previous tool active again / without a tool change (the tool switch that
    // cancels is already under way).
    void endFilter();
    void cancelFilter();
    void endFilterWithMergerActivatePrevTool(const MergerPtr& layer, bool activatePrevTool);
    void saveLastFilter();
    void saveLastElastify();
    bool canApplyLastFilter() const;
    QString lastFilterMenuTitle() const;
    void applyLastFilter();
    void resetFilter();
    // The active raster layer's filter overlay; null without one.
    MergerPtr activeFilterable() const;
    bool isFilteringWithoutPreview() const { return m_flags.filteringWithoutPreview; }
    bool isApplyingFilter() const;
    // Runs a filter object once on the layer through a whole session.
    void quickFilterWithFilterWithMergerUseSelection(const MergerPtr& filter, const MergerPtr& layer, bool useSelection);

    // ---- Adjustment-layer and quick-adjustment sessions, moving a selected part and the elastify
    // commit (TavImageSessionsAdjusting.cpp, TavImageSessionsMovingPart.cpp,
    // TavImageSessionsElastify.cpp) ------------------------------------------------------------
    // Not while typing; a layer is active / an editable adjustment layer is active.
    bool canAddAdjustmentLayer() const;
    bool canEditAdjustmentLayer() const;
    bool isActiveAdjustmentLayerEditable() const;
    bool isActiveAdjustmentLayerClippingMask() const;
    // The active adjustment layer is edited in its window with a live result; undo registration
    // is off meanwhile. A layer the opening command has just added takes its edit into that add
    // step: applying records no second step.
    void startEditingActiveAdjustmentLayer(bool justAdded);
    bool isLayerAdjustingJustAdded() const { return m_layerAdjustingJustAdded; }
    void resetLayerAdjustment();
    // Apply, then end with the previous tool; only for an adjustment with a window.
    void applyThenEndLayerAdjustment();
    // Records the edited values as "EditAdjustmentLayer" (none for a just-added layer). Nothing
    // outside a session.
    void applyLayerAdjusting();
    // The values from before the session come back; without a tool change / with the previous tool.
    void cancelLayerAdjusting();
    void endLayerAdjustment();
    void endLayerAdjustmentAndActivatePrevTool(bool activatePrevTool);
    // Not while typing, on a really visible raster layer (a mask's base visible too) whose pixels
    // are not locked in itself or a parent.
    bool canQuickAdjust() const;
    // A quick adjustment of the registered class previews on the active raster layer; one
    // without a window is applied and the session closed before the call returns. An unknown
    // class or no raster layer opens nothing.
    void startQuickAdjustmentWithClass(const QString& className);
    void applyNoPreviewQuickAdjustment();
    void applyThenEndQuickAdjustment();
    void applyQuickAdjustment();
    void applyQuickAdjustmentWithMerger(const MergerPtr& layer);
    // The overlay's helpers go; with the previous tool / without a tool change.
    void endQuickAdjustment();
    void cancelQuickAdjustment();
    void endQuickAdjustmentWithMergerActivatePrevTool(const MergerPtr& layer, bool activatePrevTool);
    void resetLayerQuickAdjustment();
    // The active raster layer's quick-adjustment overlay; null without one.
    MergerPtr activeQuickAdjustment() const;

    // The move tool drags the selected part of the active raster layer (cut out, or a copy) by
    // whole pixels; sizes stay locked until the move is applied as one step or put back.
    bool movingLayerPart() const { return m_movingLayerPart; }
    void startMovingLayerPartWithDuplicate(bool duplicate);
    // Rounded half away from zero to whole pixels.
    void setMovingLayerPartOffset(TavPoint offset);
    void cancelMovingLayerPart();
    void applyMovingLayerPartWithUndoTitle(const QString& title);

    // The selected fully transformable layers are not empty, none is pixel-locked and one is
    // really visible.
    bool editCanElastify() const;
    // Only while the elastify tool is active and not showing the original: the tool's vectors
    // become the last filter, the layers are rendered through their previews as one step under
    // the progress sheet, then the completion runs.
    void applyElastifyingWithUndoTitleCompletion(const QString& title, std::function<void()> completion);
    // The elastify tool with its stored vectors, applied as "Elastify".
    void applyLastElastify();

    // Wires the named filter to the raster layer and applies it at once, as the filter's own undo
    // step; no tool changes and nothing else of a filter session runs (TavImageSessionsFiltering.cpp).
    void applyFilterWithoutPreviewWithNameToLayer(const QString& name, const MergerPtr& merger);

    // ---- The active layer's painting drawable, the active tool's hook ------------------------
    // (TavImageSessionsDrawable.cpp)
    // The active raster layer's painting drawable; null for other layers.
    std::shared_ptr<TavDrawable3> activeDrawable() const;
    // The drawable is of exactly the active tool's class and mode, with the merger's rectangle
    // and offset.
    bool canUseDrawableForMerger(const std::shared_ptr<TavDrawable3>& drawable, const MergerPtr& merger) const;
    bool canUseCurrentDrawableForMerger(const MergerPtr& merger) const;
    void deleteDrawableIfExists();
    void addDrawableIfActiveToolNeedsIt();
    // Lets the active tool refresh the active layer's stroke drawable before the graph runs.
    void prepareToProcess();
    void detachDrawable();
    void moveDrawableFromLayer(const MergerPtr& previous);
    void cleanupDetachedDrawable();
    // A drawable taken off the active layer and kept for reuse; null when none is parked.
    const std::shared_ptr<TavDrawable3>& detachedDrawable() const { return m_detachedDrawable; }
    // The active raster layer, then the selection mask, fit their pixels to content and canvas.
    void updateActiveLayerSizeIfNecessary();

    // ---- Layer-effects editing and effect commands (TavImageSessionsEffects.cpp) ----------------
    // The effect editor's session on the active layer: undo registration is off while it runs,
    // applying records the whole edit as one step "Edit Layers Effects", cancelling puts the
    // stack from before back and records nothing. A start while a session runs is ignored.
    void startEditingLayerEffects();
    void applyAndFinishEditingLayerEffects();
    void cancelEditingLayerEffects();
    bool isEditingLayerEffects() const { return m_editingLayerEffects; }
    // Each command changes the selected layers; copying and pasting go through the layer-effects
    // library's own clipboard. Paste and clear record one step per layer.
    void copyEffects();
    void pasteEffects();
    void clearEffects();
    void rasterizeEffects();
    void enableEffects();
    void disableEffects();
    bool canEditEffects() const;
    bool canCopyEffects() const;
    bool canPasteEffects() const;
    bool canClearEffects() const;
    bool canRasterizeEffects() const;
    bool canEnableEffects() const;
    bool canDisableEffects() const;

    // The running layer transform: a matrix, or a warp (a Bezier surface over the content bounds).
    // The running layer transform: a matrix, or a warp (a Bezier surface over the content bounds).
    const TavPerspectiveTransform& currentPerspectiveTransform() const { return m_currentPerspectiveTransform; }
    void setCurrentPerspectiveTransform(const TavPerspectiveTransform& transform) { m_currentPerspectiveTransform = transform; }
    bool warpingTransform() const { return m_warpingTransform; }
    void setWarpingTransform(bool warping) { m_warpingTransform = warping; }
    const TavBezierSurface& currentBezierSurface() const { return m_currentBezierSurface; }
    void setCurrentBezierSurface(const TavBezierSurface& surface) { m_currentBezierSurface = surface; }
    const TavRect& currentFullContentBounds() const { return m_currentFullContentBounds; }
    void setCurrentFullContentBounds(const TavRect& bounds) { m_currentFullContentBounds = bounds; }

    // The session flags, all NO when the document is created; none is saved.
    struct SessionFlags {
        bool filtering = false;
        bool filteringWithoutPreview = false;
        bool layerAdjusting = false;
        bool quickAdjusting = false;
        bool featuring = false;
        bool typingEnding = false;
        bool transforming = false;
        bool elastifying = false;
    };
    // The flags the core's session queries answer from.
    const SessionFlags& flags() const { return m_flags; }

private:
    // A rotation or flip of the whole picture runs as a feature session of its own.
    friend class TavImageGeometry;

    bool m_layerAdjustingJustAdded = false;
    bool m_movingLayerPart = false;
    // Each layer rendered alone, unmasked, through its preview into its own pixels; every
    // layer's switches and masking back as they were.
    void applyTransformingOfLayers(const MergerList& layers);
    // With a selection, the mask is rendered through the current transform or warp, as the
    // layers were.
    void applyTransformingOfSelection();
    // Under the progress sheet: the commit as one undo step with the display refresh stopped,
    // then the layers panel follows and the completion runs.
    void commitPreviewsWithUndoTitleCompletion(const QString& title, const char* from, std::function<void()> completion,
                                               std::function<void(TavImage3&)> commit);

    // What a pixel preview on the active raster layer needs before it opens: no drawable, sizes
    // fitted, and neither grouping by event nor undo registration while it previews.
    void prepareUnrecordedLayerPreview();
    // Both undo switches a previewing session turns off, back on; registration only when it is
    // still off, so a session that was never applied restores it exactly once.
    void restoreUndoRegistrationAndGrouping();
    // The layers a transform (elastify) session previews on.
    MergerList transformSessionLayers(bool elastify) const;

    bool m_editingLayerEffects = false;
    // A detached copy of the active layer's stack from the session's start, and whether its
    // effects were switched on then.
    std::shared_ptr<TavEffects> m_leyerEffectsBak;
    bool m_effectsEnabledBak = false;
    // The selected layers with an effect switched on.
    MergerList selectedLayersWithEnabledEffects() const;

    TavImage3& m_image;
    SessionFlags m_flags;
    std::shared_ptr<TavImageFeature> m_featurable;
    std::shared_ptr<TavDrawable3> m_detachedDrawable;
    TavPerspectiveTransform m_currentPerspectiveTransform;
    bool m_warpingTransform = false;
    TavBezierSurface m_currentBezierSurface;
    TavRect m_currentFullContentBounds;
};
