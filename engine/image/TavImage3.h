#pragma once
// The image document's core: its size, its property set, its undo manager and the bracket of
// its undo steps, the root of its layer tree and the active layer, the pending stroke, and the
// observers of its changes. Everything else is a part the core owns, one folder each under
// engine/image: storedform (the dictionary, layer files, layered files, the image clipboard),
// helpers, layers (the commands on the tree), geometry (canvas, orientation, profile, sampling).
// The rules between them:
// - The size changes only through setSize, inside a whole-document undo step (fullUndoStart to
//   fullUndoEnd), which sets the canvas first in each direction and ends with the view refitted.
// - Every change of the tree runs as one undo step (runUndoStep) that records the selection and
//   expansion of the panel rows (undoDetails), and invalidates the graph; the graph is rebuilt
//   from the tree before the next pass.
// - Before the drawable leaves the active layer, the active layer changes, or the document is
//   saved or closed, the pending stroke is committed, so that it never lands in another drawable.
// - The property set reports every change to the core (propertyChanged), which redraws and makes
//   it an undo step of the set unless its key is one the undo ignores.
// - A brush-preview image has no undo manager and hears no observers.
// - Parts hold the core by reference and live as long as it; a part reaches another through the
//   core (image.layers(), image.helpers(), ...), never by a pointer of its own.

#include "engine/gpu/TavProcessingImage.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavClock.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QColorSpace>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class TavDrawable3;
class TavContentMerger;
class TavLoadContentMerger;
class TavFileWrapper;
class TavGroupMerger;
class TavImageFeature;
class TavImageFreeTransformTool;
class TavImageGuides;
class TavImageSelect;
class TavNotification;
class TavPropertyObject;
class TavProperties;
class TavTimer;
class TavRootLayers;
class TavUndoManager;
// Photoshop export and brush previews.
class QVLayerBuilder;
class QVLayerBuilderProtocol;
class QVMaskBuilder;
class TavBrushPresetItem;

class TavImage3;
class TavImageClipboard;
class TavImageGeometry;
class TavImageHelpers;
class TavImageLayers;
class TavImageStoredForm;

// Told when a document's colour profile changes; the canvas controller.
class TavImageColorProfileChangeDelegate {
public:
    virtual ~TavImageColorProfileChangeDelegate() = default;
    virtual void colorProfileDidChangeInImage(TavImage3& image) = 0;
};

// Holds a stroke that was drawn but not yet committed into its layer (the canvas controller
// commits it after its next display). The image asks it to commit before the drawable can leave
// the active layer, so that the stroke never lands in another drawable or gets lost.
class TavImagePendingStrokeDelegate {
public:
    virtual ~TavImagePendingStrokeDelegate() = default;
    virtual void commitPendingStroke() = 0;
};

