/*
 * Finds the gaps between a container's children and turns the drag of one into requested sizes for
 * the two docks beside it. start() must come first: it records the pair and their sizes, and each
 * dragByOffset() works from that record, not from the previous step. The offset is therefore the
 * whole distance since the start of the drag.
 */
#include "ui/dock/TLDockSeparatorDrag.h"

#include <algorithm>

QList<QRect> TLDockSeparatorDrag::separatorRects(const TLDockController& container)
{
    const QWidget* containerView = container.view();
    if (!containerView) return {};
    const bool row = container.containerType() == TLDockContainerRow;
    std::vector<int32_t> edges;
    const auto addEdges = [&edges, row](const QRect& frame) {
        // A child without extent along the axis would add two equal edges and upset the pairing
        // below.
        if (row ? frame.width() <= 0 : frame.height() <= 0) return;
        edges.push_back(row ? frame.left() : frame.top());
        // The far edge is start plus size, since QRect::right() and bottom() lie one less.
        edges.push_back(row ? frame.left() + frame.width() : frame.top() + frame.height());
    };
    if (row) {
        for (const auto& child : container.childDocks()) {
            if (child->widthType() != TLDockSizeStretch && child->view()) addEdges(child->view()->geometry());
        }
    } else {
        for (const QWidget* subview : containerView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) addEdges(subview->geometry());
    }
    QList<QRect> separators;
    if (edges.size() < 2) return separators;
    std::sort(edges.begin(), edges.end());
    // The outer edges are no separators; the others pair up as the two sides of a gap.
    for (size_t i = 1; i + 2 < edges.size(); i += 2) {
        // In a column with children at 0 to 300 and 304 to 504 the sorted edges are 0, 300, 304,
        // 504; the inner pair is 4 apart and gives a separator at 300. Wider or narrower gaps are
        // left out.
        if (edges[i + 1] - edges[i] != TLDockController::kSeparatorSize) continue;
        separators.append(row ? QRect(edges[i], 0, TLDockController::kSeparatorSize, containerView->height())
                              : QRect(0, edges[i], containerView->width(), TLDockController::kSeparatorSize));
    }
    return separators;
}

void TLDockSeparatorDrag::start(TLDockController& container, QPointF point)
{
    const bool row = container.containerType() == TLDockContainerRow;
    if (!row) container.commitChildRequestedSizes();
    m_draggedDocks = container.neighbourDocksForSeparatorPointHorizontal(point, row);
    if (m_draggedDocks.size() != 2) return;
    for (size_t i = 0; i < 2; ++i) m_startSizes[i] = row ? m_draggedDocks[i]->width() : m_draggedDocks[i]->height();
    container.storeChildSizes();
}

void TLDockSeparatorDrag::dragByOffset(TLDockController& container, QPointF offset)
{
    if (m_draggedDocks.size() != 2) return;
    const bool row = container.containerType() == TLDockContainerRow;
    // Goes back to the sizes stored by start(), so that successive steps do not add up.
    container.restoreChildSizes();
    const auto moved = static_cast<int32_t>(row ? offset.x() : offset.y());
    // With start sizes of 300 and 200 an offset of 20 requests 280 and 220; the sum stays 500.
    const std::array<int32_t, 2> requested{m_startSizes[0] - moved, m_startSizes[1] + moved};
    for (size_t i = 0; i < 2; ++i) {
        if (row) m_draggedDocks[i]->setRequestedWidth(requested[i]);
        else m_draggedDocks[i]->setRequestedHeight(requested[i]);
    }
    container.layoutDocks();
}
