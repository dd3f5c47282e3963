/*
 * Turns mouse input on the list into row clicks, drags and drops for the delegate and the model. A
 * left press only records its row and modifiers; the click is sent at the release or, when the
 * press became a drag, once the drag returns. Both paths clear the recorded row before sending, so
 * one press gives at most one click. Drops skip the base class and go straight to the model as a
 * gap number, and right presses have their own path, which ends at the context menu.
 */
#include "ui/dock/TLFavToolsTableView.h"

#include "ui/dock/TLFavToolsTableViewDelegate.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

TLFavToolsTableView::TLFavToolsTableView(QWidget* parent) : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list takes no focus from clicks, which is why a right click has to end a rename
    // explicitly.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held and the hovered row would not
    // follow the mouse.
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color::qColor(color::tavloraDarkerGrayColor()));
    // The drop indicator between rows is drawn in the text colour.
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

// Ascending whatever the order of selection: clicking row 4, then row 1 with a modifier, gives 1,
// 4. Empty while no model is set.
QList<int> TLFavToolsTableView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TLFavToolsTableView::sendClick(int row, bool rightMouse)
{
    if (m_favToolsTableViewDelegate) m_favToolsTableViewDelegate->tableViewDidClickedRow(*this, row, rightMouse);
}

void TLFavToolsTableView::mousePressEvent(QMouseEvent* event)
{
    // Stored before the base class changes the selection, and for right presses too, so a handler
    // run by this press already reads the right modifiers.
    m_clickModifiers = event->modifiers();
    if (event->button() == Qt::RightButton) return rightMouseDown(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on empty space or with another button stores -1, which makes the following release
    // report nothing.
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    QListView::mousePressEvent(event);
    viewport()->update();
}

// The selection follows a press on a selected row only at its release (the press may start a
// drag): the click is reported then.
void TLFavToolsTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    viewport()->update();
    if (event->button() != Qt::LeftButton || m_pressedRow < 0) return;
    const int row = m_pressedRow;
    m_pressedRow = -1;
    sendClick(row, false);
}

void TLFavToolsTableView::startDrag(Qt::DropActions supportedActions)
{
    // Told first because the base call returns only when the drag is over.
    if (m_favToolsTableViewDelegate) m_favToolsTableViewDelegate->tableViewDraggingSessionWillBegin(*this);
    QListView::startDrag(supportedActions);
    // The drag took the release: the press ends here.
    if (m_pressedRow < 0) return;
    const int row = m_pressedRow;
    m_pressedRow = -1;
    sendClick(row, false);
}

void TLFavToolsTableView::dropEvent(QDropEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Drops on the empty area go to the end. With 5 rows, a drop there and one below row 4 both
    // give gap 5; below row 1 and above row 2 both give gap 2.
    int row = model()->rowCount();
    switch (dropIndicatorPosition()) {
    case AboveItem: row = index.row(); break;
    case BelowItem: row = index.row() + 1; break;
    case OnViewport: break;
    case OnItem: row = -1; break;
    }
    if (row >= 0 && model()->dropMimeData(event->mimeData(), Qt::MoveAction, row, 0, QModelIndex()))
        event->acceptProposedAction();
    else
        event->ignore();
    // The base handler is not called, so the scrolling and dragging state it would reset is reset
    // here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

void TLFavToolsTableView::rightMouseDown(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    // Ends a rename in progress: the field hands its name over as it loses the focus.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) window()->setFocus(Qt::MouseFocusReason);
    // A right click inside a multi-selection keeps it and sends no click: with rows 1 to 3
    // selected, row 2 leaves all three for the menu, while row 5 becomes the only one.
    if (!selectionModel()->isRowSelected(index.row(), QModelIndex())) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sendClick(index.row(), true);
    }
    viewport()->update();
    if (m_contextMenu) m_contextMenu->popup(event->globalPosition().toPoint());
}

void TLFavToolsTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void TLFavToolsTableView::leaveEvent(QEvent* event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void TLFavToolsTableView::setHoveredRow(int row)
{
    if (row == m_hoveredRow) return;
    m_hoveredRow = row;
    viewport()->update();
}
