/*
 * Registers the edge detect filter kind while statics are initialised.
 */
#include "engine/filters/sharpen/TavEdgeDetectFilter.h"

namespace {
const bool tavEdgeDetectFilterRegistered = registerFilterKind<TavEdgeDetectFilter>();
}  // namespace
