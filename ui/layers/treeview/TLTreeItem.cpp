/*
 * Builds and compares the row sets and items that the tree passes around.
 */
#include "ui/layers/treeview/TLTreeItem.h"

#include <algorithm>

namespace tltree {

IndexSet normalized(IndexSet indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

IndexSet range(qint64 first, qint64 last)
{
    IndexSet rows;
    // A caller can pass count - 1 as last: for no children, range(0, -1) is empty.
    if (last < first) return rows;
    rows.reserve(last - first + 1);
    for (qint64 row = first; row <= last; ++row) rows.append(row);
    return rows;
}

bool itemsEqual(const TLTreeItemPtr& a, const TLTreeItemPtr& b)
{
    // Past this line both pointers are set, so the dereference below is valid.
    if (!a || !b) return a == b;
    return a == b || a->isEqual(*b);
}

}  // namespace tltree
