// Layer commands of the Layers menu and the layers panel that regroup, show, hide, rasterize and
// arrange layers: grouping and ungrouping, the single-layer view, rasterizing text layers,
// resetting text transforms, and activating and moving layers by their panel row.

#include "engine/image/TavImage3.h"

#include "engine/image/TavImage3Internals.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <algorithm>

using render_isolation::kEnabled;

namespace {
bool isExpandedLayersGroup(const TavMerger& merger)
{
    // The type test must come first, as the static cast is valid only for a layers group.
    return merger.isLayersGroupType() && static_cast<const TavLayersGroup&>(merger).isExpanded();
}

// An empty selection gives false, which disables the menu commands built on this test.
bool anySelected(const TavImage3::MergerList& mergers, bool (*test)(const TavMerger&))
{
    return std::any_of(mergers.begin(), mergers.end(), [test](const TavImage3::MergerPtr& m) { return test(*m); });
}
}  // namespace

// Grouping, ungrouping and rasterizing call this once, after their undo step has closed, so the
// graph is rebuilt from the finished tree and not from a state halfway through.
void TavImage3::layerTreeEdited()
{
    updateLayersTreeView();
    rebuildGraph();
    updateTilesVisibility();
    refreshCanvasUnlessPreview();
}

// ---- Validation ---------------------------------------------------------------------------------

bool TavImage3::canGroupLayers() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = selectedLayers();
    // Two or more selected entries can be grouped whatever they are, but a single entry only if it
    // is not itself a group.
    return selected.size() > 1 || (selected.size() == 1 && !selected.first()->isGroupMergerType());
}

bool TavImage3::canUngroupLayers() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = selectedLayers();
    return selected.size() == 1 && selected.first()->isLayersGroupType();
}

bool TavImage3::canEnableLayers() const
{
    return !isTyping() && anySelected(selectedLayers(), [](const TavMerger& m) { return !m.isEnabled(); });
}

bool TavImage3::canDisableLayers() const
{
    return !isTyping() && anySelected(selectedLayers(), [](const TavMerger& m) { return m.isEnabled(); });
}

bool TavImage3::canRasterizeLayers() const
{
    return !isLayerCommandRefused() && anySelected(selectedLayers(), [](const TavMerger& m) { return m.rasterizable(); });
}

bool TavImage3::canResetLayerTransform() const
{
    // The same test picks the layers in resetLayerTransform, so the two have to change together.
    return !isTyping() && anySelected(selectedLayers(), [](const TavMerger& m) { return m.transformMethod() == 3; });
}

bool TavImage3::canArrangeMain() const
{
    return !isTyping() && activeLayer() != nullptr;
}

// Starts one row away from the active layer, so that layer's own visibility does not count. Higher
// rows lie further forward, which makes step 1 "next" and -1 "previous".
bool TavImage3::hasReallyVisibleRowInDirection(int step) const
{
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(activeLayer()));
    // An active layer that has no row in the panel gives -1, and then there is nothing to step
    // from.
    if (row < 0) return false;
    for (int i = row + step; i >= 0 && i < rows.size(); i += step) {
        if (rows.at(i)->isReallyVisible()) return true;
    }
    return false;
}

bool TavImage3::canActivatePreviousLayer() const
{
    return canArrangeMain() && hasReallyVisibleRowInDirection(-1);
}

bool TavImage3::canActivateNextLayer() const
{
    return canArrangeMain() && hasReallyVisibleRowInDirection(1);
}

bool TavImage3::canBringLayerForward() const
{
    if (!canArrangeMain()) return false;
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(activeLayer()));
    return row >= 0 && row + 1 < rows.size();
}

bool TavImage3::canSendLayerBackward() const
{
    if (!canArrangeMain()) return false;
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(activeLayer()));
    // An expanded group moves with its contents, which fill the rows below it. A group in row 3
    // with three content rows has a block of 3 and cannot go lower; in row 4 it can, as one
    // foreign row lies beneath.
    return row >= 0 && row > blockSizeBelowRow(rows, row);
}

// ---- Grouping -----------------------------------------------------------------------------------

TavImage3::MergerPtr TavImage3::groupLayers()
{
    const MergerList selected = selectedLayers();
    if (selected.isEmpty()) return nullptr;
    // The masks of a grouped layer go with it, selected or not. The list keeps tree order, so
    // that every mask lands in the group directly over its own base, and the group takes the
    // place of the topmost entry.
    QSet<const TavMerger*> grouped;
    for (const auto& merger : selected) {
        grouped.insert(merger.get());
        // A mask selected on its own adds just itself: its base is not pulled into the group.
        if (merger->isMaskOrClippingMask()) continue;
        for (const auto& mask : merger->groupMergerPtr()->maskOrClippingMaskMergersOverMerger(merger)) grouped.insert(mask.get());
    }
    MergerList list;
    // Walking the whole tree restores its order whatever the order of selection, and a mask that
    // was both selected and found through its base is listed once.
    for (const auto& merger : allMergers()) {
        if (grouped.contains(merger.get())) list.append(merger);
    }
    return groupMergers(list);
}

