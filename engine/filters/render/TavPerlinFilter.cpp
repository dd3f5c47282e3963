/*
 * Registers the Perlin filter's kind during static initialisation.
 */
#include "engine/filters/render/TavPerlinFilter.h"

namespace {
const bool tavPerlinFilterRegistered = registerFilterKind<TavPerlinFilter>();
}

