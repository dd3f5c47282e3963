// Moving mergers to a place in the layer tree as one undoable step, with the masking repairs
// around the places they leave and the place they are dropped at; switching entries between
// normal layers, masks and clipping masks, and adding new mask layers.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace {

using namespace TavImage3Internals;

// Changes the masking value of entries and moves entries within the layer tree. A masking command
// checks that each selected entry can take the new value, then writes it through that entry's
// property set. New mask layers get their value before they join the tree. A move first repairs
// masking while the tree still has its old order, then hands a list of records to
// moveMergersWithMoveArray, which detaches and reattaches the entries and registers the reverse
// list for undo. These three numbers are the stored values; the move code uses them as the
// literals 1, 2 and 3, so both places must change together.
constexpr int kMaskingNormal = 1;
constexpr int kMaskingMask = 2;
constexpr int kMaskingClippingMask = 3;

// An entry at the bottom of its group has nothing below it to mask or clip.
bool maskingMayBecomeMask(const TavMerger& merger)
{
    // Index 0 is the bottom place. Adjustments are refused here but may still become clipping
    // masks.
    return !merger.isMask() && !merger.isGroupMergerType() && merger.indexInGroup() != 0 && !merger.isAdjustmentType();
}

bool maskingMayBecomeClippingMask(const TavMerger& merger)
{
    // Only entries that already are clipping masks are refused for their masking, so a mask can
    // turn straight into a clipping mask.
    return !merger.isClippingMask() && !merger.isGroupMergerType() && merger.indexInGroup() != 0;
}

bool maskingMayBecomeNormal(const TavMerger& merger) { return merger.isMaskOrClippingMask() && !merger.isGroupMergerType(); }

bool maskingAllPass(const TavImageLayers::MergerList& mergers, bool (*passes)(const TavMerger&))
{
    // An empty list passes, which is why the selection-based callers test isEmpty() themselves.
    return std::all_of(mergers.begin(), mergers.end(), [passes](const TavImageLayers::MergerPtr& merger) { return passes(*merger); });
}

// A new mask layer: named "Mask", masking set without notifications.
void maskingPrepareNewMask(TavLayer3& layer)
{
    layer.setNameQuiet(TavLocalization::tr("Layers", "Mask"));
    // The layer is not in the tree yet, so its masking is written with the property set's delegate
    // and notifications off. They must be turned on again before the layer is added, or later
    // changes to its properties would go unnoticed.
    layer.properties()->disableDelegateAndNotifications();
    layer.properties()->setIntegerForKey(kMaskingMask, kMasking);
    layer.properties()->enableDelegateAndNotifications();
}

}  // namespace

// ---- Masks and clipping masks -----------------------------------------------------------------

bool TavImageLayers::canEnableMaskForMerger(const MergerPtr& merger) const { return canEnableMaskForMergers({merger}); }

bool TavImageLayers::canEnableClippingMaskForMerger(const MergerPtr& merger) const { return canEnableClippingMaskForMergers({merger}); }

bool TavImageLayers::canDisableMaskOrClippingMaskForMerger(const MergerPtr& merger) const
{
    return canDisableMaskOrClippingMaskForMergers({merger});
}

bool TavImageLayers::canEnableMaskForMergers(const MergerList& mergers) const
{
    return !m_image.isTyping() && maskingAllPass(mergers, maskingMayBecomeMask);
}

bool TavImageLayers::canEnableClippingMaskForMergers(const MergerList& mergers) const
{
    return !m_image.isTyping() && maskingAllPass(mergers, maskingMayBecomeClippingMask);
}

bool TavImageLayers::canDisableMaskOrClippingMaskForMergers(const MergerList& mergers) const
{
    return !m_image.isTyping() && maskingAllPass(mergers, maskingMayBecomeNormal);
}

bool TavImageLayers::canEnableMask() const
{
    const MergerList selected = m_image.selectedLayers();
    return !selected.isEmpty() && canEnableMaskForMergers(selected);
}

bool TavImageLayers::canEnableClippingMask() const
{
    const MergerList selected = m_image.selectedLayers();
    return !selected.isEmpty() && canEnableClippingMaskForMergers(selected);
}

bool TavImageLayers::canDisableMaskOrClippingMask() const
{
    const MergerList selected = m_image.selectedLayers();
    return !selected.isEmpty() && canDisableMaskOrClippingMaskForMergers(selected);
}

bool TavImageLayers::canDisableMask() const
{
    // Stricter than canDisableMaskOrClippingMask: a selection of one mask and one clipping mask
    // passes there but fails here and in canDisableClippingMask.
    const MergerList selected = m_image.selectedLayers();
    return !m_image.isTyping() && !selected.isEmpty()
           && maskingAllPass(selected, [](const TavMerger& merger) { return merger.isMask() && !merger.isGroupMergerType(); });
}

