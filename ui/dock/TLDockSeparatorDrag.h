#pragma once
// The separators of a row or column container and a drag of one of them: the 4-point gaps beside
// resizable children, the pair of children a drag finds at its start, and the requested sizes the
// drag gives them. A drag that does not find exactly two neighbours changes nothing.

#include "engine/canvasview/TLDockController.h"

#include <QList>
#include <QPointF>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

class TLDockSeparatorDrag {
public:
    // The gaps between the children of the row or column, in the container view's coordinates.
    static QList<QRect> separatorRects(const TLDockController& container);

    // A column commits its requested sizes first; then the pair beside the point is taken, with
    // their sizes along the axis, and the container's children sizes are snapshot.
    void start(TLDockController& container, QPointF point);
    // The first of the pair gives the offset to the second, through their requested sizes, and the
    // container is laid out again (the limits apply there).
    void dragByOffset(TLDockController& container, QPointF offset);

    const std::vector<std::shared_ptr<TLDockController>>& draggedDocks() const { return m_draggedDocks; }
    const std::array<int32_t, 2>& draggedDocksStartSizes() const { return m_startSizes; }

private:
    std::vector<std::shared_ptr<TLDockController>> m_draggedDocks;
    std::array<int32_t, 2> m_startSizes{0, 0};
};
