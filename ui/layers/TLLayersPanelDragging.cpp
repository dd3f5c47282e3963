// The layers panel's drag and drop of rows: where a proposed drop lands in the layer tree, whether
// the image allows it, the line or frame that shows it, and the move.

#include "ui/layers/TLLayersPanelController.h"

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavMerger.h"

#include <QFrame>
#include <QMimeData>
#include <QPainter>

namespace {

// The level indents of the drop indicators.
constexpr int kLevelIndent = 11;
// A child at level 1 gets its line at 11 * 1 + 32 = 43.
constexpr int kBetweenChildrenIndent = 32;
constexpr int kIntoGroupIndent = 45;
constexpr int kGroupFrameIndent = 31;
// A picture less than this far below a group row's top drops above the group.
constexpr float kAboveGroupBand = 26;
// The shifts by 2 in showDropIndicator are half of this height, so the line straddles the edge
// between two rows.
constexpr int kLineHeight = 4;
constexpr int kPictureMargin = 5;

std::shared_ptr<TavImage3> imageOfActiveDocument() { return TLDocumentController::sharedDocumentController()->activeImage(); }

// An item without a merger counts as no group.
bool isGroupItem(const TLTreeItemPtr& item)
{
    const auto merger = mergerOfItem(item);
    return merger && merger->isGroupMergerType();
}

// A white indicator over the list's rows that never takes the mouse.
QWidget* makeIndicator(QWidget* list, bool frame)
{
    auto* view = new QFrame(list);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setStyleSheet(frame ? QStringLiteral("QFrame { border: 2px solid white; background: transparent; }")
                              : QStringLiteral("QFrame { border: none; background: white; }"));
    view->hide();
    return view;
}

}  // namespace

// The payload carries only the layer's name. The drop itself works from m_itemBeingDragged and
// does not read the payload.
std::unique_ptr<QMimeData> TLLayersPanelController::treeViewPasteBoardWriterForIndexOfItem(TLTreeView&, qint64, const TLTreeItemPtr& item)
{
    const auto merger = mergerOfItem(item);
    if (!merger) return nullptr;
    auto payload = std::make_unique<QMimeData>();
    payload->setData(QStringLiteral("objects.text"), merger->name().toUtf8());
    return payload;
}

// Records the first item's layer, which validation and the drop read until the session ends.
// Without items or an active image nothing is recorded.
void TLLayersPanelController::treeeViewDraggingSessionWillBeginAtPointForItems(TLTreeView& treeView, const TLTreeDragging& session, const QPointF&,
                                                                              const QList<TLTreeItemPtr>& items)
{
    const auto image = imageOfActiveDocument();
    if (items.isEmpty() || !image) return;
    // Validation and the drop compare the dragged layer with lastSelectedLayer to choose between
    // the whole selection and one layer, so a single row that is not that layer goes through the
    // selection handler first.
    if (items.size() == 1 && image->layers().lastSelectedLayer() != mergerOfItem(items.first())) treeViewDidSelectRowForItem(treeView, items.first());
    m_itemBeingDragged = mergerOfItem(items.first());
    m_isDragging = true;
    if (!session.draggingItems) return;
    // Each row is drawn over a translucent white plate.
    for (TLTreeDraggingItem& dragged : *session.draggingItems) {
        QImage picture = createDraggedImageWithItem(dragged);
        // An item without a cell keeps the bare plate. The painter ends with this block, before
        // the picture is copied below.
        if (QWidget* cell = treeView.cellForItem(dragged.item)) {
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, cell->grab());
        }
        // The picture is larger than the frame by kPictureMargin, so a frame of 200 x 40 must grow
        // to 205 x 45 to match it.
        dragged.draggingFrame.setSize(picture.size());
        dragged.image = picture;
    }
}

QImage TLLayersPanelController::createDraggedImageWithItem(const TLTreeDraggingItem& item)
{
    const QSize size = item.draggingFrame.size();
    QImage picture(size + QSize(kPictureMargin, kPictureMargin), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the margin around the plate has to be cleared.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1), QColor::fromRgbF(1, 1, 1, 0.5));
    return picture;
}