class TavImage3 : public TavLayerImage,
                  public TavProcessingImage,
                  public TavPropertiesDelegate,
                  public std::enable_shared_from_this<TavImage3> {
public:
    // A document image: an undo manager keeping "TLSettingUndoStepsKey" steps and
    // an empty property set whose image is this one.
    static std::shared_ptr<TavImage3> createWithSize(const TavSize& size);
    // An image for brush previews: no undo manager, and two layers, the lower one filled with the
    // previews' background, the upper one empty and carrying a paint drawable (once the paint
    // drawable class is registered by name).
    static std::shared_ptr<TavImage3> createForBrushPreviewWithSize(const TavSize& size);
    static constexpr int kMaxImageSize = 16384;
    ~TavImage3() override;

    // The parts the document owns, each with its own state and rules.
    TavImageStoredForm& storedForm() { return *m_storedForm; }
    const TavImageStoredForm& storedForm() const { return *m_storedForm; }
    TavImageClipboard& clipboard() { return *m_clipboard; }
    const TavImageClipboard& clipboard() const { return *m_clipboard; }
    TavImageHelpers& helpers() { return *m_helpers; }
    const TavImageHelpers& helpers() const { return *m_helpers; }
    TavImageLayers& layers() { return *m_layers; }
    const TavImageLayers& layers() const { return *m_layers; }
    TavImageGeometry& geometry() { return *m_geometry; }
    const TavImageGeometry& geometry() const { return *m_geometry; }
    // The image itself or the part that owns a member, so that tables of commands can hold
    // member pointers of either.
    template<class Owner, class Member>
    Owner& ownerOf(Member Owner::*member);
    template<class Owner, class Member>
    const Owner& ownerOf(Member Owner::*member) const
    {
        return const_cast<TavImage3*>(this)->ownerOf(member);
    }

    const std::shared_ptr<TavUndoManager>& undoManager() const override { return m_undoManager; }
    const std::shared_ptr<TavProperties>& properties() const override { return m_properties; }
    TavSize size() const override { return m_size; }
    bool preview() const override { return m_preview; }
    const std::shared_ptr<TavRootLayers>& rootLayers() const { return m_rootLayers; }
    int mipmapLevel() const override { return m_mipmapLevel; }
    // Levels run from 1 (full resolution) to 4: 0 or less becomes 1, more than 4 becomes 4.
    void setMipmapLevel(int level);

    // The colour profile's name; a null string for none.
    QString colorProfile() const override { return m_colorProfile; }
    // A different name (or none, always) tells the delegate, posts
    // "TavColorProfileChangedNotification" on the application-wide centre and has every
    // thumbnail made again and the canvas redrawn.
    void setColorProfile(const QString& name);
    // 4 when the profile's ICC data describes a CMYK colour space, 3 for every other space and
    // when there is no usable data.
    int colorModeBasedOnColorProfile() const;

    // Takes the profile of a picture the document was made from: none for a grey picture, the
    // name of a recognised profile, and otherwise no change.
    void fixColorProfileForOSImage(const QImage& image);
    // Every raster layer makes its panel and animation thumbnails again; the panel reloads.
    void resetLayersThumbnails();
    static QString platformValidColorProfileForColorProfile(const QString& name) { return name; }
    // The colour space of the profile, sRGB without one; built once per profile name.
    std::shared_ptr<const QColorSpace> colorSpace();
    void setColorProfileDelegate(const std::weak_ptr<TavImageColorProfileChangeDelegate>& delegate) { m_colorProfileDelegate = delegate; }
    void setPendingStrokeDelegate(const std::weak_ptr<TavImagePendingStrokeDelegate>& delegate) { m_pendingStrokeDelegate = delegate; }
    // Commits a stroke still waiting for its display; before the drawable is detached, deleted or
    // moved, before the active layer changes, and before the document is saved or closed.
    void commitPendingStroke();
    const std::optional<QVariantMap>& exifData() const { return m_exifData; }
    // Stores the EXIF data and takes its "ProfileName" as the colour profile (none without it).
    void setExifData(const std::optional<QVariantMap>& exif);
    bool videoRecording() const { return m_videoRecording; }
    void setVideoRecording(bool recording) { m_videoRecording = recording; }
    double timeSpent() const { return m_timeSpent; }
    void setTimeSpent(double seconds) { m_timeSpent = seconds; }
    quint64 strokesMade() const override { return m_strokesMade; }
    void setStrokesMade(quint64 count) override { m_strokesMade = count; }

    // What an undo step hands back while the undo manager takes it off the stack; kept until
    // replaced.
    const QVariant& undoObject() const { return m_undoObject; }
    void setUndoObject(const QVariant& object) { m_undoObject = object; }
    // The running layer transform: a matrix, or a warp (a Bezier surface over the content bounds).
    const TavPerspectiveTransform& currentPerspectiveTransform() const { return m_currentPerspectiveTransform; }
    void setCurrentPerspectiveTransform(const TavPerspectiveTransform& transform) { m_currentPerspectiveTransform = transform; }
    bool warpingTransform() const { return m_warpingTransform; }
    void setWarpingTransform(bool warping) { m_warpingTransform = warping; }
    const TavBezierSurface& currentBezierSurface() const { return m_currentBezierSurface; }
    void setCurrentBezierSurface(const TavBezierSurface& surface) { m_currentBezierSurface = surface; }
    const TavRect& currentFullContentBounds() const { return m_currentFullContentBounds; }
    void setCurrentFullContentBounds(const TavRect& bounds) { m_currentFullContentBounds = bounds; }

private:
    QVariant m_undoObject;
    TavPerspectiveTransform m_currentPerspectiveTransform;
    bool m_warpingTransform = false;
    TavBezierSurface m_currentBezierSurface;
    TavRect m_currentFullContentBounds;
    // While set, a change of a layer's selection leaves the active layer alone: a restore of many
    // selections recomputes it once at its end.
    bool m_activeLayerUpdateDeferred = false;

public:
    // The document feature running on the canvas, or null.
    const std::shared_ptr<TavImageFeature>& featurable() const { return m_featurable; }
    void setFeaturable(const std::shared_ptr<TavImageFeature>& feature) { m_featurable = feature; }
    // The processing graph must be rebuilt before the next pass.
    bool graphIsInvalid() const { return m_graphIsInvalid; }
    // The graph was rebuilt from the tree as it stands.
    void graphRebuilt() { m_graphIsInvalid = false; }
    // What reading the document recorded: the last load error, and what was kept unread.
    const std::optional<TavError>& error() const override { return m_error; }
    const QList<TavError>& loadWarnings() const { return m_loadWarnings; }
    // The selected layers in tree order.
    QList<std::shared_ptr<TavMerger>> selectedLayers() const;
    bool hasSelectedLayers() const { return !selectedLayers().isEmpty(); }

    // One change of several parameter sets as one undo step titled "Set <title>"; undoing it
    // applies the values from before. Repeating the change of the same key on the same sets
    // replaces the step, so a run of changes undoes to the values from before the run.
    struct MultiLayerChange {
        std::shared_ptr<TavProperties> properties;
        QString key;
        float value = 0;
    };
    void addMultiLayerUndoWithArray(const QList<MultiLayerChange>& entries);

    // The undo-step protocol (TavUndoManagerDetails) on this image's undo manager.
    void prepareToUndo() override;
    void finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData) override;
    std::optional<QVariantMap> undoAuxData() const override;
    bool isRemovingUndo() const override;
    void startRemovingUndo() override;
    void finishRemovingUndo() override;
    // The next change of a run (a drag, a slider) makes one step from before the run: when the
    // last step's aux data holds this signature under key, it is taken back, and what it handed
    // over (its values from before the run) is answered; otherwise nothing is.
    QVariant takeBackPreviousStepOfRun(const QString& key, const QString& signature);

    // TavLayerImage.
    void invalidateGraph() override { m_graphIsInvalid = true; }
    std::shared_ptr<TavSelectable> selectable() const override { return m_selectable; }
    // The document's selection facade, one per document.
    const std::shared_ptr<TavImageSelect>& select() const { return m_select; }
    void setSelect(const std::shared_ptr<TavImageSelect>& select) { m_select = select; }
    // The whole display is drawn again; nothing to dirty before the root's graph exists.
    void dirtyDisplayAll() override;
    // Replaces the layer's effect stack; the graph is rebuilt and the layer drawn again.
    void setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>& layer, const std::shared_ptr<TavEffects>& effects,
                                         const QString& undoTitle) override;
    std::shared_ptr<TavNode3> displayNode() const override;

    // TavProcessingImage: the graph is rebuilt from the layer tree when it was invalidated; the
    // interactive edits in progress are the editing sessions' flags (below).
    void updateGraphIfNecessary() override;
    // Pushes changed layer and selection parameters to their operations.
    void updateGraphParameters();
    // Lets the active tool refresh the active layer's stroke drawable before the graph runs.
    void prepareToProcess() override;
    bool isLayerAdjusting() const override { return m_sessions.layerAdjusting; }
    bool isQuickAdjusting() const override { return m_sessions.quickAdjusting; }
    bool isTransforming() const override { return m_sessions.transforming; }
    bool isFiltering() const override { return m_sessions.filtering; }
    bool isElastifying() const override { return m_sessions.elastifying; }
    bool isFeaturing() const override { return m_sessions.featuring; }
    bool isTyping() const override { return m_typing; }
    bool multiLayerChangeProperty() const override { return m_multiLayerChangeProperty; }
    QList<std::shared_ptr<TavMerger>> selectedLayersExcludingLayer(const std::shared_ptr<TavMerger>& layer) const override;
    void multiSetLayerPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers) override;
    void multiSetLayerFillEffectPropertyValueLayers(const QString& key, float value,
                                                    const QList<std::shared_ptr<TavMerger>>& layers) override;
    void updateActiveLayer() override;
    // Attached guides and grids (TavImage3AttachedHelpers.cpp). A layer stores the document's
    // current snapshot of a helper whenever its attach property changes, and has the helpers
    // that apply to it restored whenever it is selected or deselected.
    void autosetGridAndGuidesForMerger(const std::shared_ptr<TavMerger>& merger) override;
    void attachGuidesForMerger(const std::shared_ptr<TavMerger>& merger) override;
    void attachGridForMerger(const std::shared_ptr<TavMerger>& merger) override;
    void attachPerspectiveGridForMerger(const std::shared_ptr<TavMerger>& merger) override;
    void resetAllAnimationThumbnails() override;
    bool claimLayerIdentifier(const QString& identifier) override;
    QString documentURL() const override { return m_documentURL; }
    void setDocumentURL(const QString& url) { m_documentURL = url; }
    void setError(const TavError& error) override { m_error = error; }
    void addLoadWarning(const TavError& warning) override { m_loadWarnings.append(warning); }

    // The layer state recorded in undo steps: {"selected": selectedLayersIdentifiers,
    // "expanded": expandedGroupsIdentifiers}.
    QVariantMap undoDetails() const;
    // Identifiers of the selected layers and of the expanded groups, in tree order; empty until
    // the layer tree exists.
    QStringList selectedLayersIdentifiers() const;
    QStringList expandedGroupsIdentifiers() const;

    // ---- Undo steps (TavImage3Undo.cpp) --------------------------------------------------------
    // Selects (expands) exactly the layers (groups) listed in the layer state, touching only nodes
    // whose state differs, then posts the layer-tree change; none clears both.
    void updateFromUndoDetails(const std::optional<QVariantMap>& details);
    // The whole-document step of canvas-size commands: registered with the new size before the
    // layers' full-content inverses and with the old size after them, so each direction sets the
    // canvas size first and ends with the view refitted. The step spans the two calls: a replay
    // that stops at an exception in between closes it (undoManagerDidFailChange).
    void fullUndoStart(const TavSize& size);
    void fullUndoEnd(const TavSize& size);
    void undoManagerDidFailChange(const TavNotification& notification);
    // Stores the canvas size and posts "TavImageParametersDidChange"; layers are not touched.
    void setSize(const TavSize& size);
    // Symmetry axis back to the vertical through the canvas centre, symmetry off.
    void hideAndResetSymmetry();
    // Brackets an image-wide command (TavImage3Sessions.cpp): the drawable goes and the graph is
    // brought up to date before; the graph and the canvas content after.
    void startOperation();
    void endOperation();
    bool isOperating() const { return m_operating; }

    // ---- Change observers, import alert, diagnostics (TavImage3Observers.cpp) --------------------
    // Documents (not brush previews) hear their property set and the colour items from creation on.
    void installChangeObservers();
    // The property set's report: "mirrorView" mirrors the active canvas, rebuilds the grid and the
    // visible tiles; "gridSpacing" and "gridSubdivisions" rebuild the grid unless a modal edit is
    // being applied; every change redraws the canvas and, unless its key is one of
    // propertiesIgnoredUndoKeys, becomes an undo step of the property set.
    void propertyChanged(const QString& key) override;
    // A colour slot got another colour: "TavPresetItemDidChange" {"change": 1, "key", "presetItem",
    // "properties"} while the set's notifications are on, and a redraw in any case.
    void objectChanged(const QString& key);
    // A colour item changed: the perspective colours always redraw the canvas, the grid and guides
    // colours only outside a modal edit.
    void presetItemChanged(const TavNotification& notification);
    // Symmetry, perspective and "mirrorView" changes never become undo steps.
    static const QStringList& propertiesIgnoredUndoKeys();
    // The information alert of a refused import: "Import Error", `Failed to import "<name>": <error>`.
    static void showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& name);
    // Diagnostics that write nothing.
    void logNodes() const;
    static void logNodeLevel(const std::shared_ptr<TavNode3>& node, int level);
    // The first adjustment layer in tree order; null without one.
    std::shared_ptr<TavMerger> testAdjustment() const;
    std::weak_ptr<TavImageColorProfileChangeDelegate> colorProfileDelegate() const { return m_colorProfileDelegate; }
    void setUndoManager(const std::shared_ptr<TavUndoManager>& undoManager) { m_undoManager = undoManager; }
    void setPreview(bool preview) { m_preview = preview; }
    void setMultiLayerChangeProperty(bool changing) { m_multiLayerChangeProperty = changing; }

    // ---- Layer queries and selection sets (TavImage3Queries.cpp) ----------------------------
    // Every answer walks the tree when asked and lists mergers in tree order (each group after
    // its contents), each at most once.
    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;
    MergerList allMergers() const;
    MergerList allLayers() const;
    MergerList allContentMergers() const;
    MergerList allLayersAndVectors() const { return allContentMergers(); }
    MergerList allLayersAndGroupsAndAdjustments() const;
    MergerList reallyVisibleMergers() const;
    MergerList reallyVisibleContentMergers() const;
    MergerList enabledMergers() const;
    MergerList expandedGroups() const;
    // Content and adjustment layers.
    int infoLayerCount() const;
    MergerList selectedTextLayers() const;
    MergerList selectedLayersAndGroupsAndAdjustments() const;
    MergerList selectedRasterizableLayers() const;
    MergerList selectedLayersInclLayersFromSelectedGroup() const;
    MergerList selectedLoadContentLayersInclLayersFromSelectedGroup() const;
    MergerList selectedTransformableLayersInclLayersFromSelectedGroup() const;
    MergerList selectedFullyTransformableLayersInclLayersFromSelectedGroup() const;
    // Empty as soon as a selected group holds a position-locked layer.
    MergerList selectedMovableLayersInclLayersFromSelectedGroup() const;
    MergerList selectedVisibleMovableLayersInclLayersFromSelectedGroup() const;
    // The outermost selected groups and content layers with content; empty when a selected
    // merger is position-locked.
    MergerList selectedGroupsAndMovableLayersOutsideTheseGroups() const;
    MergerList unselectedReallyVisibleContentMergers() const;
    MergerPtr lastSelectedLayer() const;
    MergerPtr topmostSelectedLayer() const;
    bool canSelectMergers() const { return !isTyping(); }
    static bool groupContainsPositionLockedLayers(const TavGroupMerger& group);
    bool selectedMovableLayersContainPositionLockedLayers() const;
    bool doLayersExistWithIdentifiers(const QStringList& identifiers) const;
    // The list without the descendants of the groups it holds, in its order.
    static MergerList layersExcludingLayersInGroups(const MergerList& mergers);
    // The last of the masks directly above the merger, or the merger itself.
    static MergerPtr mergerToAddAdjustmentLayer(const MergerPtr& merger);
    // The really visible mergers up to the active layer (with it / without it).
    MergerList currentAndBelowLayers() const;
    MergerList belowLayers() const;
    // The layers panel's rows: an expanded group's contents just before it.
    MergerList tableViewMergers() const;
    void deselectLayers();
    // The one selected merger; null with none or several selected.
    const MergerPtr& activeLayer() const { return m_activeLayer; }
    MergerPtr layerTypeActiveLayer() const;
    MergerPtr textTypeActiveLayer() const;
    MergerPtr adjustmentTypeActiveLayer() const;
    // A typing session on a text layer runs (isTyping); layer commands are refused meanwhile.
    void setTyping(bool typing) { m_typing = typing; }
    // Posts "TavLayerTreeDidChange" unless this is a preview or the notification is held back.
    void updateLayersTreeView();

    // ---- Activation and hit testing (TavImage3Activation.cpp) -------------------------------
    void activateMerger(const MergerPtr& merger) { activateMergerExpand(merger, false); }
    // Deselects all, selects the merger (handing the painting drawable over when it fits), and
    // trims the raster layers left behind: a layer's buffer grows while it is edited and shrinks
    // back to its content once another layer is activated.
    void activateMergerExpand(const MergerPtr& merger, bool expand);
    void trimLayersLeftBehind(const MergerPtr& active);
    // Set only inside an activation that hands the painting drawable to the new layer: the
    // re-derived active layer then neither removes nor adds drawables.
    bool dontChangeDrawable() const { return m_dontChangeDrawable; }
    // Flashes a really visible merger when "TLSettingLayerFlashingKey" is on: its fade
    // multiplier runs from 1 to 0 over kFadeAnimationDuration on a 1/60 s timer.
    void fadeAnimationMerger(const MergerPtr& merger);
    void fadeAnimationMergerTimerAction();
    void cancelFadeAnimationMerger();
    const MergerPtr& fadeAnimationMergerInProgress() const { return m_fadeAnimationMerger; }
    // The running flash's timer (null when none runs) and its start on the application clock.
    const TavTimer* fadeAnimationMergerTimer() const { return m_fadeAnimationMergerTimer.get(); }
    double fadeAnimationStartTime() const { return m_fadeAnimationStartTime; }
    static constexpr double kFadeAnimationDuration = 0.3;
    static constexpr float kFadeAnimationInterval = 1.0f / 60.0f;
    void activateVisibleMovableLayerAtLocation(TavPoint location);
    void activateRootGroupWithVisibleMovableLayerAtLocation(TavPoint location);
    // Topmost first.
    MergerList visibleMergersAtLocation(TavPoint location) const;
    // The really visible text layers whose text touches the point, in tree order.
    MergerList visibleTextLayersAtLocation(TavPoint location) const;
    // The text to edit at the point: the active layer when it is one of those, else the topmost.
    MergerPtr activeOrTopmostVisibleTextLayerAtLocation(TavPoint location) const;

    // The selection installs its mask layer here.
    void setSelectable(const std::shared_ptr<TavSelectable>& selectable) { m_selectable = selectable; }

    // ---- Layer-effects editing and effect commands (TavImage3Effects.cpp) ----------------------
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

