#pragma once
// What a tree view's client must answer: its hierarchy (the empty item is the top level) and the
// rules of dragging rows within the list.

#include "ui/layers/treeview/TLTreeDragging.h"
#include "ui/layers/treeview/TLTreeItem.h"

#include <Qt>

#include <memory>

class QMimeData;
class TLTreeView;

class TLTreeViewDataSource {
public:
    virtual ~TLTreeViewDataSource() = default;
    virtual bool treeViewIsExpandableItem(TLTreeView& treeView, const TLTreeItemPtr& item) = 0;
    virtual qint64 treeViewNumberOfChildrenOfItem(TLTreeView& treeView, const TLTreeItemPtr& item) = 0;
    virtual TLTreeItemPtr treeViewChildOfItem(TLTreeView& treeView, qint64 index, const TLTreeItemPtr& item) = 0;
    virtual void treeeViewDraggingSessionWillBeginAtPointForItems(TLTreeView& treeView, const TLTreeDragging& session, const QPointF& point,
                                                                 const QList<TLTreeItemPtr>& items) = 0;
    virtual void treeeViewDraggingSessionEndedAtPointOperation(TLTreeView& treeView, const TLTreeDragging& session, const QPointF& point,
                                                              Qt::DropAction operation) = 0;
    // The payload of a dragged row, of type "objects.text".
    virtual std::unique_ptr<QMimeData> treeViewPasteBoardWriterForIndexOfItem(TLTreeView& treeView, qint64 index, const TLTreeItemPtr& item) = 0;
    virtual Qt::DropAction treeViewValidateDropProposedItemProposedChildIndex(TLTreeView& treeView, const TLTreeDragging& info, const TLTreeItemPtr& item,
                                                                              qint64 index) = 0;
    virtual bool treeViewAcceptDropItemChildIndex(TLTreeView& treeView, const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index) = 0;
};
