/*
 * Turns a pan gesture on the list's visible area into a drop of rows. gestureRecognizerShouldBegin
 * gathers the rows and their payloads into a Session, and handlePanGesture then passes the
 * gesture's states to begin, move and end. Pointer movements and autoscroll ticks both finish in
 * validateAtPointer, which stores the proposal and the operation the client allows; end acts on
 * that stored pair without asking again. The client's callbacks receive pointers into the Session,
 * so it is destroyed last.
 */
#include "ui/layers/treeview/TLTreeViewDragging.h"

#include "ui/dock/TLAutoscroll.h"
#include "ui/dock/TLDragPicture.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeView.h"
#include "ui/layers/treeview/TLTreeViewDataSource.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

// Lives from an accepted press until end() resets it. Items and payloads are appended together, so
// equal indexes belong to the same row, and neither list is empty once the session is stored. The
// payloads are owned here and lent out as raw pointers.
struct TLTreeViewDragging::Session {
    QList<TLTreeDraggingItem> items;
    std::vector<std::unique_ptr<QMimeData>> payloads;
    std::unique_ptr<TLDragPicture> picture;
    // The pointer minus the picture's origin, in the window's coordinates.
    QPointF offset;
    // Kept in the window's coordinates, because an autoscroll tick has no recognizer to ask and
    // must map the resting pointer onto the scrolled list again.
    QPointF pointer;
    Proposal proposal;
    // While this is IgnoreAction, the proposal may be left over from an earlier pointer position
    // and must not be used.
    Qt::DropAction operation = Qt::IgnoreAction;
    double scrollRate = 0;
};

TLTreeViewDragging::TLTreeViewDragging(TLTreeView& treeView) : m_treeView(treeView), m_autoscroll([this] { autoscroll(); }) {}

// Defaulted here, where Session is a complete type, as unique_ptr needs to delete it.
TLTreeViewDragging::~TLTreeViewDragging() = default;

void TLTreeViewDragging::attach()
{
    TLTreeTableView* table = m_treeView.treeTableView();
    // The early return for the same viewport also lets a drag in progress survive a repeated
    // binding.
    if (!table || (m_recognizer && m_recognizer->view() == table->viewport())) return;
    // Another list: a drag that was under way ends, dropping nothing.
    if (m_session) end(false);
    m_recognizer = std::make_unique<TLPanGestureRecognizer>(*this);
    m_recognizer->addToView(table->viewport());
}

TLTreeViewDragging::Proposal TLTreeViewDragging::proposalAtPoint(const QPoint& point)
{
    TLTreeTableView* table = m_treeView.treeTableView();
    const auto& manager = m_treeView.treeNodeCollectionController();
    if (!table || !manager) return {};
    const qint64 row = table->rowAtPoint(point);
    if (row < 0) return {nullptr, qint64(manager->childrenForItem(nullptr).size())};
    const TLTreeItemPtr item = m_treeView.itemForIndex(row);
    const TLTreeItemPtr parent = m_treeView.parentForItem(item);
    // Positions count the parent's children as they stand, with the dragged rows still among them.
    const qint64 position = manager->childrenForItem(parent).indexOf(item);
    const QRect rect = table->rectOfRow(row);
    // rectOfRow counts from the top of the content, the point from the top of its visible part,
    // hence the added offset. For a row at 100, 40 high, with an offset of 80 and a point at 35,
    // (35 + 80 - 100) / 40 is 0.375: the middle of a group, or the upper half of another row.
    const double fraction = double(point.y() + table->verticalOffset() - rect.top()) / rect.height();
    TLTreeViewDataSource* dataSource = m_treeView.dataSource();
    if (dataSource && dataSource->treeViewIsExpandableItem(m_treeView, item)) {
        if (fraction < 0.25) return {parent, position};
        if (fraction < 0.75) return {item, -1};
        // The gap under an open group lies above its first child; position + 1 would mean a place
        // after all its descendants.
        if (m_treeView.isCellForItemExpanded(item) && !manager->childrenForItem(item).isEmpty()) return {item, 0};
        return {parent, position + 1};
    }
    return fraction < 0.5 ? Proposal{parent, position} : Proposal{parent, position + 1};
}

