/*
 * Shows a long list through the few row views that fit the viewport, and turns mouse input into
 * row selection and delegate calls. A layout asks the delegate for the row count, trims the
 * selection to it, sets the scroll range and then places the visible rows; scrolling repeats just
 * the placing. Placing first moves the old views into a pool, from which the delegate can take
 * them back while it builds the new rows. Presses arrive directly or through the event filter on
 * read-only text fields, change the selected rows and then reach the outline delegate, either at
 * once or on the release. Row numbers in the placed views, the selection and the pending press all
 * refer to the count of the last layout.
 */
#include "ui/layers/treeview/TLTreeTableView.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavInputMapping.h"
#include "ui/layers/treeview/ContextMenuDelegate.h"
#include "ui/layers/treeview/TLOutlineViewDelegate.h"
#include "ui/layers/treeview/TLTreeRowView.h"
#include "ui/layers/treeview/TLTreeTableViewDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

using namespace tltree;

QColor TLTreeTableView::backgroundColor()
{
    // The theme's darker grey (white 0.2), the background of lists.
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f);
}

TLTreeTableView::TLTreeTableView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Clicks leave the keyboard focus where it is, so endEditingOfRow() has to clear the focus
    // itself to end a rename.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Qt does not erase the viewport before painting it, so paintEvent() must fill the whole
    // rectangle.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TLTreeTableView::~TLTreeTableView() = default;

bool TLTreeTableView::activeDocumentCanShowMenu()
{
    const auto document = TLDocumentController::sharedDocumentController()->activeDocument();
    return document && document->canShowMenu();
}

void TLTreeTableView::reloadDataWithCompletion(Completion completion)
{
    // layout() takes whatever completion is stored when it runs, so a layout already queued for
    // another reason serves this reload too.
    m_reloadDataCompletionBlock = std::move(completion);
    setNeedsLayout();
}

void TLTreeTableView::setNeedsLayout()
{
    // Requests made in one turn share one queued call. layout() clears the flag as its first step,
    // so a request made during a layout queues another one instead of being lost.
    if (m_layoutPosted) return;
    m_layoutPosted = true;
    QMetaObject::invokeMethod(this, [this] { layout(); }, Qt::QueuedConnection);
}

void TLTreeTableView::layout()
{
    m_layoutPosted = false;
    m_numberOfRows = m_tableViewDelegate ? std::max<qint64>(m_tableViewDelegate->numberOfRowsInTreeTableView(*this), 0) : 0;
    // The selection must not outlive its rows: when the list shrinks from 10 rows to 6, a
    // selection of 2 and 7 becomes 2. The anchor is not trimmed here; selectForPress() checks it
    // before use.
    m_selectedRows.removeIf([this](qint64 row) { return row >= m_numberOfRows; });
    showSelection();
    // The range comes before the placing because a shorter range can pull the scroll value back,
    // and placeRows() reads that value.
    updateScrollRange();
    placeRows();
    // The completion runs last, when the new scroll range holds and an offset can be restored. It
    // is taken out of the member before the call, so a completion that asks for another reload can
    // store a new one.
    if (const Completion completion = std::exchange(m_reloadDataCompletionBlock, nullptr)) completion();
}

void TLTreeTableView::setRowHeight(int height)
{
    // The height is a divisor in rowAtPoint() and placeRows(), so it must stay at 1 or more.
    m_rowHeight = std::max(height, 1);
    setNeedsLayout();
}

void TLTreeTableView::updateScrollRange()
{
    // The product is 64-bit and is cut to the scroll bar's int range below. With 100 rows of 24 in
    // a viewport 600 high, the largest offset is 2400 - 600 = 1800; content shorter than the
    // viewport gives 0 and nothing scrolls.
    const qint64 contentHeight = m_numberOfRows * m_rowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_rowHeight);
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(contentHeight - viewport()->height(), 0, std::numeric_limits<int>::max())));
}

int TLTreeTableView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void TLTreeTableView::setVerticalOffset(int offset)
{
    verticalScrollBar()->setValue(offset);
}

qint64 TLTreeTableView::rowAtPoint(const QPoint& point) const
{
    const qint64 y = qint64(point.y()) + verticalOffset();
    // Tested before the division, which rounds towards zero: a y of -5 would otherwise land on row
    // 0. With offset 50, a point at y 30 gives 80 / 24, which is row 3.
    if (y < 0) return -1;
    const qint64 row = y / m_rowHeight;
    return row < m_numberOfRows ? row : -1;
}