// Turns a place counted from the top row into an index counted from the bottom of the stack. In a
// group of 3 children, child index 0 gives 3, the top, and child index 3 gives 0. A null group in
// the result means the root.
TLLayersPanelController::DropDestination TLLayersPanelController::destinationDictOfDraggedItemChildIndex(const TLTreeItemPtr& item, qint64 childIndex)
{
    TLTreeView& treeView = *m_layersTreeView;
    // When showDropIndicator has set m_isDraggedBeetwenGroups, the group is treated as an ordinary
    // row and the drop lands above it, not inside.
    if (isGroupItem(item) && !m_isDraggedBeetwenGroups) {
        const qint64 count = treeViewNumberOfChildrenOfItem(treeView, item);
        // A drop on the group itself has child index -1, which is raised to 0 and so gives the top
        // of the group.
        return {std::dynamic_pointer_cast<TavGroupMerger>(mergerOfItem(item)), count - std::max<qint64>(childIndex, 0)};
    }
    const qint64 rootCount = treeViewNumberOfChildrenOfItem(treeView, nullptr);
    if (item) {
        // Directly above the item in stacking order.
        const qint64 position = childIndexForItem(item);
        const TLTreeItemPtr parent = treeView.parentForItem(item);
        if (parent) return {std::dynamic_pointer_cast<TavGroupMerger>(mergerOfItem(parent)), treeViewNumberOfChildrenOfItem(treeView, parent) - position};
        return {nullptr, rootCount - position};
    }
    // With no item, child index -1 gives 0, the bottom of the root.
    return {nullptr, rootCount - (childIndex == -1 ? rootCount : childIndex)};
}

// In a list 300 wide, x must lie between -100 and 150, both ends excluded. With 10 rows of 40 in
// an area 600 high, y must lie between 20 and 620.
bool TLLayersPanelController::locationForDraggedImage(const QPointF& point)
{
    const double width = m_layersTreeView->width();
    // The list is as tall as its rows, and at least as tall as the area that shows them.
    const double height = std::max<qint64>(m_treeTableView->numberOfRows() * m_treeTableView->rowHeight(), m_treeTableView->viewport()->height());
    return point.x() > -width / 3 && point.x() < width / 2 && point.y() > 20 && point.y() < height + 20;
}

// The dragged layer stands for the whole selection only while it is the last selected one.
// treeViewAcceptDropItemChildIndex makes the same choice, and the two must stay alike so that the
// move made is the move that was checked.
bool TLLayersPanelController::canMoveDraggedLayersTo(const DropDestination& destination) const
{
    const auto image = imageOfActiveDocument();
    if (!image || !m_itemBeingDragged) return false;
    if (m_itemBeingDragged == image->layers().lastSelectedLayer()) return image->layers().canMoveSelectedMergersToGroupAtIndex(destination.group, int(destination.index));
    return image->layers().canMoveMergerToGroupAtIndex(m_itemBeingDragged, destination.group, int(destination.index));
}

Qt::DropAction TLLayersPanelController::treeViewValidateDropProposedItemProposedChildIndex(TLTreeView& treeView, const TLTreeDragging& info,
                                                                                          const TLTreeItemPtr& item, qint64 index)
{
    // The picture's location from the window into the list (its rows' coordinates).
    const QPointF inList = m_treeTableView->viewport()->mapFrom(m_treeTableView->window(), info.location) + QPointF(0, m_treeTableView->verticalOffset());
    // The scroll offset is already added: a picture 50 below the visible top of a list scrolled by
    // 200 has y 250.
    if (!locationForDraggedImage(inList) || !canMoveDraggedLayersTo(destinationDictOfDraggedItemChildIndex(item, index))) {
        hideDropIndicators();
        return Qt::IgnoreAction;
    }
    // showDropIndicator sets this again if the picture is in the band above a group. It has to be
    // cleared first, since the branches for other places leave it alone.
    m_isDraggedBeetwenGroups = false;
    showDropIndicator(treeView, item, index, inList.y());
    return Qt::MoveAction;
}

