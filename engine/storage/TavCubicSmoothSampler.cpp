/*
 * With both coefficients zero, the base class does all the work.
 */
#include "engine/storage/TavCubicSmoothSampler.h"

TavCubicSmoothSampler::TavCubicSmoothSampler(const TavStorage2& storage) : TavCubicSampler(storage, 0.0, 0.0) {}
