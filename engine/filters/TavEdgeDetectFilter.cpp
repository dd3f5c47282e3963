/*
 * Enters the edge detect filter into the catalog and class registry.
 */
#include "engine/filters/TavEdgeDetectFilter.h"

namespace {
const bool tavEdgeDetectFilterRegistered = registerFilterKind<TavEdgeDetectFilter>();
}  // namespace