// Fills either the line or the frame and draws that one. For a drop on a group row it also sets
// m_isDraggedBeetwenGroups, so it decides where the drop lands as well as what is shown.
void TLLayersPanelController::showDropIndicator(TLTreeView& treeView, const TLTreeItemPtr& item, qint64 childIndex, double pictureY)
{
    QRect line;
    QRect frame;
    const auto indented = [&treeView](const TLTreeItemPtr& of, int indent) {
        QRect rect = treeView.rectForItem(of);
        rect.moveLeft(kLevelIndent * int(treeView.levelForCellForItem(of)) + indent);
        return rect;
    };
    if (isGroupItem(item) && childIndex != -1) {
        const qint64 count = treeViewNumberOfChildrenOfItem(treeView, item);
        const bool between = count > 0 && treeView.isCellForItemExpanded(item);
        // No child exists at index count, so a place after the last child uses the last child's
        // row. A closed or empty group has no child row to point at and uses its own.
        const TLTreeItemPtr target = between ? treeViewChildOfItem(treeView, childIndex == count ? childIndex - 1 : childIndex, item) : item;
        line = indented(target, between ? kBetweenChildrenIndent : kIntoGroupIndent);
        // Into the group or after its last child the line lies at the row's lower edge.
        line.translate(0, !between || childIndex == count ? line.height() - 2 : -2);
    } else if (isGroupItem(item)) {
        const QRect row = treeView.rectForItem(item);
        // For a group row at y 80, a picture at 100 is 20 below its top and gives the line above
        // the group; at 110 it gives the frame.
        if (float(pictureY) - float(row.y()) < kAboveGroupBand) {
            line = row;
            m_isDraggedBeetwenGroups = true;
        } else {
            m_isDraggedBeetwenGroups = false;
            frame = row;
            frame.moveLeft(kLevelIndent * int(treeView.levelForCellForItem(item)) + kGroupFrameIndent);
        }
    } else if (item) {
        line = treeView.parentForItem(item) ? indented(item, kBetweenChildrenIndent).translated(0, -2) : treeView.rectForItem(item);
    } else {
        const qint64 count = treeViewNumberOfChildrenOfItem(treeView, nullptr);
        const bool atEnd = childIndex == -1 || childIndex == count;
        // With 5 root rows, child indices -1 and 5 both give position 4, the last row.
        const qint64 position = atEnd ? (childIndex == -1 ? count : childIndex) - 1 : childIndex;
        const TLTreeItemPtr target = treeViewChildOfItem(treeView, position, nullptr);
        line = treeView.rectForItem(target);
        // Below an open group at the end, the line goes below the last visible row.
        if (atEnd && isGroupItem(target))
            line.moveTop(line.height() * int(treeView.numberOfRows()) - 2);
        else if (atEnd)
            line.translate(0, line.height() - 2);
    }
    if (!line.isNull())
        drawInsertLineWithFrame(line);
    else if (!frame.isNull())
        drawBorderViewWithFrame(frame);
}

void TLLayersPanelController::drawInsertLineWithFrame(const QRect& frame)
{
    if (!m_lineView) m_lineView = makeIndicator(m_treeTableView->viewport(), false);
    if (m_borderView) m_borderView->hide();
    // The indicator lies in the list's visible area, which starts at the scroll offset.
    m_lineView->setGeometry(frame.x(), frame.y() - m_treeTableView->verticalOffset(), frame.width() - frame.x(), kLineHeight);
    m_lineView->raise();
    m_lineView->show();
}

void TLLayersPanelController::drawBorderViewWithFrame(const QRect& frame)
{
    if (!m_borderView) m_borderView = makeIndicator(m_treeTableView->viewport(), true);
    if (m_lineView) m_lineView->hide();
    // One less than the row's height leaves the separator at the row's bottom uncovered.
    m_borderView->setGeometry(frame.x(), frame.y() - m_treeTableView->verticalOffset(), frame.width() - frame.x(), frame.height() - 1);
    m_borderView->raise();
    m_borderView->show();
}

void TLLayersPanelController::hideDropIndicators()
{
    if (m_lineView) m_lineView->hide();
    if (m_borderView) m_borderView->hide();
}

// Works out the destination again, so m_isDraggedBeetwenGroups must still be as validation left
// it. Returns true even when there is no image or dragged layer and nothing moves.
bool TLLayersPanelController::treeViewAcceptDropItemChildIndex(TLTreeView&, const TLTreeDragging&, const TLTreeItemPtr& item, qint64 index)
{
    m_isDragging = false;
    const DropDestination destination = destinationDictOfDraggedItemChildIndex(item, index);
    const auto image = imageOfActiveDocument();
    if (!image || !m_itemBeingDragged) return true;
    if (m_itemBeingDragged == image->layers().lastSelectedLayer())
        image->layers().moveSelectedLayersToGroupAtIndex(destination.group, int(destination.index));
    else
        image->layers().moveMergerToGroupAtIndex(m_itemBeingDragged, destination.group, int(destination.index));
    return true;
}

// Has to come after the drop, which still reads the dragged layer and the flag cleared here.
void TLLayersPanelController::treeeViewDraggingSessionEndedAtPointOperation(TLTreeView&, const TLTreeDragging&, const QPointF&, Qt::DropAction)
{
    hideDropIndicators();
    m_itemBeingDragged.reset();
    m_isDragging = false;
    m_isDraggedBeetwenGroups = false;
}
