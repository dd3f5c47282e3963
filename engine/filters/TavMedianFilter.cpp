/*
 * Registers the median filter class during static initialisation.
 */
#include "engine/filters/TavMedianFilter.h"

namespace {
const bool tavMedianFilterRegistered = registerFilterKind<TavMedianFilter>();
}  // namespace
