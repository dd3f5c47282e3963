// Moving mergers to a place in the layer tree as one undoable step, with the masking repairs
// around the places they leave and the place they are dropped at.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace {

using namespace TavImage3Internals;

}

bool TavImage3::canEnableMaskForMerger(const MergerPtr& merger) const
{
    // An entry at index 0 has nothing beneath it to act as its base. Adjustments are refused here
    // but accepted as clipping masks below.
    return !isTyping() && !merger->isMask() && !merger->isGroupMergerType() && merger->indexInGroup() != 0 && !merger->isAdjustmentType();
}

bool TavImage3::canEnableClippingMaskForMerger(const MergerPtr& merger) const
{
    return !isTyping() && !merger->isClippingMask() && !merger->isGroupMergerType() && merger->indexInGroup() != 0;
}

bool TavImage3::canMoveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index) const
{
    // A null group stands for the root of the layer tree, here and in moveMergersToGroupAtIndex.
    if (!group) group = m_rootLayers;
    if (mergers.isEmpty()) return false;
    const MergerPtr last = mergers.last();
    // The index names a gap in the group as it stands before the move, so two gaps leave an entry
    // where it is. For an entry at 2, both 2 and 3 are refused.
    if (last->groupMerger() == group.get()) {
        const int own = last->indexInGroup();
        if (index == own || index == own + 1) return false;
    }
    for (const auto& merger : mergers) {
        if (!merger->isGroupMergerType()) continue;
        if (merger == group) return false;
        if (std::static_pointer_cast<TavGroupMerger>(merger)->allGroupDescendants().contains(group)) return false;
    }
    return true;
}

bool TavImage3::canMoveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index) const
{
    return canMoveMergersToGroupAtIndex({merger}, group, index);
}

bool TavImage3::canMoveSelectedMergersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index) const
{
    return canMoveMergersToGroupAtIndex(selectedLayersAndGroupsAndAdjustments(), group, index);
}

void TavImage3::moveMergerToGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index)
{
    moveMergersToGroupAtIndex({merger}, group, index);
}

void TavImage3::moveSelectedLayersToGroupAtIndex(const std::shared_ptr<TavGroupMerger>& group, int index)
{
    moveMergersToGroupAtIndex(selectedLayersAndGroupsAndAdjustments(), group, index);
}

void TavImage3::setMaskingWithUndo(const MergerPtr& merger, int masking)
{
    merger->properties()->setIntegerForKey(masking, kMasking);
    merger->properties()->addUndoWithKey(kMasking);
}

