#include "engine/effects/TavInnerShadowEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavInnerShadowEffect, "innerShadow", false)
