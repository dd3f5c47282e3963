#pragma once
// A view from which a preset can be dragged inside its window (the preset collection view, an
// editor's preview). Points are in the view's own coordinates. The view is a QWidget that also
// derives from this interface.

#include "ui/presets/TLIndexPath.h"

#include <QPointF>

#include <memory>
#include <optional>

class QWidget;
class TavPresetItem;

class TLDraggable {
public:
    virtual ~TLDraggable() = default;

    // True when a drag may start at the point (the collection view: an item lies under it).
    virtual bool canDragAtPoint(const QPointF& point) = 0;
    // A new view picturing what is dragged, owned by the caller; its geometry, in this view's
    // coordinates, marks where the picture starts.
    virtual std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) = 0;
    // The preset item the drag carries.
    virtual std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) = 0;
    // Part of the contract of a draggable view; the drag machine never calls it.
    virtual void dragDataItem(const std::shared_ptr<TavPresetItem>& item) = 0;
    // The position of the item under the point, for a collection view; nothing for other views.
    virtual std::optional<TLIndexPath> indexPathForItemAtPoint(const QPointF&) { return std::nullopt; }

    // The drag has begun: the source may hide or mark the dragged element.
    virtual void startDraggingAtPoint(const QPointF&) {}
    // The drag has ended: the source restores what it hid.
    virtual void stopDragging() {}

    // The dragging hint ("Drag down to save") of the editors' previews.
    virtual void showInfo() {}
    virtual void hideInfo() {}
};
