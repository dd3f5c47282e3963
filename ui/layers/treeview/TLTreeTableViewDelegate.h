#pragma once
// The rows of the tree table view: how many there are and the views that show them.

#include <QtGlobal>

class QWidget;
class TLTreeTableView;

class TLTreeTableViewDelegate {
public:
    virtual ~TLTreeTableViewDelegate() = default;
    virtual qint64 numberOfRowsInTreeTableView(TLTreeTableView& outlineView) = 0;
    // The cell of a row (taken into the table view's pool once shown), or nothing.
    virtual QWidget* treeTableViewViewForRow(TLTreeTableView& outlineView, qint64 row) = 0;
    // The view behind a row's cell (its highlight and separator), or nothing.
    virtual QWidget* treeTableViewRowViewForRow(TLTreeTableView& outlineView, qint64 row) = 0;
};
