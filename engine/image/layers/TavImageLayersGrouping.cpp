// Layer commands of the Layers menu and the layers panel that regroup, show, hide, rasterize and
// arrange layers: grouping and ungrouping, the single-layer view, rasterizing text layers,
// resetting text transforms, and activating and moving layers by their panel row.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/renders/TavImageRenders.h"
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
// The type test has to come first: the static cast is valid just for a layers group.
bool isExpandedLayersGroup(const TavMerger& merger)
{
    return merger.isLayersGroupType() && static_cast<const TavLayersGroup&>(merger).isExpanded();
}

// An empty selection gives false, so the commands validated through this are off when nothing is
// selected.
bool anySelected(const TavImageLayers::MergerList& mergers, bool (*test)(const TavMerger&))
{
    return std::any_of(mergers.begin(), mergers.end(), [test](const TavImageLayers::MergerPtr& m) { return test(*m); });
}
}  // namespace

// Brings the panel and the canvas in line after a change of the tree. The graph is rebuilt before
// tile visibility is updated, and the refresh comes last so that it shows the result of both.
void TavImageLayers::layerTreeEdited()
{
    m_image.updateLayersTreeView();
    m_image.renders().rebuildGraph();
    m_image.renders().updateTilesVisibility();
    m_image.refreshCanvasUnlessPreview();
}

// ---- Validation ---------------------------------------------------------------------------------

bool TavImageLayers::canGroupLayers() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = m_image.selectedLayers();
    // Two or more entries can be grouped whatever they are, but a single entry must not be a group
    // already: one layer gives true, one group gives false.
    return selected.size() > 1 || (selected.size() == 1 && !selected.first()->isGroupMergerType());
}

bool TavImageLayers::canUngroupLayers() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = m_image.selectedLayers();
    return selected.size() == 1 && selected.first()->isLayersGroupType();
}

bool TavImageLayers::canEnableLayers() const
{
    // This group of checks asks about typing alone, while grouping, ungrouping and rasterizing go
    // through isLayerCommandRefused and are refused during animation as well.
    return !m_image.isTyping() && anySelected(m_image.selectedLayers(), [](const TavMerger& m) { return !m.isEnabled(); });
}

bool TavImageLayers::canDisableLayers() const
{
    return !m_image.isTyping() && anySelected(m_image.selectedLayers(), [](const TavMerger& m) { return m.isEnabled(); });
}

bool TavImageLayers::canRasterizeLayers() const
{
    return !isLayerCommandRefused() && anySelected(m_image.selectedLayers(), [](const TavMerger& m) { return m.rasterizable(); });
}

bool TavImageLayers::canResetLayerTransform() const
{
    // Transform method 3 is the value resetLayerTransform tests before it casts to
    // TavContentMerger; the two tests have to stay the same.
    return !m_image.isTyping() && anySelected(m_image.selectedLayers(), [](const TavMerger& m) { return m.transformMethod() == 3; });
}

bool TavImageLayers::canArrangeMain() const
{
    return !m_image.isTyping() && m_image.activeLayer() != nullptr;
}

// Scans the panel rows from the active layer in steps of 1 or -1. activateVisibleRowInDirection
// walks the same way, so a change to one scan has to be made in the other or the command and its
// validation disagree.
bool TavImageLayers::hasReallyVisibleRowInDirection(int step) const
{
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(m_image.activeLayer()));
    // indexOf gives -1 for a layer that has no row, and a forward scan from there would wrongly
    // begin at row 0.
    if (row < 0) return false;
    // Both bounds are tested because the step may have either sign.
    for (int i = row + step; i >= 0 && i < rows.size(); i += step) {
        if (rows.at(i)->isReallyVisible()) return true;
    }
    return false;
}

bool TavImageLayers::canActivatePreviousLayer() const
{
    return canArrangeMain() && hasReallyVisibleRowInDirection(-1);
}

bool TavImageLayers::canActivateNextLayer() const
{
    return canArrangeMain() && hasReallyVisibleRowInDirection(1);
}

