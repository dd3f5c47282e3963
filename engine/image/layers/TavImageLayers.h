#pragma once
// The document's layer tree: its queries and selection sets, activation and hit testing, and the
// commands on it: adding, removing, moving and grouping layers, masks,
// alignment, locks, references, merges, crops, clears and fills, layer transforms and the
// single-layer view. Its rules:
// - Every command is refused while typing; adding and the layer commands also while a layer
//   flash runs; merges also while an animation plays.
// - A command is one undo step under its title (a preview registers none), and it leaves the
//   selection and expansion of the panel rows recorded in the step (the image's undoDetails).
// - The drawable goes before a command changes the tree (a pending stroke is committed first),
//   and the graph, the visible tiles and the layers panel follow every change.
// - Locks, masks and visibility are set through the entries' property sets, so that a change
//   spreads over the selection as one step.
// - A new layer is placed at the insertion point of the topmost selected entry, with its masking
//   adjusted; a group never goes into itself or a descendant.
// - Every query walks the tree when asked; activating a layer hands the painting drawable over
//   when it fits and trims the raster layers left behind.
// It edits the tree and the active layer that the core holds, so it is the core's friend; its own
// state is what a command in progress, a layer flash or the single-layer view keeps.

#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TavContentMerger;
class TavGroupMerger;
class TavImage3;
class TavImageFillTool;
class TavImageFreeTransformTool;
class TavLoadContentMerger;
class TavProperties;

class TavImageLayers {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;

    explicit TavImageLayers(TavImage3& image) : m_image(image) {}
    TavImageLayers(const TavImageLayers&) = delete;
    TavImageLayers& operator=(const TavImageLayers&) = delete;

    // The single-layer view: each layer's "enabled" from before the view began (none: view off),
    // the layer shown alone, and the identifiers of all layers when it was shown.
    const std::optional<QVariantMap>& temporarilyDisabledLayers() const { return m_temporarilyDisabledLayers; }
    void setTemporarilyDisabledLayers(const std::optional<QVariantMap>& layers) { m_temporarilyDisabledLayers = layers; }
    const QString& identifierOfShowedLayer() const { return m_identifierOfShowedLayer; }
    void setIdentifierOfShowedLayer(const QString& identifier) { m_identifierOfShowedLayer = identifier; }
    const QSet<QString>& setOfLayersForSingleLayerPresentationMode() const { return m_setOfLayersForSingleLayerPresentationMode; }
    void setSetOfLayersForSingleLayerPresentationMode(const QSet<QString>& identifiers)
    {
        m_setOfLayersForSingleLayerPresentationMode = identifiers;
    }
    // ---- Layer queries and selection sets (TavImageLayersQueries.cpp) ----------------------------
    // Every answer walks the tree when asked and lists mergers in tree order (each group after
    // its contents), each at most once.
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
    bool canSelectMergers() const { return !m_image.isTyping(); }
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
    MergerPtr layerTypeActiveLayer() const;
    MergerPtr textTypeActiveLayer() const;
    MergerPtr adjustmentTypeActiveLayer() const;

    // ---- Activation and hit testing (TavImageLayersActivation.cpp) -------------------------------
    void activateMerger(const MergerPtr& merger) { activateMergerExpand(merger, false); }
    // Deselects all, selects the merger (handing the painting drawable over when it fits), and
    // trims the raster layers left behind: a layer's buffer grows while it is edited and shrinks
    // back to its content once another layer is activated.
    void activateMergerExpand(const MergerPtr& merger, bool expand);
    void trimLayersLeftBehind(const MergerPtr& active);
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

    // The first adjustment layer in tree order; null without one.
    std::shared_ptr<TavMerger> testAdjustment() const;

    // One change of several parameter sets as one undo step titled "Set <title>"; undoing it
    // applies the values from before. Repeating the change of the same key on the same sets
    // replaces the step, so a run of changes undoes to the values from before the run.
    struct MultiLayerChange {
        std::shared_ptr<TavProperties> properties;
        QString key;
        float value = 0;
    };
    void addMultiLayerUndoWithArray(const QList<MultiLayerChange>& entries);

