/*
 * Registers the high pass filter kind while statics are initialised.
 */
#include "engine/filters/sharpen/TavHighPassFilter.h"

namespace {
const bool tavHighPassFilterRegistered = registerFilterKind<TavHighPassFilter>();
}  // namespace
