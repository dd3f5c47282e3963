// The document's answers about its layer tree: lists of layers by kind, the selection sets that
// commands act on, the layers panel's rows and the active layer derived from the selection.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavNotificationCenter.h"

#include <QSet>
#include <functional>

namespace {

using MergerList = TavImage3::MergerList;
using MergerPtr = TavImage3::MergerPtr;

// Answers questions about the layer tree and the selection without keeping lists of its own. Most
// answers start from allMergers, which flattens the tree below the root, and narrow it with a
// filter, so results keep tree order. Queries that also look inside selected groups share
// selectedInclGroupContents, which stops an entry from being listed twice. Some answers turn empty
// as a whole when a position lock is found, so that a command does not act on part of a selection.
// Lists are built anew on each call.
bool isUserGroup(const TavMerger& merger)
{
    return merger.isLayersGroupType();
}

bool isExpandedGroup(const MergerPtr& merger)
{
    // The type test must come first, because the cast is unchecked.
    return isUserGroup(*merger) && std::static_pointer_cast<TavLayersGroup>(merger)->isExpanded();
}

bool isLayerGroupOrAdjustment(const TavMerger& merger)
{
    return merger.isContentType() || merger.isAdjustmentType() || isUserGroup(merger);
}

MergerList descendantsOf(const MergerPtr& merger)
{
    // The cast is unchecked, so callers must pass a group; those here test isUserGroup first.
    return std::static_pointer_cast<TavGroupMerger>(merger)->allDescendants();
}

// The selected mergers that pass `own`; for a selected user group that passes `expands`, its
// descendants that pass `member`, each merger listed once.
MergerList selectedInclGroupContents(const MergerList& tree, const std::function<bool(const TavMerger&)>& own,
                                     const std::function<bool(const TavMerger&)>& expands,
                                     const std::function<bool(const TavMerger&)>& member)
{
    MergerList answer;
    QSet<const TavMerger*> listed;
    const auto add = [&](const MergerPtr& merger) {
        // A selected layer inside a selected group is met twice, once by itself and once as a
        // descendant. The set keeps the first meeting and ignores the second.
        if (!listed.contains(merger.get())) {
            listed.insert(merger.get());
            answer.append(merger);
        }
    };
    for (const auto& merger : tree) {
        if (!merger->isSelected()) continue;
        if (own(*merger)) add(merger);
        // Independent of the test above: a group can be listed itself, opened for its contents,
        // both or neither.
        if (isUserGroup(*merger) && expands(*merger)) {
            for (const auto& descendant : descendantsOf(merger)) {
                if (member(*descendant)) add(descendant);
            }
        }
    }
    return answer;
}

}  // namespace

TavImage3::MergerList TavImageLayers::allMergers() const
{
    // An image without a root gives an empty list, so the queries built on this one need no check
    // for it.
    return m_image.rootLayers() ? m_image.rootLayers()->allDescendants() : MergerList();
}

namespace {
MergerList filtered(const MergerList& mergers, const std::function<bool(const MergerPtr&)>& keep)
{
    MergerList answer;
    for (const auto& merger : mergers) {
        if (keep(merger)) answer.append(merger);
    }
    return answer;
}
}  // namespace

TavImage3::MergerList TavImageLayers::allLayers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isLayerType(); });
}

TavImage3::MergerList TavImageLayers::allContentMergers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isContentType(); });
}

TavImage3::MergerList TavImageLayers::allLayersAndGroupsAndAdjustments() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return isLayerGroupOrAdjustment(*m); });
}

TavImage3::MergerList TavImageLayers::reallyVisibleMergers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isReallyVisible(); });
}

TavImage3::MergerList TavImageLayers::reallyVisibleContentMergers() const
{
    return filtered(allContentMergers(), [](const MergerPtr& m) { return m->isReallyVisible(); });
}

TavImage3::MergerList TavImageLayers::enabledMergers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isEnabled(); });
}

TavImage3::MergerList TavImageLayers::expandedGroups() const
{
    return filtered(allMergers(), isExpandedGroup);
}

int TavImageLayers::infoLayerCount() const
{
    // Groups are left out of the count: two layers and an adjustment inside one group count as 3,
    // not 4.
    return int(filtered(allMergers(), [](const MergerPtr& m) { return m->isContentType() || m->isAdjustmentType(); }).size());
}

TavImage3::MergerList TavImageLayers::selectedTextLayers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isSelected() && m->isTextType(); });
}

TavImage3::MergerList TavImageLayers::selectedLayersAndGroupsAndAdjustments() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isSelected() && isLayerGroupOrAdjustment(*m); });
}

TavImage3::MergerList TavImageLayers::selectedRasterizableLayers() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isSelected() && m->rasterizable(); });
}

TavImage3::MergerList TavImageLayers::selectedLayersInclLayersFromSelectedGroup() const
{
    const auto any = [](const TavMerger&) { return true; };
    return selectedInclGroupContents(allMergers(), any, any, any);
}

