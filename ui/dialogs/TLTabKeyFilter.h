#pragma once
// Dialog panels of the application ignore the Tab key: it neither moves the focus between fields
// nor reaches the focused field.

class QKeyEvent;

namespace tabkey {

// Whether the event is the Tab key (by the key table's code), which the panel drops.
bool isDroppedTabKey(const QKeyEvent& event);

}  // namespace tabkey
