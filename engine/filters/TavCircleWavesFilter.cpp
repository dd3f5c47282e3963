/*
 * Registers the circle waves filter while the program's static objects are set up.
 */
#include "engine/filters/TavCircleWavesFilter.h"

namespace {
const bool tavCircleWavesFilterRegistered = registerFilterKind<TavCircleWavesFilter>();
}  // namespace