bool TLTreeViewDragging::gestureRecognizerShouldBegin(TLPanGestureRecognizer& recognizer)
{
    TLTreeTableView* table = m_treeView.treeTableView();
    if (!table || !TLTreeTableView::activeDocumentCanShowMenu()) return false;
    const QPoint pressed = recognizer.locationInView(table->viewport()).toPoint();
    const qint64 row = table->rowAtPoint(pressed);
    if (row < 0) return false;
    // A cell's button and a name being edited keep the mouse to themselves.
    const QWidget* under = table->viewport()->childAt(pressed);
    const auto* field = qobject_cast<const QLineEdit*>(under);
    if (qobject_cast<const QAbstractButton*>(under) || (field && !field->isReadOnly())) return false;
    // A selected row drags the whole selection with it.
    const tltree::IndexSet rows = table->isRowSelected(row) ? table->selectedRowIndexes() : tltree::IndexSet{row};
    auto session = std::make_unique<Session>();
    for (const qint64 dragged : rows) {
        const TLTreeItemPtr item = m_treeView.itemForIndex(dragged);
        std::unique_ptr<QMimeData> payload = item ? m_treeView.outlineViewPasteboardWriterForItem(item) : nullptr;
        // A row without an item or a payload is left out; the others are still dragged.
        if (!payload) continue;
        session->payloads.push_back(std::move(payload));
        // The frame is kept as seen at pick-up: a row at 300 in a list scrolled by 120 is stored
        // at 180, and later scrolling does not change it.
        session->items.append({item, table->rectOfRow(dragged).translated(0, -table->verticalOffset()), {}});
    }
    if (session->items.isEmpty()) {
        m_treeView.draggingAbandoned();
        return false;
    }
    // The picture keeps its place under the pointer from where the row was picked up.
    session->pointer = recognizer.locationInView(table->window());
    m_session = std::move(session);
    return true;
}

void TLTreeViewDragging::handlePanGesture(TLPanGestureRecognizer& recognizer)
{
    // Once attach() has ended a drag, the session is gone and later gesture states are ignored.
    if (!m_session) return;
    switch (recognizer.state()) {
    case TLPanGestureRecognizer::kBegan: begin(recognizer); break;
    case TLPanGestureRecognizer::kChanged: move(recognizer); break;
    case TLPanGestureRecognizer::kEnded: end(true); break;
    case TLPanGestureRecognizer::kCancelled: end(false); break;
    default: break;
    }
}

TLTreeDragging TLTreeViewDragging::info() const
{
    TLTreeDragging dragging;
    dragging.payload = m_session->payloads.front().get();
    dragging.draggingItems = &m_session->items;
    // begin() first calls this before the picture exists, so location then keeps its default.
    // Afterwards it is the picture's lower left corner; top plus height is used because
    // QRect::bottom() is one less: top 50 and height 20 give 70, not 69.
    if (const QWidget* picture = m_session->picture ? m_session->picture->view() : nullptr)
        dragging.location = QPointF(picture->geometry().left(), picture->geometry().top() + picture->geometry().height());
    return dragging;
}

void TLTreeViewDragging::begin(TLPanGestureRecognizer& recognizer)
{
    TLTreeTableView* table = m_treeView.treeTableView();
    QWidget* window = table->window();
    QList<TLTreeItemPtr> items;
    for (const TLTreeDraggingItem& dragged : std::as_const(m_session->items)) items.append(dragged.item);
    m_treeView.outlineViewDraggingSessionWillBeginAtPointForItems(info(), m_session->pointer, items);

    const QRect bounds = boundsOfRows();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(QPixmap::fromImage(pictureOfRows()));
    label->setGeometry(QRect(table->viewport()->mapTo(window, bounds.topLeft()), bounds.size()));
    m_session->picture = std::make_unique<TLDragPicture>(std::move(label));
    m_session->picture->addToView(window);
    // A pointer at (210, 95) over a picture at (200, 80) gives (10, 15); move() subtracts it, so a
    // pointer at (260, 120) puts the picture at (250, 105).
    m_session->offset = m_session->pointer - QPointF(m_session->picture->frame().topLeft());
    m_autoscroll.start();
    move(recognizer);
}

