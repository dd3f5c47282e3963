/*
 * Registers the high pass filter class during static initialisation.
 */
#include "engine/filters/TavHighPassFilter.h"

namespace {
const bool tavHighPassFilterRegistered = registerFilterKind<TavHighPassFilter>();
}  // namespace
