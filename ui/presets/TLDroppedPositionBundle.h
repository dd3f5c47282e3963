#pragma once
// Where a droppable view would put a dropped preset: inserted at the position, or replacing the
// item there.

#include "ui/presets/TLIndexPath.h"

struct TLDroppedPositionBundle {
    bool insert = true;
    TLIndexPath indexPath;
};
