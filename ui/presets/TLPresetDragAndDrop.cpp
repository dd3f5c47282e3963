/*
 * Turns a pan gesture into an edit of the current preset group. gestureRecognizerShouldBegin picks
 * the source and fills m_draggedBundle; handlePanGesture then moves the picture and rebuilds
 * m_droppedBundle on each change, and the end of the gesture applies that bundle and hands it to
 * its destination view. Between start and end a display link scrolls at m_scrollRate, which the
 * change events set. configureDragging must run before a drag can start, and it needs the mainView
 * hook to work.
 */
#include "ui/presets/TLPresetDragAndDrop.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "platform/TLSettings.h"
#include "platform/TavException.h"
#include "platform/TavTypeName.h"
#include "ui/dock/TLAutoscroll.h"
#include "ui/presets/TLDraggable.h"
#include "ui/presets/TLDroppable.h"

#include <QAbstractScrollArea>

namespace {
// The cast goes sideways from the widget to an interface that QWidget knows nothing of, so it
// depends on the dynamic type of the view. Views without the interface drop out, null entries too,
// and the rest keep their order, on which the choice of source depends.
template<class Protocol>
QList<std::pair<QWidget*, Protocol*>> adopting(const QList<QWidget*>& views)
{
    QList<std::pair<QWidget*, Protocol*>> found;
    for (QWidget* view : views)
        if (auto* protocol = dynamic_cast<Protocol*>(view)) found.append({view, protocol});
    return found;
}

// The clip of a view that scrolls: the viewport it lies in, or its own when it is a scroll area.
const QWidget* visibleAreaOf(const QWidget& view)
{
    if (const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(&view)) return scrollArea->viewport();
    // A scrolled widget is a child of the viewport, which is a child of the scroll area, so the
    // scroll area is two levels up. A null result means that the view is not clipped by scrolling.
    const QWidget* parent = view.parentWidget();
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
    return scrollArea && scrollArea->viewport() == parent ? parent : nullptr;
}

}  // namespace

TLPresetDragAndDrop::TLPresetDragAndDrop() : m_displayLink([this] { scrollIfNeeded(); }) {}

TLPresetDragAndDrop::~TLPresetDragAndDrop() = default;

QWidget* TLPresetDragAndDrop::mainView()
{
    throw TavUnimplemented("mainView in " + demangledTypeName(typeid(*this)).toStdString());
}

QList<QWidget*> TLPresetDragAndDrop::droppableViewsArray()
{
    throw TavUnimplemented("droppableViewsArray in " + demangledTypeName(typeid(*this)).toStdString());
}

QList<QWidget*> TLPresetDragAndDrop::draggableViewsArray()
{
    throw TavUnimplemented("draggableViewsArray in " + demangledTypeName(typeid(*this)).toStdString());
}

std::shared_ptr<TavPresetContainer> TLPresetDragAndDrop::droppablePresetContainer()
{
    throw TavUnimplemented("droppablePresetContainer in " + demangledTypeName(typeid(*this)).toStdString());
}

QAbstractScrollArea* TLPresetDragAndDrop::droppablePresetScrollView()
{
    throw TavUnimplemented("droppablePresetScrollView in " + demangledTypeName(typeid(*this)).toStdString());
}

void TLPresetDragAndDrop::configureDragging()
{
    // A second call replaces the recogniser, and with it the view that pictureFrameInView maps
    // from.
    m_panGesture = std::make_unique<TLPanGestureRecognizer>(*this);
    m_panGesture->addToView(mainView());
}

