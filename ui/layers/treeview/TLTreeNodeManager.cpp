/*
 * Holds one node with its children and computes its row, visible descendant count and level on
 * demand, caching each until it is marked stale. A row is derived from the preceding sibling or
 * the parent, so a change in one node shifts what follows it; the methods that alter children or
 * expansion therefore end by dropping the caches of the ancestors and of later nodes. Levels
 * depend on ancestors alone and are dropped separately, when a node is adopted by another parent.
 * Nodes must be owned by shared pointers, since lookups return shared_from_this and children link
 * back through weak_from_this.
 */
#include "ui/layers/treeview/TLTreeNodeManager.h"

#include <algorithm>

using namespace tltree;

// This links the node to its parent in one direction only; it joins the parent's child list
// through insertChildControllersAtIndexes.
TLTreeNodeManager::Ptr TLTreeNodeManager::createWithParentItemExpandedBlock(const Ptr& parent, std::shared_ptr<TLTreeNodeItem> item,
                                                                            TLTreeNode::ExpandedBlock expandedBlock)
{
    return Ptr(new TLTreeNodeManager(parent, std::move(item), std::move(expandedBlock)));
}

TLTreeNodeManager::TLTreeNodeManager(const Ptr& parent, std::shared_ptr<TLTreeNodeItem> item, TLTreeNode::ExpandedBlock expandedBlock)
    : m_parentManager(parent), m_treeNode(TLTreeNode::createWithNodeItemExpandedBlock(std::move(item), std::move(expandedBlock)))
{
}

// Positions must ascend and are those the nodes have afterwards: X and Y inserted at 1 and 3 into
// A, B, C give A, X, B, Y, C. The first position is also taken as the lowest one for the
// invalidation.
void TLTreeNodeManager::insertChildControllersAtIndexes(const QList<Ptr>& nodes, const IndexSet& indexes)
{
    if (indexes.isEmpty()) return;
    const qsizetype count = std::min(nodes.size(), indexes.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 position = std::clamp<qint64>(indexes[i], 0, m_childManagers.size());
        m_childManagers.insert(position, nodes[i]);
        nodes[i]->m_parentManager = weak_from_this();
    }
    invalidateTreeNodesAfterChildAtIndex(indexes.first() - 1);
}

void TLTreeNodeManager::removeChildControllersAtIndexes(const IndexSet& indexes)
{
    if (indexes.isEmpty()) return;
    const IndexSet positions = normalized(indexes);
    // Going from the highest position down keeps the remaining ones valid: removing 1 and 2 from
    // A, B, C, D takes C, then B, and leaves A, D.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        if (*it >= 0 && *it < m_childManagers.size()) m_childManagers.removeAt(*it);
    invalidateTreeNodesAfterChildAtIndex(positions.first() - 1);
}

void TLTreeNodeManager::moveChildControllerAtIndexToIndex(qint64 from, qint64 to)
{
    if (from == to || from < 0 || from >= m_childManagers.size()) return;
    const Ptr node = m_childManagers.takeAt(from);
    // The target counts positions after the removal, so moving 0 to 2 in A, B, C gives B, C, A.
    m_childManagers.insert(std::clamp<qint64>(to, 0, m_childManagers.size()), node);
    invalidateTreeNodesAfterChildAtIndex(std::min(from, to) - 1);
}

TLTreeNodeManager::Ptr TLTreeNodeManager::takeChildAtIndex(qint64 position)
{
    if (position < 0 || position >= m_childManagers.size()) return nullptr;
    const Ptr node = m_childManagers.takeAt(position);
    node->m_parentManager.reset();
    invalidateTreeNodesAfterChildAtIndex(position - 1);
    return node;
}

void TLTreeNodeManager::adoptChild(const Ptr& node, qint64 position)
{
    // A new parent may lie at another depth, so the levels cached in the whole subtree no longer
    // hold.
    node->invalidateLevels();
    insertChildControllersAtIndexes({node}, {position});
}

// Returns the number of children when the node is not among them.
qint64 TLTreeNodeManager::positionOfChild(const TLTreeNodeManager* child) const
{
    const auto it = std::find_if(m_childManagers.cbegin(), m_childManagers.cend(), [child](const Ptr& node) { return node.get() == child; });
    return it - m_childManagers.cbegin();
}

qint64 TLTreeNodeManager::index()
{
    if (m_index != kStale) return m_index;
    const Ptr parent = parentManager();
    if (!parent) {
        m_index = -1;
    } else if (!parent->m_treeNode->expanded()) {
        m_index = kNotFound;
    } else {
        const qint64 position = parent->positionOfChild(this);
        // The row follows the last visible row of whatever is above. The root is at -1, so its
        // first child is on row 0; if that child shows 2 descendants, its last row is 2 and the
        // next sibling is on row 3.
        const qint64 before = position == 0 ? parent->index() : parent->m_childManagers[position - 1]->lastVisibleDescendatIndex();
        // The not-found value is the largest qint64, so adding 1 to it would overflow.
        m_index = before == kNotFound ? kNotFound : before + 1;
    }
    return m_index;
}

