#pragma once
// A layer node as an item of the tree view. The list finds an item's row by the very object, so
// the panel hands out one item per layer for as long as the layer lives (TLLayerItems); two items
// are equal when they stand for the same layer. The item does not keep its layer alive.

#include "ui/layers/treeview/TLTreeItem.h"

#include <QHash>

#include <memory>

class TavMerger;

class TLLayerItem : public TLTreeItem {
public:
    explicit TLLayerItem(const std::shared_ptr<TavMerger>& merger) : m_merger(merger) {}
    bool isEqual(const TLTreeItem& other) const override;
    // Null once the layer has gone.
    std::shared_ptr<TavMerger> merger() const { return m_merger.lock(); }

private:
    std::weak_ptr<TavMerger> m_merger;
};

// The layer of a tree item; null for the top level, another kind of item or a layer that has gone.
std::shared_ptr<TavMerger> mergerOfItem(const TLTreeItemPtr& item);

// The one item of each living layer.
class TLLayerItems {
public:
    std::shared_ptr<TLLayerItem> itemForMerger(const std::shared_ptr<TavMerger>& merger);
    // Forgets the items of layers that have gone.
    void dropItemsOfGoneLayers();
    void clear() { m_items.clear(); }

private:
    QHash<const TavMerger*, std::shared_ptr<TLLayerItem>> m_items;
};
