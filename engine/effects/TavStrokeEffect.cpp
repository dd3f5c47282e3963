#include "engine/effects/TavStrokeEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavStrokeEffect, "stroke", false)
