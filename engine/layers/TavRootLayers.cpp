#include "engine/layers/TavRootLayers.h"

TavMerger::Ptr TavRootLayers::newEmpty()
{
    return Ptr(new TavRootLayers);
}
