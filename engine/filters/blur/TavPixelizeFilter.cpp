/*
 * Registers TavPixelizeFilter during static initialisation, as a constant's initialiser.
 */
#include "engine/filters/blur/TavPixelizeFilter.h"

namespace {
const bool tavPixelizeFilterRegistered = registerFilterKind<TavPixelizeFilter>();
}  // namespace