bool TavImageLayers::canDisableClippingMask() const
{
    const MergerList selected = m_image.selectedLayers();
    return !m_image.isTyping() && !selected.isEmpty()
           && maskingAllPass(selected, [](const TavMerger& merger) { return merger.isClippingMask() && !merger.isGroupMergerType(); });
}

bool TavImageLayers::canEnableDisableMask() const { return !m_image.isTyping() && (canEnableMask() || canDisableMask()); }

bool TavImageLayers::canEnableDisableClippingMask() const { return !m_image.isTyping() && (canEnableClippingMask() || canDisableClippingMask()); }

void TavImageLayers::enableMask()
{
    for (const auto& merger : m_image.selectedLayers()) merger->properties()->setIntegerForKey(kMaskingMask, kMasking);
}

void TavImageLayers::enableClippingMask()
{
    for (const auto& merger : m_image.selectedLayers()) merger->properties()->setIntegerForKey(kMaskingClippingMask, kMasking);
}

void TavImageLayers::disableMaskOrClippingMask()
{
    for (const auto& merger : m_image.selectedLayers()) merger->properties()->setIntegerForKey(kMaskingNormal, kMasking);
}

void TavImageLayers::enableDisableMask()
{
    // The two tests exclude each other, since one needs every selected entry to be a mask and the
    // other needs none to be. A selection of one mask and one normal layer passes neither, and
    // nothing changes.
    if (canDisableMask())
        disableMaskOrClippingMask();
    else if (canEnableMask())
        enableMask();
}

void TavImageLayers::enableDisableClippingMask()
{
    // A selection of masks lands in the second branch and becomes clipping masks in one step,
    // without passing through normal.
    if (canDisableClippingMask())
        disableMaskOrClippingMask();
    else if (canEnableClippingMask())
        enableClippingMask();
}

bool TavImageLayers::shouldAddEmptyMask() const { return m_image.activeLayer() && m_image.activeLayer()->isMask(); }

TavImageLayers::MergerPtr TavImageLayers::maskRevealAll()
{
    // With a mask active, the new mask is filled with the clear colour instead of white, and the
    // undo title becomes that of addEmptyMask. maskHideAll has no such case.
    if (shouldAddEmptyMask()) return addEmptyMask();
    return addMaskWithColorUndoTitle(TavColor::white(), QStringLiteral("Reveal All"));
}

TavImageLayers::MergerPtr TavImageLayers::maskHideAll() { return addMaskWithColorUndoTitle(TavColor::black(), QStringLiteral("Hide All")); }

TavImageLayers::MergerPtr TavImageLayers::addEmptyMask() { return addMaskWithColorUndoTitle(TavColor::clear(), QStringLiteral("Add Mask")); }

TavImageLayers::MergerPtr TavImageLayers::maskRevealSelection() { return addMaskFromSelectionWithInvertUndoTitle(false, QStringLiteral("Reveal Selection")); }

TavImageLayers::MergerPtr TavImageLayers::maskHideSelection() { return addMaskFromSelectionWithInvertUndoTitle(true, QStringLiteral("Hide Selection")); }

// Builds a layer the size of the document, filled with the colour, marks it as a mask and only
// then adds it to the tree under the given undo title. The entry is thus already a mask when it is
// first inserted.
TavImageLayers::MergerPtr TavImageLayers::addMaskWithColorUndoTitle(const TavColor& color, const QString& title)
{
    const auto layer =
        TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(m_image.shared_from_this(), TavRect(TavPoint(0, 0), m_image.size()), color, 5);
    maskingPrepareNewMask(*layer);
    addMergerUndoTitle(layer, title);
    return layer;
}

// Turns the current selection's pixels into a mask layer, inverted for the hiding variant. Returns
// null and adds nothing when the image has no selectable.
TavImageLayers::MergerPtr TavImageLayers::addMaskFromSelectionWithInvertUndoTitle(bool invert, const QString& title)
{
    if (!m_image.selectable()) return nullptr;
    // The loop below converts and inverts buffers in place, so it has to work on this copy;
    // otherwise making a mask would alter the selection itself.
    const auto pyramid = m_image.selectable()->contentNode()->mipmapBuffer()->copyWithZone();
    // Every level, not only the first: the smaller ones show the same picture in the same format.
    for (const auto& [level, buffer] : pyramid->allBuffers()) {
        buffer->convertToFormatWithColorAlphaOnly(5, TavColor::black(), true);
        if (invert) buffer->invert();
    }
    // The levels were converted one by one, so the pyramid's own format is set to the same value,
    // and storages it creates later start out clear.
    pyramid->setFormat(5);
    pyramid->setColorForCreatedStorages(TavColor::clear());
    const auto layer = TavLoadContentMerger::createWithImageContentMipmapBuffer<TavLayer3>(m_image.shared_from_this(), pyramid);
    maskingPrepareNewMask(*layer);
    addMergerUndoTitle(layer, title);
    return layer;
}