bool TavImageLayers::canBringLayerForward() const
{
    if (!canArrangeMain()) return false;
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(m_image.activeLayer()));
    // A higher row index means further forward, so the last row has nowhere to go.
    return row >= 0 && row + 1 < rows.size();
}

bool TavImageLayers::canSendLayerBackward() const
{
    if (!canArrangeMain()) return false;
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(m_image.activeLayer()));
    // An expanded group moves together with the rows of its contents. With the group at row 4 and
    // 3 content rows below it, 4 > 3 and row 0 is left to pass; at row 3 with the same contents
    // nothing lies beneath and the answer is false.
    return row >= 0 && row > blockSizeBelowRow(rows, row);
}

// ---- Grouping -----------------------------------------------------------------------------------

TavImageLayers::MergerPtr TavImageLayers::groupLayers()
{
    const MergerList selected = m_image.selectedLayers();
    if (selected.isEmpty()) return nullptr;
    // The masks of a grouped layer go with it, selected or not. The list keeps tree order, so
    // that every mask lands in the group directly over its own base, and the group takes the
    // place of the topmost entry.
    QSet<const TavMerger*> grouped;
    // A set, so a mask that is selected and also lies over a selected base is gathered once.
    for (const auto& merger : selected) {
        grouped.insert(merger.get());
        if (merger->isMaskOrClippingMask()) continue;
        for (const auto& mask : merger->groupMergerPtr()->maskOrClippingMaskMergersOverMerger(merger)) grouped.insert(mask.get());
    }
    MergerList list;
    // Walking the whole tree instead of the selection is what gives the list its order.
    for (const auto& merger : allMergers()) {
        if (grouped.contains(merger.get())) list.append(merger);
    }
    return groupMergers(list);
}

// Expects the list in tree order with the topmost entry last, since that entry decides the parent
// and the index of the new group.
TavImageLayers::MergerPtr TavImageLayers::groupMergers(const MergerList& mergers)
{
    if (mergers.isEmpty()) return nullptr;
    const auto group = TavMerger::createWithImage<TavLayersGroup>(m_image.shared_from_this());
    group->setNameQuiet(TavLocalization::tr("Layers", "Group of Layers"));
    group->expand();
    m_image.runUndoStep(TavLocalization::tr("Layers", "Group Layers"), true, "TavImageLayers::groupMergers", [&] {
        const MergerPtr& last = mergers.last();
        // The group is inserted while the last entry still sits in its old parent. After the move
        // below, its groupMergerPtr would be the new group itself.
        addMergerInGroupAtIndex(group, last->groupMergerPtr(), last->indexInGroup());
        moveMergersToGroupAtIndex(mergers, group, 0);
        activateMerger(group);
    });
    layerTreeEdited();
    return group;
}

void TavImageLayers::ungroupLayers()
{
    const MergerList selected = m_image.selectedLayers();
    if (selected.size() == 1 && selected.first()->isLayersGroupType()) ungroupGroup(std::static_pointer_cast<TavGroupMerger>(selected.first()));
}

void TavImageLayers::ungroupGroup(const std::shared_ptr<TavGroupMerger>& group)
{
    // A group without a parent is left alone, as its children would have no place to go.
    const auto parent = group->groupMergerPtr();
    if (!parent) return;
    // Index and children are read before anything moves, because the step empties the group and
    // then deletes it.
    const int index = group->indexInGroup();
    const MergerList children = group->mergersArray();
    m_image.runUndoStep(QStringLiteral("Ungroup Layers"), true, "TavImageLayers::ungroupGroup", [&] {
        // The children take over the selection from the group that is about to disappear.
        for (const auto& child : children) child->select();
        // The children go in at the group's own index, so a group at index 2 leaves its contents
        // starting from there. They have to be out of the group before it is deleted.
        if (!children.isEmpty()) moveMergersToGroupAtIndex(children, parent, index);
        deleteMergersUndoGrouping({group}, false);
    });
    layerTreeEdited();
}

// ---- Show and hide ------------------------------------------------------------------------------

