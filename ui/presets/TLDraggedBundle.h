#pragma once
// What a preset drag carries, made when the drag is about to begin.

#include "ui/dock/TLDragPicture.h"
#include "ui/presets/TLIndexPath.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class TavPresetItem;

struct TLDraggedBundle {
    // The dragged item's position in its collection view; only when the source is one.
    std::optional<TLIndexPath> indexPath;
    // The pointer minus the picture's origin, in the main view's coordinates, at the start.
    QPointF offset;
    // A view adopting TLDraggable.
    QPointer<QWidget> sourceDraggableView;
    std::unique_ptr<TLDragPicture> representationView;
    std::shared_ptr<TavPresetItem> dataItem;
};