qint64 TLTreeNodeManager::numberOfVisibleDescendants()
{
    if (m_numberOfVisibleDescendants != kStale) return m_numberOfVisibleDescendants;
    qint64 count = 0;
    if (m_treeNode->expanded()) {
        // Each child counts once, plus what it shows itself: two children, the first with 3
        // visible descendants, give 2 + 3 + 0 = 5. Collapsed ancestors play no part in this count.
        count = m_childManagers.size();
        for (const Ptr& child : m_childManagers) count += child->numberOfVisibleDescendants();
    }
    return m_numberOfVisibleDescendants = count;
}

qint64 TLTreeNodeManager::level()
{
    // A node with an empty item, such as the root, is at level -1, which puts top-level items at
    // level 0.
    if (!m_treeNode->item()) return -1;
    if (m_level != kStale) return m_level;
    const Ptr parent = parentManager();
    return m_level = parent ? parent->level() + 1 : 0;
}

void TLTreeNodeManager::invalidateLevels()
{
    m_level = kStale;
    // Descends through collapsed nodes too, as a level can be cached whether or not the node has a
    // row.
    for (const Ptr& child : m_childManagers) child->invalidateLevels();
}

qint64 TLTreeNodeManager::lastVisibleDescendatIndex()
{
    const qint64 row = index();
    return row == kNotFound ? kNotFound : row + numberOfVisibleDescendants();
}

IndexSet TLTreeNodeManager::descendantsIndexes()
{
    const qint64 row = index();
    if (row == kNotFound) return {};
    return range(row + 1, row + numberOfVisibleDescendants());
}

TLTreeNodeManager::Ptr TLTreeNodeManager::controllerForIndex(qint64 row)
{
    if (index() == row) return shared_from_this();
    // Nodes below a collapsed one have no rows, so the search can stop here.
    if (!m_treeNode->expanded()) return nullptr;
    for (const Ptr& child : m_childManagers)
        if (Ptr found = child->controllerForIndex(row)) return found;
    return nullptr;
}

// Searches depth first by identity and, unlike controllerForIndex, also enters collapsed nodes, so
// hidden items are found.
TLTreeNodeManager::Ptr TLTreeNodeManager::controllerForItem(const TLTreeItemPtr& item)
{
    if (m_treeNode->item() == item) return shared_from_this();
    for (const Ptr& child : m_childManagers)
        if (Ptr found = child->controllerForItem(item)) return found;
    return nullptr;
}

qint64 TLTreeNodeManager::indexForItem(const TLTreeItemPtr& item)
{
    const Ptr node = controllerForItem(item);
    return node ? node->index() : kNotFound;
}

qint64 TLTreeNodeManager::lastVisibleDescendatIndexForItem(const TLTreeItemPtr& item)
{
    const Ptr node = controllerForItem(item);
    return node ? node->lastVisibleDescendatIndex() : kNotFound;
}

void TLTreeNodeManager::invalidate()
{
    m_numberOfVisibleDescendants = kStale;
    m_index = kStale;
}

// Drops the caches of this node, its ancestors and the nodes shown after child k. Child k and
// those before it keep theirs: with four children and k = 1, the children at 2 and 3 are dropped.
// A k of -1 covers all the children.
void TLTreeNodeManager::invalidateTreeNodesAfterChildAtIndex(qint64 k)
{
    if (const Ptr parent = parentManager()) parent->invalidateTreeNodesAfterChildAtIndex(parent->positionOfChild(this));
    invalidate();
    invalidateDescendantsNodesAfterChildAtIndex(k);
}

void TLTreeNodeManager::invalidateDescendantsNodesAfterChildAtIndex(qint64 k)
{
    // Nodes below a collapsed node are skipped; privateExpandAndExpandChildren drops their caches
    // when it opens.
    if (!m_treeNode->expanded()) return;
    for (qint64 position = std::max<qint64>(k + 1, 0); position < m_childManagers.size(); ++position) {
        m_childManagers[position]->invalidate();
        m_childManagers[position]->invalidateDescendantsNodesAfterChildAtIndex(-1);
    }
}

void TLTreeNodeManager::invalidateAfterOwnChange()
{
    if (const Ptr parent = parentManager()) parent->invalidateTreeNodesAfterChildAtIndex(parent->positionOfChild(this));
}

void TLTreeNodeManager::expandAndExpandChildren(bool expandChildren)
{
    privateExpandAndExpandChildren(expandChildren);
    invalidateAfterOwnChange();
}

void TLTreeNodeManager::privateExpandAndExpandChildren(bool expandChildren)
{
    // While this node was collapsed, its children may have cached the not-found row, which would
    // outlast the expansion.
    for (const Ptr& child : m_childManagers) child->invalidate();
    m_treeNode->setExpanded(true);
    invalidate();
    for (const Ptr& child : m_childManagers)
        if (child->m_treeNode->expanded() || expandChildren) child->privateExpandAndExpandChildren(expandChildren);
}

void TLTreeNodeManager::collapseAndCollapseChildren(bool collapseChildren)
{
    // The rows cached below this node were visible ones; once it is collapsed they have none.
    invalidateDescendantsNodesAfterChildAtIndex(-1);
    privateCollapseAndCollapseChildren(collapseChildren);
    invalidateAfterOwnChange();
}

void TLTreeNodeManager::privateCollapseAndCollapseChildren(bool collapseChildren)
{
    m_treeNode->setExpanded(false);
    invalidate();
    // Without collapseChildren the descendants keep their expanded state, so expanding this node
    // again shows them as they were.
    if (!collapseChildren) return;
    for (const Ptr& child : m_childManagers) child->privateCollapseAndCollapseChildren(true);
}
