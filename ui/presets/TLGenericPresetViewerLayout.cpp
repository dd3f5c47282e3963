/*
 * Answers layout queries with arithmetic alone: the view's current width gives the columns, the
 * columns give an item's row and column, and those give its frame. Nothing is cached, so a resized
 * view needs no preparation before the next query. Full attributes also draw a fresh z-index for
 * each item, while frameForItem leaves the counter alone.
 */
#include "ui/presets/TLGenericPresetViewerLayout.h"

#include "ui/presets/TLGenericPresetViewerCollectionView.h"

#include <cmath>

namespace {
qint32 nextZIndex()
{
    // Only grows; at the top it stays there (ties only order equal cells among themselves).
    static qint32 counter = 0;
    if (counter < std::numeric_limits<qint32>::max()) ++counter;
    return counter;
}
}  // namespace

double TLGenericPresetViewerLayout::width() const
{
    return m_collectionView ? m_collectionView->width() : 0;
}

QSizeF TLGenericPresetViewerLayout::thumbnailSize() const
{
    switch (m_viewMode) {
    case 0: return QSizeF(20, 20);
    case 1: return QSizeF(60, 60);
    default: return QSizeF(183, 40);
    }
}

QSizeF TLGenericPresetViewerLayout::itemSize() const
{
    const QSizeF thumbnail = thumbnailSize();
    return singleColumn() ? QSizeF(width(), thumbnail.height()) : thumbnail;
}

qint32 TLGenericPresetViewerLayout::columns() const
{
    // n cells with one-point gaps need n * (cell + 1) - 1 points, hence the + 1 on both sides. At
    // 60-point cells a width of 300 gives 301 / 61, cut to 4 columns; a width of 59 gives 0, which
    // rowForItem must not divide by.
    if (!m_collectionView) return 0;
    return qint32((std::trunc(width()) + 1) / (thumbnailSize().width() + 1));
}

qint32 TLGenericPresetViewerLayout::rowForItem(qint32 item) const
{
    const qint32 count = columns();
    return count == 0 ? 0 : item / count;
}

qint32 TLGenericPresetViewerLayout::columnForItem(qint32 item) const
{
    return item - rowForItem(item) * columns();
}

QSizeF TLGenericPresetViewerLayout::collectionViewContentSize() const
{
    if (!m_collectionView || m_collectionView->numberOfSections() == 0) return QSizeF(100, 100);
    // Integer division of the last item's number: an empty group still has one row.
    const qint32 lastItem = qint32(m_collectionView->numberOfItemsInSection(0)) - 1;
    // The final - 1 drops the gap below the last row. Ten 60-point items in 4 columns end in row
    // 2, so the height is 61 * 3 - 1 = 182.
    const qint32 height = qint32(thumbnailSize().height() + 1) * (rowForItem(lastItem) + 1) - 1;
    return QSizeF(std::trunc(width()), height);
}

QRectF TLGenericPresetViewerLayout::frameForItem(qint64 item) const
{
    const QSizeF size = itemSize();
    const qint32 index = qint32(item);
    return QRectF((size.width() + 1) * columnForItem(index), (size.height() + 1) * rowForItem(index), size.width(), size.height());
}

TLCollectionViewLayoutAttributes TLGenericPresetViewerLayout::layoutAttributesForItemAtIndexPath(const TLIndexPath& indexPath) const
{
    return TLCollectionViewLayoutAttributes{indexPath, frameForItem(indexPath.item), nextZIndex()};
}

QList<TLCollectionViewLayoutAttributes> TLGenericPresetViewerLayout::layoutAttributesForElementsInRect(const QRectF&) const
{
    QList<TLCollectionViewLayoutAttributes> attributes;
    if (!m_collectionView || m_collectionView->numberOfSections() == 0) return attributes;
    const qint64 count = m_collectionView->numberOfItemsInSection(0);
    for (qint64 item = 0; item < count; ++item) attributes.append(layoutAttributesForItemAtIndexPath(TLIndexPath{0, item}));
    return attributes;
}
