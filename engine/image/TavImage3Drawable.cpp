// The painting drawable of the active raster layer: raster layers carry no drawables yet, so no
// drawable can be reused, set aside or handed over.

#include "engine/image/TavImage3.h"

bool TavImage3::canUseCurrentDrawableForMerger(const MergerPtr&) const
{
    return false;
}

void TavImage3::deleteDrawableIfExists()
{
    detachDrawable();
}

void TavImage3::addDrawableIfActiveToolNeedsIt() {}

void TavImage3::detachDrawable() {}

void TavImage3::moveDrawableFromLayer(const MergerPtr&)
{
    cleanupDetachedDrawable();
}

void TavImage3::cleanupDetachedDrawable() {}