void TavImageLayers::setLayerEnabled(const MergerPtr& layer, bool enabled)
{
    layer->properties()->setBoolForKey(enabled, kEnabled);
}

void TavImageLayers::enableSelectedLayers()
{
    for (const auto& layer : m_image.selectedLayers()) {
        // Layers that are already on are skipped, so no property is written without a change.
        if (!layer->isEnabled()) setLayerEnabled(layer, true);
    }
}

void TavImageLayers::disableSelectedLayers()
{
    for (const auto& layer : m_image.selectedLayers()) {
        if (layer->isEnabled()) setLayerEnabled(layer, false);
    }
}

void TavImageLayers::disableEnableSelectedLayers()
{
    // A mixed selection is hidden first: with one layer on and one off, the first call turns the
    // visible one off and the next call turns both on.
    if (canDisableLayers()) {
        disableSelectedLayers();
    } else {
        enableSelectedLayers();
    }
}

void TavImageLayers::disableAllLayers()
{
    for (const auto& layer : allLayers()) {
        if (layer->isEnabled()) setLayerEnabled(layer, false);
    }
}

// ---- Single-layer view --------------------------------------------------------------------------

QSet<QString> TavImageLayers::currentSetOfLayersIdendetifiers() const
{
    // A set of identifiers ignores order and nesting: moving a layer leaves it equal, while adding
    // or deleting one changes it.
    QSet<QString> identifiers;
    for (const auto& merger : allMergers()) identifiers.insert(merger->identifier());
    return identifiers;
}

bool TavImageLayers::isLayerStateEqualToSingleLayerPresentationModeState() const
{
    return currentSetOfLayersIdendetifiers() == m_setOfLayersForSingleLayerPresentationMode;
}

// Turns the given layer on and the others off, except for a kept set that retains its current
// state. The ancestors are kept because a hidden parent would hide the layer too, and the contents
// of a group are kept so that its own arrangement shows.
void TavImageLayers::showSingleLayer(const MergerPtr& layer)
{
    QSet<const TavMerger*> kept;
    for (const auto& ancestor : layer->allAscendants()) kept.insert(ancestor.get());
    const auto keepContentsOf = [&kept](const MergerPtr& merger) {
        if (!merger || !merger->isGroupMergerType()) return;
        for (const auto& descendant : std::static_pointer_cast<TavGroupMerger>(merger)->allDescendants()) kept.insert(descendant.get());
    };
    // A mask is shown together with the layer it masks, and with the contents of that layer when
    // it is a group.
    if (layer->isMaskOrClippingMask()) {
        const MergerPtr base = layer->groupMergerPtr()->baseMergerForMaskOrClippingMaskMerger(layer);
        if (base) kept.insert(base.get());
        keepContentsOf(base);
    } else {
        keepContentsOf(layer);
    }

    m_image.runUndoStep(TavLocalization::tr("Layers", "Show Single Layer"), true, "TavImageLayers::showSingleLayer", [&] {
        // Undone last: whatever this step changed, the layers end as they were before the view.
        m_image.registerUndo([](TavImage3& image) { image.layers().restoreTemporarilyDisabledLayers(); });
        QVariantMap enabledBefore;
        for (const auto& merger : allMergers()) {
            // Recorded before the branches below may change this layer.
            enabledBefore.insert(merger->identifier(), merger->isEnabled());
            if (merger == layer) {
                if (!merger->isEnabled()) setLayerEnabled(merger, true);
            } else if (!kept.contains(merger.get()) && merger->isEnabled()) {
                setLayerEnabled(merger, false);
            }
        }
        // Going straight from one single view to another keeps the first record. With A and B both
        // on, viewing A and then B would otherwise record B as off, and leaving the view would
        // hide it.
        if (!m_temporarilyDisabledLayers) m_temporarilyDisabledLayers = enabledBefore;
        m_identifierOfShowedLayer = layer->identifier();
        m_setOfLayersForSingleLayerPresentationMode = currentSetOfLayersIdendetifiers();
    });
}