TavImage3::MergerPtr TavImage3::groupMergers(const MergerList& mergers)
{
    if (mergers.isEmpty()) return nullptr;
    const auto group = TavMerger::createWithImage<TavLayersGroup>(shared_from_this());
    group->setNameQuiet(TavLocalization::tr("Layers", "Group of Layers"));
    group->expand();
    runUndoStep(TavLocalization::tr("Layers", "Group Layers"), true, "TavImage3::groupMergers", [&] {
        // The last entry decides where the group goes, so callers must pass the list in tree
        // order.
        const MergerPtr& last = mergers.last();
        // The group enters the tree before the layers move into it, and the parent and index are
        // read while the last layer is still in its old place.
        addMergerInGroupAtIndex(group, last->groupMergerPtr(), last->indexInGroup());
        moveMergersToGroupAtIndex(mergers, group, 0);
        activateMerger(group);
    });
    layerTreeEdited();
    return group;
}

void TavImage3::ungroupLayers()
{
    const MergerList selected = selectedLayers();
    if (selected.size() == 1 && selected.first()->isLayersGroupType()) ungroupGroup(std::static_pointer_cast<TavGroupMerger>(selected.first()));
}

void TavImage3::ungroupGroup(const std::shared_ptr<TavGroupMerger>& group)
{
    // A group without a parent has nowhere to put its children and is left alone.
    const auto parent = group->groupMergerPtr();
    if (!parent) return;
    const int index = group->indexInGroup();
    // The index and the child list are taken before the step, because moving the children out
    // changes the group. The list also holds shared ownership of the children meanwhile.
    const MergerList children = group->mergersArray();
    runUndoStep(QStringLiteral("Ungroup Layers"), true, "TavImage3::ungroupGroup", [&] {
        // Selecting the children leaves the former contents selected once the group is gone.
        for (const auto& child : children) child->select();
        if (!children.isEmpty()) moveMergersToGroupAtIndex(children, parent, index);
        // The group is deleted only after its children have left it, so that they do not go with
        // it. An empty group is simply deleted.
        deleteMergersUndoGrouping({group}, false);
    });
    layerTreeEdited();
}

// ---- Show and hide ------------------------------------------------------------------------------

void TavImage3::setLayerEnabled(const MergerPtr& layer, bool enabled)
{
    layer->properties()->setBoolForKey(enabled, kEnabled);
}

void TavImage3::enableSelectedLayers()
{
    for (const auto& layer : selectedLayers()) {
        // Layers that are already on get no property write.
        if (!layer->isEnabled()) setLayerEnabled(layer, true);
    }
}

void TavImage3::disableSelectedLayers()
{
    for (const auto& layer : selectedLayers()) {
        if (layer->isEnabled()) setLayerEnabled(layer, false);
    }
}

void TavImage3::disableEnableSelectedLayers()
{
    // A mixed selection is hidden first. With two of three layers on, and no text being typed, one
    // call turns those two off and the next turns all three on.
    if (canDisableLayers()) {
        disableSelectedLayers();
    } else {
        enableSelectedLayers();
    }
}

void TavImage3::disableAllLayers()
{
    for (const auto& layer : allLayers()) {
        if (layer->isEnabled()) setLayerEnabled(layer, false);
    }
}

// ---- Single-layer view --------------------------------------------------------------------------

QSet<QString> TavImage3::currentSetOfLayersIdendetifiers() const
{
    // A set ignores order, so rearranging layers leaves the comparison below equal, while adding
    // or deleting one makes it differ.
    QSet<QString> identifiers;
    for (const auto& merger : allMergers()) identifiers.insert(merger->identifier());
    return identifiers;
}

bool TavImage3::isLayerStateEqualToSingleLayerPresentationModeState() const
{
    return currentSetOfLayersIdendetifiers() == m_setOfLayersForSingleLayerPresentationMode;
}

