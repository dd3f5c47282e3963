// The merge commands of the Layers menu and the layers panel: each picks what to draw, what to
// remove, the name and the title, and hands them to the merge engine.

#include "engine/image/TavImage3.h"

#include "engine/layers/TavGroupMerger.h"
#include "platform/TavLocalization.h"

#include <algorithm>

bool TavImage3::canMergeDown() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = activeLayer();
    if (!active || active->isGroupMergerType() || !active->isEnabled()) return false;
    const auto group = active->groupMergerPtr();
    const int index = active->indexInGroup();
    // Index 0 is the bottom of a group and has nothing beneath it to merge onto. From here on,
    // index - 1 is a valid position.
    if (!group || index <= 0) return false;
    const MergerPtr below = group->mergerAtIndex(index - 1);
    if (!below->isContentType() || !below->isEnabled()) return false;
    // A plain layer would be burnt into a mask, which changes what the mask means.
    return active->isMaskOrClippingMask() || !below->isMaskOrClippingMask();
}

bool TavImage3::canMergeSelected() const
{
    if (isLayerCommandRefused()) return false;
    const MergerList selected = selectedLayers();
    // One enabled entry is enough: two selected layers of which one is switched off can still be
    // merged.
    return selected.size() >= 2 && std::any_of(selected.begin(), selected.end(), [](const MergerPtr& m) { return m->isEnabled(); });
}

bool TavImage3::canMergeVisible() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = activeLayer();
    return active && active->isEnabled() && enabledMergers().size() >= 2 && !reallyVisibleMergers().isEmpty();
}

bool TavImage3::canMergeAll() const
{
    // At least two entries are required here, while canMergeFlatten accepts a single one, because
    // flattening also puts an opaque color into the result.
    return !isLayerCommandRefused() && allMergers().size() > 1 && !reallyVisibleMergers().isEmpty();
}

bool TavImage3::canMergeFlatten() const
{
    return !isLayerCommandRefused() && !allMergers().isEmpty() && !reallyVisibleMergers().isEmpty();
}

bool TavImage3::canMergeGroup() const
{
    if (isLayerCommandRefused()) return false;
    const MergerPtr& active = activeLayer();
    return active && active->isGroupMergerType() && active->isEnabled();
}

bool TavImage3::canMergeAuto() const
{
    // Tests the same three conditions that mergeAuto branches on, so the two must be changed
    // together: a true answer here means that mergeAuto finds a branch to take.
    return canMergeDown() || canMergeSelected() || canMergeGroup();
}

void TavImage3::mergeDown()
{
    // The lines below rely on this check: it guarantees an active layer, a group around it and an
    // entry directly beneath.
    if (!canMergeDown()) return;
    // Held by value, so the entry stays alive and the same while the merge replaces layers and
    // changes the active one.
    const MergerPtr upper = activeLayer();
    const MergerPtr below = upper->groupMergerPtr()->mergerAtIndex(upper->indexInGroup() - 1);
    // A mask merged onto its plain base: the base's opacity must act once, on the result.
    const bool keepBottomSettings = upper->isMaskOrClippingMask() && !below->isMaskOrClippingMask();
    // The same pair is drawn and removed, and the result takes the lower layer's name. The flag
    // above is true for a mask on a plain layer, and false for plain on plain or mask on mask;
    // canMergeDown already refuses plain on mask.
    const MergerList pair{upper, below};
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        pair, pair, TavLocalization::tr("Menu", "MergeDown"), below->name(), keepBottomSettings, true, std::nullopt);
}

namespace {
// The selection's topmost entry names the result; without a selection the generic name.
QString mergedSelectionName(const TavImage3& image)
{
    const auto topmost = image.topmostSelectedLayer();
    return topmost ? topmost->name() : TavLocalization::tr("Layers", "Layer");
}
}  // namespace

void TavImage3::mergeSelected()
{
    // The selection is read once and serves both as what is drawn and as what is removed.
    const MergerList selected = selectedLayers();
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        selected, selected, TavLocalization::tr("Menu", "MergeSelected"), mergedSelectionName(*this), false, false, std::nullopt);
}

void TavImage3::mergeVisible()
{
    // Only the visible entries are drawn and removed, so hidden ones stay in the document.
    // mergeAll and mergeFlatten remove those as well.
    const MergerList visible = reallyVisibleMergers();
    if (visible.isEmpty()) return;
    const auto topmost = topmostSelectedLayer();
    // Without a selected entry the name comes from the last of the visible entries; the list is
    // known not to be empty here.
    const QString name = topmost ? topmost->name() : visible.last()->name();
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        visible, visible, TavLocalization::tr("Menu", "MergeVisible"), name, false, false, std::nullopt);
}

void TavImage3::mergeAll()
{
    if (!canMergeAll()) return;
    // The two lists differ on purpose: the visible entries make the picture, but all entries are
    // removed, so hidden layers disappear without contributing to it.
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        reallyVisibleMergers(), allMergers(), TavLocalization::tr("Menu", "MergeAll"), TavLocalization::tr("Layers", "Layer 1"), false,
        false, std::nullopt);
}

void TavImage3::mergeFlatten()
{
    if (!canMergeFlatten()) return;
    // The flattened picture's name is the same in every language.
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        reallyVisibleMergers(), allMergers(), TavLocalization::tr("Menu", "FlattenImage"), QStringLiteral("Layer 1"), false, false,
        TavColor(1, 1, 1, 1));
}

void TavImage3::mergeGroup()
{
    const MergerList selected = selectedLayers();
    // Takes the same lists, name and flags as mergeSelected; the undo title is the difference.
    mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        selected, selected, TavLocalization::tr("Menu", "MergeGroup"), mergedSelectionName(*this), false, false, std::nullopt);
}

void TavImage3::mergeAuto()
{
    // canMergeDown refuses an active group and canMergeGroup demands one, so the first two
    // branches never compete. Merging the selection is the last resort. For example, two selected
    // layers whose active one lies at index 0 fail the first two tests and reach mergeSelected.
    if (canMergeDown()) {
        mergeDown();
    } else if (canMergeGroup()) {
        mergeGroup();
    } else if (canMergeSelected()) {
        mergeSelected();
    }
}