    // ---- Adding layers (TavImageLayersAdding.cpp) ------------------------------------------------
    // Every add is refused while typing or while a layer flash runs.
    bool isAddingRefused() const;
    // At the insertion point of the topmost selected layer, as one undo step.
    void addMergerUndoTitle(const MergerPtr& merger, const QString& title);
    // At a given place as one undo step; activates the merger.
    void addMergerInGroupAtIndexUndoTitle(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index,
                                          const QString& title);
    // Attaches and registers the removal as undo; no step of its own.
    void addMergerInGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index);
    // Names a raster layer "Layer N" (N counting content layers) and adds it.
    void addLayerUndoTitle(const MergerPtr& layer, const QString& title);
    MergerPtr addEmptyLayer();
    MergerPtr addEmptyLayerWithUndoTitlePigmentMode(const QString& title, bool pigmentMode);
    MergerPtr addLayerWithColor(const TavColor& color);
    MergerPtr addLayerWithColorUndoTitlePigmentMode(const TavColor& color, const QString& title, bool pigmentMode);
    MergerPtr addLayerWithCGImageOriginUndoTitle(const QImage& picture, TavPoint origin, const QString& title);
    MergerPtr addLayerWithBMPDataOriginUndoTitle(const QByteArray& data, TavPoint origin, const QString& title);
    // Centred on the canvas.
    MergerPtr addLayerWithOSImageUndoTitle(const QImage& picture, const QString& title);
    // An image file centred as a layer; the size is read from the file's header and refused
    // (error 106 alert) before any pixel is decoded. Null when unreadable or too large.
    MergerPtr addLayerWithImageURL(const QString& path);
    static qint64 maxImportPixels();
    bool canImportImageWithSize(qint64 width, qint64 height) const;
    // A new expanded user group.
    MergerPtr addLayersGroup();
    MergerPtr addEmptyGroup() { return addLayersGroup(); }
    // An adjustment layer (made by the caller) named `name`, above the anchor's masks; null when
    // refused.
    MergerPtr addAdjustmentWithName(const MergerPtr& adjustment, const QString& name);
    void duplicateSelectedLayers() { duplicateSelectedLayersWithMode(1); }
    void duplicateSelectedLayersWithMode(int mode);
    void duplicateLayer(const MergerPtr& layer);
    void duplicateMergersToGroupAtIndexMode(const MergerList& mergers, const std::shared_ptr<TavGroupMerger>& group, int index, int mode);
    // A new document of this size and resolution holding copies of the selected layers (those of
    // selected groups come with their group), without undo history.
    std::shared_ptr<TavImage3> duplicateSelectedLayersToNewImage() const;
    void pasteLayersWithIdentifiersAndSourceImage(const QStringList& identifiers, const std::shared_ptr<TavImage3>& source);
    void pasteMergersToGroupAtIndex(const MergerList& mergers, const std::shared_ptr<TavGroupMerger>& group, int index);
    MergerPtr mergerWithIdentifier(const QString& identifier) const;
    bool checkNameIsInLayers(const QString& name) const;
    // The copy's name: the "copy" base name, numbered when a root child already has it.
    QString copyNameForName(const QString& name) const;
    bool addingAdjustmentLayer() const { return m_addingAdjustmentLayer; }



    // ---- Clear, inpaint and fill commands (TavImageLayersClear.cpp) ----------------------------------
    // The selected fully transformable layers (those of selected groups too) are not empty, none
    // is pixel-locked and one is really visible.
    bool editCanClear() const;
    // Clears the selected area of each of those layers that is really visible and not pixel-locked,
    // one undo step per layer; the active layer stays.
    void editClear();
    // A pixel layer of its own is active, visible, a selection exists, pixels not locked.
    bool editCanInpaint() const;
    // Starts the inpaint filter; more than a fifth of the pixels selected is refused with an alert.
    void editInpaint();
    static constexpr double kInpaintMaxSelectedShare = 0.2;
    // A pixel layer of its own is active and visible, its pixels not locked.
    bool editCanFill() const;
    // Make the elastify, fill and pattern fill tools active.
    void editElastify();
    void editFill();
    void editPatternFill();
    // One-step fills of the selection (the whole layer without one) through the fill tool, which
    // is left at full opacity, Normal, transparency unlocked.
    void editFillWithWhite() { editFillWithColorUndoTitle(TavColor(1, 1, 1, 1), QStringLiteral("Fill With White")); }
    void editFillWithBlack() { editFillWithColorUndoTitle(TavColor(0, 0, 0, 1), QStringLiteral("Fill With Black")); }
    void editFillWithGray() { editFillWithColorUndoTitle(TavColor(0.5, 0.5, 0.5, 1), QStringLiteral("Fill With 50% Gray")); }
    // The colour the user paints with.
    void editFillWithCurrentColor();
    void editFillWithColorUndoTitle(const TavColor& color, const QString& undoTitle);

