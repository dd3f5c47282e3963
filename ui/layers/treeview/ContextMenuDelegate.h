#pragma once
// Gives the tree table view the context menu of some rows.

#include "ui/layers/treeview/TLTreeItem.h"

class QMenu;
class TLTreeTableView;

class ContextMenuDelegate {
public:
    virtual ~ContextMenuDelegate() = default;
    // Nothing for the table view's own menu.
    virtual QMenu* outlineViewMenuForRows(TLTreeTableView& outlineView, const tltree::IndexSet& rows) = 0;
};
