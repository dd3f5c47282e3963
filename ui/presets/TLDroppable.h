#pragma once
// A view that accepts presets dropped inside its window (the preset collection view). Rectangles
// are in the view's own coordinates. The view is a QWidget that also derives from this interface.

#include "ui/presets/TLDroppedPositionBundle.h"

#include <QRectF>

#include <memory>
#include <optional>

class TavPresetItem;
struct TLDroppedBundle;

class TLDroppable {
public:
    virtual ~TLDroppable() = default;

    // True while the dragged picture is over the accepting area (the collection view: the
    // picture's centre lies in its visible area).
    virtual bool canDropAtRect(const QRectF& rect) = 0;
    // The picture moved over the view: the view shows where the drop would go and answers that
    // position, or nothing when a drop here would change nothing.
    virtual std::optional<TLDroppedPositionBundle> didMoveItemInRect(const std::shared_ptr<TavPresetItem>& item, const QRectF& rect) = 0;
    // The picture left the accepting area: the view hides its position marks.
    virtual void didMoveOutItem(const std::shared_ptr<TavPresetItem>& item) = 0;
    // The drop has been applied to the preset group, or refused (mode 0): the view updates.
    virtual void dropBundle(const TLDroppedBundle& bundle) = 0;
    // Before the preset group is changed at the end of a drag (the view stops reloading on group
    // changes) and after dropBundle (it reloads normally again and removes its marks).
    virtual void startDropping() = 0;
    virtual void stopDropping() = 0;
    // Part of the contract of a droppable view; the drag machine never calls it.
    virtual void willMoveItemInRect(const std::shared_ptr<TavPresetItem>&, const QRectF&) {}
};
