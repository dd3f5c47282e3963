/*
 * Connects a client's data source and delegate to a flat list by way of a shadow tree that
 * translates between items and rows. The tree gets its children from the data source through this
 * class, and the list gets its row count from the tree and its views from the delegate. A reload
 * replaces the tree, queues a layout of the list and expands the items before that layout runs, so
 * the list counts the expanded rows at once. Selection, clicks, menus and drags travel the other
 * way, with rows turned into items where the client needs them. The selected items are kept here
 * beside the list's own selected rows, and deselectAllItems() clears both.
 */
#include "ui/layers/treeview/TLTreeView.h"

#include "platform/TavModifierFlags.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeViewDataSource.h"
#include "ui/layers/treeview/TLTreeViewDelegate.h"
#include "ui/layers/treeview/TLTreeViewDragging.h"

#include <QMimeData>
#include <QVBoxLayout>

using namespace tltree;

TLTreeView::TLTreeView(QWidget* parent) : QWidget(parent), m_dragging(std::make_unique<TLTreeViewDragging>(*this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TLTreeView::~TLTreeView()
{
    // The QWidget base deletes child widgets after this body, when the delegate side of this
    // object is already gone, so the list must have let go of it by then.
    detachTableView();
}

void TLTreeView::detachTableView()
{
    if (!m_treeTableView) return;
    m_treeTableView->setTableViewDelegate(nullptr);
    m_treeTableView->setTableViewContextMenuDelegate(nullptr);
    m_treeTableView->setOutlineViewDelegate(nullptr);
    // The stored completion captures this object, so a layout that is still queued must not find
    // it.
    m_treeTableView->setReloadDataCompletionBlock(nullptr);
}

void TLTreeView::initWithTableViewWithMenu(TLTreeTableView* tableView, QMenu* menu)
{
    // Setting the same list again skips the detaching, and so keeps a reload completion that is
    // still waiting.
    if (m_treeTableView != tableView) detachTableView();
    m_treeTableView = tableView;
    if (tableView) {
        if (tableView->parentWidget() != this) layout()->addWidget(tableView);
        tableView->setMenu(menu);
        tableView->setTableViewDelegate(this);
        tableView->setTableViewContextMenuDelegate(this);
        tableView->setOutlineViewDelegate(this);
        // Dragging is attached last, once the list is stored and its delegates are set.
        m_dragging->attach();
    }
    m_selectedItems.clear();
}

void TLTreeView::setupTreeStructure()
{
    // The whole tree is replaced, so row numbers taken from the previous one no longer apply.
    m_treeNodeCollectionController = TLTreeNodeCollectionManager::createWithDataSource(this);
}

void TLTreeView::reloadData()
{
    // While the list places its rows it asks this class for the view of one row after another, and
    // a new tree would change the rows under that loop. The reload is put off to a later turn, and
    // further requests until then share the one queued call.
    if (m_treeTableView && m_treeTableView->isLayingOut()) {
        if (!m_reloadPosted) {
            m_reloadPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_reloadPosted = false;
                    reloadData();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // The offset is read before the coming layout can change the scroll range; the completion
    // below puts it back.
    saveLastScrollPosition();
    // The selected rows belong to the old tree, so they go before it is replaced.
    deselectAllItems();
    setupTreeStructure();
    if (m_treeTableView) {
        // The completion runs at the end of the queued layout, so the delegate hears of the reload
        // when the rows are in place. A second reload before that replaces it, and the delegate is
        // told once.
        m_treeTableView->reloadDataWithCompletion([this] {
            scrollToLastScrollPostion();
            if (m_delegate) m_delegate->treeViewDidReloaded(*this);
        });
    }
    // This runs before the queued layout. The items are collected from the rows that exist before
    // any expansion, and expandItem() goes down to the rows that expansion adds.
    for (const TLTreeItemPtr& item : itemsForRowsInRect(geometry())) expandItem(item);
}

void TLTreeView::clean(TLTreeTableView* tableView)
{
    deselectAllItems();
    // Without a tree the row count is 0, so the layout queued below leaves the list empty.
    m_treeNodeCollectionController.reset();
    if (tableView) {
        tableView->reloadDataWithCompletion([this] {
            if (m_delegate) m_delegate->treeViewDidReloaded(*this);
        });
    }
}

void TLTreeView::expandItem(const TLTreeItemPtr& item)
{
    // A refusal by the delegate ends the whole branch: the item's children are not asked about.
    // Without a delegate nothing is expanded.
    if (!m_delegate || !m_delegate->treeViewShouldExpandRowForItem(*this, item)) return;
    // The parent goes first because an item is expanded through its row, and the children have no
    // rows until the parent is open.
    expandRowForItemExpandChildren(item, false);
    if (!m_treeNodeCollectionController) return;
    for (const TLTreeItemPtr& child : m_treeNodeCollectionController->childrenForItem(item)) expandItem(child);
}

std::shared_ptr<TLTreeNode> TLTreeView::shownTreeNodeForItem(const TLTreeItemPtr& item)
{
    if (!m_treeNodeCollectionController) return nullptr;
    const qint64 row = m_treeNodeCollectionController->indexForItem(item);
    // An item without a row, such as one below a collapsed parent, gives null, so the expand and
    // collapse calls pass over it.
    return row == kNotFound ? nullptr : treeNodeForIndex(row);
}

TLTreeNodeCollectionManager::RowsHandler TLTreeView::layOutAgain()
{
    // The changed rows are not used: the list places all its visible rows again, once per turn
    // however many nodes changed.
    return [this](const IndexSet&) {
        if (m_treeTableView) m_treeTableView->setNeedsLayout();
    };
}

void TLTreeView::expandRowForItemExpandChildren(const TLTreeItemPtr& item, bool expandChildren)
{
    if (const auto node = shownTreeNodeForItem(item)) expandCellForTreeNodeExpandChildren(node, expandChildren);
}

void TLTreeView::expandCellForTreeNodeExpandChildren(const std::shared_ptr<TLTreeNode>& treeNode, bool expandChildren)
{
    if (m_treeNodeCollectionController && treeNode)
        m_treeNodeCollectionController->expandRowForItemExpandChildrenUpdates(treeNode->item(), expandChildren, layOutAgain());
}

void TLTreeView::collapseRowForItemExpandChildren(const TLTreeItemPtr& item, bool collapseChildren)
{
    if (const auto node = shownTreeNodeForItem(item)) collapseCellForTreeNodeCollapseChildren(node, collapseChildren);
}

void TLTreeView::collapseCellForTreeNodeCollapseChildren(const std::shared_ptr<TLTreeNode>& treeNode, bool collapseChildren)
{
    if (m_treeNodeCollectionController && treeNode)
        m_treeNodeCollectionController->collapseRowForItemCollapseChildrenUpdates(treeNode->item(), collapseChildren, layOutAgain());
}

void TLTreeView::selectRowForItemAnimated(const TLTreeItemPtr& item, bool animated)
{
    (void)animated;
    const qint64 row = m_treeNodeCollectionController ? m_treeNodeCollectionController->indexForItem(item) : kNotFound;
    // An item without a row causes a reload instead of a selection, and the reload also clears
    // what was selected before.
    if (row == kNotFound) {
        reloadData();
        return;
    }
    addItemToSelected(item);
    // The row is added to the selection, so a caller that wants this item alone must call
    // deselectAllItems() first.
    if (m_treeTableView) m_treeTableView->selectRowIndexesByExtendingSelection({row}, true);
}

void TLTreeView::addItemToSelected(const TLTreeItemPtr& item)
{
    // Selecting an item twice leaves one entry, so outlineViewDidSelectRow() reports its
    // deselection once.
    if (!m_selectedItems.contains(item)) m_selectedItems.append(item);
}

void TLTreeView::deselectAllItems()
{
    // Both selections are emptied without a deselect call to the delegate.
    m_selectedItems.clear();
    if (m_treeTableView) m_treeTableView->deselectAll();
}

QList<TLTreeItemPtr> TLTreeView::itemsForSelectedRows()
{
    return itemsForIndexes(indexesForSelectedRows());
}

IndexSet TLTreeView::indexesForSelectedRows() const
{
    return m_treeTableView ? m_treeTableView->selectedRowIndexes() : IndexSet{};
}

QList<TLTreeItemPtr> TLTreeView::itemsForIndexes(const IndexSet& rows)
{
    QList<TLTreeItemPtr> items;
    // Rows without a node are skipped, so the result can be shorter than the set and its positions
    // need not match the given rows.
    for (const qint64 row : normalized(rows))
        if (const auto node = treeNodeForIndex(row)) items.append(node->item());
    return items;
}

QList<TLTreeItemPtr> TLTreeView::itemsForIndexPaths(qint64 count)
{
    // Rows count from 0, so a count of 3 asks for rows 0 to 2.
    return itemsForIndexes(range(0, count - 1));
}

QList<TLTreeItemPtr> TLTreeView::itemsForRowsInRect(const QRect& rect)
{
    // All rows, whatever the rectangle: the shadow tree's count, as the list lays its rows out later.
    (void)rect;
    return itemsForIndexPaths(m_treeNodeCollectionController ? m_treeNodeCollectionController->numberOfVisibleRowsForItems() : 0);
}

TLTreeItemPtr TLTreeView::itemForIndex(qint64 row)
{
    const auto node = treeNodeForIndex(row);
    return node ? node->item() : nullptr;
}

std::shared_ptr<TLTreeNode> TLTreeView::treeNodeForIndex(qint64 row)
{
    return m_treeNodeCollectionController ? m_treeNodeCollectionController->treeNodeForIndex(row) : nullptr;
}

TLTreeItemPtr TLTreeView::parentForItem(const TLTreeItemPtr& item)
{
    return m_treeNodeCollectionController ? m_treeNodeCollectionController->parentForItem(item) : nullptr;
}

qint64 TLTreeView::levelForCellForItem(const TLTreeItemPtr& item)
{
    return m_treeNodeCollectionController ? m_treeNodeCollectionController->levelForItem(item) : kNotFound;
}

bool TLTreeView::isCellForItemExpanded(const TLTreeItemPtr& item)
{
    const auto node = shownTreeNodeForItem(item);
    // An item without a row counts as not expanded, whatever its own node says.
    return node && node->expanded();
}

QWidget* TLTreeView::cellForRow(qint64 row)
{
    // A cell is made when the row has none yet, even for a row scrolled out of view; a row outside
    // the list gives null.
    return m_treeTableView ? m_treeTableView->viewAtColumnRowMakeIfNecessary(0, row, true) : nullptr;
}

QWidget* TLTreeView::cellForItem(const TLTreeItemPtr& item)
{
    return m_treeNodeCollectionController ? cellForRow(m_treeNodeCollectionController->indexForItem(item)) : nullptr;
}

QWidget* TLTreeView::rowViewForItem(const TLTreeItemPtr& item)
{
    if (!m_treeTableView || !m_treeNodeCollectionController) return nullptr;
    return m_treeTableView->rowViewAtRowMakeIfNecessary(m_treeNodeCollectionController->indexForItem(item), true);
}

QRect TLTreeView::rectForRow(qint64 row) const
{
    // Row -1 is the root, which is not shown in the list. Other rows get a rectangle in list
    // coordinates, without the scroll offset taken off.
    if (row == -1 || !m_treeTableView) return {};
    return m_treeTableView->rectOfRow(row);
}

QRect TLTreeView::rectForItem(const TLTreeItemPtr& item)
{
    return m_treeNodeCollectionController ? rectForRow(m_treeNodeCollectionController->indexForItem(item)) : QRect();
}

QWidget* TLTreeView::dequeueReusableCellWithIdentifierOwner(const QString& identifier, QObject* owner)
{
    return m_treeTableView ? m_treeTableView->makeViewWithIdentifierOwner(identifier, owner) : nullptr;
}

qint64 TLTreeView::rowForView(const QWidget* view) const
{
    return m_treeTableView ? m_treeTableView->rowForView(view) : -1;
}

qint64 TLTreeView::numberOfRows() const
{
    // This is the count of the last layout; after an expansion it differs from the tree's until
    // the queued layout has run.
    return m_treeTableView ? m_treeTableView->numberOfRows() : 0;
}

void TLTreeView::beginUpdates()
{
    // The list lays its rows out once per event-loop turn: changes made in one turn are grouped already.
}

void TLTreeView::endUpdates()
{
    if (m_treeTableView) m_treeTableView->setNeedsLayout();
}

void TLTreeView::saveLastScrollPosition()
{
    m_previousOffset = m_treeTableView ? float(m_treeTableView->verticalOffset()) : 0.0f;
}

void TLTreeView::scrollToLastScrollPostion()
{
    // The scroll bar limits the value to its new range: a saved offset of 900 becomes 600 when the
    // list now ends there.
    if (m_treeTableView) m_treeTableView->setVerticalOffset(int(m_previousOffset));
}

TLTreeItemPtr TLTreeView::itemForCell(const QWidget* cell) const
{
    (void)cell;
    return nullptr;
}

std::unique_ptr<QMimeData> TLTreeView::outlineViewPasteboardWriterForItem(const TLTreeItemPtr& item)
{
    // From here until the drop is accepted or the session ends, outlineViewDidSelectRow() reports
    // nothing.
    m_isDraggingBegin = true;
    // The index passed on is 0 for any item, so the data source has to go by the item.
    return m_dataSource ? m_dataSource->treeViewPasteBoardWriterForIndexOfItem(*this, 0, item) : nullptr;
}

void TLTreeView::outlineViewDraggingSessionWillBeginAtPointForItems(const TLTreeDragging& session, const QPointF& point, const QList<TLTreeItemPtr>& items)
{
    if (m_dataSource) m_dataSource->treeeViewDraggingSessionWillBeginAtPointForItems(*this, session, point, items);
}

void TLTreeView::outlineViewDraggingSessionEndedAtPointOperation(const TLTreeDragging& session, const QPointF& point, Qt::DropAction operation)
{
    // Cleared before the data source is called, so a selection made in response to the end of the
    // drag is reported again.
    m_isDraggingBegin = false;
    if (m_dataSource) m_dataSource->treeeViewDraggingSessionEndedAtPointOperation(*this, session, point, operation);
}

Qt::DropAction TLTreeView::outlineViewValidateDropProposedItemProposedChildIndex(const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index)
{
    // Without a data source no drop is allowed.
    return m_dataSource ? m_dataSource->treeViewValidateDropProposedItemProposedChildIndex(*this, info, item, index) : Qt::IgnoreAction;
}

bool TLTreeView::outlineViewAcceptDropItemChildIndex(const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index)
{
    m_isDraggingBegin = false;
    return m_dataSource ? m_dataSource->treeViewAcceptDropItemChildIndex(*this, info, item, index) : true;
}

qint64 TLTreeView::numberOfRowsInTreeTableView(TLTreeTableView&)
{
    // The count comes straight from the tree, so an expansion or collapse shows up at the next
    // layout.
    return m_treeNodeCollectionController ? m_treeNodeCollectionController->numberOfVisibleRowsForItems() : 0;
}

QWidget* TLTreeView::treeTableViewViewForRow(TLTreeTableView&, qint64 row)
{
    const auto node = treeNodeForIndex(row);
    // Null leaves the row without a cell; the list accepts that and goes on with the next row.
    return node && m_delegate ? m_delegate->treeViewCellForItem(*this, node->item()) : nullptr;
}

QWidget* TLTreeView::treeTableViewRowViewForRow(TLTreeTableView&, qint64 row)
{
    const auto node = treeNodeForIndex(row);
    return node && m_delegate ? m_delegate->treeViewRowViewForItem(*this, node->item()) : nullptr;
}

void TLTreeView::outlineViewDidSelectRow(TLTreeTableView& outlineView, qint64 row)
{
    if (m_isDraggingBegin || !m_delegate) return;
    // A Shift press can change many rows at once, so the selection is reported anew: with the item
    // of row 2 held and rows 2 to 4 now selected, the delegate gets one deselect call and three
    // select calls.
    if (outlineView.currentEventModifierFlags() & TavModifierFlags::kShift) {
        // The member is emptied before the first call, so the loop walks its own copy and the
        // delegate may change the selected items meanwhile.
        for (const TLTreeItemPtr& item : std::exchange(m_selectedItems, {})) m_delegate->treeViewDidDeselectRowForItem(*this, item);
        for (const qint64 selected : outlineView.selectedRowIndexes()) {
            const TLTreeItemPtr item = itemForIndex(selected);
            if (!item) continue;
            m_selectedItems.append(item);
            m_delegate->treeViewDidSelectRowForItem(*this, item);
        }
        return;
    }
    // Other presses report the one row and leave m_selectedItems as it is.
    if (const TLTreeItemPtr item = itemForIndex(row)) m_delegate->treeViewDidSelectRowForItem(*this, item);
}

void TLTreeView::outlineViewDidClickEvent(TLTreeTableView&, const QMouseEvent& event)
{
    if (m_delegate) m_delegate->treeViewDidClickEvent(*this, event);
}

void TLTreeView::outlineViewDidDoubleClickEvent(TLTreeTableView&, const QMouseEvent& event)
{
    if (m_delegate) m_delegate->treeViewDidDoubleEvent(*this, event);
}

QMenu* TLTreeView::outlineViewMenuForRows(TLTreeTableView&, const IndexSet& rows)
{
    // The delegate gets items instead of rows, in row order.
    return m_delegate ? m_delegate->treeViewMenuForItems(*this, itemsForIndexes(rows)) : nullptr;
}

qint64 TLTreeView::treeNodeCollectionControllerNumberOfChildrenForItem(TLTreeNodeCollectionManager&, const TLTreeItemPtr& item)
{
    // Without a data source an item has no children, so a tree built then stays empty.
    return m_dataSource ? m_dataSource->treeViewNumberOfChildrenOfItem(*this, item) : 0;
}

TLTreeItemPtr TLTreeView::treeNodeCollectionControllerChildOfItem(TLTreeNodeCollectionManager&, qint64 index, const TLTreeItemPtr& item)
{
    return m_dataSource ? m_dataSource->treeViewChildOfItem(*this, index, item) : nullptr;
}
