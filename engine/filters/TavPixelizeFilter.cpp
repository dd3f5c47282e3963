/*
 * Registers the pixelize filter's class during static initialisation.
 */
#include "engine/filters/TavPixelizeFilter.h"

namespace {
const bool tavPixelizeFilterRegistered = registerFilterKind<TavPixelizeFilter>();
}  // namespace
