#pragma once
// The application's reusable tree list: shows a client's hierarchy in a TLTreeTableView, keeps the
// shadow tree in step with it and turns the list's row, mouse and menu traffic into the calls of
// TLTreeViewDataSource and TLTreeViewDelegate. Every reload builds a fresh shadow tree and asks the
// client again which items are expanded; the scroll position survives it. The tree view knows
// nothing of what its items are. Main thread only.

#include "ui/layers/treeview/ContextMenuDelegate.h"
#include "ui/layers/treeview/TLOutlineViewDelegate.h"
#include "ui/layers/treeview/TLTreeDragging.h"
#include "ui/layers/treeview/TLTreeNodeCollectionManager.h"
#include "ui/layers/treeview/TLTreeTableViewDelegate.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class QMimeData;
class TLTreeTableView;
class TLTreeViewDataSource;
class TLTreeViewDelegate;
class TLTreeViewDragging;

class TLTreeView : public QWidget,
                   public TLTreeTableViewDelegate,
                   public TLOutlineViewDelegate,
                   public ContextMenuDelegate,
                   public TLTreeNodeCollectionManagerDataSource {
public:
    explicit TLTreeView(QWidget* parent = nullptr);
    ~TLTreeView() override;

    // The client outlives its tree view, or detaches first.
    void setDataSource(TLTreeViewDataSource* dataSource) { m_dataSource = dataSource; }
    TLTreeViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TLTreeViewDelegate* delegate) { m_delegate = delegate; }
    TLTreeViewDelegate* delegate() const { return m_delegate; }
    TLTreeTableView* treeTableView() const { return m_treeTableView; }
    const std::shared_ptr<TLTreeNodeCollectionManager>& treeNodeCollectionController() const { return m_treeNodeCollectionController; }
    const QList<TLTreeItemPtr>& selectedItems() const { return m_selectedItems; }
    bool isDraggingBegin() const { return m_isDraggingBegin; }
    bool selectedFromCode() const { return m_selectedFromCode; }
    void setSelectedFromCode(bool selectedFromCode) { m_selectedFromCode = selectedFromCode; }
    float previousOffset() const { return m_previousOffset; }

    // Binds the list (shown inside this view) and its default menu; repeated on every rebinding.
    void initWithTableViewWithMenu(TLTreeTableView* tableView, QMenu* menu);
    void setupTreeStructure();
    // Asked while the list lays out its rows (a cell's configuration may select), the reload waits
    // for the next event-loop turn.
    void reloadData();
    void clean(TLTreeTableView* tableView);
    void expandItem(const TLTreeItemPtr& item);
    void expandRowForItemExpandChildren(const TLTreeItemPtr& item, bool expandChildren);
    void expandCellForTreeNodeExpandChildren(const std::shared_ptr<TLTreeNode>& treeNode, bool expandChildren);
    void collapseRowForItemExpandChildren(const TLTreeItemPtr& item, bool collapseChildren);
    void collapseCellForTreeNodeCollapseChildren(const std::shared_ptr<TLTreeNode>& treeNode, bool collapseChildren);
    // An item without a row (unknown, or inside a collapsed item) reloads the list and selects nothing.
    void selectRowForItemAnimated(const TLTreeItemPtr& item, bool animated);
    // Ignores the very object when it is already recorded.
    void addItemToSelected(const TLTreeItemPtr& item);
    void deselectAllItems();

    QList<TLTreeItemPtr> itemsForSelectedRows();
    tltree::IndexSet indexesForSelectedRows() const;
    QList<TLTreeItemPtr> itemsForIndexes(const tltree::IndexSet& rows);
    QList<TLTreeItemPtr> itemsForIndexPaths(qint64 count);
    QList<TLTreeItemPtr> itemsForRowsInRect(const QRect& rect);
    TLTreeItemPtr itemForIndex(qint64 row);
    std::shared_ptr<TLTreeNode> treeNodeForIndex(qint64 row);
    std::shared_ptr<TLTreeNode> treeNodeForRow(qint64 row) { return treeNodeForIndex(row); }
    TLTreeItemPtr parentForItem(const TLTreeItemPtr& item);
    qint64 levelForCellForItem(const TLTreeItemPtr& item);
    bool isCellForItemExpanded(const TLTreeItemPtr& item);
    QWidget* cellForRow(qint64 row);
    QWidget* cellForItem(const TLTreeItemPtr& item);
    QWidget* rowViewForItem(const TLTreeItemPtr& item);
    QRect rectForRow(qint64 row) const;
    QRect rectForItem(const TLTreeItemPtr& item);
    QWidget* dequeueReusableCellWithIdentifierOwner(const QString& identifier, QObject* owner);
    qint64 rowForView(const QWidget* view) const;
    qint64 numberOfRows() const;
    void beginUpdates();
    void endUpdates();
    void saveLastScrollPosition();
    void scrollToLastScrollPostion();
    TLTreeItemPtr itemForCell(const QWidget* cell) const;

    // Dragging rows within the list (the in-window drag calls these).
    TLTreeViewDragging* dragging() const { return m_dragging.get(); }
    std::unique_ptr<QMimeData> outlineViewPasteboardWriterForItem(const TLTreeItemPtr& item);
    void outlineViewDraggingSessionWillBeginAtPointForItems(const TLTreeDragging& session, const QPointF& point, const QList<TLTreeItemPtr>& items);
    void outlineViewDraggingSessionEndedAtPointOperation(const TLTreeDragging& session, const QPointF& point, Qt::DropAction operation);
    Qt::DropAction outlineViewValidateDropProposedItemProposedChildIndex(const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index);
    bool outlineViewAcceptDropItemChildIndex(const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index);

    // The list's rows.
    qint64 numberOfRowsInTreeTableView(TLTreeTableView& outlineView) override;
    QWidget* treeTableViewViewForRow(TLTreeTableView& outlineView, qint64 row) override;
    QWidget* treeTableViewRowViewForRow(TLTreeTableView& outlineView, qint64 row) override;
    // The list's clicks and menus.
    void outlineViewDidSelectRow(TLTreeTableView& outlineView, qint64 row) override;
    void outlineViewDidClickEvent(TLTreeTableView& outlineView, const QMouseEvent& event) override;
    void outlineViewDidDoubleClickEvent(TLTreeTableView& outlineView, const QMouseEvent& event) override;
    QMenu* outlineViewMenuForRows(TLTreeTableView& outlineView, const tltree::IndexSet& rows) override;
    // The shadow tree's questions, passed on to the data source.
    qint64 treeNodeCollectionControllerNumberOfChildrenForItem(TLTreeNodeCollectionManager& manager, const TLTreeItemPtr& item) override;
    TLTreeItemPtr treeNodeCollectionControllerChildOfItem(TLTreeNodeCollectionManager& manager, qint64 index, const TLTreeItemPtr& item) override;

private:
    friend class TLTreeViewDragging;
    // A drag that found nothing to carry after asking for payloads.
    void draggingAbandoned() { m_isDraggingBegin = false; }
    void detachTableView();
    // The node of an item that has a row; nothing for one that is unknown or inside a collapsed item.
    std::shared_ptr<TLTreeNode> shownTreeNodeForItem(const TLTreeItemPtr& item);
    // Lays the list out again after the shadow tree changed.
    TLTreeNodeCollectionManager::RowsHandler layOutAgain();

    TLTreeViewDataSource* m_dataSource = nullptr;
    TLTreeViewDelegate* m_delegate = nullptr;
    QPointer<TLTreeTableView> m_treeTableView;
    std::shared_ptr<TLTreeNodeCollectionManager> m_treeNodeCollectionController;
    QList<TLTreeItemPtr> m_selectedItems;
    bool m_isDraggingBegin = false;
    bool m_selectedFromCode = false;
    float m_previousOffset = 0;
    bool m_reloadPosted = false;
    std::unique_ptr<TLTreeViewDragging> m_dragging;
};
