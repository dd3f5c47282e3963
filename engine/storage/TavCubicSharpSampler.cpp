/*
 * Fixes the coefficients of the inherited cubic sampling; nothing else differs.
 */
#include "engine/storage/TavCubicSharpSampler.h"

TavCubicSharpSampler::TavCubicSharpSampler(const TavStorage2& storage) : TavCubicSampler(storage, 0.0, 0.5) {}