void TavImage3::showSingleLayer(const MergerPtr& layer)
{
    // Kept layers are left as they are, not switched on: an ancestor that was off stays off. The
    // shown layer is not in this set unless added by its own relations, as the loop below handles
    // it first.
    QSet<const TavMerger*> kept;
    for (const auto& ancestor : layer->allAscendants()) kept.insert(ancestor.get());
    const auto keepContentsOf = [&kept](const MergerPtr& merger) {
        if (!merger || !merger->isGroupMergerType()) return;
        for (const auto& descendant : std::static_pointer_cast<TavGroupMerger>(merger)->allDescendants()) kept.insert(descendant.get());
    };
    // A mask is shown together with its base and, if the base is a group, the contents of that
    // group. A layer that is not a mask keeps only its ancestors and contents, so masks lying over
    // it are switched off.
    if (layer->isMaskOrClippingMask()) {
        const MergerPtr base = layer->groupMergerPtr()->baseMergerForMaskOrClippingMaskMerger(layer);
        if (base) kept.insert(base.get());
        keepContentsOf(base);
    } else {
        keepContentsOf(layer);
    }

    runUndoStep(TavLocalization::tr("Layers", "Show Single Layer"), true, "TavImage3::showSingleLayer", [&] {
        // Undone last: whatever this step changed, the layers end as they were before the view.
        registerUndo([](TavImage3& image) { image.restoreTemporarilyDisabledLayers(); });
        QVariantMap enabledBefore;
        for (const auto& merger : allMergers()) {
            // Each state is recorded before the same pass changes it, so the map holds the values
            // from before this step.
            enabledBefore.insert(merger->identifier(), merger->isEnabled());
            if (merger == layer) {
                if (!merger->isEnabled()) setLayerEnabled(merger, true);
            } else if (!kept.contains(merger.get()) && merger->isEnabled()) {
                setLayerEnabled(merger, false);
            }
        }
        // An earlier snapshot is kept when the view moves from one layer to another. Showing A and
        // then B still restores the state from before A.
        if (!m_temporarilyDisabledLayers) m_temporarilyDisabledLayers = enabledBefore;
        m_identifierOfShowedLayer = layer->identifier();
        m_setOfLayersForSingleLayerPresentationMode = currentSetOfLayersIdendetifiers();
    });
}

void TavImage3::restoreTemporarilyDisabledLayers()
{
    if (m_temporarilyDisabledLayers) {
        for (const auto& merger : allMergers()) {
            const auto stored = m_temporarilyDisabledLayers->constFind(merger->identifier());
            // Layers added since the snapshot have no entry and keep their state, and entries of
            // deleted layers are never looked up.
            if (stored != m_temporarilyDisabledLayers->constEnd() && merger->isEnabled() != stored->toBool())
                setLayerEnabled(merger, stored->toBool());
        }
    }
    // Dropping the snapshot marks the view as ended, so the next showSingleLayer records a new
    // one.
    m_temporarilyDisabledLayers.reset();
}

void TavImage3::toggleSingleLayerMode(const MergerPtr& layer)
{
    // Restores only for the same layer and an unchanged set of layers. If one was added or deleted
    // meanwhile, the view is applied again and the older snapshot stays in use.
    if (m_temporarilyDisabledLayers && layer->identifier() == m_identifierOfShowedLayer && isLayerStateEqualToSingleLayerPresentationModeState()) {
        restoreTemporarilyDisabledLayers();
    } else {
        showSingleLayer(layer);
    }
}

// ---- Rasterize and reset transform ---------------------------------------------------------------

void TavImage3::rasterizeLayers()
{
    const MergerList layers = selectedRasterizableLayers();
    if (layers.isEmpty()) return;
    runUndoStep(QStringLiteral("Rasterize"), true, "TavImage3::rasterizeLayers", [&] {
        // Each layer opens a step of its own inside this one. Passing false keeps the effects live
        // instead of drawing them into the pixels.
        for (const auto& layer : layers) rasterizeLayerRasterizeEffects(layer, false);
    });
}

void TavImage3::rasterizeLayerRasterizeEffects(const MergerPtr& layer, bool rasterizeEffects)
{
    const auto parent = layer->groupMergerPtr();
    if (!parent || !m_rootLayers || !m_rootLayers->display()) return;
    MergerPtr raster;
    {
        // The guards end in reverse order: the isolated render first, before the graph is rebuilt,
        // then the neutral settings, and undo registration last. The step that swaps the layers
        // must stay outside this block to be recorded.
        const render_isolation::UndoRegistrationOff noUndo(m_undoManager);
        const TavImage3Internals::NeutralSettings settings(layer, !rasterizeEffects);
        {
            const TavImage3Internals::IsolatedRender isolated(*this, {layer}, true);
            raster = rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(isolated.area(), layer->name(), std::nullopt);
        }
        rebuildGraph();
        // Effects left out of the pixels stay live on the new layer.
        if (settings.detachedEffects()) {
            // The raster layer gets its own copy with itself as owner, so the old layer, which
            // undo can bring back, does not share its effects object.
            const auto copy = settings.detachedEffects()->copy();
            copy->setMerger(raster);
            raster->setEffects(copy);
        }
        settings.applyTo(*raster);
    }
    const int index = layer->indexInGroup();
    runUndoStep(QStringLiteral("Rasterize"), true, "TavImage3::rasterizeLayerRasterizeEffects", [&] {
        // The raster goes in at the old layer's index before that layer is deleted, and the index
        // was read while the layer still had its parent.
        addMergerInGroupAtIndex(raster, parent, index);
        deleteMergersUndoGrouping({layer}, false);
        activateMerger(raster);
    });
    layerTreeEdited();
}