private:
    bool m_editingLayerEffects = false;
    // A detached copy of the active layer's stack from the session's start, and whether its
    // effects were switched on then.
    std::shared_ptr<TavEffects> m_leyerEffectsBak;
    bool m_effectsEnabledBak = false;
    // The selected layers with an effect switched on.
    MergerList selectedLayersWithEnabledEffects() const;

public:
    // ---- Renders: display buffer, merge engine, merged renders, animation frames -------------
    // (TavImage3DisplayBuffer.cpp, TavImage3MergeEngine.cpp, TavImage3MergedRenders.cpp,
    // TavImage3AnimationFrames.cpp). Every render borrows the display graph: nothing may change
    // the layer tree between a store and its restore, or between a start and its finalize.
    // Rebuilds the graph now from the tree as it stands.
    void rebuildGraph();
    // Rewires the graph from the tree; the display chooses its levels' mipmap nodes afresh.
    void reconnectGraph();
    void updateTilesVisibility();
    std::shared_ptr<TavTiledBuffer> getGLBuffer() { return getGLBufferForLevel(m_mipmapLevel); }
    std::shared_ptr<TavTiledBuffer> getGLBufferForLevel(int level) const;
    // Bring dirty display tiles up to date: all of level 1, all of a level, one level-1 tile,
    // every level-1 tile the area meets. Cleaning all levels is left to the canvas passes.
    void cleanDisplayBuffer() { cleanDisplayBufferInLevel(1); }
    void cleanDisplayBufferInLevel(int level);
    void cleanDisplayBufferInAllLevels() {}
    void cleanDisplayBufferAtLocation(TavPoint location);
    void cleanDisplayBufferInArea(const TavRect& area);
    // The whole picture without the quick mask, as one RAM storage the caller owns.
    std::shared_ptr<TavStorage2> exportStorageWithAttachedCGImage(bool attachImage);
    QImage exportOSImage();
    QImage exportOSImageWithScreenScale();
    // The picture fitted into the box, never above maxScale, read from the cheapest mipmap level.
    // The display's own buffer when no resize was needed: the caller must not clean that one up
    // (isDisplayMipmapBuffer tells).
    std::shared_ptr<class TavMipmapBuffer> getMipmapBufferWithMaxSizeMaxScale(TavSize box, double maxScale);
    bool isDisplayMipmapBuffer(const std::shared_ptr<class TavMipmapBuffer>& buffer) const;
    QImage getOSImageWithMaxSizeMaxScale(TavSize box, double maxScale);
    QImage getUnscaledOSImageWithMinSize(TavSize box);
    // Exactly the size, fitted, filled or (larger than the picture, with fill) cropped; a null
    // image for a width or height of 0 or less.
    QImage getOSImageWithExactSizeMaxScaleFill(TavSize exactSize, double maxScale, bool fill);
    // The document profile's colour space; none without a profile or usable profile data.
    std::optional<QColorSpace> createCurrentColorSpaceIfPossible() const;
    // Encoded image data tagged with the document's EXIF (or its own properties) for export.
    QByteArray addExifToImageData(const QByteArray& data);
    // The picture for image, pattern and brush presets: fitted within 4000 x 4000, never
    // enlarged, one grey channel when mono; the caller owns it.
    std::shared_ptr<TavStorage2> presetStorageWithMono(bool mono);
    static constexpr double kPresetMaxSide = 4000;

    // Merge engine.
    void storeAllMergersEnabledProperty();
    void restoreAllMergersEnabledProperty();
    static void storeMaskingForMergers(const MergerList& mergers);
    void resetMaskingForMergers(const MergerList& mergers);
    void restoreMaskingForMergers(const MergerList& mergers);
    // Shows only the entries (and the contents of listed groups) through neutral enclosing
    // groups; answers the rectangle the render must cover (the canvas and the content drawn).
    TavRect enableForMergeWithMergersForceEnableForceDisablingEffects(const MergerList& mergers, bool forceEnable,
                                                                      bool forceDisablingEffects);
    // Replaces the entries to delete by one new raster layer of what the entries to draw show,
    // as one undo step; the target (last entry drawn) gives its place. keepBottomSettings moves
    // its settings onto the new layer instead of into the pixels, keepBottomEffects its effects.
    void mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        const MergerList& mergers, const MergerList& mergersToDelete, const QString& undoTitle, const QString& newLayerName,
        bool keepBottomSettings, bool keepBottomEffects, const std::optional<TavColor>& opaqueColor);
    // A new raster layer of what the display shows in the area (over the colour when given);
    // the display covers the canvas again afterwards.
    std::shared_ptr<TavLoadContentMerger> rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(const TavRect& area, const QString& name,
                                                                                           const std::optional<TavColor>& opaqueColor);
    std::shared_ptr<TavStorage2> mergedRamStorageForMasksForMergerAllDisabledBounds(const MergerPtr& merger, bool& allDisabled,
                                                                                    TavRect& bounds);
    TavRect mergedBoundsForMasksForMergerAllDisabled(const MergerPtr& merger, bool& allDisabled) const;
    // Masks and clipping masks over a base are kept as they are.
    void disableClippingMaskWhenNecessary() {}

    // Merged renders.
    std::shared_ptr<TavTiledBuffer> mergedTileBuffer() override;
    std::shared_ptr<TavStorage2> mergedRAMStorageAllWithRect(const TavRect& rect);
    std::shared_ptr<TavStorage2> mergedRAMStorage(bool merged);
    std::shared_ptr<TavStorage2> mergedRAMStorageForMerger(const MergerPtr& merger);
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorage() { return currentAndBelowRAMStorageWithRect(TavRect::infinite()); }
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorageWithRect(const TavRect& rect) { return currentAndBelowRAMStorageWithRectBelowOnly(rect, false); }
    std::shared_ptr<TavStorage2> belowRAMStorageWithRect(const TavRect& rect) { return currentAndBelowRAMStorageWithRectBelowOnly(rect, true); }
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorageWithRectBelowOnly(const TavRect& rect, bool belowOnly);
    std::shared_ptr<TavTiledBuffer> currentAndBelowTileBufferStart(bool belowOnly) override;
    void currentAndBelowTileBufferFinalize() override;
    // The marked reference entries, tree order.
    MergerList referencedLayers() const override;
    std::shared_ptr<TavStorage2> referenceRAMStorage() { return referenceRAMStorageWithRect(TavRect::infinite()); }
    std::shared_ptr<TavStorage2> referenceRAMStorageWithRect(const TavRect& rect);
    std::shared_ptr<TavTiledBuffer> referenceTileBufferStartWithMergersDisableMasking(const MergerList& mergers, bool& disableMasking) override;
    void referenceTileBufferFinalizeWithMergersRestoreMasking(const MergerList& mergers, bool restoreMasking) override;
    std::shared_ptr<TavStorage2> mergedRAMStorageForActiveAdjustmentLayer();
    void enableSourceMergersForAdjustmentLayer(const MergerPtr& adjustment);
    static bool areAllMergersReallyHidden(const MergerList& mergers);
    static bool areAllMergersMask(const MergerList& mergers);
    static bool areAllMaskingMergersConnectedToTheSameBase(const MergerList& mergers);

    // Animation frames: one per root layer that takes part, always-visible layers in each.
    MergerList animationRootMergers() const;
    std::shared_ptr<TavStorage2> storageForRootMerger(const MergerPtr& merger) override;
    std::optional<QList<std::shared_ptr<TavStorage2>>> rootLayersStoragesIncludingAlwaysVisibleLayers();
    std::optional<QList<std::shared_ptr<TavStorage2>>> rootLayersStoragesIncludingDuplicates();
    QList<std::shared_ptr<TavStorage2>> rootMergersStorages();
    int numberOfRootMergersStorages() const;

    // ---- Active drawable (TavImage3Drawable.cpp) --------------------------------------------
    // The active raster layer's painting drawable; null for other layers.
    std::shared_ptr<TavDrawable3> activeDrawable() const;
    // The drawable is of exactly the active tool's class and mode, with the merger's rectangle
    // and offset.
    bool canUseDrawableForMerger(const std::shared_ptr<TavDrawable3>& drawable, const MergerPtr& merger) const;
    bool canUseCurrentDrawableForMerger(const MergerPtr& merger) const;
    void deleteDrawableIfExists() override;
    void addDrawableIfActiveToolNeedsIt() override;
    void detachDrawable();
    void moveDrawableFromLayer(const MergerPtr& previous);
    void cleanupDetachedDrawable();
    // A drawable taken off the active layer and kept for reuse; null when none is parked.
    const std::shared_ptr<TavDrawable3>& detachedDrawable() const { return m_detachedDrawable; }
    // The active raster layer, then the selection mask, fit their pixels to content and canvas.
    void updateActiveLayerSizeIfNecessary();

    // ---- Editing sessions (TavImage3Sessions.cpp, TavImage3Typing.cpp, TavImage3Filtering.cpp) ----
    // At most one interactive edit runs at a time. Each is hosted by a tool, and activating
    // another tool closes the running one in its own way (filters and features are cancelled,
    // text is committed, transforms end without applying). While one of the seven counted
    // sessions runs the document is busy: autosave waits, menus and tool shortcuts refuse.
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

    // Typing into the active text layer.
    void startTyping();
    void startTypingAtLocation(TavPoint location);
    void startTypingStartingOrEnding() { m_sessions.typingEnding = true; }
    void endTypingStartingOrEnding() { m_sessions.typingEnding = false; }
    // YES while a typing session is being started or ended.
    bool isTypingEnding() const { return m_sessions.typingEnding; }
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
    // Adds the layer before typing starts, since adding is refused while typing.
    MergerPtr addTextLayerAndStartTypingWithStringOrigin(const QVariantMap& textJSON, TavPoint origin);

    // Filter sessions on the active raster layer. The class name is not consulted.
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
    bool isFilteringWithoutPreview() const { return m_sessions.filteringWithoutPreview; }
    bool isApplyingFilter() const;
    // Runs a filter object once on the layer through a whole session.
    void quickFilterWithFilterWithMergerUseSelection(const MergerPtr& filter, const MergerPtr& layer, bool useSelection);

    // ---- Adjustment-layer and quick-adjustment sessions, moving a selected part, the elastify
    // commit and the zoom commands (TavImage3Adjusting.cpp, TavImage3MovingPart.cpp,
    // TavImage3Elastify.cpp) -----------------------------------------------------------------------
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
    // The active canvas fits / fills its view with the picture.
    void scaleToFit();
    void scaleToFill();

