/*
 * Shows section 0 of a preset group as cells, usually inside a scroll area, and acts as source and
 * target of preset drags. reloadData asks the data source for counts and sizes the view;
 * layoutCells then takes frames from the layout and keeps cells in m_cells, keyed by item number,
 * just for frames that meet the visible rectangle, passing the others to a reuse pool. During a
 * drag, m_draggedIndexPath and m_draggedOut record where the item came from and whether the
 * picture has left. A drop runs startDropping, dropBundle, stopDropping in that order, with group
 * notifications ignored in between.
 */
#include "ui/presets/TLGenericPresetViewerCollectionView.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLBorderView.h"
#include "ui/controls/TLFillView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/presets/TLDroppedBundle.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "ui/presets/TLGenericPresetViewerItem.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace {
// The picture of a dragged cell: its background, a 1-point white border and its picture scaled
// to fit.
class DraggedCellPicture : public QWidget {
public:
    DraggedCellPicture(const QColor& background, QPixmap picture) : m_background(background), m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        if (!m_picture.isNull()) {
            // The picture keeps its proportions and is centred: 100 x 50 in a 50 x 50 widget is
            // drawn 50 x 25, starting at y 12.5.
            const QSizeF picture = m_picture.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
        }
        painter.setPen(QPen(Qt::white, 1));
        // The half-point inset keeps the whole 1-point line inside the widget; on the bare
        // rectangle half of it would be clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_background;
    QPixmap m_picture;
};

// The insert bar over the top edge of a list cell, or beside a grid cell.
constexpr double kInsertMarkListOffset = 3;
// With a gap of one point between grid cells both offsets give the same mark: after a cell ending
// at 50 it starts at 47.5, and before the next cell, starting at 51, also at 47.5.
constexpr double kInsertMarkAfterOffset = 2.5;
constexpr double kInsertMarkBeforeOffset = 3.5;
const QRectF kInsertMarkWithoutCells(3, 0, 6, 50);
}  // namespace

TLGenericPresetViewerCollectionView::TLGenericPresetViewerCollectionView(QWidget* parent) : QWidget(parent)
{
    sharedInit();
}

TLGenericPresetViewerCollectionView::~TLGenericPresetViewerCollectionView()
{
    cleanup();
}

void TLGenericPresetViewerCollectionView::sharedInit()
{
    // The observer is registered by name without naming a container, so presetGroupChanged has to
    // pick out its own. The callback holds a bare this; the destructor must remove it through
    // cleanup.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& notification) { presetGroupChanged(notification); }, TavPresetGroupChangedNotification);
}

void TLGenericPresetViewerCollectionView::cleanup()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
}

// Takes ownership of the layout and gives it a pointer back to this view. Cells already placed
// keep their frames until the next layoutCells or reloadData.
void TLGenericPresetViewerCollectionView::setCollectionViewLayout(std::unique_ptr<TLGenericPresetViewerLayout> layout)
{
    m_layout = std::move(layout);
    if (m_layout) m_layout->setCollectionView(this);
}

// ---- Data and cells ---------------------------------------------------------------------------

QAbstractScrollArea* TLGenericPresetViewerCollectionView::enclosingScrollView() const
{
    // A scroll area's content is a child of the viewport, which is a child of the area. The last
    // test rejects a grandparent area whose viewport is some other widget; the view then counts as
    // unscrolled.
    QWidget* clip = parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(clip ? clip->parentWidget() : nullptr);
    return area && area->viewport() == clip ? area : nullptr;
}

QRectF TLGenericPresetViewerCollectionView::visibleRect() const
{
    const QAbstractScrollArea* area = enclosingScrollView();
    if (!area) return QRectF(rect());
    // Scrolling shifts the view up inside the viewport: scrolled by 120 in a viewport 300 high,
    // the viewport's corner maps to y 120 and the visible part is 120 to 420, cut to the view's
    // own bounds.
    return QRectF(QRect(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size()) & rect());
}

