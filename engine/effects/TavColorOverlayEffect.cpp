#include "engine/effects/TavColorOverlayEffect.h"

#include "engine/layers/TavEffects.h"

TAV_REGISTER_EFFECT_CLASS(TavColorOverlayEffect, "colorOverlay", false)