TavImage3::MergerList TavImageLayers::selectedLoadContentLayersInclLayersFromSelectedGroup() const
{
    // The same test serves the selected entries and the contents of groups, so a selected group
    // contributes the layers in it.
    const auto raster = [](const TavMerger& m) { return m.isLayerType(); };
    return selectedInclGroupContents(allMergers(), raster, [](const TavMerger&) { return true; }, raster);
}

TavImage3::MergerList TavImageLayers::selectedTransformableLayersInclLayersFromSelectedGroup() const
{
    const auto transformable = [](const TavMerger& m) { return m.transformMethod() != 1; };
    // A group whose transformMethod() is 1 fails the first test, so it is replaced by those
    // descendants that pass. A group with another value is listed as a whole and not opened, which
    // keeps its contents from being transformed twice.
    return selectedInclGroupContents(allMergers(), transformable, [](const TavMerger& m) { return m.transformMethod() == 1; },
                                     transformable);
}

TavImage3::MergerList TavImageLayers::selectedFullyTransformableLayersInclLayersFromSelectedGroup() const
{
    const auto fully = [](const TavMerger& m) { return m.transformMethod() == 2; };
    // Same scheme with a narrower test: only the value 2 is listed directly, and a group with any
    // other value is opened and searched for descendants that have it.
    return selectedInclGroupContents(allMergers(), fully, [&](const TavMerger& m) { return !fully(m); }, fully);
}

TavImage3::MergerList TavImageLayers::selectedMovableLayersInclLayersFromSelectedGroup() const
{
    const MergerList tree = allMergers();
    for (const auto& merger : tree) {
        if (merger->isSelected() && isUserGroup(*merger) && groupContainsPositionLockedLayers(static_cast<TavGroupMerger&>(*merger))) {
            // One position-locked descendant in any selected group empties the whole answer, even
            // for selected layers outside that group. Moving the rest would pull the group's
            // contents apart.
            return {};
        }
    }
    const auto movable = [](const TavMerger& m) { return m.movable(); };
    return selectedInclGroupContents(tree, movable, [](const TavMerger&) { return true; }, movable);
}

TavImage3::MergerList TavImageLayers::selectedVisibleMovableLayersInclLayersFromSelectedGroup() const
{
    return filtered(allMergers(), [](const MergerPtr& m) { return m->isSelected() && m->movable() && m->isReallyVisible(); });
}

TavImage3::MergerList TavImageLayers::selectedGroupsAndMovableLayersOutsideTheseGroups() const
{
    MergerList candidates;
    for (const auto& merger : allMergers()) {
        if (!merger->isSelected()) continue;
        // A lock on any selected entry, or on a parent of it, refuses the entire selection rather
        // than skipping that entry.
        if (merger->isPositionLockedInSelfOrParent()) return {};
        if (isUserGroup(*merger) || merger->isContentType()) candidates.append(merger);
    }
    // The groups are collected first, because the filter below must know all of them whatever
    // order the tree lists them in.
    QSet<const TavMerger*> groups;
    for (const auto& merger : candidates) {
        if (isUserGroup(*merger)) groups.insert(merger.get());
    }
    return filtered(candidates, [&](const MergerPtr& merger) {
        for (const auto& ancestor : merger->allAscendants()) {
            // The entry already moves with a selected ancestor. With group A, a layer inside A and
            // a layer outside all selected, the answer is A and the outside layer.
            if (groups.contains(ancestor.get())) return false;
        }
        // Entries with null bounds are dropped, as they have no extent to move.
        return !merger->contentBoundsInDocumentSpace().isNull();
    });
}

TavImage3::MergerList TavImageLayers::unselectedReallyVisibleContentMergers() const
{
    // When a position lock makes this list empty, nothing is excluded, and the answer is every
    // really visible content entry, selected ones included.
    const MergerList movable = selectedMovableLayersInclLayersFromSelectedGroup();
    const QSet<const TavMerger*> excluded = [&] {
        QSet<const TavMerger*> set;
        for (const auto& merger : movable) set.insert(merger.get());
        return set;
    }();
    return filtered(reallyVisibleContentMergers(), [&](const MergerPtr& m) { return !excluded.contains(m.get()); });
}

TavImage3::MergerPtr TavImageLayers::lastSelectedLayer() const
{
    const MergerList selected = m_image.selectedLayers();
    return selected.isEmpty() ? nullptr : selected.last();
}

// Takes the last selected entry in tree order, looking only at content, adjustments and user
// groups. lastSelectedLayer instead takes the last item of the image's own selection list.
TavImage3::MergerPtr TavImageLayers::topmostSelectedLayer() const
{
    const MergerList selected = selectedLayersAndGroupsAndAdjustments();
    return selected.isEmpty() ? nullptr : selected.last();
}

bool TavImageLayers::groupContainsPositionLockedLayers(const TavGroupMerger& group)
{
    for (const auto& descendant : group.allDescendants()) {
        if (descendant->isPositionLockedInSelfOrParent()) return true;
    }
    return false;
}

