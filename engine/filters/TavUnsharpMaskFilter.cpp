/*
 * Adds the unsharp mask filter to the known filter kinds during static initialisation.
 */
#include "engine/filters/TavUnsharpMaskFilter.h"

namespace {
const bool tavUnsharpMaskFilterRegistered = registerFilterKind<TavUnsharpMaskFilter>();
}  // namespace
