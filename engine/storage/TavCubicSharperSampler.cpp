/*
 * Passes C = 1 to the base class, which does the sampling.
 */
#include "engine/storage/TavCubicSharperSampler.h"

TavCubicSharperSampler::TavCubicSharperSampler(const TavStorage2& storage) : TavCubicSampler(storage, 0.0, 1.0) {}
