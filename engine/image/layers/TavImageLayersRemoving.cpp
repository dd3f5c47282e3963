// Deleting layers as one undoable step. Undo re-attaches every deleted merger inside an undelete
// bracket that collects them, so that redo deletes exactly the mergers that came back.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavGroupMerger.h"
#include "platform/TavLocalization.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {
void showLockPixelsAlert()
{
    TavShowAlert(QStringLiteral("Selected layers cannot be deleted"), QStringLiteral("Disable 'Lock Pixels' option to allow deleting"));
}

// A group is judged by its descendants alone, so an empty group never counts as locked here. The
// cast to the group type relies on the type test that returns first for everything else.
bool holdsPixelsLockedLayer(const TavMerger& merger)
{
    if (!merger.isLayersGroupType()) return merger.isPixelsLockedInSelfOrParent();
    for (const auto& descendant : static_cast<const TavGroupMerger&>(merger).allDescendants()) {
        if (descendant->isPixelsLockedInSelfOrParent()) return true;
    }
    return false;
}
}  // namespace

// Only answers whether the alert is due; the caller shows it. Contents of selected groups count,
// so one locked layer inside a group stops the whole deletion.
bool TavImageLayers::showLockPixelsAlertInDeleteSeletedLayers() const
{
    for (const auto& merger : selectedLayersInclLayersFromSelectedGroup()) {
        if (merger->isPixelsLockedInSelfOrParent()) return true;
    }
    return false;
}

void TavImageLayers::deleteSelectedLayers()
{
    // The lock test comes before the typing and animation tests, so the alert appears even when
    // the deletion would have been ignored anyway.
    if (showLockPixelsAlertInDeleteSeletedLayers()) {
        showLockPixelsAlert();
        return;
    }
    if (m_image.isTyping() || TavProcessingManager::sharedInstance().isAnimation()) return;
    m_image.sessions().detachDrawable();
    deleteMergersUndoGrouping(m_image.selectedLayers(), true);
}

void TavImageLayers::deleteLayer(const MergerPtr& merger)
{
    if (holdsPixelsLockedLayer(*merger)) {
        showLockPixelsAlert();
        return;
    }
    deleteMergersUndoGrouping({merger}, true);
}

void TavImageLayers::deleteMergersUndoGrouping(const MergerList& mergers, bool undoGrouping)
{
    // Nothing to delete makes no step: an empty step would only clutter the undo menu.
    if (mergers.isEmpty()) return;
    m_image.runUndoStep(TavLocalization::tr("Menu", "Delete Layer"), undoGrouping, "TavImageLayers::deleteMergersUndoGrouping", [&] {
        // Undo runs the registered actions in reverse, so the closing bracket is registered first
        // and the opening one last. On undo the order becomes begin, re-attach each merger, end.
        m_image.registerUndo([](TavImage3& image) { image.layers().endLayersUndelete(); });
        for (const auto& merger : mergers) merger->dirtyNodes();
        // Chosen before the loop below, because the choice reads the group, the index and the
        // selected flags, which detaching and deselecting change.
        const MergerPtr toActivate = mergerToActivateAfterDeletingMergers(mergers);
        for (const auto& merger : mergers) deleteMerger(merger);
        activateMerger(toActivate);
        m_image.registerUndo([](TavImage3& image) { image.layers().beginLayersUndelete(); });
    });
}

void TavImageLayers::deleteMerger(const MergerPtr& merger)
{
    const auto group = merger->groupMergerPtr();
    const int index = group->indexOfMerger(merger);
    // The index is the one held at this moment, after earlier deletions of the same step. Deleting
    // B and C from A, B, C, D records 1 for both; undo puts C back at 1, then B at 1, which
    // restores the order. The captured pointer keeps the detached merger alive for that.
    m_image.registerUndo([merger, group, index](TavImage3& image) { image.layers().addMergerInGroupAtIndex(merger, group, index); });
    group->detachMerger(merger);
    merger->deselect();
    m_image.updateLayersTreeView();
    m_image.invalidateGraph();
    m_image.refreshCanvasUnlessPreview();
}

void TavImageLayers::beginLayersUndelete()
{
    // An engaged but empty list marks the bracket as open; endLayersUndelete() takes the list and
    // disengages it.
    m_undeletedMergers = MergerList();
    deselectLayers();
}

void TavImageLayers::endLayersUndelete()
{
    // Copied before the reset, since the redo action must own its list after the member is
    // cleared. If nothing was collected, the redo gets an empty list and
    // deleteMergersUndoGrouping() returns at once.
    const MergerList undeleted = m_undeletedMergers.value_or(MergerList());
    m_undeletedMergers.reset();
    m_image.runUndoStep(QStringLiteral("Undelete"), true, "TavImageLayers::endLayersUndelete", [&] {
        m_image.registerUndo([undeleted](TavImage3& image) { image.layers().deleteMergersUndoGrouping(undeleted, true); });
    });
    m_image.updateLayersTreeView();
}

// Starts from the last merger of the list and takes the nearest unselected sibling below it, then
// above it, then the enclosing group. With indexes 2 and 3 selected and 3 last, it passes over 2
// and answers 1. Null comes back for an empty list, for a merger without a group, or when only the
// root is left.
TavImageLayers::MergerPtr TavImageLayers::mergerToActivateAfterDeletingMergers(const MergerList& mergers) const
{
    if (mergers.isEmpty()) return nullptr;
    const MergerPtr last = mergers.last();
    const auto group = last->groupMergerPtr();
    if (!group) return nullptr;
    const int index = group->indexOfMerger(last);
    for (int below = index - 1; below >= 0; --below) {
        if (!group->mergerAtIndex(below)->isSelected()) return group->mergerAtIndex(below);
    }
    for (int above = index + 1; above < group->numberOfMergers(); ++above) {
        if (!group->mergerAtIndex(above)->isSelected()) return group->mergerAtIndex(above);
    }
    return group->isRootLayersType() ? nullptr : MergerPtr(group);
}
