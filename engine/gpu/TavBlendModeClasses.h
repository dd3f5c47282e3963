#pragma once
// The operation class of a blend mode number, as the factory that makes one: the painting class
// (strokes, fills and gradients drawn into a layer) or the layer class (a layer or an effect
// composited over what lies below). Numbers above 33 get the Normal class; the number is read
// unsigned, so negative numbers do too.

#include "engine/gpu/TavOperation2.h"

#include <cstdint>

TavOperation2::Factory TavBlendOperationClassForMode(uint64_t mode);
TavOperation2::Factory TavFullBlendOperationClassForMode(uint64_t mode);
