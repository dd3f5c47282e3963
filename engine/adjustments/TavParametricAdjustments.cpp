#include "engine/adjustments/TavParametricAdjustments.h"

namespace {

[[maybe_unused]] const bool parametricAdjustmentsRegistered =
    registerAdjustmentKind<TavBriConAdjustment>() && registerAdjustmentKind<TavExposureGammaAdjustment>() &&
    registerAdjustmentKind<TavShadowsHighlightsAdjustment>() && registerAdjustmentKind<TavVibranceAdjustment>() &&
    registerAdjustmentKind<TavColorBalanceAdjustment>() && registerAdjustmentKind<TavTemperatureTintAdjustment>() &&
    registerAdjustmentKind<TavBlackAndWhiteAdjustment>() && registerAdjustmentKind<TavInvertAdjustment>() &&
    registerAdjustmentKind<TavPosterizeAdjustment>() && registerAdjustmentKind<TavThresholdAdjustment>() &&
    registerAdjustmentKind<TavGradientMapAdjustment>() && registerAdjustmentKind<TavColorToTransparencyAdjustment>();

}  // namespace
