#include "engine/effects/TavPatternOverlayEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavPatternOverlayEffect, "patternOverlay", false)
