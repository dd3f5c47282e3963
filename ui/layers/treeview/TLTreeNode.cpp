/*
 * Keeps a row's expansion, which a pending callback supplies unless a value is set first.
 */
#include "ui/layers/treeview/TLTreeNode.h"

std::shared_ptr<TLTreeNode> TLTreeNode::createWithNodeItemExpandedBlock(std::shared_ptr<TLTreeNodeItem> nodeItem, ExpandedBlock expandedBlock)
{
    if (!nodeItem) nodeItem = TLTreeNodeItem::createWithParentIndex(nullptr, 0);
    return std::shared_ptr<TLTreeNode>(new TLTreeNode(std::move(nodeItem), std::move(expandedBlock)));
}

bool TLTreeNode::expanded()
{
    if (m_expandedBlock) {
        // The callback is taken out before it is called, so a read of expanded from inside it
        // returns the current value instead of asking again.
        const ExpandedBlock block = std::exchange(m_expandedBlock, nullptr);
        m_expanded = block(item());
    }
    return m_expanded;
}

void TLTreeNode::setExpanded(bool expanded)
{
    m_expandedBlock = nullptr;
    m_expanded = expanded;
}