void TLGenericPresetViewerCollectionView::updateContentSize()
{
    QAbstractScrollArea* area = enclosingScrollView();
    // The filter is installed once for each viewport met, so that a resize of the area reaches
    // eventFilter; it is renewed if the view has been put into another area.
    if (area && m_watchedViewport != area->viewport()) {
        m_watchedViewport = area->viewport();
        m_watchedViewport->installEventFilter(this);
    }
    const int width = area ? area->viewport()->width() : this->width();
    // The width is set before the layout is asked for its height, since the number of columns, and
    // so the height, may depend on it.
    if (width != this->width()) resize(width, height());
    if (m_layout) resize(width, int(m_layout->collectionViewContentSize().height()));
}

// Reads the counts again and has every visible cell configured anew. Cell pointers obtained
// earlier may stand for other items afterwards, because all cells pass through the pool.
void TLGenericPresetViewerCollectionView::reloadData()
{
    m_loaded = true;
    m_numberOfSections = m_dataSource ? m_dataSource->numberOfSectionsInCollectionView(*this) : 0;
    m_numberOfItems = m_numberOfSections > 0 ? m_dataSource->collectionViewNumberOfItemsInSection(*this, 0) : 0;
    recycleCells();
    updateContentSize();
    layoutCells();
}

void TLGenericPresetViewerCollectionView::recycleCells()
{
    // Hidden cells are kept for makeItemWithIdentifierForIndexPath instead of being destroyed,
    // which spares building widgets on each reload and scroll.
    for (auto& [item, cell] : m_cells) {
        cell->view()->hide();
        m_reusableCells.push_back(std::move(cell));
    }
    m_cells.clear();
}

// Called back by the data source while layoutCells runs. The cell is pooled or new, gets its frame
// before the data source fills it, and is entered in m_cells, which owns it; the caller receives a
// plain pointer. The identifier plays no part, as there is one kind of cell.
TLGenericPresetViewerItem* TLGenericPresetViewerCollectionView::makeItemWithIdentifierForIndexPath(const QString&, const TLIndexPath& indexPath)
{
    std::unique_ptr<TLGenericPresetViewerItem> cell;
    if (m_reusableCells.empty()) {
        cell = std::make_unique<TLGenericPresetViewerItem>(*this);
    } else {
        cell = std::move(m_reusableCells.back());
        m_reusableCells.pop_back();
    }
    if (m_layout) cell->view()->setGeometry(m_layout->frameForItem(indexPath.item).toRect());
    TLGenericPresetViewerItem* made = cell.get();
    m_cells[indexPath.item] = std::move(cell);
    return made;
}

void TLGenericPresetViewerCollectionView::layoutCells()
{
    // Filling or resizing a cell may lead back here; the flag stops a nested pass from changing
    // m_cells while this one uses it.
    if (!m_layout || !m_dataSource || m_layingOut) return;
    m_layingOut = true;
    const bool scrolling = m_scrollingDisabled;
    // Holds back the scrolling that a group change would cause during the pass. The former value
    // is put back at the end, so a caller's own setting survives.
    m_scrollingDisabled = true;
    const QRectF visible = visibleRect();
    for (qint64 item = 0; item < m_numberOfItems; ++item) {
        const QRectF frame = m_layout->frameForItem(item);
        auto found = m_cells.find(item);
        // Frames that merely touch the edge do not count: with 0 to 300 visible, a cell starting
        // at 300 is not made. An empty visible rectangle sends every cell to the pool.
        if (!frame.intersects(visible)) {
            if (found != m_cells.end()) {
                found->second->view()->hide();
                m_reusableCells.push_back(std::move(found->second));
                m_cells.erase(found);
            }
            continue;
        }
        // The data source must answer a cell, since it is used at once, and must get it from
        // makeItemWithIdentifierForIndexPath, since nothing here enters it in m_cells.
        TLGenericPresetViewerItem* cell = found != m_cells.end() ? found->second.get()
                                                                 : m_dataSource->collectionViewItemForRepresentedObjectAtIndexPath(*this, {0, item});
        cell->view()->setGeometry(frame.toRect());
        cell->viewDidLayout();
        cell->view()->show();
    }
    // Newly made cells would otherwise cover a mark that is already showing.
    for (QWidget* mark : {insertHelper(), replaceHelper()})
        if (mark) mark->raise();
    m_scrollingDisabled = scrolling;
    m_layingOut = false;
    // Qt sends a window's pending resize events with each widget's updates off while it renders a
    // graphics effect anywhere in the window, and a cell made then would keep its updates off for
    // good: they are turned back on once the event loop has the view again.
    if (!updatesEnabled() && !m_cellUpdatesRestorePending) {
        m_cellUpdatesRestorePending = true;
        // The view is the call's context, so the queued call is dropped if the view is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { restoreCellUpdates(); }, Qt::QueuedConnection);
    }
}

