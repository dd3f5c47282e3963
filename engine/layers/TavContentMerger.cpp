#include "engine/layers/TavContentMerger.h"

void TavContentMerger::buildProperties()
{
    TavMerger::buildProperties();
    addParameter(kLockPosition, "Lock Position", 0, 1, 0, 1);
}
