/*
 * Registers the pinch filter's class during static initialisation.
 */
#include "engine/filters/TavPinchFilter.h"

namespace {
const bool tavPinchFilterRegistered = registerFilterKind<TavPinchFilter>();
}  // namespace
