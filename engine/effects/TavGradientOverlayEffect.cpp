#include "engine/effects/TavGradientOverlayEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavGradientOverlayEffect, "gradientOverlay", false)
