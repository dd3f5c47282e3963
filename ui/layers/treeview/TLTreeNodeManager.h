#pragma once
// One node of the shadow tree that mirrors the rows of the tree view. Rows are numbered depth
// first over the visible nodes (the root is row -1, so its first child is row 0); a node below a
// collapsed one has no row. Row, visible-descendant count and depth are cached per node and
// recomputed lazily; a change to a child list clears the caches from the change onwards only.
// Lookups are linear walks: by row over the visible part in pre-order, by item over the whole tree.

#include "ui/layers/treeview/TLTreeNode.h"

#include <QList>

#include <memory>

class TLTreeNodeManager : public std::enable_shared_from_this<TLTreeNodeManager> {
public:
    using Ptr = std::shared_ptr<TLTreeNodeManager>;

    static Ptr createWithParentItemExpandedBlock(const Ptr& parent, std::shared_ptr<TLTreeNodeItem> item, TLTreeNode::ExpandedBlock expandedBlock);
    virtual ~TLTreeNodeManager() = default;

    Ptr parentManager() const { return m_parentManager.lock(); }
    const QList<Ptr>& childManagers() const { return m_childManagers; }
    const std::shared_ptr<TLTreeNode>& treeNode() const { return m_treeNode; }

    // Inserts the nodes so that they end at the given positions (ascending, one per node).
    void insertChildControllersAtIndexes(const QList<Ptr>& nodes, const tltree::IndexSet& indexes);
    void removeChildControllersAtIndexes(const tltree::IndexSet& indexes);
    // `to` is a position in the list after the removal at `from`.
    void moveChildControllerAtIndexToIndex(qint64 from, qint64 to);

    qint64 index();
    qint64 numberOfVisibleDescendants();
    qint64 level();
    qint64 lastVisibleDescendatIndex();
    tltree::IndexSet descendantsIndexes();

    Ptr controllerForIndex(qint64 row);
    // The node holding this very object.
    Ptr controllerForItem(const TLTreeItemPtr& item);
    qint64 indexForItem(const TLTreeItemPtr& item);
    qint64 lastVisibleDescendatIndexForItem(const TLTreeItemPtr& item);

    // Clears the row and visible-descendant caches; the depth stays.
    virtual void invalidate();
    void invalideIndex() { m_index = tltree::kStale; }
    void invalidateNumberOfVisibleDescendants() { m_numberOfVisibleDescendants = tltree::kStale; }
    // After a change at child position k: this node, its ancestors and every later subtree.
    void invalidateTreeNodesAfterChildAtIndex(qint64 k);
    void invalidateDescendantsNodesAfterChildAtIndex(qint64 k);

    void expandAndExpandChildren(bool expandChildren);
    void collapseAndCollapseChildren(bool collapseChildren);

    // Re-parents a node taken from another parent: its depth and its descendants' follow the new place.
    void adoptChild(const Ptr& node, qint64 position);
    Ptr takeChildAtIndex(qint64 position);

protected:
    TLTreeNodeManager(const Ptr& parent, std::shared_ptr<TLTreeNodeItem> item, TLTreeNode::ExpandedBlock expandedBlock);

private:
    qint64 positionOfChild(const TLTreeNodeManager* child) const;
    // Steps of a node's own expansion; the public calls then clear the caches after it once.
    void privateExpandAndExpandChildren(bool expandChildren);
    void privateCollapseAndCollapseChildren(bool collapseChildren);
    void invalidateAfterOwnChange();
    void invalidateLevels();

    std::weak_ptr<TLTreeNodeManager> m_parentManager;
    QList<Ptr> m_childManagers;
    std::shared_ptr<TLTreeNode> m_treeNode;
    qint64 m_index = tltree::kStale;
    qint64 m_numberOfVisibleDescendants = tltree::kStale;
    qint64 m_level = tltree::kStale;
};
