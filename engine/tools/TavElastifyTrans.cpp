/*
 * Hands out a newly allocated instance, owned by the returned Ptr.
 */
#include "engine/tools/TavElastifyTrans.h"

TavMerger::Ptr TavElastifyTrans::newEmpty()
{
    return Ptr(new TavElastifyTrans);
}