QRect TLTreeTableView::rectOfRow(qint64 row) const
{
    if (row < 0 || row >= m_numberOfRows) return {};
    return QRect(0, int(row * m_rowHeight), viewport()->width(), m_rowHeight);
}

QRect TLTreeTableView::frameOfCellAtColumnRow(int column, qint64 row) const
{
    // Cells span the whole width: indentation is the cells' own business.
    (void)column;
    return rectOfRow(row);
}

QRect TLTreeTableView::frameOfOutlineCellAtRow(qint64 row) const
{
    (void)row;
    return {};
}

QWidget* TLTreeTableView::place(QWidget* view, qint64 row, bool behind)
{
    if (!view) return nullptr;
    // A client may hand back a view it got from the pool earlier without dequeuing it.
    m_pool.remove(view->objectName(), view);
    if (view->parentWidget() != viewport()) view->setParent(viewport());
    // Row rectangles are in list coordinates, so the scroll offset is taken off: row 10 at height
    // 24 with offset 100 is placed at y 140.
    view->setGeometry(frameOfCellAtColumnRow(0, row).translated(0, -verticalOffset()));
    // Needed after both ways in: a new parent hides a widget, and recycle() hid a pooled one.
    view->show();
    // Row views go to the bottom of the stack and cells to the top, so a cell covers its row view
    // whichever of the two was made first.
    if (behind)
        view->lower();
    else
        view->raise();
    return view;
}

QWidget* TLTreeTableView::viewAtColumnRowMakeIfNecessary(int column, qint64 row, bool makeIfNecessary)
{
    (void)column;
    const auto placed = m_placed.constFind(row);
    // The pointers are guarded: a cell deleted elsewhere reads as null and is made again on
    // request.
    if (placed != m_placed.cend() && placed->cell) return placed->cell;
    if (!makeIfNecessary || !m_tableViewDelegate || row < 0 || row >= m_numberOfRows) return nullptr;
    // The row may lie outside the viewport. Its cell is then placed out of sight and stays in the
    // map until the next recycleAll().
    QWidget* cell = place(m_tableViewDelegate->treeTableViewViewForRow(*this, row), row, false);
    if (cell) {
        // The entry may already hold the row view, which stays; just the cell is filled in.
        m_placed[row].cell = cell;
        watchTextField(cell);
    }
    return cell;
}

QWidget* TLTreeTableView::rowViewAtRowMakeIfNecessary(qint64 row, bool makeIfNecessary)
{
    const auto placed = m_placed.constFind(row);
    if (placed != m_placed.cend() && placed->rowView) return placed->rowView;
    if (!makeIfNecessary || !m_tableViewDelegate || row < 0 || row >= m_numberOfRows) return nullptr;
    QWidget* rowView = place(m_tableViewDelegate->treeTableViewRowViewForRow(*this, row), row, true);
    if (!rowView) return nullptr;
    m_placed[row].rowView = rowView;
    // A row view from the pool still carries the selection state of the row it showed before, so
    // it is set anew for this one.
    if (auto* selectable = dynamic_cast<TLTreeRowView*>(rowView)) selectable->setSelected(isRowSelected(row));
    return rowView;
}

QWidget* TLTreeTableView::makeViewWithIdentifierOwner(const QString& identifier, QObject* owner)
{
    (void)owner;
    // Entries whose widget has been deleted are dropped until a live one turns up. The view leaves
    // the pool as it is handed out, so two rows cannot get the same one.
    while (m_pool.contains(identifier)) {
        const auto it = m_pool.find(identifier);
        const QPointer<QWidget> view = *it;
        m_pool.erase(it);
        if (view) return view;
    }
    return nullptr;
}

qint64 TLTreeTableView::rowForView(const QWidget* view) const
{
    // A widget inside a cell counts as that cell's row, while for a row view just the view itself
    // matches. A null view gives -1.
    for (auto it = m_placed.cbegin(); it != m_placed.cend(); ++it)
        if (view && (it->cell == view || it->rowView == view || (it->cell && it->cell->isAncestorOf(view)))) return it.key();
    return -1;
}