bool TLPresetDragAndDrop::gestureRecognizerShouldBegin(TLPanGestureRecognizer& recognizer)
{
    QWidget* main = mainView();
    for (const auto& [view, draggable] : adopting<TLDraggable>(draggableViewsArray())) {
        // A view that scrolls drags only from its visible part.
        if (const QWidget* visible = visibleAreaOf(*view); visible && !visible->rect().contains(recognizer.locationInView(visible).toPoint())) continue;
        const QPointF point = recognizer.locationInView(view);
        if (!draggable->canDragAtPoint(point)) continue;
        auto picture = std::make_unique<TLDragPicture>(draggable->representationViewAtPoint(point));
        // The picture's frame comes in the source view's coordinates and is moved into those of
        // the main view, where the picture will live.
        picture->setFrame(QRect(view->mapTo(main, picture->frame().topLeft()), picture->frame().size()));
        picture->setAlphaValue(kPictureAlpha);
        auto bundle = std::make_unique<TLDraggedBundle>();
        // Remembers where in the picture the pointer took hold. With the pointer at (130, 90) and
        // the picture at (120, 70) the offset is (10, 20); dragChanged subtracts it, so the
        // picture does not jump to the pointer.
        bundle->offset = recognizer.locationInView(main) - QPointF(picture->frame().topLeft());
        bundle->sourceDraggableView = view;
        // The index path may be absent. Such a drag can insert or replace, but not move or delete,
        // since there is no place in a group to take the item from.
        bundle->indexPath = draggable->indexPathForItemAtPoint(point);
        bundle->dataItem = draggable->dataItemAtPoint(point);
        bundle->representationView = std::move(picture);
        // Stored only once a source has accepted, so a press that starts no drag leaves the
        // payload of the last one readable.
        m_draggedBundle = std::move(bundle);
        return true;
    }
    return false;
}

void TLPresetDragAndDrop::handlePanGesture(TLPanGestureRecognizer& recognizer)
{
    if (!m_draggedBundle) return;
    switch (recognizer.state()) {
    case TLPanGestureRecognizer::kBegan: {
        // Forgets the previous drop, so that a gesture which ends without a single change event
        // cannot apply it again.
        m_droppedBundle.reset();
        m_draggedBundle->representationView->addToView(mainView());
        if (auto* source = dynamic_cast<TLDraggable*>(m_draggedBundle->sourceDraggableView.data()))
            source->startDraggingAtPoint(recognizer.locationInView(m_draggedBundle->sourceDraggableView));
        initScrollDisplayLink();
        break;
    }
    case TLPanGestureRecognizer::kChanged: dragChanged(recognizer); break;
    case TLPanGestureRecognizer::kEnded:
    case TLPanGestureRecognizer::kCancelled: dragEnded(); break;
    default: break;
    }
    updateScrollWithGesture(recognizer);
}

QRectF TLPresetDragAndDrop::pictureFrameInView(const QWidget* view) const
{
    const QRect frame = m_draggedBundle->representationView->frame();
    // QWidget::mapFrom requires its first argument to be an ancestor of the view, which is why the
    // main view has to enclose the droppable views.
    return QRectF(view->mapFrom(m_panGesture->view(), frame.topLeft()), frame.size());
}

void TLPresetDragAndDrop::dragChanged(TLPanGestureRecognizer& recognizer)
{
    TLDraggedBundle& dragged = *m_draggedBundle;
    dragged.representationView->setFrameOrigin((recognizer.locationInView(mainView()) - dragged.offset).toPoint());
    // The result is worked out afresh at each step; nothing of an earlier pointer position
    // survives into the drop.
    m_droppedBundle.reset();
    for (const auto& [view, droppable] : adopting<TLDroppable>(droppableViewsArray())) {
        const QRectF frame = pictureFrameInView(view);
        auto dropped = std::make_unique<TLDroppedBundle>();
        dropped->destDroppableView = view;
        dropped->dataItem = dragged.dataItem;
        const bool fromHere = view == dragged.sourceDraggableView;
        if (droppable->canDropAtRect(frame)) {
            if (const std::optional<TLDroppedPositionBundle> position = droppable->didMoveItemInRect(dragged.dataItem, frame)) {
                dropped->destIndexPath = position->indexPath;
                if (fromHere && dragged.indexPath) {
                    // Positions are counted with the item still in place. Dragging item 2 to
                    // position 5 therefore ends at 4, while dragging item 5 to position 2 stays at
                    // 2.
                    dropped->mode = TLDroppedBundle::kMove;
                    dropped->sourceIndexPath = *dragged.indexPath;
                    // The item leaves its place first: a later position moves up by one.
                    if (dropped->sourceIndexPath.item < dropped->destIndexPath.item) --dropped->destIndexPath.item;
                } else {
                    dropped->mode = position->insert ? TLDroppedBundle::kInsert : TLDroppedBundle::kReplace;
                }
            }
        } else {
            droppable->didMoveOutItem(dragged.dataItem);
            // Being outside a view means deletion only for the view the item came from; for other
            // views the mode keeps its initial value.
            if (fromHere && dragged.indexPath) {
                dropped->sourceIndexPath = *dragged.indexPath;
                dropped->mode = TLDroppedBundle::kDelete;
            }
        }
        m_droppedBundle = std::move(dropped);
    }
}

