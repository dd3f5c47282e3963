/*
 * Turns a position into whole cell indices and reads that single pixel.
 */
#include "engine/storage/TavNearestSampler.h"

TavNearestSampler::TavNearestSampler(const TavStorage2& storage) : TavSampler(storage) {}

uint32_t TavNearestSampler::sampleAtXAndY(double x, double y) const
{
    return getPixelAt(cellOf(x).index, cellOf(y).index);
}