// ---- Moving in the tree -------------------------------------------------------------------------

bool TavImageLayers::canMoveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index) const
{
    // A null group stands for the root, here and in moveMergersToGroupAtIndex.
    if (!group) group = m_image.rootLayers();
    if (mergers.isEmpty()) return false;
    const MergerPtr last = mergers.last();
    if (last->groupMerger() == group.get()) {
        const int own = last->indexInGroup();
        // The index names a gap between entries. For an entry at index 2, gap 2 lies just under it
        // and gap 3 just over it, so dropping it at either would leave it where it is.
        if (index == own || index == own + 1) return false;
    }
    for (const auto& merger : mergers) {
        if (!merger->isGroupMergerType()) continue;
        if (merger == group) return false;
        // Only groups can contain the destination, so plain layers skip both tests.
        if (std::static_pointer_cast<TavGroupMerger>(merger)->allGroupDescendants().contains(group)) return false;
    }
    return true;
}

bool TavImageLayers::canMoveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index) const
{
    return canMoveMergersToGroupAtIndex({merger}, group, index);
}

bool TavImageLayers::canMoveSelectedMergersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index) const
{
    return canMoveMergersToGroupAtIndex(selectedLayersAndGroupsAndAdjustments(), group, index);
}

void TavImageLayers::moveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index)
{
    moveMergersToGroupAtIndex({merger}, group, index);
}

void TavImageLayers::moveSelectedLayersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index)
{
    moveMergersToGroupAtIndex(selectedLayersAndGroupsAndAdjustments(), group, index);
}

// Writes the masking and records its undo explicitly. moveMergersToGroupAtIndex calls it with
// m_multiLayerChangeProperty held true, for entries that stay in place while others move.
void TavImageLayers::setMaskingWithUndo(const MergerPtr& merger, int masking)
{
    merger->properties()->setIntegerForKey(masking, kMasking);
    merger->properties()->addUndoWithKey(kMasking);
}