private:
    // Activates the fill tool unless a fill tool is active, resets its settings, lets setColor
    // give it its colour and commits.
    void fillWithFillToolUndoTitle(const std::function<void(class TavImageFillTool&)>& setColor, const QString& undoTitle);

public:


    // ---- Removing layers (TavImageLayersRemoving.cpp) --------------------------------------------
    void deleteSelectedLayers();
    void deleteLayer(const MergerPtr& merger);
    void deleteMergersUndoGrouping(const MergerList& mergers, bool undoGrouping);
    void deleteMerger(const MergerPtr& merger);
    void beginLayersUndelete();
    void endLayersUndelete();
    bool undeletingLayers() const { return m_undeletedMergers.has_value(); }
    MergerPtr mergerToActivateAfterDeletingMergers(const MergerList& mergers) const;
    MergerPtr mergerToActivateAfterDeletingSelectedLayers() const { return mergerToActivateAfterDeletingMergers(m_image.selectedLayers()); }
    bool showLockPixelsAlertInDeleteSeletedLayers() const;

    // ---- Moving layers (TavImageLayersMoving.cpp) ------------------------------------------------
    // Where the mergers would go: refused when the last one would stay where it is, or a group
    // would go into itself or a descendant. A null group is the root.
    bool canMoveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index) const;
    bool canMoveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index) const;
    bool canMoveSelectedMergersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index) const;
    // Does nothing when canMoveMergersToGroupAtIndex refuses a group into itself.
    void moveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index);
    void moveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index);
    void moveSelectedLayersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index);
    struct MoveRecord {
        MergerPtr sourceMerger;
        std::shared_ptr<TavGroupMerger> destGroupMerger;
        int insertIndex = 0;
    };
    void moveMergersWithMoveArray(QList<MoveRecord> moves);
    // Whether the merger, where it stands, may become a mask / a clipping mask.
    bool canEnableMaskForMerger(const MergerPtr& merger) const;
    bool canEnableClippingMaskForMerger(const MergerPtr& merger) const;

    // ---- Masks and clipping masks (TavImageLayersMoving.cpp) -----------------------------------------
    // The list forms answer NO while typing, YES for an empty list, else whether every entry may
    // switch; the selection forms also answer NO with nothing selected.
    bool canEnableMaskForMergers(const MergerList& mergers) const;
    bool canEnableClippingMaskForMergers(const MergerList& mergers) const;
    bool canDisableMaskOrClippingMaskForMergers(const MergerList& mergers) const;
    bool canDisableMaskOrClippingMaskForMerger(const MergerPtr& merger) const;
    bool canEnableMask() const;
    bool canEnableClippingMask() const;
    bool canDisableMaskOrClippingMask() const;
    // Every selected entry is a mask (a clipping mask) and none is a group.
    bool canDisableMask() const;
    bool canDisableClippingMask() const;
    bool canEnableDisableMask() const;
    bool canEnableDisableClippingMask() const;
    // "masking" set through each selected entry's property set, so that the change spreads over
    // the selection as one step. The toggles try switching off first.
    void enableMask();
    void enableClippingMask();
    void disableMaskOrClippingMask();
    void enableDisableMask();
    void enableDisableClippingMask();
    // New mask layers named "Mask", above the topmost selected entry; each returns the new layer.
    bool canMaskRevealAll() const { return !m_image.isTyping(); }
    bool canMaskHideAll() const { return !m_image.isTyping(); }
    bool canMaskRevealSelection() const { return !m_image.isTyping() && hasSelection(); }
    bool canMaskHideSelection() const { return canMaskRevealSelection(); }
    // While the active layer is a mask, reveal all adds an empty mask.
    bool shouldAddEmptyMask() const;
    MergerPtr maskRevealAll();
    MergerPtr maskHideAll();
    MergerPtr addEmptyMask();
    MergerPtr maskRevealSelection();
    MergerPtr maskHideSelection();
    MergerPtr addMaskWithColorUndoTitle(const TavColor& color, const QString& title);
    // Selection values v become the opaque greys (v, v, v, 255), or their complement.
    MergerPtr addMaskFromSelectionWithInvertUndoTitle(bool invert, const QString& title);

    // ---- Align and distribute (TavImageLayersAlign.cpp) ------------------------------------------
    // Some pixel of the selection mask is selected.
    bool hasSelection() const;
    // The selected groups and movable layers: at least one with a pixel selection, two without.
    bool canAlign() const;
    // Modes: 0 left, 1 centre, 2 right, 3 top, 4 middle, 5 bottom, 6 distribute along x, 7 along y.
    void alignWithMode(int mode);
    void alignLeft() { alignWithMode(0); }
    void alignCenter() { alignWithMode(1); }
    void alignRight() { alignWithMode(2); }
    void alignTop() { alignWithMode(3); }
    void alignMiddle() { alignWithMode(4); }
    void alignBottom() { alignWithMode(5); }
    void distributeSpacingX() { alignWithMode(6); }
    void distributeSpacingY() { alignWithMode(7); }
    // The pixel selection's bounds, or without one the union of the selected content bounds.
    TavRect alignBounds() const;
    // The widths and the heights of the selected content bounds, each rounded up, summed.
    TavSize alignSizeSum() const;
    struct OriginChange {
        std::shared_ptr<TavContentMerger> merger;
        TavPoint origin;
    };
    // Moves the layers to their new origins as one undo step titled "Move Layer" or "Move Layers";
    // an empty list registers no step. When undo removal is allowed, a move of the same layers
    // right after the previous one replaces that step, so one undo goes back before the run.
    void changeMergersOriginsWithArray(const QList<OriginChange>& changes, bool allowUndoRemove = false);
    // The layers to move at their origins from before the move plus the delta, collapsing with the
    // previous move; with duplicate, the selected layers are duplicated first and the copies move
    // from where they stand.
    void changeMergersOriginsWithDeltaDuplicate(TavPoint delta, bool duplicate);

    // ---- Layer locks (TavImageLayersLocks.cpp) -------------------------------------------------------
    // Each lock is set through the entries' property sets, which spread it over the selection as
    // one step. Validators answer NO while typing; the list forms YES for an empty list; a list
    // mixing locked and unlocked entries can neither lock nor unlock.
    enum class Lock { Transparency, Position, Pixels };
    bool canLockForMergers(Lock lock, const MergerList& mergers) const;
    bool canUnlockForMergers(Lock lock, const MergerList& mergers) const;
    bool canLock(Lock lock) const;
    bool canUnlock(Lock lock) const;
    bool canLockUnlock(Lock lock) const { return !m_image.isTyping() && (canLock(lock) || canUnlock(lock)); }
    void lock(Lock lock);
    void unlock(Lock lock);
    // Locks when possible, else unlocks when possible.
    void lockUnlock(Lock lock);
    void lockTransparency() { lock(Lock::Transparency); }
    void unlockTransparency() { unlock(Lock::Transparency); }
    void lockUnlockTransparency() { lockUnlock(Lock::Transparency); }
    bool canLockTransparency() const { return canLock(Lock::Transparency); }
    bool canUnlockTransparency() const { return canUnlock(Lock::Transparency); }
    bool canLockUnlockTransparency() const { return canLockUnlock(Lock::Transparency); }
    bool canLockTransparencyForMerger(const MergerPtr& merger) const { return canLockForMergers(Lock::Transparency, {merger}); }
    bool canUnlockTransparencyForMerger(const MergerPtr& merger) const { return canUnlockForMergers(Lock::Transparency, {merger}); }
    bool canLockTransparencyForMergers(const MergerList& mergers) const { return canLockForMergers(Lock::Transparency, mergers); }
    bool canUnlockTransparencyForMergers(const MergerList& mergers) const { return canUnlockForMergers(Lock::Transparency, mergers); }
    // Every selected entry has the transparency lock on; YES with nothing selected.
    bool isTransparencyLocked() const;
    void lockPosition() { lock(Lock::Position); }
    void unlockPosition() { unlock(Lock::Position); }
    void lockUnlockPosition() { lockUnlock(Lock::Position); }
    bool canLockPosition() const { return canLock(Lock::Position); }
    bool canUnlockPosition() const { return canUnlock(Lock::Position); }
    bool canLockUnlockPosition() const { return canLockUnlock(Lock::Position); }
    bool canLockPositionForMerger(const MergerPtr& merger) const { return canLockForMergers(Lock::Position, {merger}); }
    bool canUnlockPositionForMerger(const MergerPtr& merger) const { return canUnlockForMergers(Lock::Position, {merger}); }
    bool canLockPositionForMergers(const MergerList& mergers) const { return canLockForMergers(Lock::Position, mergers); }
    bool canUnlockPositionForMergers(const MergerList& mergers) const { return canUnlockForMergers(Lock::Position, mergers); }
    void lockPixels() { lock(Lock::Pixels); }
    void unlockPixels() { unlock(Lock::Pixels); }
    void lockUnlockPixels() { lockUnlock(Lock::Pixels); }
    bool canLockPixels() const { return canLock(Lock::Pixels); }
    bool canUnlockPixels() const { return canUnlock(Lock::Pixels); }
    bool canLockUnlockPixels() const { return canLockUnlock(Lock::Pixels); }
    bool canLockPixelsForMerger(const MergerPtr& merger) const { return canLockForMergers(Lock::Pixels, {merger}); }
    bool canUnlockPixelsForMerger(const MergerPtr& merger) const { return canUnlockForMergers(Lock::Pixels, {merger}); }
    bool canLockPixelsForMergers(const MergerList& mergers) const { return canLockForMergers(Lock::Pixels, mergers); }
    bool canUnlockPixelsForMergers(const MergerList& mergers) const { return canUnlockForMergers(Lock::Pixels, mergers); }

    // ---- Reference layers (TavImageLayersReferences.cpp) ---------------------------------------------
    // The "reference" marks that the fill and magic-wand tools sample; marking replaces every
    // earlier mark, and no mark is an undo step. A selected group counts with its contents.
    bool canReferenceSelectedLayers() const;
    bool canDereferenceSelectedLayers() const;
    bool canReferenceOrDereferenceSelectedLayers() const { return canReferenceSelectedLayers() || canDereferenceSelectedLayers(); }
    void referenceOrDereferenceSelectedLayers();
    // The selected entries are marked as they are: a group as the group.
    void referenceSelectedLayers();
    void dereferenceSelectedLayers();
    void dereferenceAllLayers();
    // Some entry of the tree is marked, selected or not.
    bool isAnyReferenceLayerSelected() const;

    // ---- Layer commands (TavImageLayersLayerCommands.cpp) ----------------------------------------
    // Each is refused while typing or while a layer flash runs.
    bool canAddLayerViaCopy() const;
    // A pixel selection, one raster layer affected and it is the active layer.
    bool canAddLayerViaCut() const;
    bool canAddLayerViaMerge() const;
    bool canCropSelectedLayersToSelection() const;
    bool canCropSelectedLayersToImageBounds() const;
    // The selected raster layers (also those of selected groups) lose every pixel outside the
    // canvas, as one undo step titled "CropToImageBounds"; nothing selected registers no step.
    void cropSelectedLayersToImageBounds();
    // Each selected raster layer loses every pixel outside the pixel selection and shrinks to
    // what is left, as one undo step titled "CropToSelection"; all of them end selected.
    void cropSelectedLayersToSelection();
    // Layer via copy: the copy of a single raster layer keeps only the selected pixels.
    void addLayerViaCopy() { duplicateSelectedLayersWithMode(2); }
    // Layer via cut: as via copy, and the selected pixels are cleared in the source.
    void addLayerViaCut() { duplicateSelectedLayersWithMode(3); }
    // Layer via merge: the visible layers merged into a new layer on top.
    void addLayerViaMerge();
    // The clear filters, registered by name on the filters floor.
    static inline const QString kClearFilter = QStringLiteral("TavClearFilter");
    static inline const QString kClearInvertedFilter = QStringLiteral("TavClearInvertedFilter");

    // ---- Merge commands (TavImageLayersMergeCommands.cpp) ----------------------------------------
    // Every validation answers NO while typing or while an animation plays.
    // The active layer is a visible non-group over a visible content layer of its group; a plain
    // layer only over a plain layer, a mask or clipping mask over anything.
    bool canMergeDown() const;
    // Two selected entries, one of them visible.
    bool canMergeSelected() const;
    // The active layer is visible, two entries are, and one is really visible.
    bool canMergeVisible() const;
    // Two entries (groups count) and something really visible: with nothing to draw the merge
    // would delete every layer for an empty one.
    bool canMergeAll() const;
    bool canMergeFlatten() const;
    // The active layer is a visible group.
    bool canMergeGroup() const;
    bool canMergeAuto() const;
    // The active layer burnt onto the one below, which keeps its place, name and live effects.
    void mergeDown();
    void mergeSelected();
    void mergeVisible();
    // What is really visible into one layer that replaces every entry, hidden ones included;
    // flattening composites it over opaque white. Both check their validation again.
    void mergeAll();
    void mergeFlatten();
    void mergeGroup();
    // Merge down, else merge the group, else merge the selection.
    void mergeAuto();
    static bool areAllMaskingMergersAndParentSelectedForMaskingMerger(const MergerPtr&) { return true; }
    static bool areAllMaskingMergersInGroupSelectedForMaskingMerger(const MergerPtr&) { return true; }

    // ---- Grouping, visibility, single-layer mode, rasterize, arrange (TavImageLayersGrouping.cpp) --
    bool canGroupLayers() const;
    bool canUngroupLayers() const;
    bool canEnableLayers() const;
    bool canDisableLayers() const;
    bool canDisableEnableLayers() const { return canDisableLayers() || canEnableLayers(); }
    bool canRasterizeLayers() const;
    bool canResetLayerTransform() const;
    bool canArrangeMain() const;
    bool canActivatePreviousLayer() const;
    bool canActivateNextLayer() const;
    bool canBringLayerForward() const;
    bool canSendLayerBackward() const;
    // The selection with the masks of its layers in a new group where its topmost entry was, as
    // the step "Group Layers"; null with nothing selected.
    MergerPtr groupLayers();
    MergerPtr groupMergers(const MergerList& mergers);
    // The group's children take its place in stack order; the group goes.
    void ungroupLayers();
    void ungroupGroup(const std::shared_ptr<TavGroupMerger>& group);
    // Through the property model: each changed layer gives a property undo step.
    void enableSelectedLayers();
    void disableSelectedLayers();
    void disableEnableSelectedLayers();
    void disableAllLayers();
    // The layer alone (its ancestors, and a group's contents or a mask's base, as they were);
    // undoing the step restores every layer from before the mode and ends it.
    void showSingleLayer(const MergerPtr& layer);
    void restoreTemporarilyDisabledLayers();
    // Restores when the layer is the one shown and no layer came or went since; else shows it.
    void toggleSingleLayerMode(const MergerPtr& layer);
    QSet<QString> currentSetOfLayersIdendetifiers() const;
    bool isLayerStateEqualToSingleLayerPresentationModeState() const;
    // Each selected text layer becomes a raster layer of its pixels with its settings, as the
    // step "Rasterize".
    void rasterizeLayers();
    // With effects off the effects stay live on the new layer; with them on they are burnt in.
    void rasterizeLayerRasterizeEffects(const MergerPtr& layer, bool rasterizeEffects);
    void resetLayerTransform();
    // The nearest really visible panel row above / below the active layer becomes active.
    void activateNextLayer();
    void activatePreviousLayer();
    // One panel row up / down, into and out of expanded groups.
    void bringLayerForward();
    void sendLayerBackward();