void TLGenericPresetViewerCollectionView::restoreCellUpdates()
{
    m_cellUpdatesRestorePending = false;
    // Off for good, the view turns its cells back on with it.
    if (!updatesEnabled()) return;
    for (const auto& [item, cell] : m_cells) cell->view()->setUpdatesEnabled(true);
    // Pooled cells need it too: one made while updates were off may have been recycled before this
    // ran.
    for (const auto& cell : m_reusableCells) cell->view()->setUpdatesEnabled(true);
}

// Answers null for an item scrolled out of view, which has no cell, and for any section but 0.
TLGenericPresetViewerItem* TLGenericPresetViewerCollectionView::itemAtIndexPath(const TLIndexPath& indexPath) const
{
    const auto found = m_cells.find(indexPath.item);
    return indexPath.section == 0 && found != m_cells.end() ? found->second.get() : nullptr;
}

QList<TLGenericPresetViewerItem*> TLGenericPresetViewerCollectionView::visibleItems() const
{
    QList<TLGenericPresetViewerItem*> items;
    for (const auto& [item, cell] : m_cells) items.append(cell.get());
    return items;
}

std::optional<TLIndexPath> TLGenericPresetViewerCollectionView::indexPathForItem(const TLGenericPresetViewerItem& cell) const
{
    for (const auto& [item, shown] : m_cells)
        if (shown.get() == &cell) return TLIndexPath{0, item};
    return std::nullopt;
}

// Searches laid-out cells only, so a point in a gap between cells finds nothing and no drag starts
// there.
TLGenericPresetViewerItem* TLGenericPresetViewerCollectionView::cellAtPoint(const QPointF& point) const
{
    for (const auto& [item, cell] : m_cells)
        if (QRectF(cell->view()->geometry()).contains(point)) return cell.get();
    return nullptr;
}

QRectF TLGenericPresetViewerCollectionView::frameForIndexPath(const TLIndexPath& indexPath) const
{
    if (const TLGenericPresetViewerItem* cell = itemAtIndexPath(indexPath)) return QRectF(cell->view()->geometry());
    // An item without a cell still has a frame in the layout; scrollToSelectedItem relies on this
    // to reach items out of view.
    return m_layout ? m_layout->frameForItem(indexPath.item) : QRectF();
}

bool TLGenericPresetViewerCollectionView::isListLayout(const QRectF& cellFrame) const
{
    // A cell as wide as the visible part marks a list, so a grid whose single column fills the
    // width is treated as one too.
    return cellFrame.width() == visibleRect().width();
}

// Scrolling moves this view inside the viewport, so this is where cells entering and leaving the
// visible part are exchanged.
void TLGenericPresetViewerCollectionView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    layoutCells();
}

void TLGenericPresetViewerCollectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing loads the data unless reloadData has already run; later showings leave the
    // cells as they are.
    if (!m_loaded && m_dataSource) reloadData();
}

void TLGenericPresetViewerCollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Another width may change the columns and whether cells span the width: configure them anew.
    if (event->oldSize().width() != width()) recycleCells();
    layoutCells();
}

bool TLGenericPresetViewerCollectionView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the viewport handle its resize as usual. A viewport watched earlier is
    // ignored, as it no longer matches.
    if (watched == m_watchedViewport && event->type() == QEvent::Resize) updateContentSize();
    return false;
}

