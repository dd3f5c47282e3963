#pragma once
// The image document's core: its size, its property set, its undo manager and the bracket of
// its undo steps, the root of its layer tree and the active layer, the pending stroke, and the
// observers of its changes. Everything else is a part the core owns, one folder each under
// engine/image: storedform (the dictionary, layer files, layered files, the image clipboard),
// helpers, layers (the tree's queries, activation and commands), geometry (canvas, orientation,
// profile, sampling), sessions (the interactive edits, the active tool's drawable and the
// commands that commit them), renders (the display graph and buffer, merges, merged and
// animation renders, brush previews).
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

class TavImageSelect;
class TavNotification;
class TavProperties;
class TavRootLayers;
class TavUndoManager;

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
    // Every raster layer makes its panel and animation thumbnails again; the panel reloads.
    void resetLayersThumbnails();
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
    // The active tool's hooks, answered by the sessions part: the active layer's stroke drawable
    // is refreshed before the graph runs, and the drawable goes or comes as the tool needs it.
    void prepareToProcess() override;
    void deleteDrawableIfExists() override;
    void addDrawableIfActiveToolNeedsIt() override;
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
    // Brackets an image-wide command: the drawable goes and the graph is
    // brought up to date before; the graph and the canvas content after.
    void startOperation();
    void endOperation();
    bool isOperating() const { return m_operating; }

    // ---- Change observers (TavImage3Observers.cpp) ---------------------------------------------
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
    std::weak_ptr<TavImageColorProfileChangeDelegate> colorProfileDelegate() const { return m_colorProfileDelegate; }
    void setUndoManager(const std::shared_ptr<TavUndoManager>& undoManager) { m_undoManager = undoManager; }
    void setPreview(bool preview) { m_preview = preview; }
    void setMultiLayerChangeProperty(bool changing) { m_multiLayerChangeProperty = changing; }

    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;
    // The one selected merger; null with none or several selected.
    const MergerPtr& activeLayer() const { return m_activeLayer; }
    // A typing session on a text layer runs (isTyping); layer commands are refused meanwhile.
    void setTyping(bool typing) { m_typing = typing; }
    // Posts "TavLayerTreeDidChange" unless this is a preview or the notification is held back.
    void updateLayersTreeView();
    // Set only inside an activation that hands the painting drawable to the new layer: the
    // re-derived active layer then neither removes nor adds drawables.
    bool dontChangeDrawable() const { return m_dontChangeDrawable; }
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
    // Open from fullUndoStart to fullUndoEnd; it holds the image, so it never outlives a step.
    std::unique_ptr<TavUndoStepGuard> m_fullUndoStep;
    // Layer-tree editing helpers.
    void refreshCanvasUnlessPreview() const;
    // An undo step around the body: opened, in an undo group of its own when asked, and named
    // with the title; `from` names the operation in the breadcrumb. Previews register nothing.
    void runUndoStep(const QString& title, bool undoGrouping, const char* from, const std::function<void()>& body);
    void registerUndo(std::function<void(TavImage3&)> action);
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
