/*
 * Registers the Perlin noise filter's class during static initialisation.
 */
#include "engine/filters/TavPerlinFilter.h"

namespace {
const bool tavPerlinFilterRegistered = registerFilterKind<TavPerlinFilter>();
}

