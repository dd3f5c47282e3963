/*
 * Shows a menu modally at a global screen point, taken from a tool event or from the pointer.
 */
#include "ui/dock/TLContextMenu.h"

#include "engine/canvas/TavEvent.h"

#include <QCursor>
#include <QMenu>

std::unique_ptr<QMenu> createContextualMenu() { return std::make_unique<QMenu>(QStringLiteral("Contextual Menu")); }

void popUpContextMenuForEvent(QMenu& menu, const std::shared_ptr<TavEvent>& event)
{
    QWidget* canvasView = event ? event->canvasView() : nullptr;
    if (!canvasView || !event->osEvent()) {
        popUpContextMenuAtPointer(menu);
        return;
    }
    // The event's position is relative to the canvas view while exec() expects global coordinates;
    // QCursor::pos() in the fallback is global already.
    menu.exec(canvasView->mapToGlobal(event->osEvent()->position.toQPointF()).toPoint());
}

void popUpContextMenuAtPointer(QMenu& menu) { menu.exec(QCursor::pos()); }
