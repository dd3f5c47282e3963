/*
 * Registers the bump map filter kind during static initialisation.
 */
#include "engine/filters/stylize/TavBumpmapFilter.h"

namespace {
const bool tavBumpmapFilterRegistered = registerFilterKind<TavBumpmapFilter>();
}  // namespace
