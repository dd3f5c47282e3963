#pragma once
// What the tree table view reports of its mouse handling: the row a click selected, and single
// and double clicks that its cells did not take.

#include <QtGlobal>

class QMouseEvent;
class TLTreeTableView;

class TLOutlineViewDelegate {
public:
    virtual ~TLOutlineViewDelegate() = default;
    virtual void outlineViewDidSelectRow(TLTreeTableView& outlineView, qint64 row) = 0;
    virtual void outlineViewDidClickEvent(TLTreeTableView& outlineView, const QMouseEvent& event) = 0;
    virtual void outlineViewDidDoubleClickEvent(TLTreeTableView& outlineView, const QMouseEvent& event) = 0;
};