void TavImage3::moveMergersToGroupAtIndex(const MergerList& mergers, std::shared_ptr<TavGroupMerger> group, int index)
{
    if (!group) group = m_rootLayers;
    // A group put into itself or a descendant would make the tree a cycle.
    for (const auto& merger : mergers) {
        if (merger->isGroupMergerType() &&
            (merger == group || std::static_pointer_cast<TavGroupMerger>(merger)->allGroupDescendants().contains(group))) {
            return;
        }
    }
    // Entries inside a group that is itself moving travel with it. Left in the list, they would be
    // pulled out of that group and placed beside it.
    const MergerList moving = layersExcludingLayersInGroups(mergers);
    // The raw pointers serve for membership tests only; the list above keeps the entries alive.
    const QSet<const TavMerger*> movingSet = [&] {
        QSet<const TavMerger*> set;
        for (const auto& merger : moving) set.insert(merger.get());
        return set;
    }();

    // The index counts entries that are about to leave, so it drops by one for each moved entry
    // lying below it in the same group. In A, B, C, D, moving A and B to index 3 gives 3 - 2 = 1:
    // C and D remain, and inserting at 1 and 2 yields C, A, B, D.
    int insertIndex = index;
    bool movesGroup = false;
    for (const auto& merger : moving) {
        if (merger->groupMerger() == group.get() && merger->indexInGroup() < index) --insertIndex;
        movesGroup = movesGroup || merger->isGroupMergerType();
    }
    const int count = group->numberOfMergers();
    // The neighbours of the drop point are read before anything is detached, while the index still
    // fits the group. Above is null when dropping on top, and below is null at index 0. In this
    // method masking 1 is a normal layer, 2 a mask and 3 a clipping mask.
    const MergerPtr above = index < count ? group->mergerAtIndex(index) : nullptr;
    const int aboveMasking = above ? above->properties()->integerForKey(kMasking) : 1;
    const MergerPtr below = index > 0 && index - 1 < count ? group->mergerAtIndex(index - 1) : nullptr;

    QList<MoveRecord> moves;
    // The entries take consecutive places in list order, so they end up side by side even if they
    // were scattered before.
    for (int k = 0; k < moving.size(); ++k) moves.append({moving.at(k), group, insertIndex + k});

    // Masks left behind fall back to normal layers.
    {
        // The flag stays raised for this block alone and gets its former value back on leaving it,
        // however the block ends.
        const QScopedValueRollback<bool> changing(m_multiLayerChangeProperty, true);
        for (const auto& merger : moving) {
            // A moved mask is nobody's base, so only normal entries can leave masks behind. Masks
            // that move along with their base are not in need of repair and keep their masking.
            if (merger->isMaskOrClippingMask()) continue;
            for (const auto& mask : merger->groupMergerPtr()->maskOrClippingMaskMergersOverMerger(merger)) {
                if (!movingSet.contains(mask.get())) setMaskingWithUndo(mask, 1);
            }
        }
    }

    if (movesGroup) {
        // A moved group never becomes the base of the masks over the drop point.
        const QScopedValueRollback<bool> changing(m_multiLayerChangeProperty, true);
        // Walks up through the unbroken run of masks that starts at the drop point and stops at
        // the first normal entry. With maskings 3, 2, 1, 3 from there up, the first two become 1
        // and the last one stays, since it belongs to another base.
        for (int i = index; above && i < count; ++i) {
            const MergerPtr child = group->mergerAtIndex(i);
            if (!child->isMaskOrClippingMask()) break;
            setMaskingWithUndo(child, 1);
        }
    } else if (above) {
        // Gives null for a missing entry and for a normal one, so the comparisons below must test
        // the moved entry's base for null first; two nulls would otherwise count as a shared base.
        const auto baseOf = [](const MergerPtr& merger) -> MergerPtr {
            if (!merger || !merger->isMaskOrClippingMask()) return nullptr;
            return merger->groupMergerPtr()->baseMergerForMaskOrClippingMaskMerger(merger);
        };
        const MergerPtr belowBase = baseOf(below);
        const MergerPtr aboveBase = baseOf(above);
        for (const auto& merger : moving) {
            const MergerPtr base = baseOf(merger);
            // A mask that stays in the stack of its own base is merely being reordered and keeps
            // its masking.
            if (base && (base == belowBase || base == aboveBase)) continue;
            // A mask dropped together with its base beneath a normal entry still has that base, so
            // it is not turned into a normal layer.
            if (aboveMasking == 1 && merger->isMaskOrClippingMask() && base && movingSet.contains(base.get())) continue;
            // Other entries adapt to the entry above the drop point: a normal layer dropped
            // beneath a clipping mask becomes a clipping mask itself, so it joins the stack
            // instead of becoming a new base. Dropped on top, where nothing lies above, entries
            // keep their masking.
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

void TavImage3::moveMergersWithMoveArray(QList<MoveRecord> moves)
{
    // Insertion must run from the lowest index up, because each index counts the entries already
    // put in below it.
    std::stable_sort(moves.begin(), moves.end(), [](const MoveRecord& a, const MoveRecord& b) { return a.insertIndex < b.insertIndex; });
    QList<MoveRecord> inverse;
    // The old places are noted while every entry is still attached. Undo hands them to this same
    // method, which sorts them and registers its own inverse, and so provides redo. In the example
    // of A and B the records are 0 and 1, which rebuild A, B, C, D.
    for (const auto& move : moves) inverse.append({move.sourceMerger, move.sourceMerger->groupMergerPtr(), move.sourceMerger->indexInGroup()});

    runUndoStep(TavLocalization::tr("Layers", "Reorder Layers"), false, "TavImage3::moveMergersWithMoveArray",
                [&] { registerUndo([inverse](TavImage3& image) { image.moveMergersWithMoveArray(inverse); }); });

    for (const auto& move : moves) {
        // The nodes are marked dirty while the entries are still in their old places; an entry
        // without a node is not made to create one.
        if (const auto node = move.sourceMerger->hasMergeNode() ? move.sourceMerger->mergeNode() : nullptr) node->dirtyAll();
        move.sourceMerger->changedForAnimation();
    }
    // All entries are detached before the first is attached, since the insert indices describe the
    // group without any of them. Moving them one at a time would shift the later places.
    for (const auto& move : moves) move.sourceMerger->groupMergerPtr()->detachMerger(move.sourceMerger);
    for (const auto& move : moves) {
        move.destGroupMerger->attachMergerAtIndex(move.sourceMerger, move.insertIndex);
        move.sourceMerger->changedForAnimation();
    }
    updateLayersTreeView();
    // The graph is invalidated before the canvas refresh, which runs synchronously and would
    // otherwise draw from the old layer order.
    invalidateGraph();
    TavCanvasRequests::refreshSynchronously();
}