private:
    // The visibility change of one layer through its property set.
    static void setLayerEnabled(const MergerPtr& layer, bool enabled);
    void activateVisibleRowInDirection(int step);
    bool hasReallyVisibleRowInDirection(int step) const;
    // The rows below an expanded group's own row that belong to it.
    static int blockSizeBelowRow(const MergerList& rows, int row);
    // Posted after every grouping edit: panel, graph, visible tiles, canvas.
    void layerTreeEdited();

public:

    // ---- Layer transform commands (TavImageLayersLayerTransforms.cpp) --------------------------------
    // Transform and the quick transforms need a transformable layer in the selection, none of
    // them position- or pixel-locked (also through a group), and one of them really visible.
    bool editCanTransform() const;
    // Every transformable layer of the selection takes perspective; YES for none.
    bool perspectiveTransformAllowed() const;
    // The one transformable layer of the selection when it holds its transform as a matrix.
    MergerPtr mergerForDirectTransform() const;
    // The free transform tool on the selected layers; a text layer has its matrix edited.
    void editTransform();
    // Each runs a short transform session committed at once with nearest-neighbour sampling as
    // one step; inside a running session it only turns or mirrors that session's frame.
    void editTransformRotate90Right();
    void editTransformRotate90Left();
    void editTransformRotate180();
    void editTransformFlipHorizontal();
    void editTransformFlipVertical();
    void startSpecialTransform();
    void endSpecialTransformWithUndoTitle(const QString& title);
    bool specialTransforming() const { return m_specialTransforming; }
    // The union of the content bounds of the selection's transformable layers; null for none.
    TavRect contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup() const;
    // The selected movable layers (visible ones only), plus the selection mask while a
    // selection exists.
    MergerList layersToMove() const;
    MergerList visibleLayersToSnap() const;


private:
    // The group and index a new merger goes to, with its masking adjusted.
    std::pair<std::shared_ptr<TavGroupMerger>, int> insertionPointForMerger(const MergerPtr& merger) const;
    void setMaskingWithUndo(const MergerPtr& merger, int masking);
    void runQuickTransform(const std::function<void(TavImageFreeTransformTool&)>& operation, const QString& title);
    bool isLayerCommandRefused() const;
    static bool isAlphaHit(const MergerPtr& merger, TavPoint location);
    // Text layers by their text, every other merger by the alpha test.
    static bool isHit(const MergerPtr& merger, TavPoint location);

    TavImage3& m_image;
    std::unique_ptr<TavTimer> m_fadeAnimationMergerTimer;
    MergerPtr m_fadeAnimationMerger;
    double m_fadeAnimationStartTime = 0;
    bool m_addingAdjustmentLayer = false;
    std::optional<MergerList> m_undeletedMergers;
    // Set by each quick transform before it starts; never cleared after its commit.
    bool m_specialTransforming = false;
    std::optional<QVariantMap> m_temporarilyDisabledLayers;
    QString m_identifierOfShowedLayer;
    QSet<QString> m_setOfLayersForSingleLayerPresentationMode;
};
