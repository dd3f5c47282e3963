/*
 * Serves a child's item from a cache filled by the data source or by setItem.
 */
#include "ui/layers/treeview/TLTreeNodeItem.h"

std::shared_ptr<TLTreeNodeItem> TLTreeNodeItem::createWithParentIndex(TLTreeItemPtr parent, qint64 index)
{
    return std::shared_ptr<TLTreeNodeItem>(new TLTreeNodeItem(std::move(parent), index));
}

const TLTreeItemPtr& TLTreeNodeItem::item()
{
    if (!m_resolved) {
        if (const auto source = m_dataSource.lock()) m_item = source->itemForTreeNodeItem(*this);
        // Set even when the source is gone or returned nothing, so an empty answer stays until
        // setItem replaces it.
        m_resolved = true;
    }
    return m_item;
}

void TLTreeNodeItem::setItem(TLTreeItemPtr item)
{
    m_item = std::move(item);
    m_resolved = true;
}
