/*
 * Blurs the inverse of the layer's coverage, read from a shifted place, and paints it in the
 * shadow colour. It shares its parameters and their handling with the drop shadow through the
 * shadowglow functions, but uses the inner finalize operation, which has several modes and must be
 * told which one to use.
 */
#include "engine/effects/TavInnerShadowEffect.h"

#include "engine/effects/TavShadowGlowParameters.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/layers/TavEffects.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavInnerShadowEffect, "innerShadow", true)

namespace {
// The finalize mode that paints the colour at the alpha of the mask.
constexpr int kMaskAlphaMode = 0;
}  // namespace

void TavInnerShadowEffect::buildProperties()
{
    TavEffect::buildProperties();
    shadowglow::addShadowParameters([this](auto&&... parameter) { return addParameter(parameter...); }, 10);
    shadowglow::startAtHalfOpacity(*this, &TavColorPresetItem::blackColor);
}

void TavInnerShadowEffect::updateOperations()
{
    contentNode()->setOperation(TavOperation2::createOperation<TavGaussianBlurOperation>());
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavInnerShadowEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    // True inverts the coverage before the blur, so the shadow comes in from the edge instead of
    // spreading out from the shape.
    if (const auto& blur = contentNode()->operation()) shadowglow::sendShadowBlur(*blur, *properties(), true);
    // The colour and pattern overlays use this operation class with mode 2, so the mode is sent
    // explicitly here.
    if (const auto& finalize = finalizeNode()->operation()) finalize->setParameterForName(kMaskAlphaMode, QStringLiteral("reversed"));
}

void TavInnerShadowEffect::resizeWithScale(TavPoint scale)
{
    shadowglow::resizeShadow(*properties(), scale);
}

void TavInnerShadowEffect::transformWithAffineTransform(const QTransform& transform)
{
    shadowglow::turnShadow(*properties(), transform);
}
