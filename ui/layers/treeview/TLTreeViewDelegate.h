#pragma once
// What a tree view tells and asks its client. Every operation is optional: the defaults are the
// answers of a client that does not implement it (nothing, false, no view, no menu).

#include "ui/layers/treeview/TLTreeItem.h"

#include <QVariant>

class QMenu;
class QMouseEvent;
class QWidget;
class TLTreeView;

class TLTreeViewDelegate {
public:
    virtual ~TLTreeViewDelegate() = default;
    // A reload has been laid out.
    virtual void treeViewDidReloaded(TLTreeView&) {}
    virtual QMenu* treeViewMenuForItems(TLTreeView&, const QList<TLTreeItemPtr>&) { return nullptr; }
    virtual bool treeViewShouldCollapaseRowForItem(TLTreeView&, const TLTreeItemPtr&) { return false; }
    // Whether the item is shown expanded after a reload.
    virtual bool treeViewShouldExpandRowForItem(TLTreeView&, const TLTreeItemPtr&) { return false; }
    virtual void treeViewWillExpandCollapseRowForItem(TLTreeView&, const TLTreeItemPtr&) {}
    virtual void treeViewDidClickEvent(TLTreeView&, const QMouseEvent&) {}
    virtual void treeViewDidDoubleEvent(TLTreeView&, const QMouseEvent&) {}
    virtual void treeViewDidSelectRowForItem(TLTreeView&, const TLTreeItemPtr&) {}
    virtual void treeViewDidDeselectRowForItem(TLTreeView&, const TLTreeItemPtr&) {}
    // The row's cell, which the list shows and pools (see TLTreeView::dequeueReusableCellWithIdentifierOwner).
    virtual QWidget* treeViewCellForItem(TLTreeView&, const TLTreeItemPtr&) { return nullptr; }
    virtual QWidget* treeViewRowViewForItem(TLTreeView&, const TLTreeItemPtr&) { return nullptr; }
    virtual QVariant treeViewObjectValueForTableColumnRow(TLTreeView&, int, qint64) { return {}; }
    // Whether the list may expand the item.
    virtual bool treeViewShouldExpandItem(TLTreeView&, const TLTreeItemPtr&) { return false; }
};