QLineEdit* TLTreeTableView::textFieldOfCell(QWidget* cell)
{
    return cell ? cell->findChild<QLineEdit*>() : nullptr;
}

void TLTreeTableView::recycle(QWidget* view)
{
    if (!view) return;
    // The hidden view stays a child of the viewport, which goes on owning it, so place() has no
    // parent to change when it returns.
    view->hide();
    m_pool.insert(view->objectName(), view);
}

void TLTreeTableView::recycleAll()
{
    for (const PlacedRow& placed : std::as_const(m_placed)) {
        recycle(placed.cell);
        recycle(placed.rowView);
    }
    m_placed.clear();
}

void TLTreeTableView::placeRows()
{
    // Delegate code that runs during the placing can see the flag through isLayingOut();
    // TLTreeView::reloadData() uses it to put a reload off. The earlier value comes back on the
    // early return too.
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    // The old views must be in the pool before the delegate is asked for new ones, or it would
    // find nothing to reuse.
    recycleAll();
    if (m_numberOfRows == 0) return;
    // Rows cut by the top or bottom edge are included. With offset 50, viewport height 100 and row
    // height 24, the rows run from 50 / 24 = 2 to 150 / 24 = 6.
    const qint64 first = std::max<qint64>(verticalOffset() / m_rowHeight, 0);
    const qint64 last = std::min<qint64>((qint64(verticalOffset()) + viewport()->height()) / m_rowHeight, m_numberOfRows - 1);
    for (qint64 row = first; row <= last; ++row) {
        rowViewAtRowMakeIfNecessary(row, true);
        viewAtColumnRowMakeIfNecessary(0, row, true);
    }
}

void TLTreeTableView::watchTextField(QWidget* cell)
{
    if (QLineEdit* field = textFieldOfCell(cell)) {
        // A pooled cell's field already has this filter. After the two calls it is installed once,
        // so a click is not forwarded twice.
        field->removeEventFilter(this);
        field->installEventFilter(this);
    }
}

bool TLTreeTableView::eventFilter(QObject* watched, QEvent* event)
{
    // A read-only name field behaves as a label: its clicks belong to the list, and so does its
    // menu (the list's menu opened on the right press; the field's own would open over it).
    auto* field = qobject_cast<QLineEdit*>(watched);
    const QEvent::Type type = event->type();
    if (field && type == QEvent::ContextMenu && field->isReadOnly()) return true;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseMove;
    if (!field || !mouse || !field->isReadOnly()) return QAbstractScrollArea::eventFilter(watched, event);
    const auto* original = static_cast<QMouseEvent*>(event);
    // The position is moved into viewport coordinates, which the handlers expect: a click at (5,
    // 6) in a field at (40, 72) becomes (45, 78).
    QMouseEvent forwarded(type, field->mapTo(viewport(), original->position().toPoint()), original->globalPosition(), original->button(),
                          original->buttons(), original->modifiers());
    // mouseDoubleClickEvent() compares timestamps to spot a press delivered twice, so the copy
    // must carry the original's.
    forwarded.setTimestamp(original->timestamp());
    switch (type) {
    case QEvent::MouseButtonPress: mousePressEvent(&forwarded); break;
    case QEvent::MouseButtonDblClick: mouseDoubleClickEvent(&forwarded); break;
    case QEvent::MouseButtonRelease: mouseReleaseEvent(&forwarded); break;
    default: mouseMoveEvent(&forwarded); break;
    }
    // True keeps the event from the field, which would otherwise handle the click as well.
    return true;
}

void TLTreeTableView::selectRowIndexesByExtendingSelection(const IndexSet& rows, bool extend)
{
    IndexSet selected = extend ? m_selectedRows : IndexSet{};
    // Rows outside the list are skipped. Appending may repeat a row or break the order, hence
    // normalized(): extending a selection of 3 by 1 and 3 gives 1 and 3.
    for (const qint64 row : rows)
        if (row >= 0 && row < m_numberOfRows) selected.append(row);
    m_selectedRows = normalized(selected);
    if (!rows.isEmpty()) m_anchorRow = rows.last();
    showSelection();
}

