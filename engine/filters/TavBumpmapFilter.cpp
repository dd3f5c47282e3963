/*
 * Registers the bump map filter while the program's static objects are set up.
 */
#include "engine/filters/TavBumpmapFilter.h"

namespace {
const bool tavBumpmapFilterRegistered = registerFilterKind<TavBumpmapFilter>();
}  // namespace