private:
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
    SessionFlags m_sessions;
    // What a pixel preview on the active raster layer needs before it opens: no drawable, sizes
    // fitted, and neither grouping by event nor undo registration while it previews.
    void prepareUnrecordedLayerPreview();
    // Both undo switches a previewing session turns off, back on; registration only when it is
    // still off, so a session that was never applied restores it exactly once.
    void restoreUndoRegistrationAndGrouping();
    // The layers a transform (elastify) session previews on.
    MergerList transformSessionLayers(bool elastify) const;

public:
public:
    // Brush previews: the tools floor installs the painter of the sample stroke, since brushes
    // and tools live above the document. Painting on a preview image without one does nothing.
    using BrushPreviewPainter = std::function<void(TavImage3& image, const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge)>;
    static void setBrushPreviewPainter(BrushPreviewPainter painter);
    // Paints the brush's sample stroke into this preview image's top layer and brings the graph
    // up to date; the brush comes out unchanged.
    void paintBrushPreviewWithBrushAllowHardEdge(const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge);
    // The smoothing rope the canvas draws while the active tool smooths in the Spring or Rope mode:
    // bands of width 1 (each four corners), the rope first and the circle around its painted end
    // after. Nothing while "TLSettingShowSmoothingRopeKey" is off or the tool shows no rope.
    static std::optional<QList<QList<TavPoint>>> smoothingRopeArray();

