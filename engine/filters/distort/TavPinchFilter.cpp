/*
 * Registers the pinch filter kind during static initialisation.
 */
#include "engine/filters/distort/TavPinchFilter.h"

namespace {
const bool tavPinchFilterRegistered = registerFilterKind<TavPinchFilter>();
}  // namespace
