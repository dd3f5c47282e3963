/*
 * Answers row, level and parent questions from a tree of TLTreeNodeManager nodes and changes that
 * tree in step with the data source. Calls find their node from the root, by item identity or by
 * row. The root and the top level are built on first use, while deeper children are fetched when a
 * node is expanded or given insertions. Child nodes come from
 * controllersAndIndexesForNodesWithIndexesInParentController, which reuses those already held.
 * Collapse and removal collect the affected rows before they change the tree, expansion
 * afterwards, and a move does both.
 */
#include "ui/layers/treeview/TLTreeNodeCollectionManager.h"

#include <algorithm>

using namespace tltree;

// The manager has to be owned by a shared pointer, because weak_from_this hands it to the node
// items as their data source; without an owner they would resolve to empty items.
std::shared_ptr<TLTreeNodeCollectionManager> TLTreeNodeCollectionManager::createWithDataSource(TLTreeNodeCollectionManagerDataSource* dataSource)
{
    return std::shared_ptr<TLTreeNodeCollectionManager>(new TLTreeNodeCollectionManager(dataSource));
}

// Without a data source, or with a negative count from it, the answer is 0, and range(0, -1) then
// yields no positions.
qint64 TLTreeNodeCollectionManager::numberOfChildren(const TLTreeItemPtr& item)
{
    return m_dataSource ? std::max<qint64>(m_dataSource->treeNodeCollectionControllerNumberOfChildrenForItem(*this, item), 0) : 0;
}

const TLTreeNodeManager::Ptr& TLTreeNodeCollectionManager::rootController()
{
    if (!m_rootController) {
        // The root's locator has no data source, so its item is empty and a lookup of the empty
        // item ends here. It starts expanded, as top-level nodes would otherwise have no rows. It
        // is stored before its children are fetched, so a data source that calls back meanwhile
        // finds this root instead of starting a second build.
        m_rootController = TLTreeNodeManager::createWithParentItemExpandedBlock(nullptr, TLTreeNodeItem::createWithParentIndex(nullptr, -1),
                                                                                [](const TLTreeItemPtr&) { return true; });
        const IndexSet positions = range(0, numberOfChildren(nullptr) - 1);
        m_rootController->insertChildControllersAtIndexes(controllersForNodesWithIndexesInParentController(positions, m_rootController), positions);
    }
    return m_rootController;
}

qint64 TLTreeNodeCollectionManager::numberOfVisibleRowsForItems()
{
    // The root takes up no row itself, so its visible descendants are the whole count.
    return rootController()->numberOfVisibleDescendants();
}

std::shared_ptr<TLTreeNode> TLTreeNodeCollectionManager::treeNodeForIndex(qint64 row)
{
    const auto node = rootController()->controllerForIndex(row);
    return node ? node->treeNode() : nullptr;
}

qint64 TLTreeNodeCollectionManager::indexForItem(const TLTreeItemPtr& item)
{
    return rootController()->indexForItem(item);
}

qint64 TLTreeNodeCollectionManager::lastVisibleDescendantIndexForItem(const TLTreeItemPtr& item)
{
    return rootController()->lastVisibleDescendatIndexForItem(item);
}

qint64 TLTreeNodeCollectionManager::levelForItem(const TLTreeItemPtr& item)
{
    const auto node = rootController()->controllerForItem(item);
    return node ? node->level() : kNotFound;
}

// Empty for a top-level item, whose parent node is the root, and also for an item that is not in
// the tree.
TLTreeItemPtr TLTreeNodeCollectionManager::parentForItem(const TLTreeItemPtr& item)
{
    const auto node = rootController()->controllerForItem(item);
    const auto parent = node ? node->parentManager() : nullptr;
    return parent ? parent->treeNode()->item() : nullptr;
}

QList<TLTreeItemPtr> TLTreeNodeCollectionManager::childrenForItem(const TLTreeItemPtr& item)
{
    QList<TLTreeItemPtr> children;
    const qint64 count = numberOfChildren(item);
    for (qint64 position = 0; position < count; ++position) children.append(childInParentAtIndex(item, position));
    return children;
}

