#include "engine/layers/TavElastifyTrans.h"

TavMerger::Ptr TavElastifyTrans::newEmpty()
{
    return Ptr(new TavElastifyTrans);
}