protected:
    TavImage3();

private:
    // The stored form builds the core from what it reads.
    friend class TavImageStoredForm;
    // The layer commands edit the tree and the active layer the core holds.
    friend class TavImageLayers;
    // The canvas commands change the size and every layer inside the core's whole-document step.
    friend class TavImageGeometry;

    std::unique_ptr<TavImageStoredForm> m_storedForm;
    std::unique_ptr<TavImageClipboard> m_clipboard;
    std::unique_ptr<TavImageHelpers> m_helpers;
    std::unique_ptr<TavImageLayers> m_layers;
    std::unique_ptr<TavImageGeometry> m_geometry;

    void commonInitWithSize(const TavSize& size, bool preview);
    void commonInitBeforeRootLayers(const TavSize& size, bool preview);
    void commonInitAfterRootLayers();
    void addBrushPreviewLayers();
    TavSize m_size;
    bool m_preview = false;
    std::shared_ptr<TavUndoManager> m_undoManager;
    std::shared_ptr<TavProperties> m_properties;
    std::shared_ptr<TavRootLayers> m_rootLayers;
    std::shared_ptr<TavSelectable> m_selectable;
    std::shared_ptr<TavImageSelect> m_select;
    std::shared_ptr<TavImageFeature> m_featurable;
    bool m_graphIsInvalid = true;
    int m_mipmapLevel = 1;
    QString m_colorProfile;
    std::optional<QVariantMap> m_exifData;
    std::weak_ptr<TavImageColorProfileChangeDelegate> m_colorProfileDelegate;
    std::weak_ptr<TavImagePendingStrokeDelegate> m_pendingStrokeDelegate;
    std::shared_ptr<const QColorSpace> m_cachedColorSpace;
    QString m_cachedColorSpaceKey;
    bool m_videoRecording = false;
    double m_timeSpent = 0;
    quint64 m_strokesMade = 0;
    bool m_multiLayerChangeProperty = false;
    QSet<QString> m_layerIdentifiers;
    std::optional<TavError> m_error;
    QString m_documentURL;
    QList<TavError> m_loadWarnings;

    // Layer-tree editing.
    MergerPtr m_activeLayer;
    bool m_typing = false;
    bool m_operating = false;
    bool m_dontChangeDrawable = false;
    bool m_disableLayerTreeDidChangeNotification = false;
    std::unique_ptr<TavTimer> m_fadeAnimationMergerTimer;
    // Open from fullUndoStart to fullUndoEnd; it holds the image, so it never outlives a step.
    std::unique_ptr<TavUndoStepGuard> m_fullUndoStep;
    MergerPtr m_fadeAnimationMerger;
    double m_fadeAnimationStartTime = 0;
    std::shared_ptr<TavDrawable3> m_detachedDrawable;
    // Layer-tree editing helpers.
    void refreshCanvasUnlessPreview() const;
    // An undo step around the body: opened, in an undo group of its own when asked, and named
    // with the title; `from` names the operation in the breadcrumb. Previews register nothing.
    void runUndoStep(const QString& title, bool undoGrouping, const char* from, const std::function<void()>& body);
    void registerUndo(std::function<void(TavImage3&)> action);
    // Wires the named filter to the raster layer and applies it at once, as the filter's own undo
    // step; no tool changes and nothing else of a filter session runs (TavImage3Filtering.cpp).
    void applyFilterWithoutPreviewWithNameToLayer(const QString& name, const MergerPtr& merger);
    static bool isAlphaHit(const MergerPtr& merger, TavPoint location);
    // Text layers by their text, every other merger by the alpha test.
    static bool isHit(const MergerPtr& merger, TavPoint location);
};

template<class Owner, class Member>
Owner& TavImage3::ownerOf(Member Owner::*)
{
    if constexpr (std::is_base_of_v<Owner, TavImage3>) return *this;
    else if constexpr (std::is_same_v<Owner, TavImageStoredForm>) return *m_storedForm;
    else if constexpr (std::is_same_v<Owner, TavImageClipboard>) return *m_clipboard;
    else if constexpr (std::is_same_v<Owner, TavImageHelpers>) return *m_helpers;
    else if constexpr (std::is_same_v<Owner, TavImageLayers>) return *m_layers;
    else if constexpr (std::is_same_v<Owner, TavImageGeometry>) return *m_geometry;
    else static_assert(sizeof(Owner) == 0, "the member belongs to no part of the image");
}
