/*
 * Registers the unsharp mask filter kind during static initialisation.
 */
#include "engine/filters/sharpen/TavUnsharpMaskFilter.h"

namespace {
const bool tavUnsharpMaskFilterRegistered = registerFilterKind<TavUnsharpMaskFilter>();
}  // namespace
