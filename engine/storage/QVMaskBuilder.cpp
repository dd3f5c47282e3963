/*
 * Makes a mask's record without its pixel source, which QVLayerBuilder::createRecord attaches
 * afterwards.
 */
#include "engine/storage/QVMaskBuilder.h"

QVLayerMask QVMaskBuilder::createMask() const
{
    QVLayerMask mask;
    mask.top = top;
    mask.left = left;
    mask.bottom = bottom;
    mask.right = right;
    if (!enabled) mask.flags |= QVLayerMask::kDisabledFlag;
    return mask;
}
