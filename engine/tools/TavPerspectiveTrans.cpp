/*
 * Supplies the factory that returns a new TavPerspectiveTrans as a TavMerger pointer.
 */
#include "engine/tools/TavPerspectiveTrans.h"

TavMerger::Ptr TavPerspectiveTrans::newEmpty()
{
    return Ptr(new TavPerspectiveTrans);
}
