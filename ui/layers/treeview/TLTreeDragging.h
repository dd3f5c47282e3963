#pragma once
// A drag of rows inside the list as the tree view's client sees it: what is dragged, the rows'
// pictures and where the dragged picture is.

#include "ui/layers/treeview/TLTreeItem.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>

class QMimeData;

// One dragged row. When the drag begins the client may give it a picture and size its frame to
// it; a row left without a picture is drawn as it looks in the list.
struct TLTreeDraggingItem {
    TLTreeItemPtr item;
    // In the list's visible area when the drag began.
    QRect draggingFrame;
    QImage image;
};

struct TLTreeDragging {
    // The first row's payload.
    const QMimeData* payload = nullptr;
    // The dragged picture's location in the window's coordinates: its lower-left corner.
    QPointF location;
    // The session's rows, in list order; nothing outside a drag.
    QList<TLTreeDraggingItem>* draggingItems = nullptr;
};
