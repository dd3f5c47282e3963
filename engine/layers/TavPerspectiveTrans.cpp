#include "engine/layers/TavPerspectiveTrans.h"

TavMerger::Ptr TavPerspectiveTrans::newEmpty()
{
    return Ptr(new TavPerspectiveTrans);
}
