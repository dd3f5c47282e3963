/*
 * Registers the emboss filter's kind during static initialisation, before main runs.
 */
#include "engine/filters/stylize/TavEmbossFilter.h"

namespace {
const bool tavEmbossFilterRegistered = registerFilterKind<TavEmbossFilter>();
}  // namespace
