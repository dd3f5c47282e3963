/*
 * Enters the emboss filter into the catalog and class registry.
 */
#include "engine/filters/TavEmbossFilter.h"

namespace {
const bool tavEmbossFilterRegistered = registerFilterKind<TavEmbossFilter>();
}  // namespace
