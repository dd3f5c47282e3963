#include "engine/layers/TavTransformable2.h"

#include "engine/layers/TavContentMerger.h"

TavMerger::Ptr TavTransformable2::newEmpty()
{
    return Ptr(new TavTransformable2);
}

std::shared_ptr<TavNode3> TavTransformable2::mergeInputNode2()
{
    const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger());
    return layer ? layer->firstMipmapNode() : nullptr;
}
