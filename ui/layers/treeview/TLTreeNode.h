#pragma once
// One row's state: its locator and whether it is expanded. The initial expansion may come from a
// callback, asked at most once: on the first read of expanded, or never when it is set first.

#include "ui/layers/treeview/TLTreeNodeItem.h"

#include <functional>
#include <memory>

class TLTreeNode {
public:
    using ExpandedBlock = std::function<bool(const TLTreeItemPtr& item)>;

    static std::shared_ptr<TLTreeNode> createWithNodeItemExpandedBlock(std::shared_ptr<TLTreeNodeItem> nodeItem, ExpandedBlock expandedBlock);

    const TLTreeItemPtr& item() const { return m_nodeItem->item(); }
    bool expanded();
    void setExpanded(bool expanded);
    const std::shared_ptr<TLTreeNodeItem>& nodeItem() const { return m_nodeItem; }
    const ExpandedBlock& expandedBlock() const { return m_expandedBlock; }

private:
    TLTreeNode(std::shared_ptr<TLTreeNodeItem> nodeItem, ExpandedBlock expandedBlock)
        : m_nodeItem(std::move(nodeItem)), m_expandedBlock(std::move(expandedBlock))
    {
    }

    std::shared_ptr<TLTreeNodeItem> m_nodeItem;
    ExpandedBlock m_expandedBlock;
    bool m_expanded = false;
};
