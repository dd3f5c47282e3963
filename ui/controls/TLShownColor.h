#pragma once
// How a colour item looks on screen where the interface shows colours: the item's colour as the
// active document would show it (a CMYK document: as it prints, seen in sRGB; another profile:
// the same values), and the colour itself without a document.

#include "platform/TavColor.h"

#include <QByteArray>

class TavColorPresetItem;

namespace shown {
// The ICC data of the active document's profile; empty without a document or a profile.
QByteArray activeDocumentColorSpace();
TavColor colorForActiveDocument(const TavColor& color);
TavColor colorOfItem(const TavColorPresetItem& item);
}  // namespace shown
