#include "engine/layers/TavPointGroup.h"
#include "engine/layers/TavSelectable.h"

TavPointGroup TavSelectable::getMarchingAntsForGroup(int) const
{
    return {};
}
