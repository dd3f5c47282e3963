#include "engine/effects/TavDropShadowEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavDropShadowEffect, "dropShadow", false)