// ---- Group changes and scrolling --------------------------------------------------------------

void TLGenericPresetViewerCollectionView::presetGroupChanged(const TavNotification& notification)
{
    // Between startDropping and stopDropping the group is being changed by the drop, and
    // dropBundle reloads once at the end.
    if (m_reloadingDisabled) return;
    const auto* controller = dynamic_cast<TLGenericPresetViewerController*>(m_dataSource);
    const std::shared_ptr<TavPresetContainer> container = notification.object<TavPresetContainer>();
    // Containers are compared by identity, so changes to other groups do nothing here. A data
    // source that is not a TLGenericPresetViewerController makes the view ignore these
    // notifications.
    if (!controller || !container || container != controller->presetContainer()) return;
    reloadData();
    if (!m_scrollingDisabled) scrollToSelectedItem();
}

void TLGenericPresetViewerCollectionView::scrollToSelectedItem()
{
    const auto* controller = dynamic_cast<TLGenericPresetViewerController*>(m_dataSource);
    if (!controller || !controller->presetContainer()) return;
    const std::shared_ptr<TavPresetGroup> group = controller->presetContainer()->currentGroup();
    const std::shared_ptr<TavPresetItem> target = group ? group->selectedItemForActiveTool() : nullptr;
    if (!target) return;
    for (qint64 section = 0; section < m_numberOfSections; ++section) {
        for (qint64 item = 0; item < numberOfItemsInSection(section); ++item) {
            const std::shared_ptr<TavPresetItem> preset = group->itemAtIndexInSection(item, section);
            // Items are matched by identifier, not by pointer, and the search ends at the first
            // match.
            if (!preset || preset->uniqId() != target->uniqId()) continue;
            if (QAbstractScrollArea* area = enclosingScrollView()) {
                const QRectF frame = frameForIndexPath({section, item});
                // Puts the item's centre in the middle of the viewport: centre 500 in a viewport
                // 300 high gives 350. The scroll bar limits the value to its range, so items near
                // either end stay off centre.
                area->verticalScrollBar()->setValue(qRound(frame.center().y() - area->viewport()->height() / 2.0));
            }
            return;
        }
    }
}

// ---- Drag source ------------------------------------------------------------------------------

bool TLGenericPresetViewerCollectionView::canDragAtPoint(const QPointF& point)
{
    return cellAtPoint(point) != nullptr;
}

std::unique_ptr<QWidget> TLGenericPresetViewerCollectionView::representationViewAtPoint(const QPointF& point)
{
    const TLGenericPresetViewerItem* cell = cellAtPoint(point);
    if (!cell) return nullptr;
    auto picture = std::make_unique<DraggedCellPicture>(cell->backgroundColor().value_or(Qt::transparent), cell->itemImageView()->pixmap());
    // The picture is slightly larger than the cell, to lie around it: a cell at (10, 10) of 50 x
    // 50 gives (8, 8) and 55 x 55.
    picture->setGeometry(cell->view()->geometry().adjusted(-2, -2, 3, 3));
    return picture;
}

std::shared_ptr<TavPresetItem> TLGenericPresetViewerCollectionView::dataItemAtPoint(const QPointF& point)
{
    const TLGenericPresetViewerItem* cell = cellAtPoint(point);
    return cell ? cell->presetItem() : nullptr;
}

std::optional<TLIndexPath> TLGenericPresetViewerCollectionView::indexPathForItemAtPoint(const QPointF& point)
{
    const TLGenericPresetViewerItem* cell = cellAtPoint(point);
    return cell ? indexPathForItem(*cell) : std::nullopt;
}

void TLGenericPresetViewerCollectionView::startDraggingAtPoint(const QPointF& point)
{
    // The position is looked up before the reload, which recycles the cell under the point. The
    // cells are then filled again with m_draggedIndexPath already set.
    m_draggedIndexPath = indexPathForItemAtPoint(point);
    reloadData();
}

