/*
 * Registers the four automatic kinds during static initialization.
 */
#include "engine/adjustments/TavAutomaticAdjustments.h"

namespace {

// Each call returns true, so the && chain runs through to the last.
[[maybe_unused]] const bool automaticAdjustmentsRegistered =
    registerAdjustmentKind<TavAutoContrastAdjustment>() && registerAdjustmentKind<TavAutoLevelsAdjustment>() &&
    registerAdjustmentKind<TavAutoLightnessAdjustment>() && registerAdjustmentKind<TavAutoSaturationAdjustment>();

}  // namespace