void TLTreeTableView::showSelection()
{
    // Just the placed rows are told; a row that scrolls in later gets its state in
    // rowViewAtRowMakeIfNecessary().
    for (auto it = m_placed.cbegin(); it != m_placed.cend(); ++it)
        if (auto* rowView = dynamic_cast<TLTreeRowView*>(it->rowView.data())) rowView->setSelected(isRowSelected(it.key()));
    viewport()->update();
}

void TLTreeTableView::deselectAll()
{
    m_selectedRows.clear();
    m_anchorRow = -1;
    // A press still waiting for its release is forgotten, so that a release after a reload selects
    // nothing.
    m_pendingRow = -1;
    showSelection();
}

void TLTreeTableView::selectForPress(qint64 row, Qt::KeyboardModifiers modifiers)
{
    // Ctrl toggles the row and wins when Shift is held too. The anchor moves to the row even when
    // the press took it out of the selection.
    if (modifiers & Qt::ControlModifier) {
        if (isRowSelected(row))
            m_selectedRows.removeOne(row);
        else
            m_selectedRows = normalized(m_selectedRows + IndexSet{row});
        m_anchorRow = row;
    } else if (modifiers & Qt::ShiftModifier) {
        // A missing or outdated anchor falls back to the pressed row. Otherwise the anchor stays
        // put: with anchor 5, Shift on 2 selects 2 to 5, and a following Shift on 8 selects 5 to
        // 8.
        if (m_anchorRow < 0 || m_anchorRow >= m_numberOfRows) m_anchorRow = row;
        m_selectedRows = range(std::min(m_anchorRow, row), std::max(m_anchorRow, row));
    } else if (isRowSelected(row) && m_selectedRows.size() > 1) {
        // Several selected rows stay selected so that they can be dragged together.
        m_pendingRow = row;
    } else {
        m_selectedRows = {row};
        m_anchorRow = row;
    }
    showSelection();
}

void TLTreeTableView::endEditingOfRow(qint64 row)
{
    QLineEdit* field = textFieldOfCell(viewAtColumnRowMakeIfNecessary(0, row, false));
    // A row without a placed cell cannot be in a rename, so no cell is made for the check.
    if (!field || field->isReadOnly()) return;
    field->setReadOnly(true);
    // Moving the focus away ends the rename through the field's editing-finished path.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    field->clearFocus();
}

void TLTreeTableView::mousePressEvent(QMouseEvent* event)
{
    m_lastPressTimestamp = event->timestamp();
    if (event->button() == Qt::LeftButton)
        leftMouseDown(*event);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(*event);
    event->accept();
}

void TLTreeTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The window system may deliver the second press of a double click as a press and then as a
    // double click: it is handled once.
    if (event->timestamp() == m_lastPressTimestamp) {
        event->accept();
        return;
    }
    // The event keeps its double-click type, from which leftMouseDown() knows that this is a
    // second click.
    mousePressEvent(event);
}

void TLTreeTableView::leftMouseDown(QMouseEvent& event)
{
    const TavInputEvent mapped = TavInputMapping::shared().eventForMouseEvent(event);
    if (!activeDocumentCanShowMenu()) return;
    const QPoint point = event.position().toPoint();
    const qint64 row = rowAtPoint(point);
    if (row < 0) return;
    // The delegates called below read these bits through currentEventModifierFlags(); the old
    // value returns on every way out.
    const QScopedValueRollback<uint64_t> modifiers(m_currentEventModifierFlags, mapped.modifierFlags);
    endEditingOfRow(row);
    m_pressPoint = point;
    // Cleared before selectForPress(), which sets it in one branch alone, so the test below speaks
    // of this press and not an earlier one.
    m_pendingRow = -1;
    selectForPress(row, event.modifiers());
    // A press inside a multiple selection may start a drag of the selection, which must not be
    // reported as a selection: its row is reported on a release without a drag.
    if (m_pendingRow >= 0) return;
    if (m_outlineViewDelegate) m_outlineViewDelegate->outlineViewDidSelectRow(*this, row);
    // With several rows selected, the press ends at the selection report: no click or double click
    // is passed on and no rename starts.
    if (m_selectedRows.size() > 1) return;

    QLineEdit* field = textFieldOfCell(viewAtColumnRowMakeIfNecessary(0, row, false));
    const bool inField = field && field->isVisible() && field->rect().contains(field->mapFrom(viewport(), point));
    // The window system's double-click event is a second click whatever the time since the first.
    const int clickCount = event.type() == QEvent::MouseButtonDblClick ? std::max(mapped.clickCount, 2) : mapped.clickCount;
    if (clickCount > 1) {
        // A double click on the name starts a rename with the cursor at the end of the text; a
        // disabled field stays read-only and the click does nothing more. Elsewhere in the row it
        // goes to the delegate.
        if (inField) {
            if (field->isEnabled()) field->setReadOnly(false);
            if (!field->isReadOnly()) {
                field->setFocus(Qt::MouseFocusReason);
                field->end(false);
            }
        } else if (m_outlineViewDelegate) {
            m_outlineViewDelegate->outlineViewDidDoubleClickEvent(*this, event);
        }
    } else if (!inField && m_outlineViewDelegate) {
        // A single click on the name field is reported as a selection but not as a click.
        m_outlineViewDelegate->outlineViewDidClickEvent(*this, event);
    }
}