void TLGenericPresetViewerCollectionView::stopDragging()
{
    // Without a drag begun here there is nothing to restore. The item may also have no cell by
    // now, if it was scrolled away.
    if (!m_draggedIndexPath) return;
    if (TLGenericPresetViewerItem* cell = itemAtIndexPath(*m_draggedIndexPath)) cell->view()->show();
    m_draggedIndexPath.reset();
}

// ---- Drop target ------------------------------------------------------------------------------

bool TLGenericPresetViewerCollectionView::canDropAtRect(const QRectF& rect)
{
    // The picture's centre is tested against the whole scroll area, its scroll bars included, and
    // not against the view, most of which may be scrolled out of sight.
    if (const QAbstractScrollArea* area = enclosingScrollView())
        return QRectF(area->rect()).contains(mapTo(area, rect.center().toPoint()));
    return QRectF(this->rect()).contains(rect.center());
}

std::optional<TLDroppedPositionBundle> TLGenericPresetViewerCollectionView::didMoveItemInRect(const std::shared_ptr<TavPresetItem>&, const QRectF& rect)
{
    if (m_draggedOut) {
        // The picture came back in: the slot looks empty again before any position is offered.
        m_draggedOut = false;
        reloadData();
        return std::nullopt;
    }
    if (m_cells.empty()) {
        showInsertHelperAtIndexPathAfter({0, 0}, false);
        return TLDroppedPositionBundle{true, {0, 0}};
    }
    const std::optional<TLIndexPath> closest = closestIndexPathForRect(rect);
    // Both marks are hidden before a position is chosen, so that an answer of nothing leaves none
    // behind and a new mark replaces the old one.
    hideHelpers();
    if (!closest) return std::nullopt;
    const bool fromHere = m_draggedIndexPath.has_value();
    if (fromHere && closest->item == m_draggedIndexPath->item) return std::nullopt;

    const QRectF cell = frameForIndexPath(*closest);
    const bool list = isListLayout(cell);
    // Where the picture's centre lies along the cell: in a list cell from 40 to 80, a centre at 50
    // gives 0.25. The closest cell need not contain the centre, so the value can be below 0 or
    // above 1.
    const double fraction = list ? (rect.center().y() - cell.top()) / cell.height() : (rect.center().x() - cell.left()) / cell.width();
    // A preset of this view is only moved; one from elsewhere may also replace the middle cell.
    const double low = fromHere ? 0.5 : 0.25;
    // For a preset from elsewhere 0.2 inserts before, 0.25 to just under 0.75 replaces and 0.75
    // inserts after. For one of this view both limits are 0.5, which leaves no replacing range.
    const double high = fromHere ? 0.5 : 0.75;
    if (fraction < low) {
        // Before the next item is where the dragged one already stands: with item 2 dragged, the
        // first half of item 3 would change nothing. The test below does the same for the second
        // half of item 1.
        if (fromHere && closest->item == m_draggedIndexPath->item + 1) return std::nullopt;
        showInsertHelperAtIndexPathAfter(*closest, false);
        return TLDroppedPositionBundle{true, *closest};
    }
    if (fraction >= high) {
        if (fromHere && closest->item == m_draggedIndexPath->item - 1) return std::nullopt;
        showInsertHelperAtIndexPathAfter(*closest, true);
        return TLDroppedPositionBundle{true, list ? *closest : TLIndexPath{closest->section, closest->item + 1}};
    }
    showReplaceHelperAtIndexPath(*closest);
    return TLDroppedPositionBundle{false, *closest};
}

void TLGenericPresetViewerCollectionView::didMoveOutItem(const std::shared_ptr<TavPresetItem>&)
{
    hideHelpers();
    // Repeated calls while the picture stays outside reload the view just once; the flag is
    // cleared when the picture returns or the drop ends.
    if (m_draggedOut) return;
    m_draggedOut = true;
    reloadData();
}

void TLGenericPresetViewerCollectionView::dropBundle(const TLDroppedBundle&)
{
    // The group already holds the result, whatever the mode; without animations an insert, a
    // replace, a move, a delete and a refused drop all come down to showing the group again.
    m_draggedOut = false;
    // Called directly, since a group notification would still be ignored at this point.
    reloadData();
}

