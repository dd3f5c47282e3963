/*
 * Registers the circle waves filter kind during static initialisation.
 */
#include "engine/filters/distort/TavCircleWavesFilter.h"

namespace {
const bool tavCircleWavesFilterRegistered = registerFilterKind<TavCircleWavesFilter>();
}  // namespace
