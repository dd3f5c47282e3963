#pragma once
// A drag inside the list as the tree view's client sees it: what is dragged and where it is, in
// the list's coordinates.

#include <QPointF>

class QMimeData;

struct TLTreeDragging {
    const QMimeData* payload = nullptr;
    QPointF location;
};