void TavImage3::resetLayerTransform()
{
    runUndoStep(QStringLiteral("Reset Transform"), true, "TavImage3::resetLayerTransform", [&] {
        for (const auto& layer : selectedLayers()) {
            if (layer->transformMethod() == 3) std::static_pointer_cast<TavContentMerger>(layer)->resetTransform();
        }
    });
}

// ---- Activating and arranging by panel row -------------------------------------------------------

void TavImage3::activateVisibleRowInDirection(int step)
{
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(activeLayer()));
    if (row < 0) return;
    for (int i = row + step; i >= 0 && i < rows.size(); i += step) {
        // This search has to match hasReallyVisibleRowInDirection, which decides whether the
        // command is offered.
        if (!rows.at(i)->isReallyVisible()) continue;
        const MergerPtr next = rows.at(i);
        // The old selection is cleared first, so that layers selected earlier do not stay selected
        // beside the new one.
        deselectLayers();
        activateMerger(next);
        return;
    }
}

void TavImage3::activateNextLayer()
{
    activateVisibleRowInDirection(1);
}

void TavImage3::activatePreviousLayer()
{
    activateVisibleRowInDirection(-1);
}

int TavImage3::blockSizeBelowRow(const MergerList& rows, int row)
{
    const MergerPtr& merger = rows.at(row);
    if (!isExpandedLayersGroup(*merger)) return 0;
    const int depth = merger->childLevel();
    // Counts the rows directly below that lie deeper than the group. With levels 1, 2, 2, 1 from
    // row 0 up and the group in row 3, rows 2 and 1 count and row 0 stops the loop, giving 2. The
    // bound on size keeps the index from falling below 0.
    int size = 0;
    while (size < row && rows.at(row - size - 1)->childLevel() > depth) ++size;
    return size;
}

void TavImage3::bringLayerForward()
{
    const MergerList rows = tableViewMergers();
    const MergerPtr active = activeLayer();
    const int row = int(rows.indexOf(active));
    if (row < 0 || row + 1 >= rows.size()) return;
    const MergerPtr next = rows.at(row + 1);
    const int activeDepth = active->childLevel();
    const int nextDepth = next->childLevel();
    // An expanded group in the next row, at the same depth or deeper, is entered at its bottom. A
    // shallower one is the group the layer is leaving, and the other branch handles it.
    if (isExpandedLayersGroup(*next) && nextDepth >= activeDepth) {
        moveMergerToGroupAtIndex(active, std::static_pointer_cast<TavGroupMerger>(next), 0);
    } else {
        // At equal depth, or when leaving a group, the layer goes over the next row: index 2 gives
        // 3. If the next row lies deeper, the layer enters that row's group just under it, so
        // index 0 stays 0.
        moveMergerToGroupAtIndex(active, next->groupMergerPtr(), next->indexInGroup() + (activeDepth >= nextDepth ? 1 : 0));
    }
}

void TavImage3::sendLayerBackward()
{
    const MergerList rows = tableViewMergers();
    const MergerPtr active = activeLayer();
    const int row = int(rows.indexOf(active));
    if (row < 0) return;
    const int block = blockSizeBelowRow(rows, row);
    if (row <= block) return;
    // Skips the contents of an expanded group, which travel with it, to reach the first row that
    // does not belong to it.
    const MergerPtr below = rows.at(row - block - 1);
    const int activeDepth = active->childLevel();
    const int belowDepth = below->childLevel();
    if (isExpandedLayersGroup(*below) && belowDepth == activeDepth) {
        const auto group = std::static_pointer_cast<TavGroupMerger>(below);
        // Entering from above puts the layer on top of the group's contents; in an empty group
        // that is index 0.
        moveMergerToGroupAtIndex(active, group, group->numberOfMergers());
    } else {
        // At equal depth the layer takes the lower row's index and so goes beneath it. A shallower
        // row means the layer is leaving its group: with that row at index 1 the target is 2, over
        // the row but still under the group.
        moveMergerToGroupAtIndex(active, below->groupMergerPtr(), below->indexInGroup() + (belowDepth < activeDepth ? 1 : 0));
    }
}
