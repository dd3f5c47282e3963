#pragma once
// The layer class of each blend mode: the layer template with that mode's formula (see
// TavBlendFormulaOperation).

#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavFullBlendOperation.h"

template <int Mode>
using TavFullBlendModeOperation = TavBlendFormulaOperation<TavFullBlendOperation, Mode>;

#define TAV_FULL_BLEND_MODE_CLASS(Name) using TavFullBlend##Name##Operation = TavFullBlendModeOperation<kBlendMode##Name>;
TAV_BLEND_FORMULA_MODES(TAV_FULL_BLEND_MODE_CLASS)
#undef TAV_FULL_BLEND_MODE_CLASS
