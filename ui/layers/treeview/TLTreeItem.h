#pragma once
// A model item shown by the tree view, and the row sets its operations pass around.
//
// The shadow tree finds an item's node by identity (the very same object), but when it rebuilds a
// child list it reuses a node whose item is equal to the fresh one, so a client whose model hands
// out new but equivalent objects keeps its nodes' expansion. Equality defaults to identity.

#include <QList>
#include <QtGlobal>

#include <limits>
#include <memory>

class TLTreeItem {
public:
    virtual ~TLTreeItem() = default;
    virtual bool isEqual(const TLTreeItem& other) const { return this == &other; }
};

using TLTreeItemPtr = std::shared_ptr<TLTreeItem>;

namespace tltree {

// A row or position that does not exist.
inline constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
// A cache that must be recomputed on its next read.
inline constexpr qint64 kStale = std::numeric_limits<qint64>::min();

// Rows or positions, ascending and without repeats.
using IndexSet = QList<qint64>;

// Sorts and drops repeats.
IndexSet normalized(IndexSet indexes);
// first, first + 1, …, last; empty when last < first.
IndexSet range(qint64 first, qint64 last);

// Both empty, or both present and equal.
bool itemsEqual(const TLTreeItemPtr& a, const TLTreeItemPtr& b);

}  // namespace tltree
