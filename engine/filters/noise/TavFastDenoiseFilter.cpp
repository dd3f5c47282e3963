/*
 * Registers the fast denoise filter kind through a static's initialiser.
 */
#include "engine/filters/noise/TavFastDenoiseFilter.h"

#include "engine/properties/TavProperties.h"

namespace {
const bool tavFastDenoiseFilterRegistered = registerFilterKind<TavFastDenoiseFilter>();
}  // namespace

