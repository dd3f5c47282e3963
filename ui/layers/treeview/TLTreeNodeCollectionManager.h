#pragma once
// The shadow tree as the tree view uses it: filled lazily from the data source, changed by
// expansion, collapse, insertion, removal and moves, each reporting the rows it touched so that the
// view can follow. The root is built on first use with every node collapsed.

#include "ui/layers/treeview/TLTreeNodeManager.h"

#include <functional>
#include <memory>

class TLTreeNodeCollectionManager;

class TLTreeNodeCollectionManagerDataSource {
public:
    virtual ~TLTreeNodeCollectionManagerDataSource() = default;
    // The empty item is the top level.
    virtual qint64 treeNodeCollectionControllerNumberOfChildrenForItem(TLTreeNodeCollectionManager& manager, const TLTreeItemPtr& item) = 0;
    virtual TLTreeItemPtr treeNodeCollectionControllerChildOfItem(TLTreeNodeCollectionManager& manager, qint64 index, const TLTreeItemPtr& item) = 0;
};

class TLTreeNodeCollectionManager : public TLTreeNodeItemDataSource, public std::enable_shared_from_this<TLTreeNodeCollectionManager> {
public:
    using RowsHandler = std::function<void(const tltree::IndexSet& rows)>;
    using MoveHandler = std::function<void(const tltree::IndexSet& before, const tltree::IndexSet& after)>;
    struct ControllerAndIndex {
        qint64 index = 0;
        TLTreeNodeManager::Ptr controller;
    };

    // The data source outlives the manager (the tree view owns it and drops it on cleanup).
    static std::shared_ptr<TLTreeNodeCollectionManager> createWithDataSource(TLTreeNodeCollectionManagerDataSource* dataSource);

    TLTreeNodeCollectionManagerDataSource* dataSource() const { return m_dataSource; }
    const TLTreeNodeManager::Ptr& rootController();

    qint64 numberOfVisibleRowsForItems();
    std::shared_ptr<TLTreeNode> treeNodeForIndex(qint64 row);
    // -1 for the empty item (the root), the not-found value for an item that is not in the tree.
    qint64 indexForItem(const TLTreeItemPtr& item);
    qint64 lastVisibleDescendantIndexForItem(const TLTreeItemPtr& item);
    qint64 levelForItem(const TLTreeItemPtr& item);
    TLTreeItemPtr parentForItem(const TLTreeItemPtr& item);
    QList<TLTreeItemPtr> childrenForItem(const TLTreeItemPtr& item);
    TLTreeItemPtr childInParentAtIndex(const TLTreeItemPtr& parent, qint64 index);

    // An item that is not in the tree changes nothing and calls no handler.
    void expandRowForItemExpandChildrenUpdates(const TLTreeItemPtr& item, bool expandChildren, const RowsHandler& updates);
    void collapseRowForItemCollapseChildrenUpdates(const TLTreeItemPtr& item, bool collapseChildren, const RowsHandler& updates);
    void insertItemsAtIndexesInParent(const tltree::IndexSet& indexes, const TLTreeItemPtr& parent);
    void removeItemsAtIndexesInParentUpdates(const tltree::IndexSet& indexes, const TLTreeItemPtr& parent, const RowsHandler& updates);
    // The parents are compared by identity.
    void moveItemAtIndexInParentToIndexInParentUpdates(qint64 from, const TLTreeItemPtr& sourceParent, qint64 to, const TLTreeItemPtr& targetParent,
                                                       const MoveHandler& updates);

    QList<TLTreeNodeManager::Ptr> controllersForNodesWithIndexesInParentController(const tltree::IndexSet& indexes, const TLTreeNodeManager::Ptr& parent);
    // Nodes for the positions, reusing a current child whose item is equal; changes no child list.
    QList<ControllerAndIndex> controllersAndIndexesForNodesWithIndexesInParentController(const tltree::IndexSet& indexes,
                                                                                      const TLTreeNodeManager::Ptr& parent);

    TLTreeItemPtr itemForTreeNodeItem(const TLTreeNodeItem& nodeItem) override;

private:
    explicit TLTreeNodeCollectionManager(TLTreeNodeCollectionManagerDataSource* dataSource) : m_dataSource(dataSource) {}
    qint64 numberOfChildren(const TLTreeItemPtr& item);
    // Gives the node the children the data source now names, keeping the survivors' order.
    void synchroniseChildren(const TLTreeNodeManager::Ptr& node);
    // The node's row and the rows of its visible subtree.
    static tltree::IndexSet rowsOf(const TLTreeNodeManager::Ptr& node);

    TLTreeNodeCollectionManagerDataSource* m_dataSource = nullptr;
    TLTreeNodeManager::Ptr m_rootController;
};