void TLPresetDragAndDrop::dragEnded()
{
    // The link stops first, so no further scroll step is started by it while the drop is carried
    // out.
    removeScrollDisplayLink();
    m_draggedBundle->representationView->removeFromSuperview();
    if (auto* source = dynamic_cast<TLDraggable*>(m_draggedBundle->sourceDraggableView.data())) source->stopDragging();
    // The list is taken once, so the views that get startDropping are the same ones that get
    // stopDropping, with the edit of the group in between.
    const auto droppables = adopting<TLDroppable>(droppableViewsArray());
    for (const auto& [view, droppable] : droppables) droppable->startDropping();
    if (m_droppedBundle) {
        applyDrop(*m_droppedBundle);
        // The destination is told after applyDrop and thus sees the final mode, kNone if the group
        // refused the item.
        if (auto* destination = dynamic_cast<TLDroppable*>(m_droppedBundle->destDroppableView.data())) destination->dropBundle(*m_droppedBundle);
    }
    for (const auto& [view, droppable] : droppables) droppable->stopDropping();
}

void TLPresetDragAndDrop::applyDrop(TLDroppedBundle& bundle)
{
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    const std::shared_ptr<TavPresetGroup> group = container ? container->currentGroup() : nullptr;
    // Without a library or a current group there is nothing to edit, and the mode is cleared so
    // that the destination does not take the drop as done.
    if (!group) {
        bundle.mode = TLDroppedBundle::kNone;
        return;
    }
    switch (bundle.mode) {
    case TLDroppedBundle::kInsert:
        TLSettings::setBoolForKey(false, TLSettingShowDraggingInfoKey);
        // The group receives a copy, so the dragged item and the stored one are separate objects.
        // Moves and deletions work by index and need no copy.
        if (!group->insertItemAtIndex(bundle.dataItem->copy(), bundle.destIndexPath.item)) bundle.mode = TLDroppedBundle::kNone;
        break;
    case TLDroppedBundle::kReplace:
        if (!group->replaceItemAtIndexWithItem(bundle.destIndexPath.item, bundle.dataItem->copy())) bundle.mode = TLDroppedBundle::kNone;
        break;
    case TLDroppedBundle::kMove: group->moveObjectAtIndexToIndex(bundle.sourceIndexPath.item, bundle.destIndexPath.item); break;
    case TLDroppedBundle::kDelete: group->deleteItemAtIndex(bundle.sourceIndexPath.item); break;
    default: break;
    }
}

void TLPresetDragAndDrop::updateScrollWithGesture(TLPanGestureRecognizer& recognizer)
{
    QAbstractScrollArea* scrollView = droppablePresetScrollView();
    if (!scrollView) return;
    switch (recognizer.state()) {
    case TLPanGestureRecognizer::kChanged:
        // While no droppable view takes the picture, the rate stays as it was.
        for (const auto& [view, droppable] : adopting<TLDroppable>(droppableViewsArray())) {
            if (!droppable->canDropAtRect(pictureFrameInView(view))) continue;
            // Pointer height is measured in the viewport, which stays put while its content
            // scrolls, so a resting pointer keeps the same rate.
            m_scrollRate = TLAutoscroll::rateForPointer(recognizer.locationInView(scrollView->viewport()).y(), scrollView->viewport()->height());
        }
        break;
    case TLPanGestureRecognizer::kEnded:
    // Beginning a drag does not set the rate, so without this the next one would start scrolling
    // at the speed of the last.
    case TLPanGestureRecognizer::kCancelled: m_scrollRate = 0; break;
    default: break;
    }
}

void TLPresetDragAndDrop::scrollIfNeeded()
{
    // Driven by the link and not by the pointer: change events come only with movement, yet
    // scrolling has to go on while the pointer rests near an edge.
    if (QAbstractScrollArea* scrollView = droppablePresetScrollView()) TLAutoscroll::scrollStep(*scrollView, m_scrollRate);
}

void TLPresetDragAndDrop::initScrollDisplayLink()
{
    m_displayLink.start();
}

void TLPresetDragAndDrop::removeScrollDisplayLink()
{
    m_displayLink.stop();
}
