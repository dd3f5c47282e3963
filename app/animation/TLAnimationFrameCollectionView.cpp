/*
 * Keeps a horizontal row of equally sized item widgets inside a scroll area and turns mouse
 * presses into selections. reloadData fills the row from the data source, layoutItems puts each
 * item at its index times the item width, and hit testing divides by the same width, so indexes
 * and positions agree. A left press passes the delegate's filter before it is selected and
 * reported, while a selection made from code is not reported. Scrolling reaches the delegate
 * through the scroll bar's signal, whoever moved it.
 */
#include "app/animation/TLAnimationFrameCollectionView.h"

#include "app/animation/TLAnimationFrameCollectionViewItem.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

TLAnimationFrameCollectionView::TLAnimationFrameCollectionView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutItems sizes the row, so it can grow wider than the viewport and be scrolled.
    setWidgetResizable(false);
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    setWidget(row);
    viewport()->setAutoFillBackground(false);
    // The signal comes only when the value really changes, which includes a shorter range pushing
    // the value back.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_delegate) m_delegate->collectionViewDidScroll(*this);
    });
}

void TLAnimationFrameCollectionView::setItemSize(QSize size)
{
    m_itemSize = size;
    layoutItems();
}

void TLAnimationFrameCollectionView::reloadData()
{
    m_selection.clear();
    // A reload may come from an item's own click: the old items go once the event is over.
    for (QWidget* item : m_items) {
        // Hidden at once, because deleteLater leaves the old item in the row until the event loop
        // runs.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    // No data source or a negative count gives an empty row.
    const int count = m_dataSource ? std::max(0, m_dataSource->collectionViewNumberOfItemsInSection(*this)) : 0;
    for (int index = 0; index < count; ++index) {
        QWidget* item = m_dataSource->collectionViewItemForRepresentedObjectAtIndexPath(*this, index);
        item->setParent(widget());
        // setParent hides a widget, so each item must be shown again.
        item->show();
        m_items.push_back(item);
    }
    layoutItems();
}

void TLAnimationFrameCollectionView::layoutItems()
{
    for (size_t index = 0; index < m_items.size(); ++index) m_items[index]->setGeometry(frameForItemAtIndexPath(int(index)));
    widget()->resize(m_itemSize.width() * int(m_items.size()), m_itemSize.height());
}

QWidget* TLAnimationFrameCollectionView::itemAtIndexPath(int index) const
{
    return index >= 0 && index < numberOfItems() ? m_items[size_t(index)] : nullptr;
}

QRect TLAnimationFrameCollectionView::frameForItemAtIndexPath(int index) const
{
    return {index * m_itemSize.width(), 0, m_itemSize.width(), m_itemSize.height()};
}

std::optional<int> TLAnimationFrameCollectionView::indexPathForItemAtPoint(QPoint point) const
{
    // A negative x is refused before the division: -30 / 60 truncates to 0 and would hit the first
    // item.
    if (point.x() < 0 || point.y() < 0 || point.y() >= m_itemSize.height() || m_itemSize.width() <= 0) return std::nullopt;
    const int index = point.x() / m_itemSize.width();
    return index < numberOfItems() ? std::optional<int>(index) : std::nullopt;
}

QPoint TLAnimationFrameCollectionView::convertPointFromView(QPoint point, const QWidget* view) const
{
    return widget()->mapFromGlobal(view->mapToGlobal(point));
}

void TLAnimationFrameCollectionView::selectItemsAtIndexPaths(const QList<int>& indexes)
{
    m_selection.clear();
    // Takes the first index that exists: {12, 3} in a row of 10 selects 3, and an empty list
    // clears the selection.
    for (int index : indexes)
        if (itemAtIndexPath(index) && m_selection.isEmpty()) m_selection.append(index);
    for (size_t index = 0; index < m_items.size(); ++index)
        if (auto* item = dynamic_cast<TLAnimationFrameCollectionViewItem*>(m_items[index])) item->setSelected(m_selection.contains(int(index)));
}

void TLAnimationFrameCollectionView::scrollToItemCentredHorizontally(int index)
{
    const QRect frame = frameForItemAtIndexPath(index);
    // The range as the row's width gives it now: a row not shown yet has not told the scroll bar.
    horizontalScrollBar()->setRange(0, std::max(0, widget()->width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // Item 5 of width 60 has its middle at 330, so a viewport 640 wide scrolls to 10; the scroll
    // bar clamps values outside its range.
    horizontalScrollBar()->setValue(frame.x() + frame.width() / 2 - viewport()->width() / 2);
}

int TLAnimationFrameCollectionView::scrollOffset() const { return horizontalScrollBar()->value(); }

void TLAnimationFrameCollectionView::mousePressEvent(QMouseEvent* event)
{
    const std::optional<int> index = indexPathForItemAtPoint(widget()->mapFrom(viewport(), event->position().toPoint()));
    event->accept();
    if (event->button() == Qt::RightButton) {
        if (m_touchDelegate) m_touchDelegate->collectionViewRightMouseDownItemAtIndexPath(*this, index);
        return;
    }
    // A left press beside the items keeps the selection as it is.
    if (event->button() != Qt::LeftButton || !index) return;
    const QList<int> allowed = m_delegate ? m_delegate->collectionViewShouldSelectItemsAtIndexPaths(*this, {*index}) : QList<int>{*index};
    if (allowed.isEmpty()) return;
    selectItemsAtIndexPaths(allowed);
    if (m_delegate) m_delegate->collectionViewDidSelectItemsAtIndexPaths(*this, allowed);
}