void TLTreeTableView::rightMouseDown(QMouseEvent& event)
{
    const TavInputEvent mapped = TavInputMapping::shared().eventForMouseEvent(event);
    if (!activeDocumentCanShowMenu()) return;
    const qint64 row = rowAtPoint(event.position().toPoint());
    if (row < 0) return;
    const QScopedValueRollback<uint64_t> modifiers(m_currentEventModifierFlags, mapped.modifierFlags);
    // Read-only again, the field passes later clicks to the list.
    if (QLineEdit* field = textFieldOfCell(viewAtColumnRowMakeIfNecessary(0, row, false))) field->setReadOnly(true);
    if (!isRowSelected(row) && m_outlineViewDelegate) m_outlineViewDelegate->outlineViewDidSelectRow(*this, row);
    QMenu* menu = menuForEvent(event);
    // The menu opens without a nested event loop; it closes itself on the next click elsewhere.
    if (menu && !menu->isEmpty()) menu->popup(event.globalPosition().toPoint());
}

QMenu* TLTreeTableView::menuForEvent(const QMouseEvent& event)
{
    const bool rightPress = (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) && event.button() == Qt::RightButton;
    const qint64 row = rightPress ? rowAtPoint(event.position().toPoint()) : -1;
    if (row < 0 || !m_tableViewContextMenuDelegate) return m_menu;
    // A press on a selected row opens the menu for the whole selection, one on another row for
    // that row alone: with 1 and 2 selected, a press on 2 gives both and a press on 5 gives 5.
    const IndexSet rows = isRowSelected(row) ? m_selectedRows : IndexSet{row};
    return m_tableViewContextMenuDelegate->outlineViewMenuForRows(*this, rows);
}

void TLTreeTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // The right press opened the list's menu already: no window above shows one of its own.
    event->accept();
}

void TLTreeTableView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving far enough turns the press into a drag, and the release then leaves the multiple
    // selection as it is. The distance adds both axes: (6, 5) counts as 11.
    if (m_pendingRow >= 0 && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) m_pendingRow = -1;
    event->accept();
}

void TLTreeTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so one press is reported once at most. The row is checked
    // again because a layout may have shortened the list since the press.
    const qint64 row = std::exchange(m_pendingRow, -1);
    if (row >= 0 && row < m_numberOfRows) {
        m_selectedRows = {row};
        m_anchorRow = row;
        showSelection();
        // The selection is already down to this row when the delegate hears of it, and the
        // modifier bits are back to 0, so TLTreeView reports a single row.
        if (m_outlineViewDelegate) m_outlineViewDelegate->outlineViewDidSelectRow(*this, row);
    }
    event->accept();
}

void TLTreeTableView::keyPressEvent(QKeyEvent* event)
{
    // The list takes no keyboard input.
    event->ignore();
}

void TLTreeTableView::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
}

void TLTreeTableView::paintEvent(QPaintEvent* event)
{
    // Rows draw their own separators; the rest of the list, below the last row too, is background.
    (void)event;
    QPainter painter(viewport());
    // Rows and cells are child widgets and are painted over this fill.
    painter.fillRect(viewport()->rect(), backgroundColor());
}

void TLTreeTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeRows();
}

void TLTreeTableView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    // The base class is not called: the rows are placed afresh at the new offset instead of having
    // their pixels shifted.
    placeRows();
}