// Must be paired with stopDropping, or the view stops following its group.
void TLGenericPresetViewerCollectionView::startDropping()
{
    m_reloadingDisabled = true;
}

void TLGenericPresetViewerCollectionView::stopDropping()
{
    m_reloadingDisabled = false;
    removeHelpers();
}

// ---- Position marks ---------------------------------------------------------------------------

std::optional<TLIndexPath> TLGenericPresetViewerCollectionView::closestIndexPathForRect(const QRectF& rect) const
{
    if (m_cells.empty()) return std::nullopt;
    const QPointF centre = rect.center();
    const TLGenericPresetViewerItem* nearestRow = nullptr;
    double rowDistance = 0;
    // The nearest row is chosen first, then the nearest cell in it. With 50 x 50 cells at (0, 0),
    // (50, 0) and (0, 50), a centre at (80, 60) picks the third, although the second's centre is
    // closer. A drop to the right of a short last row thus goes to that row.
    for (const auto& [item, cell] : m_cells) {
        const double distance = std::abs(QRectF(cell->view()->geometry()).center().y() - centre.y());
        if (!nearestRow || distance < rowDistance) nearestRow = cell.get(), rowDistance = distance;
    }
    const int rowTop = nearestRow->view()->geometry().top();
    std::optional<TLIndexPath> nearest;
    double columnDistance = 0;
    for (const auto& [item, cell] : m_cells) {
        // Cells of one row are recognised by an equal top edge, so the layout must align them
        // exactly.
        if (cell->view()->geometry().top() != rowTop) continue;
        const double distance = std::abs(QRectF(cell->view()->geometry()).center().x() - centre.x());
        if (!nearest || distance < columnDistance) nearest = TLIndexPath{0, item}, columnDistance = distance;
    }
    return nearest;
}

void TLGenericPresetViewerCollectionView::showInsertHelperAtIndexPathAfter(const TLIndexPath& indexPath, bool after)
{
    if (!m_insertHelper) m_insertHelper = new TLFillView(QColor(Qt::white), this);
    QRectF frame = kInsertMarkWithoutCells;
    if (!m_cells.empty()) {
        const QRectF cell = frameForIndexPath(indexPath);
        if (isListLayout(cell))
            frame = QRectF(0, cell.top() - kInsertMarkListOffset, cell.width(), kInsertMarkWidth);
        else
            frame = QRectF(after ? cell.right() - kInsertMarkAfterOffset : cell.left() - kInsertMarkBeforeOffset, cell.top(), kInsertMarkWidth, cell.height());
    }
    // The exact frame is kept because the widget's geometry is rounded to whole points.
    m_insertHelperFrame = frame;
    m_insertHelper->setGeometry(frame.toRect());
    m_insertHelper->show();
    m_insertHelper->raise();
}

void TLGenericPresetViewerCollectionView::showReplaceHelperAtIndexPath(const TLIndexPath& indexPath)
{
    if (!m_replaceHelper) {
        m_replaceHelper = new TLBorderView(this);
        m_replaceHelper->setBackgroundColor(QColor(Qt::white));
    }
    m_replaceHelper->setGeometry(frameForIndexPath(indexPath).toRect());
    m_replaceHelper->show();
    m_replaceHelper->raise();
}

void TLGenericPresetViewerCollectionView::hideHelpers()
{
    for (QWidget* mark : {insertHelper(), replaceHelper()})
        if (mark) mark->hide();
}

void TLGenericPresetViewerCollectionView::removeHelpers()
{
    // Deleting a mark clears its guarded pointer, so the accessors answer null and the next drag
    // builds new marks; deleting a mark never made does nothing.
    delete m_insertHelper.data();
    delete m_replaceHelper.data();
}

QWidget* TLGenericPresetViewerCollectionView::insertHelper() const
{
    return m_insertHelper.data();
}

QWidget* TLGenericPresetViewerCollectionView::replaceHelper() const
{
    return m_replaceHelper.data();
}
