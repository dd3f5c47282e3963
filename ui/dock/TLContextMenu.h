#pragma once
// The context menus the options bars pop up over the canvas: a menu titled "Contextual Menu",
// shown at a tool event's position over the event's canvas view, or at the pointer when the
// event has neither. The call returns once the menu has closed (the chosen item has run).

#include <memory>

class QMenu;
class TavEvent;

std::unique_ptr<QMenu> createContextualMenu();
void popUpContextMenuForEvent(QMenu& menu, const std::shared_ptr<TavEvent>& event);
// At the pointer, as for a menu button's click.
void popUpContextMenuAtPointer(QMenu& menu);
