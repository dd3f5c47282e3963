#include "engine/layers/TavTransformable2.h"

TavMerger::Ptr TavTransformable2::newEmpty()
{
    return Ptr(new TavTransformable2);
}