// The index is a gap in the destination as it stands now, with the moving entries still in it.
// Both masking repairs read neighbours and bases from that old order, so they must finish before
// the last line, which changes the tree.
void TavImageLayers::moveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index)
{
    if (!group) group = m_image.rootLayers();
    // A group put into itself or a descendant would make the tree a cycle.
    for (const auto& merger : mergers) {
        if (merger->isGroupMergerType() &&
            (merger == group || std::static_pointer_cast<TavGroupMerger>(merger)->allGroupDescendants().contains(group))) {
            return;
        }
    }
    // If a group and a layer inside it are both selected, only the group is moved and the layer
    // travels within it. Moving both would pull the layer out of its group.
    const MergerList moving = layersExcludingLayersInGroups(mergers);
    const QSet<const TavMerger*> movingSet = [&] {
        QSet<const TavMerger*> set;
        for (const auto& merger : moving) set.insert(merger.get());
        return set;
    }();

    int insertIndex = index;
    bool movesGroup = false;
    for (const auto& merger : moving) {
        // Entries leaving from below the gap shift it down. In a group of five, moving indexes 1
        // and 3 to gap 4 gives insertIndex 2, and the two entries end at 2 and 3, right under the
        // entry that was at 4.
        if (merger->groupMerger() == group.get() && merger->indexInGroup() < index) --insertIndex;
        movesGroup = movesGroup || merger->isGroupMergerType();
    }
    const int count = group->numberOfMergers();
    // The entry just over the gap, or null when dropping at the top of the group; it then counts
    // as having normal masking.
    const MergerPtr above = index < count ? group->mergerAtIndex(index) : nullptr;
    const int aboveMasking = above ? above->properties()->integerForKey(kMasking) : 1;
    const MergerPtr below = index > 0 && index - 1 < count ? group->mergerAtIndex(index - 1) : nullptr;

    QList<MoveRecord> moves;
    // Consecutive places keep the moved entries in their given order.
    for (int k = 0; k < moving.size(); ++k) moves.append({moving.at(k), group, insertIndex + k});

    // Masks left behind fall back to normal layers.
    {
        // The rollback object restores the flag when the block ends, however it is left.
        const QScopedValueRollback<bool> changing(m_image.m_multiLayerChangeProperty, true);
        for (const auto& merger : moving) {
            // Only a plain entry can be the base of masks above it, so a moving mask leaves none
            // behind.
            if (merger->isMaskOrClippingMask()) continue;
            for (const auto& mask : merger->groupMergerPtr()->maskOrClippingMaskMergersOverMerger(merger)) {
                // Masks that travel with their base keep their masking. If a base has two masks
                // and moves with only the first, the second becomes normal.
                if (!movingSet.contains(mask.get())) setMaskingWithUndo(mask, 1);
            }
        }
    }

    if (movesGroup) {
        // A moved group never becomes the base of the masks over the drop point.
        const QScopedValueRollback<bool> changing(m_image.m_multiLayerChangeProperty, true);
        for (int i = index; above && i < count; ++i) {
            const MergerPtr child = group->mergerAtIndex(i);
            // The masks over the gap form an unbroken run. Dropping at gap 2 with masks at 2 and 3
            // and a plain layer at 4 resets 2 and 3 and stops at 4.
            if (!child->isMaskOrClippingMask()) break;
            setMaskingWithUndo(child, 1);
        }
    } else if (above) {
        // Gives null for a plain entry or a missing neighbour, so a null base below means that the
        // entry masks nothing.
        const auto baseOf = [](const MergerPtr& merger) -> MergerPtr {
            if (!merger || !merger->isMaskOrClippingMask()) return nullptr;
            return merger->groupMergerPtr()->baseMergerForMaskOrClippingMaskMerger(merger);
        };
        const MergerPtr belowBase = baseOf(below);
        const MergerPtr aboveBase = baseOf(above);
        for (const auto& merger : moving) {
            const MergerPtr base = baseOf(merger);
            // The entry already belongs to the mask stack at the drop point. It is merely being
            // reordered there, so its masking stays.
            if (base && (base == belowBase || base == aboveBase)) continue;
            // The entry lands under a plain layer, but its own base moves with it, so it can go on
            // masking that base.
            if (aboveMasking == 1 && merger->isMaskOrClippingMask() && base && movingSet.contains(base.get())) continue;
            // An entry dropped under a mask or clipping mask joins that stack by taking the same
            // masking, if it is allowed to. Otherwise it would split the masks above from their
            // base. Under a plain layer, or at the top of the group where above is null and this
            // branch is not entered, no joining takes place.
            if (canEnableMaskForMerger(merger) && aboveMasking == 2) {
                merger->properties()->setIntegerForKey(2, kMasking);
            } else if (canEnableClippingMaskForMerger(merger) && aboveMasking == 3) {
                merger->properties()->setIntegerForKey(3, kMasking);
            } else if (aboveMasking == 1) {
                merger->properties()->setIntegerForKey(1, kMasking);
            }
        }
    }
    moveMergersWithMoveArray(moves);
}

// Carries out a list of moves and registers its exact reverse. Undo calls this same method with
// the reverse list, which in turn registers the list that redoes the move.
void TavImageLayers::moveMergersWithMoveArray(QList<MoveRecord> moves)
{
    // Places are filled from the lowest up, because each index assumes that everything below it is
    // already in position. The stable sort keeps the given order for equal indexes, which can
    // occur when records name different groups.
    std::stable_sort(moves.begin(), moves.end(), [](const MoveRecord& a, const MoveRecord& b) { return a.insertIndex < b.insertIndex; });
    QList<MoveRecord> inverse;
    // Group and index are read while every entry still sits in its old place; after the detaching
    // below they would be lost.
    for (const auto& move : moves) inverse.append({move.sourceMerger, move.sourceMerger->groupMergerPtr(), move.sourceMerger->indexInGroup()});

    m_image.runUndoStep(TavLocalization::tr("Layers", "Reorder Layers"), false, "TavImageLayers::moveMergersWithMoveArray",
                [&] { m_image.registerUndo([inverse](TavImage3& image) { image.layers().moveMergersWithMoveArray(inverse); }); });

    for (const auto& move : moves) {
        // Done before detaching, so the area is marked while the entry is still at its old place.
        // The animation call is repeated after attaching, for the new place.
        if (const auto node = move.sourceMerger->hasMergeNode() ? move.sourceMerger->mergeNode() : nullptr) node->dirtyAll();
        move.sourceMerger->changedForAnimation();
    }
    // All entries leave before any is attached, since insert indexes are counted in a group
    // without the moving entries. Mixing the two loops would shift the places still to be filled.
    for (const auto& move : moves) move.sourceMerger->groupMergerPtr()->detachMerger(move.sourceMerger);
    for (const auto& move : moves) {
        move.destGroupMerger->attachMergerAtIndex(move.sourceMerger, move.insertIndex);
        move.sourceMerger->changedForAnimation();
    }
    m_image.updateLayersTreeView();
    m_image.invalidateGraph();
    // Comes last, so that the refresh sees the new tree and an invalidated graph.
    TavCanvasRequests::refreshSynchronously();
}
