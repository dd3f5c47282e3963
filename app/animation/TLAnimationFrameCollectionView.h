#pragma once
// The animation window's strip: one horizontal row of items of one size, scrolled sideways, with
// at most one item selected. A data source gives the items, the delegate hears of clicks (after
// it filtered what may be selected) and of scrolling, and the touch delegate hears of right
// clicks, with the item under the pointer or none. Items are indexes into the row.

#include <QList>
#include <QScrollArea>

#include <optional>
#include <vector>

class TLAnimationFrameCollectionView;

class TLAnimationFrameCollectionViewDataSource {
public:
    virtual ~TLAnimationFrameCollectionViewDataSource() = default;
    virtual int collectionViewNumberOfItemsInSection(TLAnimationFrameCollectionView& view) = 0;
    // A new item view for the index; the strip owns it.
    virtual QWidget* collectionViewItemForRepresentedObjectAtIndexPath(TLAnimationFrameCollectionView& view, int index) = 0;
};

class TLAnimationFrameCollectionViewDelegate {
public:
    virtual ~TLAnimationFrameCollectionViewDelegate() = default;
    virtual QList<int> collectionViewShouldSelectItemsAtIndexPaths(TLAnimationFrameCollectionView& view, const QList<int>& indexes) = 0;
    virtual void collectionViewDidSelectItemsAtIndexPaths(TLAnimationFrameCollectionView& view, const QList<int>& indexes) = 0;
    // The visible part of the row moved (by hand or by code).
    virtual void collectionViewDidScroll(TLAnimationFrameCollectionView& view) = 0;
};

class TLAnimationFrameCollectionViewTouchDelegate {
public:
    virtual ~TLAnimationFrameCollectionViewTouchDelegate() = default;
    virtual void collectionViewRightMouseDownItemAtIndexPath(TLAnimationFrameCollectionView& view, std::optional<int> index) = 0;
};

class TLAnimationFrameCollectionView : public QScrollArea {
public:
    explicit TLAnimationFrameCollectionView(QWidget* parent = nullptr);

    void setDataSource(TLAnimationFrameCollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(TLAnimationFrameCollectionViewDelegate* delegate) { m_delegate = delegate; }
    void setTouchDelegate(TLAnimationFrameCollectionViewTouchDelegate* delegate) { m_touchDelegate = delegate; }

    QSize itemSize() const { return m_itemSize; }
    void setItemSize(QSize size);

    // Makes every item again from the data source; the selection is cleared.
    void reloadData();
    int numberOfItems() const { return int(m_items.size()); }
    QWidget* itemAtIndexPath(int index) const;
    // The index of the item at the point of the row's own coordinates, or none.
    std::optional<int> indexPathForItemAtPoint(QPoint point) const;
    // The row's coordinates of a point of another widget.
    QPoint convertPointFromView(QPoint point, const QWidget* view) const;
    QRect frameForItemAtIndexPath(int index) const;

    const QList<int>& selectionIndexPaths() const { return m_selection; }
    void selectItemsAtIndexPaths(const QList<int>& indexes);
    void deselectAll() { selectItemsAtIndexPaths({}); }
    // Scrolls so that the item's middle is in the middle of the visible part, as far as the row allows.
    void scrollToItemCentredHorizontally(int index);
    int scrollOffset() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutItems();

    TLAnimationFrameCollectionViewDataSource* m_dataSource = nullptr;
    TLAnimationFrameCollectionViewDelegate* m_delegate = nullptr;
    TLAnimationFrameCollectionViewTouchDelegate* m_touchDelegate = nullptr;
    QSize m_itemSize{60, 66};
    std::vector<QWidget*> m_items;
    QList<int> m_selection;
};
