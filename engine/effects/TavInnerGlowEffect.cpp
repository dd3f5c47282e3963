#include "engine/effects/TavInnerGlowEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavInnerGlowEffect, "innerGlow", false)