void TavImageLayers::restoreTemporarilyDisabledLayers()
{
    if (m_temporarilyDisabledLayers) {
        for (const auto& merger : allMergers()) {
            // A layer added since the view began has no stored entry and keeps its present state;
            // a deleted one is simply not met.
            const auto stored = m_temporarilyDisabledLayers->constFind(merger->identifier());
            if (stored != m_temporarilyDisabledLayers->constEnd() && merger->isEnabled() != stored->toBool())
                setLayerEnabled(merger, stored->toBool());
        }
    }
    // Dropping the record is what ends the view. The identifier of the shown layer stays behind,
    // which is why toggleSingleLayerMode tests for the record first.
    m_temporarilyDisabledLayers.reset();
}

void TavImageLayers::toggleSingleLayerMode(const MergerPtr& layer)
{
    // Leaves the view when the same layer is toggled and no layer has come or gone. If one was
    // added meanwhile, the toggle applies the view again, which hides the newcomer unless it
    // belongs to the kept set.
    if (m_temporarilyDisabledLayers && layer->identifier() == m_identifierOfShowedLayer && isLayerStateEqualToSingleLayerPresentationModeState()) {
        restoreTemporarilyDisabledLayers();
    } else {
        showSingleLayer(layer);
    }
}

// ---- Rasterize and reset transform ---------------------------------------------------------------

void TavImageLayers::rasterizeLayers()
{
    // Held as a list of its own, because rasterizing deletes layers and changes the active one
    // while the loop runs.
    const MergerList layers = selectedRasterizableLayers();
    if (layers.isEmpty()) return;
    m_image.runUndoStep(QStringLiteral("Rasterize"), true, "TavImageLayers::rasterizeLayers", [&] {
        for (const auto& layer : layers) rasterizeLayerRasterizeEffects(layer, false);
    });
}

// Renders the layer alone into a new raster layer, puts that in the old one's place and deletes
// the old one. With rasterizeEffects false, the effects are detached for the render and copied to
// the new layer.
void TavImageLayers::rasterizeLayerRasterizeEffects(const MergerPtr& layer, bool rasterizeEffects)
{
    const auto parent = layer->groupMergerPtr();
    if (!parent || !m_image.rootLayers() || !m_image.rootLayers()->display()) return;
    MergerPtr raster;
    {
        // The temporary changes made for the render are not edits, so undo registration is off
        // until this block ends.
        const render_isolation::UndoRegistrationOff noUndo(m_image.undoManager());
        // Declared outside the inner block so that it outlives the isolated render. The settings
        // are kept out of the pixels and given to the new layer by applyTo; present in both, they
        // would act twice.
        const TavImage3Internals::NeutralSettings settings(layer, !rasterizeEffects);
        {
            const TavImage3Internals::IsolatedRender isolated(m_image, {layer}, true);
            raster = m_image.renders().rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(isolated.area(), layer->name(), std::nullopt);
        }
        // The isolation has ended by here, so the graph is rebuilt for the full tree again.
        m_image.renders().rebuildGraph();
        // Effects left out of the pixels stay live on the new layer.
        if (settings.detachedEffects()) {
            const auto copy = settings.detachedEffects()->copy();
            copy->setMerger(raster);
            raster->setEffects(copy);
        }
        settings.applyTo(*raster);
    }
    // The raster goes in at the old layer's index before that layer is deleted. From index 2, the
    // old layer is pushed to 3 and then removed, leaving the raster at 2.
    const int index = layer->indexInGroup();
    m_image.runUndoStep(QStringLiteral("Rasterize"), true, "TavImageLayers::rasterizeLayerRasterizeEffects", [&] {
        addMergerInGroupAtIndex(raster, parent, index);
        deleteMergersUndoGrouping({layer}, false);
        activateMerger(raster);
    });
    layerTreeEdited();
}

void TavImageLayers::resetLayerTransform()
{
    m_image.runUndoStep(QStringLiteral("Reset Transform"), true, "TavImageLayers::resetLayerTransform", [&] {
        for (const auto& layer : m_image.selectedLayers()) {
            // The test guards the static cast; other selected layers are passed over.
            if (layer->transformMethod() == 3) std::static_pointer_cast<TavContentMerger>(layer)->resetTransform();
        }
    });
}

