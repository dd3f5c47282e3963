#pragma once
// A menu item's label from a text of the system's own ("Black & White...", a document's name, an
// undo step's title): Qt takes a single "&" as the mark of a keyboard mnemonic, which would
// underline the next letter and drop the ampersand, so it is doubled to show as written.

#include "platform/TavModifierFlags.h"

#include <QString>

inline QString menuLabel(const QString& text) { return TavModifierFlags::displayText(text).replace(QLatin1Char('&'), QLatin1String("&&")); }