QRect TLTreeViewDragging::boundsOfRows() const
{
    QRect bounds;
    for (const TLTreeDraggingItem& dragged : std::as_const(m_session->items)) bounds |= dragged.draggingFrame;
    return bounds;
}

QImage TLTreeViewDragging::pictureOfRows() const
{
    const QRect bounds = boundsOfRows();
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, and gaps between rows that are not neighbours must stay
    // transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const TLTreeDraggingItem& dragged : std::as_const(m_session->items)) {
        const QPoint at = dragged.draggingFrame.topLeft() - bounds.topLeft();
        // Images are empty when the session is built; one set since then wins over a grab of the
        // cell, and a row with neither stays blank.
        if (!dragged.image.isNull()) {
            painter.drawImage(at, dragged.image);
        } else if (QWidget* cell = m_treeView.cellForItem(dragged.item)) {
            painter.drawPixmap(at, cell->grab());
        }
    }
    return picture;
}

void TLTreeViewDragging::move(TLPanGestureRecognizer& recognizer)
{
    TLTreeTableView* table = m_treeView.treeTableView();
    m_session->pointer = recognizer.locationInView(table->window());
    m_session->picture->setFrameOrigin((m_session->pointer - m_session->offset).toPoint());
    // The list scrolls while the pointer is near its top or bottom, or beyond them above or below it.
    const QPointF inList = recognizer.locationInView(table->viewport());
    // Only the horizontal position is tested, so a pointer above or below the list can still
    // scroll it, while one to its side cannot.
    const bool besideList = inList.x() >= 0 && inList.x() < table->viewport()->width();
    m_session->scrollRate = besideList ? TLAutoscroll::rateForPointer(inList.y(), table->viewport()->height()) : 0;
    validateAtPointer();
}

void TLTreeViewDragging::autoscroll()
{
    if (!m_session || m_session->scrollRate == 0) return;
    TLAutoscroll::scrollStep(*m_treeView.treeTableView(), m_session->scrollRate);
    // Other rows lie under the pointer now.
    validateAtPointer();
}

void TLTreeViewDragging::validateAtPointer()
{
    TLTreeTableView* table = m_treeView.treeTableView();
    const QPoint inList = table->viewport()->mapFrom(table->window(), m_session->pointer).toPoint();
    // Outside the list nothing is proposed, and a release there drops nothing.
    if (!table->viewport()->rect().contains(inList)) {
        m_session->operation = Qt::IgnoreAction;
        return;
    }
    m_session->proposal = proposalAtPoint(inList);
    m_session->operation =
        m_treeView.outlineViewValidateDropProposedItemProposedChildIndex(info(), m_session->proposal.item, m_session->proposal.childIndex);
}

void TLTreeViewDragging::end(bool drop)
{
    m_autoscroll.stop();
    m_session->picture->removeFromSuperview();
    // Holds pointers into the session, so the reset has to stay after both callbacks. The accept
    // call comes before the ended call, which receives IgnoreAction when nothing is dropped.
    const TLTreeDragging dragging = info();
    const Qt::DropAction operation = drop ? m_session->operation : Qt::IgnoreAction;
    const Proposal proposal = m_session->proposal;
    if (operation != Qt::IgnoreAction) m_treeView.outlineViewAcceptDropItemChildIndex(dragging, proposal.item, proposal.childIndex);
    m_treeView.outlineViewDraggingSessionEndedAtPointOperation(dragging, m_session->pointer, operation);
    m_session.reset();
}
