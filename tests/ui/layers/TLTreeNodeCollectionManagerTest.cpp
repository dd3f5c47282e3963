// The shadow tree over a scripted model: rows, levels and lookups, expansion and collapse, node
// reuse for equal items, insertion, removal and moves, and which caches a change clears.

#include "tests/ui/layers/TreeTestModel.h"
#include "ui/layers/treeview/TLTreeNodeCollectionManager.h"

#include <gtest/gtest.h>

using namespace treetest;
using tltree::IndexSet;
using tltree::kNotFound;

namespace {

// Answers straight from the model and keeps no copy, so a test can edit the model behind the
// manager's back and see which manager calls pick the edit up.
class ScriptedSource : public TLTreeNodeCollectionManagerDataSource {
public:
    qint64 treeNodeCollectionControllerNumberOfChildrenForItem(TLTreeNodeCollectionManager&, const TLTreeItemPtr& item) override
    {
        return model.count(item);
    }
    TLTreeItemPtr treeNodeCollectionControllerChildOfItem(TLTreeNodeCollectionManager&, qint64 index, const TLTreeItemPtr& item) override
    {
        return model.child(index, item);
    }
    TreeModel model;
};

// A node that counts how often its caches are cleared.
class CountingNode : public TLTreeNodeManager {
public:
    // Builds a node without parent or data source. The constructor is private, which
    // std::make_shared could not reach, hence the plain new.
    static std::shared_ptr<CountingNode> create(bool expanded)
    {
        auto node = std::shared_ptr<CountingNode>(new CountingNode(std::make_shared<NamedItem>(QStringLiteral("n"))));
        node->treeNode()->setExpanded(expanded);
        return node;
    }
    // Counts first and then runs the base version, so the caches really are cleared while being
    // counted.
    void invalidate() override
    {
        ++invalidations;
        TLTreeNodeManager::invalidate();
    }
    int invalidations = 0;

private:
    explicit CountingNode(TLTreeItemPtr item) : TLTreeNodeManager(nullptr, nodeItemFor(std::move(item)), nullptr) {}
    static std::shared_ptr<TLTreeNodeItem> nodeItemFor(TLTreeItemPtr item)
    {
        auto nodeItem = TLTreeNodeItem::createWithParentIndex(nullptr, 0);
        nodeItem->setItem(std::move(item));
        return nodeItem;
    }
};

class ShadowTreeTest : public ::testing::Test {
protected:
    // A (A1 (A11), A2), B.
    void buildAB()
    {
        // Called by the tests themselves rather than from a SetUp, so that the first test can look
        // at a source with nothing in it.
        a = source.model.add(QStringLiteral("A"));
        a1 = a->add(QStringLiteral("A1"));
        a11 = a1->add(QStringLiteral("A11"));
        a2 = a->add(QStringLiteral("A2"));
        b = source.model.add(QStringLiteral("B"));
    }
    std::shared_ptr<TLTreeNodeCollectionManager> manager = TLTreeNodeCollectionManager::createWithDataSource(&source);
    ScriptedSource source;
    std::shared_ptr<NamedItem> a, a1, a11, a2, b;
};

TEST_F(ShadowTreeTest, EmptySourceHasNoRows)
{
    EXPECT_EQ(manager->numberOfVisibleRowsForItems(), 0);
    EXPECT_EQ(manager->treeNodeForIndex(0), nullptr);
    EXPECT_EQ(manager->indexForItem(std::make_shared<NamedItem>(QStringLiteral("X"))), kNotFound);
    // A null item is what the model takes as the top level; it gets row -1, while an unknown item
    // gets kNotFound.
    EXPECT_EQ(manager->indexForItem(nullptr), -1);
}

TEST_F(ShadowTreeTest, RowsLevelsAndCollapse)
{
    buildAB();
    EXPECT_EQ(manager->numberOfVisibleRowsForItems(), 2) << "a fresh tree starts collapsed";
    IndexSet expandedRows;
    manager->expandRowForItemExpandChildrenUpdates(a, false, [&](const IndexSet& rows) { expandedRows = rows; });
    // The callback receives the rows that appeared, numbered after the expansion: A1 and A2 below
    // A at row 0. A11 is not among them because A1 is still collapsed.
    EXPECT_EQ(expandedRows, (IndexSet{1, 2}));

    // A11 exists in the model but sits under the collapsed A1, so it has neither a row nor a
    // level.
    const struct {
        TLTreeItemPtr item;
        qint64 row;
        qint64 level;
    } rows[] = {{a, 0, 0}, {a1, 1, 1}, {a2, 2, 1}, {b, 3, 0}, {a11, kNotFound, kNotFound}};
    for (const auto& expected : rows) {
        EXPECT_EQ(manager->indexForItem(expected.item), expected.row) << nameOf(expected.item).toStdString();
        EXPECT_EQ(manager->levelForItem(expected.item), expected.level) << nameOf(expected.item).toStdString();
    }
    for (qint64 row = 0; row < 4; ++row) EXPECT_EQ(manager->treeNodeForIndex(row)->item(), (QList<TLTreeItemPtr>{a, a1, a2, b}[row]));
    // A2 in row 2 closes A's visible subtree; B follows in row 3.
    EXPECT_EQ(manager->lastVisibleDescendantIndexForItem(a), 2);
    EXPECT_EQ(manager->parentForItem(a1), a);
    EXPECT_EQ(manager->parentForItem(a), nullptr);
    EXPECT_EQ(manager->childrenForItem(a), (QList<TLTreeItemPtr>{a1, a2}));

    IndexSet collapsedRows;
    manager->collapseRowForItemCollapseChildrenUpdates(a, false, [&](const IndexSet& rows) { collapsedRows = rows; });
    // Collapsing reports the rows by their numbers before the change. Rows 1 and 2 vanish, so B
    // moves up from 3 to 1.
    EXPECT_EQ(collapsedRows, (IndexSet{1, 2}));
    EXPECT_EQ(manager->indexForItem(b), 1);
    EXPECT_EQ(manager->indexForItem(a1), kNotFound);
    EXPECT_EQ(manager->indexForItem(a2), kNotFound);
    EXPECT_EQ(manager->treeNodeForIndex(2), nullptr);
}

TEST_F(ShadowTreeTest, CollapsingWithChildrenForgetsTheirExpansion)
{
    // Runs the same steps with and without collapsing the children. Each pass gets a new manager
    // and rebuilt items, so no expansion carries over from the pass before.
    for (const bool collapseChildren : {true, false}) {
        manager = TLTreeNodeCollectionManager::createWithDataSource(&source);
        source.model.top.clear();
        buildAB();
        manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
        manager->expandRowForItemExpandChildrenUpdates(a1, false, nullptr);
        ASSERT_EQ(manager->indexForItem(a11), 2);
        manager->collapseRowForItemCollapseChildrenUpdates(a, collapseChildren, nullptr);
        EXPECT_EQ(manager->indexForItem(a11), kNotFound);
        manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
        // When only A was collapsed, A1 stays expanded while hidden, and reopening A shows A, A1,
        // A11, A2, B: five rows with A2 in row 3. When the children were collapsed too, A11 stays
        // hidden, which leaves four rows with A2 in row 2.
        EXPECT_EQ(manager->indexForItem(a11), collapseChildren ? kNotFound : 2) << collapseChildren;
        EXPECT_EQ(manager->indexForItem(a2), collapseChildren ? 2 : 3) << collapseChildren;
        EXPECT_EQ(manager->numberOfVisibleRowsForItems(), collapseChildren ? 4 : 5);
    }
}

TEST_F(ShadowTreeTest, EqualItemsReuseNodesButLookupIsByIdentity)
{
    buildAB();
    manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
    const auto oldNode = manager->treeNodeForIndex(1);
    // The model now hands out an equal but distinct A1.
    const auto twin = std::make_shared<NamedItem>(QStringLiteral("A1"));
    twin->children = a1->children;
    a->children[0] = twin;
    // The manager still holds the tree it read earlier, and lookup compares pointers, so the twin
    // is unknown even though isEqual would match it to A1.
    EXPECT_EQ(manager->indexForItem(twin), kNotFound);
    EXPECT_EQ(manager->indexForItem(a1), 1);
    // Expanding a row that is already open makes the manager read its children again.
    manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
    EXPECT_EQ(manager->treeNodeForIndex(1), oldNode) << "the node of the equal item is reused";
    // The reused node keeps the item it was made with, so the old A1 is still the one that lookup
    // finds.
    EXPECT_EQ(manager->indexForItem(a1), 1);
}

TEST_F(ShadowTreeTest, ReorderedChildrenKeepTheirOrderButAddedAndRemovedOnesFollow)
{
    buildAB();
    manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
    std::swap(a->children[0], a->children[1]);
    manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
    // A mere change of order is not taken over on a re-read: the model now says A2, A1, but the
    // tree keeps A1, A2.
    EXPECT_EQ(manager->childrenForItem(a), (QList<TLTreeItemPtr>{a1, a2}));

    const auto a3 = a->add(QStringLiteral("A3"));
    a->children.removeOne(a1);
    manager->expandRowForItemExpandChildrenUpdates(a, false, nullptr);
    // Here the set of children differs, so the tree takes the change over. The rows become A 0, A2
    // 1, A3 2, B 3.
    EXPECT_EQ(manager->childrenForItem(a), (QList<TLTreeItemPtr>{a2, a3}));
    EXPECT_EQ(manager->indexForItem(a3), 2);
    EXPECT_EQ(manager->indexForItem(b), 3);
}

TEST_F(ShadowTreeTest, ExpandingWithChildrenOpensTheWholeSubtree)
{
    buildAB();
    manager->expandRowForItemExpandChildrenUpdates(a, true, nullptr);
    // A1 opens along with A, giving A 0, A1 1, A11 2, A2 3, B 4.
    EXPECT_EQ(manager->indexForItem(a11), 2);
    EXPECT_EQ(manager->indexForItem(b), 4);
}

TEST_F(ShadowTreeTest, InsertRemoveAndMoveReportRows)
{
    buildAB();
    manager->expandRowForItemExpandChildrenUpdates(a, true, nullptr);

    // The model changes before the manager is told, because the manager fetches the new child from
    // the data source.
    const auto c = source.model.add(QStringLiteral("C"));
    // The index counts children of the parent, not rows: child 2 of the top level lands in row 5,
    // after A's four rows and B.
    manager->insertItemsAtIndexesInParent({2}, nullptr);
    EXPECT_EQ(manager->indexForItem(c), 5);

    // A move inside one parent: A (rows 0-3) goes after B.
    source.model.top = {b, a, c};
    IndexSet before, after;
    // The target index counts the list without the moved item: taking A out of A, B, C leaves B,
    // C, and index 1 puts it between them. B then holds row 0, so A's four rows shift from 0-3 to
    // 1-4.
    manager->moveItemAtIndexInParentToIndexInParentUpdates(0, nullptr, 1, nullptr, [&](const IndexSet& x, const IndexSet& y) {
        before = x;
        after = y;
    });
    EXPECT_EQ(before, (IndexSet{0, 1, 2, 3}));
    EXPECT_EQ(after, (IndexSet{1, 2, 3, 4}));
    EXPECT_EQ(manager->indexForItem(b), 0);

    // A move to another parent: A1 (with A11) goes to the top level, after C.
    a->children.removeOne(a1);
    source.model.top.append(a1);
    // Rows before the move are B 0, A 1, A1 2, A11 3, A2 4, C 5. Afterwards they are B 0, A 1, A2
    // 2, C 3, A1 4, A11 5, so A1 stays expanded on its way to the new parent.
    manager->moveItemAtIndexInParentToIndexInParentUpdates(0, a, 3, nullptr, [&](const IndexSet& x, const IndexSet& y) {
        before = x;
        after = y;
    });
    EXPECT_EQ(before, (IndexSet{2, 3}));
    EXPECT_EQ(after, (IndexSet{4, 5}));
    EXPECT_EQ(manager->levelForItem(a1), 0);
    EXPECT_EQ(manager->levelForItem(a11), 1);
    EXPECT_EQ(manager->parentForItem(a1), nullptr);

    IndexSet removed{-7};
    source.model.top.removeLast();
    manager->removeItemsAtIndexesInParentUpdates({3}, nullptr, [&](const IndexSet& rows) { removed = rows; });
    EXPECT_EQ(removed, (IndexSet{4, 5}));
    // The set still holds rows 4 and 5 from the call above, so it can only end up empty if the
    // callback also runs for an empty removal.
    manager->removeItemsAtIndexesInParentUpdates({}, nullptr, [&](const IndexSet& rows) { removed = rows; });
    EXPECT_TRUE(removed.isEmpty());
    // B, A, A2 and C remain.
    EXPECT_EQ(manager->numberOfVisibleRowsForItems(), 4);
}

TEST(TreeNodeManagerTest, ChangesClearOnlyTheCachesFromTheChangeOn)
{
    const auto root = CountingNode::create(true);
    QList<std::shared_ptr<CountingNode>> children;
    for (int i = 0; i < 4; ++i) children.append(CountingNode::create(false));
    root->insertChildControllersAtIndexes({children.cbegin(), children.cend()}, {0, 1, 2, 3});
    // Reads each index once, so the later checks run against nodes that have already worked out
    // their position.
    for (const auto& child : children) child->index();
    // Returns the invalidations since the last call and sets the counters back to zero, so that
    // each check sees only its own change.
    const auto counts = [&] {
        QList<int> c;
        for (const auto& child : children) c.append(std::exchange(child->invalidations, 0));
        return c;
    };
    // Throws away the counts that the setup itself caused.
    counts();
    root->invalidations = 0;

    root->insertChildControllersAtIndexes({}, {});
    root->removeChildControllersAtIndexes({});
    EXPECT_EQ(counts(), (QList<int>{0, 0, 0, 0})) << "an empty index set invalidates nothing";
    EXPECT_EQ(root->invalidations, 0);

    root->insertChildControllersAtIndexes({CountingNode::create(false)}, {2});
    // The new node takes position 2. Children 0 and 1 keep their places and are left alone;
    // children 2 and 3 move to 3 and 4 and are each cleared once.
    EXPECT_EQ(counts(), (QList<int>{0, 0, 1, 1})) << "rows before the change stay cached";
    EXPECT_EQ(children[1]->index(), 1);
    EXPECT_EQ(children[2]->index(), 3);
}

TEST(TreeNodeTest, ExpandedCallbackRunsAtMostOnce)
{
    int calls = 0;
    // The comma operator counts the call and then answers true.
    const auto counted = [&calls](const TLTreeItemPtr&) { return ++calls, true; };
    const auto read = TLTreeNode::createWithNodeItemExpandedBlock(nullptr, counted);
    EXPECT_TRUE(read->expanded());
    EXPECT_TRUE(read->expanded());
    EXPECT_EQ(calls, 1);
    const auto set = TLTreeNode::createWithNodeItemExpandedBlock(nullptr, counted);
    // Setting the state before the first read answers the question for good, so the callback is
    // not run for this node and the count stays at 1.
    set->setExpanded(false);
    EXPECT_FALSE(set->expanded());
    EXPECT_EQ(calls, 1);
}

}  // namespace
