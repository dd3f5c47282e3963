/*
 * Ties items of a tree view to layers both ways: mergerOfItem goes from item to layer, and a table
 * keyed by layer address goes from layer to item.
 */
#include "ui/layers/TLLayerItem.h"

#include "engine/layers/TavMerger.h"

bool TLLayerItem::isEqual(const TLTreeItem& other) const
{
    const auto* layerItem = dynamic_cast<const TLLayerItem*>(&other);
    if (!layerItem) return false;
    const auto merger = m_merger.lock();
    // When both layers have gone the two locks are null and equal, so the test for a living layer
    // keeps such items unequal.
    return merger && merger == layerItem->merger();
}

std::shared_ptr<TavMerger> mergerOfItem(const TLTreeItemPtr& item)
{
    const auto* layerItem = dynamic_cast<const TLLayerItem*>(item.get());
    return layerItem ? layerItem->merger() : nullptr;
}

std::shared_ptr<TLLayerItem> TLLayerItems::itemForMerger(const std::shared_ptr<TavMerger>& merger)
{
    if (!merger) return nullptr;
    std::shared_ptr<TLLayerItem>& item = m_items[merger.get()];
    // A layer made where a gone one lived gets an item of its own.
    if (!item || item->merger() != merger) item = std::make_shared<TLLayerItem>(merger);
    return item;
}

void TLLayerItems::dropItemsOfGoneLayers()
{
    m_items.removeIf([](const auto& entry) { return !entry.value()->merger(); });
}
