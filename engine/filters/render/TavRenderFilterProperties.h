#pragma once
// What the render filters share: the place a pattern is anchored to (the bounds of the selected
// pixels, else the canvas) and the black colour their first slot starts with.

#include "platform/TavGeometry.h"

class TavFilterable;

namespace renderproperty {

// The selection's content bounds in document coordinates when something is selected, else the
// canvas (from the document origin).
TavRect anchorArea(const TavFilterable& filter);
// Slot 0 ("color") and its default start black; a colour remembered from an earlier run still
// takes its place when the base builds the slot.
void startColorBlack(TavFilterable& filter);

}  // namespace renderproperty