bool TavImageLayers::selectedMovableLayersContainPositionLockedLayers() const
{
    for (const auto& merger : allMergers()) {
        if (!merger->isSelected()) continue;
        // Selected entries outside groups count only if they are content; a selected group counts
        // through any locked descendant.
        if (merger->isContentType() && merger->isPositionLockedInSelfOrParent()) return true;
        if (isUserGroup(*merger) && groupContainsPositionLockedLayers(static_cast<TavGroupMerger&>(*merger))) return true;
    }
    return false;
}

bool TavImageLayers::doLayersExistWithIdentifiers(const QStringList& identifiers) const
{
    const QSet<QString> wanted(identifiers.begin(), identifiers.end());
    qint32 found = 0;
    for (const auto& merger : allMergers()) {
        if (wanted.contains(merger->identifier())) ++found;
    }
    // Counts entries in the tree against the length of the list, so the identifiers must be
    // distinct: one layer named twice gives 1 against 2 and the answer false. An empty list gives
    // true.
    return found == qint32(identifiers.size());
}

// Drops entries that lie inside a group of the same list, at any depth, and keeps the order of the
// rest. Moves depend on this to take each entry out of the tree once.
TavImage3::MergerList TavImageLayers::layersExcludingLayersInGroups(const MergerList& mergers)
{
    QSet<const TavMerger*> inGroups;
    for (const auto& merger : mergers) {
        if (!isUserGroup(*merger)) continue;
        for (const auto& descendant : descendantsOf(merger)) inGroups.insert(descendant.get());
    }
    return filtered(mergers, [&](const MergerPtr& m) { return !inGroups.contains(m.get()); });
}

// Finds the entry over which an adjustment can go without separating the given entry from its
// masks. For an entry at index 2 with masks at 3 and 4 and a clipping mask at 5, the answer is the
// mask at 4, since only masks are skipped. An entry outside any group is returned unchanged.
TavImage3::MergerPtr TavImageLayers::mergerToAddAdjustmentLayer(const MergerPtr& merger)
{
    const auto group = merger->groupMergerPtr();
    if (!group) return merger;
    MergerPtr answer = merger;
    for (int index = group->indexOfMerger(merger) + 1; index < group->numberOfMergers(); ++index) {
        const MergerPtr above = group->mergerAtIndex(index);
        if (!above->isMask()) break;
        answer = above;
    }
    return answer;
}

TavImage3::MergerList TavImageLayers::currentAndBelowLayers() const
{
    MergerList answer;
    for (const auto& merger : allMergers()) {
        if (merger->isReallyVisible()) answer.append(merger);
        // Tested after appending, so the active entry is part of the answer if it is visible.
        // belowLayers tests first and leaves it out. With no active layer neither loop stops
        // early, and both return every really visible entry.
        if (merger == m_image.activeLayer()) break;
    }
    return answer;
}

TavImage3::MergerList TavImageLayers::belowLayers() const
{
    MergerList answer;
    for (const auto& merger : allMergers()) {
        if (merger == m_image.activeLayer()) break;
        if (merger->isReallyVisible()) answer.append(merger);
    }
    return answer;
}

namespace {
void appendTableRows(const TavGroupMerger& group, MergerList& rows)
{
    for (const auto& child : group.mergersArray()) {
        // An expanded group's contents go in before the group itself. With bottom-up child lists
        // the rows also run bottom-up, and a group's own row lies over its contents. A collapsed
        // group adds just its own row, hiding even expanded groups inside it.
        if (isExpandedGroup(child)) appendTableRows(static_cast<const TavGroupMerger&>(*child), rows);
        rows.append(child);
    }
}
}  // namespace

TavImage3::MergerList TavImageLayers::tableViewMergers() const
{
    MergerList rows;
    if (m_image.rootLayers()) appendTableRows(*m_image.rootLayers(), rows);
    return rows;
}

void TavImageLayers::deselectLayers()
{
    for (const auto& merger : allLayersAndGroupsAndAdjustments()) merger->deselect();
}

TavImage3::MergerPtr TavImageLayers::layerTypeActiveLayer() const
{
    // Yields null both when there is no active layer and when it is of another kind, so callers
    // need a single check. The text and adjustment variants work the same way.
    return m_image.activeLayer() && m_image.activeLayer()->isLayerType() ? m_image.activeLayer() : nullptr;
}

TavImage3::MergerPtr TavImageLayers::textTypeActiveLayer() const
{
    return m_image.activeLayer() && m_image.activeLayer()->isTextType() ? m_image.activeLayer() : nullptr;
}

TavImage3::MergerPtr TavImageLayers::adjustmentTypeActiveLayer() const
{
    return m_image.activeLayer() && m_image.activeLayer()->isAdjustmentType() ? m_image.activeLayer() : nullptr;
}

std::shared_ptr<TavMerger> TavImageLayers::testAdjustment() const
{
    if (!m_image.rootLayers()) return nullptr;
    // Returns the first adjustment in tree order, selected or not, and null if there is none.
    for (const auto& node : m_image.rootLayers()->allDescendants())
        if (node->isAdjustmentType()) return node;
    return nullptr;
}