// Looks among the nodes the parent holds; an unknown parent or a position outside its children
// gives the empty item.
TLTreeItemPtr TLTreeNodeCollectionManager::childInParentAtIndex(const TLTreeItemPtr& parent, qint64 index)
{
    const auto node = rootController()->controllerForItem(parent);
    if (!node || index < 0 || index >= node->childManagers().size()) return nullptr;
    return node->childManagers()[index]->treeNode()->item();
}

// Nodes are compared by pointer here, since equal items have already been matched to their
// existing nodes. With A, B, C held and A, X, C in the model, A and C are reused, B is removed,
// and X goes in at position 1 between them.
void TLTreeNodeCollectionManager::synchroniseChildren(const TLTreeNodeManager::Ptr& node)
{
    const QList<TLTreeNodeManager::Ptr> fresh = controllersForNodesWithIndexesInParentController(range(0, numberOfChildren(node->treeNode()->item()) - 1), node);
    // Children that went are removed before the new ones are placed, so that a new child lands at
    // its place in the model rather than at a position counted among the leaving ones.
    IndexSet gone;
    for (qint64 position = 0; position < node->childManagers().size(); ++position)
        if (!fresh.contains(node->childManagers()[position])) gone.append(position);
    node->removeChildControllersAtIndexes(gone);
    for (qint64 position = 0; position < fresh.size(); ++position)
        if (!node->childManagers().contains(fresh[position])) node->insertChildControllersAtIndexes({fresh[position]}, {position});
}

void TLTreeNodeCollectionManager::expandRowForItemExpandChildrenUpdates(const TLTreeItemPtr& item, bool expandChildren, const RowsHandler& updates)
{
    const auto expanded = rootController()->controllerForItem(item);
    if (!expanded) return;
    QList<TLTreeItemPtr> queue{item};
    while (!queue.isEmpty()) {
        const TLTreeItemPtr next = queue.first();
        // Equal items queued further on are dropped together with this one. next is a copy,
        // because the element it was read from goes away here.
        queue.removeIf([&next](const TLTreeItemPtr& queued) { return itemsEqual(queued, next); });
        const auto node = rootController()->controllerForItem(next);
        if (!node) continue;
        // The children are refreshed before they are queued, so the loop descends, level by level,
        // into what the data source names now.
        synchroniseChildren(node);
        if (expandChildren)
            for (const auto& child : node->childManagers()) queue.append(child->treeNode()->item());
        node->expandAndExpandChildren(expandChildren);
    }
    // Read after the expansion, as a collapsed node has no rows below it: a node on row 2 with 3
    // visible descendants reports 3, 4 and 5. A node under a collapsed ancestor reports an empty
    // set, and the handler is still called.
    if (updates) updates(expanded->descendantsIndexes());
}

void TLTreeNodeCollectionManager::collapseRowForItemCollapseChildrenUpdates(const TLTreeItemPtr& item, bool collapseChildren, const RowsHandler& updates)
{
    const auto node = rootController()->controllerForItem(item);
    if (!node) return;
    // Taken before the collapse, after which the node has no visible descendants left to report.
    const IndexSet rows = node->descendantsIndexes();
    node->collapseAndCollapseChildren(collapseChildren);
    if (updates) updates(rows);
}

// The data source is asked for the items at these positions during the call, so the model must
// already contain them.
void TLTreeNodeCollectionManager::insertItemsAtIndexesInParent(const IndexSet& indexes, const TLTreeItemPtr& parent)
{
    const auto node = rootController()->controllerForItem(parent);
    if (!node) return;
    const IndexSet positions = normalized(indexes);
    node->insertChildControllersAtIndexes(controllersForNodesWithIndexesInParentController(positions, node), positions);
}

IndexSet TLTreeNodeCollectionManager::rowsOf(const TLTreeNodeManager::Ptr& node)
{
    const qint64 row = node->index();
    if (row == kNotFound) return {};
    return IndexSet{row} + node->descendantsIndexes();
}

void TLTreeNodeCollectionManager::removeItemsAtIndexesInParentUpdates(const IndexSet& indexes, const TLTreeItemPtr& parent, const RowsHandler& updates)
{
    const auto node = rootController()->controllerForItem(parent);
    if (!node) return;
    IndexSet rows;
    // Rows are collected while the children are still in place. If A is on row 0 with two visible
    // descendants and B is on row 3, removing positions 0 and 1 reports rows 0 to 3.
    for (const qint64 position : indexes)
        if (position >= 0 && position < node->childManagers().size()) rows += rowsOf(node->childManagers()[position]);
    node->removeChildControllersAtIndexes(indexes);
    // The positions may arrive unsorted or repeated, so the collected rows are put in order here.
    if (updates) updates(normalized(rows));
}

