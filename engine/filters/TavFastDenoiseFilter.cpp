/*
 * Enters the fast denoise filter into the catalog and class registry.
 */
#include "engine/filters/TavFastDenoiseFilter.h"

#include "engine/properties/TavProperties.h"

namespace {
const bool tavFastDenoiseFilterRegistered = registerFilterKind<TavFastDenoiseFilter>();
}  // namespace

