#include "engine/effects/TavOuterGlowEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavOuterGlowEffect, "outerGlow", false)
