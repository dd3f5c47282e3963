// The shadow tree of the layer list with 2000 rows (100 groups of 19 items, all expanded): a cell
// configuration pass over the 30 rows at the bottom of the list, which finds each row's node and
// then the item's row and depth (linear walks by design), and the rebuild a reload does (a fresh
// tree and every group expanded).

#include "ui/layers/treeview/TLTreeNodeCollectionManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGroups = 100;
constexpr int kChildren = 19;
constexpr int kVisibleRows = 30;

struct BenchItem : TLTreeItem {
    QList<TLTreeItemPtr> children;
};

class BenchSource : public TLTreeNodeCollectionManagerDataSource {
public:
    BenchSource()
    {
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_shared<BenchItem>();
            for (int c = 0; c < kChildren; ++c) group->children.append(std::make_shared<BenchItem>());
            top.append(group);
        }
    }
    const QList<TLTreeItemPtr>& childrenOf(const TLTreeItemPtr& item) const { return item ? static_cast<BenchItem&>(*item).children : top; }
    qint64 treeNodeCollectionControllerNumberOfChildrenForItem(TLTreeNodeCollectionManager&, const TLTreeItemPtr& item) override
    {
        return childrenOf(item).size();
    }
    TLTreeItemPtr treeNodeCollectionControllerChildOfItem(TLTreeNodeCollectionManager&, qint64 index, const TLTreeItemPtr& item) override
    {
        return childrenOf(item).value(index);
    }
    std::shared_ptr<TLTreeNodeCollectionManager> expandedTree()
    {
        auto manager = TLTreeNodeCollectionManager::createWithDataSource(this);
        for (const auto& group : top) manager->expandRowForItemExpandChildrenUpdates(group, false, nullptr);
        return manager;
    }

    QList<TLTreeItemPtr> top;
};

void BM_TreeNode_RowLookup_2000(benchmark::State& state)
{
    BenchSource source;
    const auto manager = source.expandedTree();
    const qint64 rows = manager->numberOfVisibleRowsForItems();
    for (auto _ : state) {
        for (qint64 row = rows - kVisibleRows; row < rows; ++row) {
            const auto node = manager->treeNodeForIndex(row);
            benchmark::DoNotOptimize(manager->indexForItem(node->item()));
            benchmark::DoNotOptimize(manager->levelForItem(node->item()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kVisibleRows);
}
BENCHMARK(BM_TreeNode_RowLookup_2000);

void BM_TreeNode_Rebuild_2000(benchmark::State& state)
{
    BenchSource source;
    for (auto _ : state) {
        const auto manager = source.expandedTree();
        benchmark::DoNotOptimize(manager->numberOfVisibleRowsForItems());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * (kChildren + 1));
}
BENCHMARK(BM_TreeNode_Rebuild_2000);

}  // namespace
