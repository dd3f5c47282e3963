// The merge commands of the Layers menu and the layers panel: each picks what to draw, what to
// remove, the name and the title, and hands them to the merge engine.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavGroupMerger.h"
#include "platform/TavLocalization.h"

#include <algorithm>

// Decides for each merge command whether it may run now, then picks what it draws and what it
// removes. The can... methods read the selection, the active entry and the tree without changing
// anything, and mergeAuto uses them to choose one command. Each command ends in the same call on
// the renders object, with a list to draw, a list to delete, an undo title, a name for the result,
// two flags about the bottom entry and an optional opaque colour. Index 0 is the bottom of a
// group, so the entry under index 3 is the one at index 2.
bool TavImageLayers::canMergeDown() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = m_image.activeLayer();
    if (!active || active->isGroupMergerType() || !active->isEnabled()) return false;
    const auto group = active->groupMergerPtr();
    const int index = active->indexInGroup();
    if (!group || index <= 0) return false;
    const MergerPtr below = group->mergerAtIndex(index - 1);
    if (!below->isContentType() || !below->isEnabled()) return false;
    // A plain layer would be burnt into a mask, which changes what the mask means.
    return active->isMaskOrClippingMask() || !below->isMaskOrClippingMask();
}

bool TavImageLayers::canMergeSelected() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = m_image.selectedLayers();
    // One enabled entry among two or more is enough; the others may be switched off.
    return selected.size() >= 2 && std::any_of(selected.begin(), selected.end(), [](const MergerPtr& m) { return m->isEnabled(); });
}

bool TavImageLayers::canMergeVisible() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = m_image.activeLayer();
    return active && active->isEnabled() && enabledMergers().size() >= 2 && !reallyVisibleMergers().isEmpty();
}

bool TavImageLayers::canMergeAll() const
{
    // A document with a single entry is refused here but accepted by canMergeFlatten, because
    // flattening also lays that entry over an opaque colour.
    return !isLayerCommandRefused() && allMergers().size() > 1 && !reallyVisibleMergers().isEmpty();
}

bool TavImageLayers::canMergeFlatten() const
{
    return !isLayerCommandRefused() && !allMergers().isEmpty() && !reallyVisibleMergers().isEmpty();
}

bool TavImageLayers::canMergeGroup() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = m_image.activeLayer();
    return active && active->isGroupMergerType() && active->isEnabled();
}

bool TavImageLayers::canMergeAuto() const
{
    return canMergeDown() || canMergeSelected() || canMergeGroup();
}

void TavImageLayers::mergeDown()
{
    if (!canMergeDown()) return;
    // Held by value, so the entry stays alive for the whole command even if the active layer
    // changes. canMergeDown has already proved that the active entry, its group and an entry below
    // exist, so the next line needs no checks of its own.
    const MergerPtr upper = m_image.activeLayer();
    const MergerPtr below = upper->groupMergerPtr()->mergerAtIndex(upper->indexInGroup() - 1);
    // A mask merged onto its plain base: the base's opacity must act once, on the result.
    const bool keepBottomSettings = upper->isMaskOrClippingMask() && !below->isMaskOrClippingMask();
    // The same pair is drawn and deleted, and the result takes the lower entry's name.
    const MergerList pair{upper, below};
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        pair, pair, TavLocalization::tr("Menu", "MergeDown"), below->name(), keepBottomSettings, true, std::nullopt);
}

namespace {
// The selection's topmost entry names the result; without a selection the generic name.
QString mergedSelectionName(const TavImage3& image)
{
    const auto topmost = image.layers().topmostSelectedLayer();
    return topmost ? topmost->name() : TavLocalization::tr("Layers", "Layer");
}
}  // namespace

void TavImageLayers::mergeSelected()
{
    const MergerList selected = m_image.selectedLayers();
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        selected, selected, TavLocalization::tr("Menu", "MergeSelected"), mergedSelectionName(m_image), false, false, std::nullopt);
}

void TavImageLayers::mergeVisible()
{
    const MergerList visible = reallyVisibleMergers();
    // Without this return, visible.last() below would run on an empty list when nothing is
    // selected either.
    if (visible.isEmpty()) return;
    const auto topmost = topmostSelectedLayer();
    const QString name = topmost ? topmost->name() : visible.last()->name();
    // Only the visible entries are on the delete list, so hidden ones are not handed over for
    // removal, unlike in mergeAll and mergeFlatten.
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        visible, visible, TavLocalization::tr("Menu", "MergeVisible"), name, false, false, std::nullopt);
}

void TavImageLayers::mergeAll()
{
    if (!canMergeAll()) return;
    // Draws the visible entries but deletes all of them: with three visible and two hidden
    // entries, three are drawn and five removed.
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        reallyVisibleMergers(), allMergers(), TavLocalization::tr("Menu", "MergeAll"), TavLocalization::tr("Layers", "Layer 1"), false,
        false, std::nullopt);
}

void TavImageLayers::mergeFlatten()
{
    if (!canMergeFlatten()) return;
    // The flattened picture's name is the same in every language.
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        reallyVisibleMergers(), allMergers(), TavLocalization::tr("Menu", "FlattenImage"), QStringLiteral("Layer 1"), false, false,
        TavColor(1, 1, 1, 1));
}

void TavImageLayers::mergeGroup()
{
    // Works on the whole selection, although canMergeGroup tests only the active entry. Apart from
    // the undo title, the call is the same as in mergeSelected.
    const MergerList selected = m_image.selectedLayers();
    m_image.renders().mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        selected, selected, TavLocalization::tr("Menu", "MergeGroup"), mergedSelectionName(m_image), false, false, std::nullopt);
}

void TavImageLayers::mergeAuto()
{
    // The order decides the outcome when several tests pass. Merging down comes first, so a
    // selection of two or more is merged as a whole only if the active entry cannot go down. An
    // active group never passes canMergeDown, so it reaches the second test, which wins over the
    // third.
    if (canMergeDown()) {
        mergeDown();
    } else if (canMergeGroup()) {
        mergeGroup();
    } else if (canMergeSelected()) {
        mergeSelected();
    }
}