void TLTreeNodeCollectionManager::moveItemAtIndexInParentToIndexInParentUpdates(qint64 from, const TLTreeItemPtr& sourceParent, qint64 to,
                                                                                const TLTreeItemPtr& targetParent, const MoveHandler& updates)
{
    const auto source = rootController()->controllerForItem(sourceParent);
    const auto target = sourceParent == targetParent ? source : rootController()->controllerForItem(targetParent);
    if (!source || !target || from < 0 || from >= source->childManagers().size()) return;
    // The node itself is moved, not rebuilt, so its subtree and expansion go with it and the same
    // node can be measured before and after. The target position counts the children left once the
    // node is taken out: with three leaves on rows 0 to 2, moving 0 to 2 reports row 0, then row
    // 2.
    const auto moved = source->childManagers()[from];
    const IndexSet before = rowsOf(moved);
    if (source == target)
        source->moveChildControllerAtIndexToIndex(from, to);
    else
        target->adoptChild(source->takeChildAtIndex(from), to);
    const IndexSet after = rowsOf(moved);
    if (updates) updates(before, after);
}

QList<TLTreeNodeManager::Ptr> TLTreeNodeCollectionManager::controllersForNodesWithIndexesInParentController(const IndexSet& indexes,
                                                                                                            const TLTreeNodeManager::Ptr& parent)
{
    QList<TLTreeNodeManager::Ptr> nodes;
    for (const ControllerAndIndex& record : controllersAndIndexesForNodesWithIndexesInParentController(indexes, parent)) nodes.append(record.controller);
    return nodes;
}

QList<TLTreeNodeCollectionManager::ControllerAndIndex>
TLTreeNodeCollectionManager::controllersAndIndexesForNodesWithIndexesInParentController(const IndexSet& indexes, const TLTreeNodeManager::Ptr& parent)
{
    const QList<TLTreeNodeManager::Ptr> snapshot = parent->childManagers();
    QList<TLTreeItemPtr> snapshotItems;
    for (const auto& child : snapshot) snapshotItems.append(child->treeNode()->item());
    const TLTreeItemPtr& parentItem = parent->treeNode()->item();

    QList<ControllerAndIndex> records;
    for (const qint64 position : normalized(indexes)) {
        auto nodeItem = TLTreeNodeItem::createWithParentIndex(parentItem, position);
        nodeItem->setDataSource(weak_from_this());
        // This read asks the data source at once, so the locator needs its data source and
        // position set beforehand.
        const TLTreeItemPtr& item = nodeItem->item();
        TLTreeNodeManager::Ptr node;
        // The search runs backwards, so the last of several equal children is reused. A reused
        // node keeps its own locator and item object, and later lookups by identity match that
        // object, not the fresh one.
        for (qsizetype i = snapshot.size() - 1; i >= 0 && !node; --i)
            if (itemsEqual(snapshotItems[i], item)) node = snapshot[i];
        if (!node) {
            // The items are captured by copy because the callback runs on the first read of
            // expanded, when the child list may have changed. The node starts collapsed unless its
            // item then equals one of them.
            node = TLTreeNodeManager::createWithParentItemExpandedBlock(parent, std::move(nodeItem), [snapshotItems](const TLTreeItemPtr& asked) {
                return std::any_of(snapshotItems.cbegin(), snapshotItems.cend(), [&asked](const TLTreeItemPtr& held) { return itemsEqual(held, asked); });
            });
        }
        records.append({position, node});
    }
    return records;
}

// Called back from TLTreeNodeItem::item on its first read.
TLTreeItemPtr TLTreeNodeCollectionManager::itemForTreeNodeItem(const TLTreeNodeItem& nodeItem)
{
    return m_dataSource ? m_dataSource->treeNodeCollectionControllerChildOfItem(*this, nodeItem.index(), nodeItem.parent()) : nullptr;
}
