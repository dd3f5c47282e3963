/*
 * Compares only the mapped key code; the event's modifiers play no part.
 */
#include "ui/dialogs/TLTabKeyFilter.h"

#include "platform/TavInputMapping.h"

#include <QKeyEvent>

bool tabkey::isDroppedTabKey(const QKeyEvent& event) { return TavInputMapping::keyCodeForKey(event.key()) == TavInputMapping::kKeyTab; }
