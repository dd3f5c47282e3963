#pragma once
// The image document's core: its size, its property set, its undo manager and the bracket of
// its undo steps, the root of its layer tree and the active layer, the pending stroke, and the
// observers of its changes. Everything else is a part the core owns, one folder each under
// engine/image: storedform (the dictionary, layer files, layered files, the image clipboard),
// helpers, layers (the commands on the tree), geometry (canvas, orientation, profile, sampling),
// sessions (the interactive edits and the commands that commit them), renders (the display
// graph and buffer, merges, merged and animation renders, brush previews).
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
class TavImageRenders;
class TavImageSessions;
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
    TavImageSessions& sessions() { return *m_sessions; }
    const TavImageSessions& sessions() const { return *m_sessions; }
    TavImageRenders& renders() { return *m_renders; }
    const TavImageRenders& renders() const { return *m_renders; }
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

private:
    QVariant m_undoObject;
    // While set, a change of a layer's selection leaves the active layer alone: a restore of many
    // selections recomputes it once at its end.
    bool m_activeLayerUpdateDeferred = false;

public:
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
    // interactive edits in progress are the sessions part's flags.
    void updateGraphIfNecessary() override;
    // Pushes changed layer and selection parameters to their operations.
    void updateGraphParameters();
    // Lets the active tool refresh the active layer's stroke drawable before the graph runs.
    void prepareToProcess() override;
    bool isLayerAdjusting() const override;
    bool isQuickAdjusting() const override;
    bool isTransforming() const override;
    bool isFiltering() const override;
    bool isElastifying() const override;
    bool isFeaturing() const override;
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

    // The layer floor's render requests, answered by the renders part.
    std::shared_ptr<TavTiledBuffer> mergedTileBuffer() override;
    std::shared_ptr<TavTiledBuffer> currentAndBelowTileBufferStart(bool belowOnly) override;
    void currentAndBelowTileBufferFinalize() override;
    MergerList referencedLayers() const override;
    std::shared_ptr<TavTiledBuffer> referenceTileBufferStartWithMergersDisableMasking(const MergerList& mergers, bool& disableMasking) override;
    void referenceTileBufferFinalizeWithMergersRestoreMasking(const MergerList& mergers, bool restoreMasking) override;
    std::shared_ptr<TavStorage2> storageForRootMerger(const MergerPtr& merger) override;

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

public:

protected:
    TavImage3();

private:
    // The stored form builds the core from what it reads.
    friend class TavImageStoredForm;
    // The layer commands edit the tree and the active layer the core holds.
    friend class TavImageLayers;
    // The canvas commands change the size and every layer inside the core's whole-document step.
    friend class TavImageGeometry;
    // The sessions turn typing on and off and commit through the core's undo steps.
    friend class TavImageSessions;
    // The renders swap the tree's switches and the display's graph while they borrow it.
    friend class TavImageRenders;

    std::unique_ptr<TavImageStoredForm> m_storedForm;
    std::unique_ptr<TavImageClipboard> m_clipboard;
    std::unique_ptr<TavImageHelpers> m_helpers;
    std::unique_ptr<TavImageLayers> m_layers;
    std::unique_ptr<TavImageGeometry> m_geometry;
    std::unique_ptr<TavImageSessions> m_sessions;
    std::unique_ptr<TavImageRenders> m_renders;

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
    else if constexpr (std::is_same_v<Owner, TavImageSessions>) return *m_sessions;
    else if constexpr (std::is_same_v<Owner, TavImageRenders>) return *m_renders;
    else static_assert(sizeof(Owner) == 0, "the member belongs to no part of the image");
}
