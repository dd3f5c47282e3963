/*
 * Finds the handler by a run-time cast, so a null view simply answers false.
 */
#include "ui/controls/TLKeyDownHandler.h"

#include <QWidget>

namespace view {

bool keyDownWithEvent(QWidget* view, QKeyEvent* event)
{
    auto* handler = dynamic_cast<TLKeyDownHandler*>(view);
    return handler && handler->keyDownWithEvent(event);
}

}  // namespace view
