#pragma once
// Locates one child of the model: its parent item and its position there. The child item itself is
// asked of the data source on first read only, and kept.

#include "ui/layers/treeview/TLTreeItem.h"

#include <memory>

class TLTreeNodeItem;

class TLTreeNodeItemDataSource {
public:
    virtual ~TLTreeNodeItemDataSource() = default;
    virtual TLTreeItemPtr itemForTreeNodeItem(const TLTreeNodeItem& nodeItem) = 0;
};

class TLTreeNodeItem {
public:
    static std::shared_ptr<TLTreeNodeItem> createWithParentIndex(TLTreeItemPtr parent, qint64 index);

    // Resolved through the data source on the first read; empty without a data source.
    const TLTreeItemPtr& item();
    void setItem(TLTreeItemPtr item);
    const TLTreeItemPtr& parent() const { return m_parent; }
    void setParent(TLTreeItemPtr parent) { m_parent = std::move(parent); }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    std::weak_ptr<TLTreeNodeItemDataSource> dataSource() const { return m_dataSource; }
    void setDataSource(std::weak_ptr<TLTreeNodeItemDataSource> dataSource) { m_dataSource = std::move(dataSource); }

private:
    TLTreeNodeItem(TLTreeItemPtr parent, qint64 index) : m_parent(std::move(parent)), m_index(index) {}

    TLTreeItemPtr m_parent;
    qint64 m_index = 0;
    TLTreeItemPtr m_item;
    bool m_resolved = false;
    std::weak_ptr<TLTreeNodeItemDataSource> m_dataSource;
};
