#pragma once
// The grid of a preset viewer: cells of one size, one point apart, filling the collection view's
// width row by row; a view as narrow as one cell shows a single column of full-width cells.
// Everything is worked out again from the view's current width on every query.
//
// View modes: 0 = 20 x 20 cells, 1 = 60 x 60, any other = 183 x 40.

#include "ui/presets/TLIndexPath.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

class TLGenericPresetViewerCollectionView;

struct TLCollectionViewLayoutAttributes {
    TLIndexPath indexPath;
    QRectF frame;
    // From one counter shared by every viewer layout: later attributes lie above earlier ones.
    qint32 zIndex = 0;
};

class TLGenericPresetViewerLayout {
public:
    virtual ~TLGenericPresetViewerLayout() = default;

    // The view the layout arranges; none gives no columns.
    void setCollectionView(TLGenericPresetViewerCollectionView* view) { m_collectionView = view; }
    TLGenericPresetViewerCollectionView* collectionView() const { return m_collectionView; }

    qint32 viewMode() const { return m_viewMode; }
    void setViewMode(qint32 mode) { m_viewMode = mode; }
    // Handed to every cell: the cell fits its background to the picture.
    bool fitSize() const { return m_fitSize; }
    void setFitSize(bool fit) { m_fitSize = fit; }

    virtual QSizeF thumbnailSize() const;
    virtual QSizeF itemSize() const;
    qint32 columns() const;
    bool singleColumn() const { return columns() == 1; }
    qint32 rowForItem(qint32 item) const;
    qint32 columnForItem(qint32 item) const;

    QSizeF collectionViewContentSize() const;
    // Every item of section 0, whatever the rectangle.
    QList<TLCollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const;
    TLCollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const TLIndexPath& indexPath) const;
    // The frame alone, without using up a z-index.
    QRectF frameForItem(qint64 item) const;
    bool shouldInvalidateLayoutForBoundsChange(const QRectF&) const { return true; }

private:
    // The view's width, W.
    double width() const;

    TLGenericPresetViewerCollectionView* m_collectionView = nullptr;
    qint32 m_viewMode = 0;
    bool m_fitSize = false;
};

// The palette dialog's swatches: always 37 x 37, never widened to a single column.
class TLPaletteCollectionViewLayout : public TLGenericPresetViewerLayout {
public:
    QSizeF thumbnailSize() const override { return QSizeF(37, 37); }
    QSizeF itemSize() const override { return thumbnailSize(); }
};
