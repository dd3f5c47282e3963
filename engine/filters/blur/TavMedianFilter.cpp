/*
 * Registers TavMedianFilter during static initialisation, as a side effect of initialising a
 * constant.
 */
#include "engine/filters/blur/TavMedianFilter.h"

namespace {
const bool tavMedianFilterRegistered = registerFilterKind<TavMedianFilter>();
}  // namespace