// ---- Activating and arranging by panel row -------------------------------------------------------

void TavImageLayers::activateVisibleRowInDirection(int step)
{
    const MergerList rows = tableViewMergers();
    const int row = int(rows.indexOf(m_image.activeLayer()));
    if (row < 0) return;
    for (int i = row + step; i >= 0 && i < rows.size(); i += step) {
        if (!rows.at(i)->isReallyVisible()) continue;
        const MergerPtr next = rows.at(i);
        // The old selection is dropped before the activation, so it is not carried along with the
        // new active layer.
        deselectLayers();
        activateMerger(next);
        return;
    }
}

void TavImageLayers::activateNextLayer()
{
    activateVisibleRowInDirection(1);
}

void TavImageLayers::activatePreviousLayer()
{
    activateVisibleRowInDirection(-1);
}

// Counts the rows beneath a group that belong to its contents. For rows 0 to 3 with levels 1, 2,
// 2, 1 and the expanded group at row 3, rows 2 and 1 are deeper and row 0 stops the count at 2.
// The row passed in must be a valid index.
int TavImageLayers::blockSizeBelowRow(const MergerList& rows, int row)
{
    const MergerPtr& merger = rows.at(row);
    // A collapsed group shows no content rows, so like a plain layer it counts as a block of none.
    if (!isExpandedLayersGroup(*merger)) return 0;
    const int depth = merger->childLevel();
    int size = 0;
    while (size < row && rows.at(row - size - 1)->childLevel() > depth) ++size;
    return size;
}

void TavImageLayers::bringLayerForward()
{
    const MergerList rows = tableViewMergers();
    const MergerPtr active = m_image.activeLayer();
    const int row = int(rows.indexOf(active));
    if (row < 0 || row + 1 >= rows.size()) return;
    const MergerPtr next = rows.at(row + 1);
    const int activeDepth = active->childLevel();
    const int nextDepth = next->childLevel();
    // The next row up is an expanded group at the same level or deeper: the layer enters it at the
    // bottom, index 0.
    if (isExpandedLayersGroup(*next) && nextDepth >= activeDepth) {
        moveMergerToGroupAtIndex(active, std::static_pointer_cast<TavGroupMerger>(next), 0);
    } else {
        // Beside a row at its own level or a shallower one, the layer lands directly above it:
        // with next at index 1, it goes in at 2. This is also how the top layer of a group leaves
        // that group. A deeper row belongs to a group's contents, and the layer joins them just
        // beneath it.
        moveMergerToGroupAtIndex(active, next->groupMergerPtr(), next->indexInGroup() + (activeDepth >= nextDepth ? 1 : 0));
    }
}

void TavImageLayers::sendLayerBackward()
{
    const MergerList rows = tableViewMergers();
    const MergerPtr active = m_image.activeLayer();
    const int row = int(rows.indexOf(active));
    if (row < 0) return;
    const int block = blockSizeBelowRow(rows, row);
    if (row <= block) return;
    // The first row beyond the layer's own contents; the row right beneath an expanded group would
    // be its own child.
    const MergerPtr below = rows.at(row - block - 1);
    const int activeDepth = active->childLevel();
    const int belowDepth = below->childLevel();
    // An expanded group at the same level is entered at the top, so the index is its number of
    // entries.
    if (isExpandedLayersGroup(*below) && belowDepth == activeDepth) {
        const auto group = std::static_pointer_cast<TavGroupMerger>(below);
        moveMergerToGroupAtIndex(active, group, group->numberOfMergers());
    } else {
        // A shallower row means the layer was the lowest of its group, and it leaves to land
        // directly above that row: with below at index 1, it goes in at 2. At equal level it takes
        // the row's own index and so ends beneath it.
        moveMergerToGroupAtIndex(active, below->groupMergerPtr(), below->indexInGroup() + (belowDepth < activeDepth ? 1 : 0));
    }
}
