#pragma once
// The collection view of a preset viewer: the cells of its controller's items, placed by its
// layout, made only for the part its scroll view shows. It is the drag source and the drop target
// of the window's preset drag: while a preset is dragged its slot looks empty (a trash can once
// the picture has left the view), and a white bar or frame shows where the preset would land.
//
// It reloads itself when its controller's container reports a group change (unless a drop is
// being applied) and then scrolls the selected preset into the middle.
//
// Positions in grid layout: a picture from elsewhere inserts before a cell over its left quarter,
// replaces it over the middle half and inserts after it over the right quarter; a preset of this
// view is only ever moved (halves), and never onto its own place.

#include "ui/presets/TLDraggable.h"
#include "ui/presets/TLDroppable.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "ui/presets/TLGenericPresetViewerPictureCache.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class TavNotification;
class TLBorderView;
class TLFillView;
class TLGenericPresetViewerDataSource;
class TLGenericPresetViewerItem;

class TLGenericPresetViewerCollectionView : public QWidget, public TLDraggable, public TLDroppable {
public:
    // Marks: the insert bar's thickness and the replace frame's line.
    static constexpr double kInsertMarkWidth = 6;

    explicit TLGenericPresetViewerCollectionView(QWidget* parent = nullptr);
    ~TLGenericPresetViewerCollectionView() override;

    // ---- Controller, layout and data ----------------------------------------------------------
    // The controller is both data source and delegate; it outlives the view or is unset first.
    TLGenericPresetViewerDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TLGenericPresetViewerDataSource* dataSource) { m_dataSource = dataSource; }
    TLGenericPresetViewerLayout* collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::unique_ptr<TLGenericPresetViewerLayout> layout);

    // Asks the controller again for everything and makes the visible cells anew.
    void reloadData();
    // The counts of the last reload.
    qint64 numberOfSections() const { return m_numberOfSections; }
    qint64 numberOfItemsInSection(qint64 section) const { return section == 0 ? m_numberOfItems : 0; }
    // A cell for the controller to configure: a reused one when one is free.
    TLGenericPresetViewerItem* makeItemWithIdentifierForIndexPath(const QString& identifier, const TLIndexPath& indexPath);
    // The cell shown for the index path; none when it is not visible.
    TLGenericPresetViewerItem* itemAtIndexPath(const TLIndexPath& indexPath) const;
    // Shown cells, in item order.
    QList<TLGenericPresetViewerItem*> visibleItems() const;
    std::optional<TLIndexPath> indexPathForItem(const TLGenericPresetViewerItem& item) const;
    // The part of the view its scroll view shows (the whole view outside a scroll view).
    QRectF visibleRect() const;
    // The cells' pictures in the colour profiles they were shown in.
    TLGenericPresetViewerPictureCache& pictureCache() { return m_pictureCache; }

    // ---- Selection (the viewer keeps none once a click has been reported) ----------------------
    const QList<TLIndexPath>& selectionIndexPaths() const { return m_selection; }
    void selectItemsAtIndexPaths(const QList<TLIndexPath>& indexPaths) { m_selection = indexPaths; }
    void deselectAll() { m_selection.clear(); }

    // ---- Group changes and scrolling ----------------------------------------------------------
    void sharedInit();
    // Drops the group-change subscription; owners call it when they close.
    void cleanup();
    void presetGroupChanged(const TavNotification& notification);
    // Centres the current group's selected preset vertically (no animation).
    void scrollToSelectedItem();
    // Places the visible cells; group changes do not scroll meanwhile.
    void layoutCells();
    bool reloadingDisabled() const { return m_reloadingDisabled; }
    void setReloadingDisabled(bool disabled) { m_reloadingDisabled = disabled; }
    bool scrollingDisabled() const { return m_scrollingDisabled; }
    void setScrollingDisabled(bool disabled) { m_scrollingDisabled = disabled; }

    // ---- Drag source --------------------------------------------------------------------------
    bool canDragAtPoint(const QPointF& point) override;
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override;
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override;
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}
    std::optional<TLIndexPath> indexPathForItemAtPoint(const QPointF& point) override;
    void startDraggingAtPoint(const QPointF& point) override;
    void stopDragging() override;
    const std::optional<TLIndexPath>& draggedIndexPath() const { return m_draggedIndexPath; }
    bool draggedOut() const { return m_draggedOut; }

    // ---- Drop target --------------------------------------------------------------------------
    bool canDropAtRect(const QRectF& rect) override;
    std::optional<TLDroppedPositionBundle> didMoveItemInRect(const std::shared_ptr<TavPresetItem>& item, const QRectF& rect) override;
    void didMoveOutItem(const std::shared_ptr<TavPresetItem>& item) override;
    void dropBundle(const TLDroppedBundle& bundle) override;
    void startDropping() override;
    void stopDropping() override;

    // ---- Position marks -----------------------------------------------------------------------
    std::optional<TLIndexPath> closestIndexPathForRect(const QRectF& rect) const;
    void showInsertHelperAtIndexPathAfter(const TLIndexPath& indexPath, bool after);
    void showReplaceHelperAtIndexPath(const TLIndexPath& indexPath);
    void hideHelpers();
    void removeHelpers();
    // The marks while they exist, with the frames they were given (the widgets round them).
    QWidget* insertHelper() const;
    QWidget* replaceHelper() const;
    QRectF insertHelperFrame() const { return m_insertHelperFrame; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A view shown before anything asked it to reload asks its data source then, as a grid
    // loads its items when it is first displayed.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* enclosingScrollView() const;
    // Sizes the view to the layout's content: the scroll view's width, the content's height.
    void updateContentSize();
    TLGenericPresetViewerItem* cellAtPoint(const QPointF& point) const;
    // The cell's frame while it is shown, else the layout's.
    QRectF frameForIndexPath(const TLIndexPath& indexPath) const;
    // Cells as wide as the visible part: a list, whose marks run across the top of a cell.
    bool isListLayout(const QRectF& cellFrame) const;
    void recycleCells();
    void restoreCellUpdates();

    TLGenericPresetViewerDataSource* m_dataSource = nullptr;
    std::unique_ptr<TLGenericPresetViewerLayout> m_layout;
    qint64 m_numberOfSections = 0;
    qint64 m_numberOfItems = 0;
    std::map<qint64, std::unique_ptr<TLGenericPresetViewerItem>> m_cells;
    std::vector<std::unique_ptr<TLGenericPresetViewerItem>> m_reusableCells;
    TLGenericPresetViewerPictureCache m_pictureCache;
    QList<TLIndexPath> m_selection;
    std::optional<TLIndexPath> m_draggedIndexPath;
    bool m_draggedOut = false;
    bool m_reloadingDisabled = false;
    bool m_scrollingDisabled = false;
    bool m_layingOut = false;
    bool m_loaded = false;
    bool m_cellUpdatesRestorePending = false;
    QPointer<TLFillView> m_insertHelper;
    QPointer<TLBorderView> m_replaceHelper;
    QRectF m_insertHelperFrame;
    QPointer<QWidget> m_watchedViewport;
};
